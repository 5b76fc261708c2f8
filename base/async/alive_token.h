#pragma once

#include <memory>

namespace pdv {

// Held by an object whose asynchronous continuations must not run once it is
// gone. Continuations keep a Guard and test it before touching the owner.
// Lives and dies on the UI thread, like everything it guards.
class AliveToken {
 public:
  class Guard {
   public:
    Guard() = default;
    bool alive() const { return !flag_.expired(); }
    explicit operator bool() const { return alive(); }

   private:
    friend class AliveToken;
    explicit Guard(std::weak_ptr<const bool> flag) : flag_(std::move(flag)) {}
    std::weak_ptr<const bool> flag_;
  };

  AliveToken() : flag_(std::make_shared<const bool>(true)) {}
  AliveToken(const AliveToken&) = delete;
  AliveToken& operator=(const AliveToken&) = delete;
  // Moving an owner keeps its pending continuations bound to the new place's
  // lifetime, so the moved-from token is simply empty.
  AliveToken(AliveToken&&) noexcept = default;
  AliveToken& operator=(AliveToken&&) noexcept = default;
  ~AliveToken() = default;

  Guard guard() const { return Guard{flag_}; }

  // Ends every guard handed out so far, as if the owner were gone, and starts
  // a fresh lifetime (a screen that resets its state drops stale work).
  void renew() { flag_ = std::make_shared<const bool>(true); }

 private:
  std::shared_ptr<const bool> flag_;
};

} // namespace pdv
