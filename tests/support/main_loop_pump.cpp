#include "tests/support/main_loop_pump.h"

#include <glib.h>

#include <algorithm>

#include "base/async/main_context.h"

namespace pdv::test {
namespace {

// How long the loop must stay quiet before virtual time moves on: long enough
// for a loopback socket to answer, short enough for many timer steps.
constexpr auto kQuietBeforeVirtualStep = std::chrono::milliseconds(2);

gboolean wakeUp(gpointer data) {
  *static_cast<bool*>(data) = true;
  return G_SOURCE_REMOVE;
}

// One blocking iteration that returns after `wait` at the latest. True when
// real work (not just the wake-up) was dispatched.
bool waitForWork(std::chrono::milliseconds wait) {
  GMainContext* ctx = g_main_context_default();
  bool wokenByTimeout = false;
  GSource* timeout = g_timeout_source_new(static_cast<guint>(std::max<long long>(wait.count(), 1)));
  g_source_set_callback(timeout, wakeUp, &wokenByTimeout, nullptr);
  g_source_attach(timeout, ctx);
  const bool dispatched = g_main_context_iteration(ctx, TRUE);
  g_source_destroy(timeout);
  g_source_unref(timeout);
  return dispatched && !wokenByTimeout;
}

}  // namespace

void pumpPending() {
  drainMainContext();
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               VirtualTime* virtualTime) {
  using Steady = std::chrono::steady_clock;
  const auto deadline = Steady::now() + timeout;
  GMainContext* ctx = g_main_context_default();
  while (!done()) {
    const auto now = Steady::now();
    if (now >= deadline) {
      return false;
    }
    if (g_main_context_iteration(ctx, FALSE)) {
      continue;
    }
    auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    if (virtualTime && virtualTime->timeUntilNextTimer()) {
      if (!waitForWork(std::min(remaining, kQuietBeforeVirtualStep)) &&
          !g_main_context_pending(ctx)) {
        virtualTime->advanceToNextTimer();
      }
      continue;
    }
    waitForWork(std::min(remaining, std::chrono::milliseconds(50)));
  }
  return true;
}

bool pumpUntilQuiet(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                    VirtualTime& virtualTime, std::chrono::milliseconds quiet) {
  using Steady = std::chrono::steady_clock;
  const auto deadline = Steady::now() + timeout;
  GMainContext* ctx = g_main_context_default();
  auto quietSince = Steady::now();
  while (!done()) {
    if (Steady::now() >= deadline) {
      return false;
    }
    if (g_main_context_iteration(ctx, FALSE)) {
      quietSince = Steady::now();
      continue;
    }
    if (virtualTime.timeUntilNextTimer() && Steady::now() - quietSince >= quiet) {
      virtualTime.advanceToNextTimer();
      quietSince = Steady::now();
      continue;
    }
    // Real work counts as activity; the wake-up alone does not.
    if (waitForWork(std::chrono::milliseconds(2))) {
      quietSince = Steady::now();
    }
  }
  return true;
}

}  // namespace pdv::test
