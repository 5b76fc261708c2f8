#include "base/time/glib_scheduler.h"

#include <glib.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

#include "base/async/unhandled_error.h"

namespace pdv {
namespace {

class GlibTimer final : public Timer::Control {
 public:
  GlibTimer(std::function<void()> fn, bool periodic) : fn_(std::move(fn)), periodic_(periodic) {}
  GlibTimer(const GlibTimer&) = delete;
  GlibTimer& operator=(const GlibTimer&) = delete;
  ~GlibTimer() override {
    if (source_) {
      g_source_unref(source_);
    }
  }

  void start(const std::shared_ptr<GlibTimer>& self, guint intervalMs) {
    source_ = g_timeout_source_new(intervalMs);
    g_source_set_priority(source_, G_PRIORITY_DEFAULT);
    // Named by its period, so a loop that never goes idle can say which
    // timer kept it busy.
    gchar* name = g_strdup_printf("pdv %s timer (%u ms)", periodic_ ? "periodic" : "one-shot",
                                  intervalMs);
    g_source_set_name(source_, name);
    g_free(name);
    // The source owns a reference to the timer until it is destroyed; the
    // timer keeps the source pointer (with its own reference) to cancel it.
    g_source_set_callback(source_, dispatch, new std::shared_ptr<GlibTimer>(self), release);
    g_source_attach(source_, g_main_context_default());
  }

  void cancel() override {
    if (!active_) {
      return;
    }
    active_ = false;
    // Safe inside this timer's own dispatch: GLib keeps the callback data
    // until the dispatch returns.
    g_source_destroy(source_);
  }

  bool active() const override { return active_; }

 private:
  static gboolean dispatch(gpointer data) {
    // A local reference: the callback may drop every other one.
    std::shared_ptr<GlibTimer> self = *static_cast<std::shared_ptr<GlibTimer>*>(data);
    if (!self->active_) {
      return G_SOURCE_REMOVE;
    }
    if (!self->periodic_) {
      self->active_ = false;
    }
    try {
      self->fn_();
    } catch (...) {
      reportUnhandledTaskError(std::current_exception());
    }
    return self->periodic_ && self->active_ ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }

  static void release(gpointer data) { delete static_cast<std::shared_ptr<GlibTimer>*>(data); }

  std::function<void()> fn_;
  GSource* source_ = nullptr;
  bool periodic_;
  bool active_ = true;
};

guint toMilliseconds(Scheduler::Duration duration) {
  if (duration <= Scheduler::Duration::zero()) {
    return 0;
  }
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
  return static_cast<guint>(
      std::min<long long>(ms, static_cast<long long>(std::numeric_limits<guint>::max())));
}

Timer start(Scheduler::Duration interval, std::function<void()> fn, bool periodic) {
  auto timer = std::make_shared<GlibTimer>(std::move(fn), periodic);
  timer->start(timer, toMilliseconds(interval));
  return Timer(std::move(timer));
}

}  // namespace

Scheduler::TimePoint GlibScheduler::now() const {
  return std::chrono::steady_clock::now();
}

Timer GlibScheduler::after(Duration delay, std::function<void()> fn) {
  return start(delay, std::move(fn), false);
}

Timer GlibScheduler::every(Duration period, std::function<void()> fn) {
  if (period <= Duration::zero()) {
    throw std::invalid_argument("GlibScheduler::every: period must be positive");
  }
  return start(period, std::move(fn), true);
}

}  // namespace pdv
