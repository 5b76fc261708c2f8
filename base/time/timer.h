#pragma once

#include <memory>

namespace pdv {

// Handle of a scheduled callback. Destroying it cancels the timer, so a timer
// lives exactly as long as its owner keeps the handle, unless detach()ed.
// Cancelling (or destroying the handle) inside the timer's own callback is
// safe, and a periodic timer cancelled there never fires again. UI thread.
class Timer {
 public:
  // What a Scheduler implementation hands out behind the handle.
  class Control {
   public:
    virtual ~Control() = default;
    virtual void cancel() = 0;
    virtual bool active() const = 0;
  };

  Timer() = default;
  explicit Timer(std::shared_ptr<Control> control) : control_(std::move(control)) {}
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  Timer(Timer&& other) noexcept = default;
  Timer& operator=(Timer&& other) noexcept {
    if (this != &other) {
      cancel();
      control_ = std::move(other.control_);
    }
    return *this;
  }
  ~Timer() { cancel(); }

  void cancel() {
    if (auto control = std::move(control_)) {
      control->cancel();
    }
  }

  // Still going to fire: a one-shot timer that has not fired yet, or a
  // periodic one not cancelled. False once its callback has started for a
  // one-shot timer.
  bool active() const { return control_ && control_->active(); }

  // Lets the timer run without a handle; it can no longer be cancelled.
  void detach() { control_.reset(); }

 private:
  std::shared_ptr<Control> control_;
};

}  // namespace pdv
