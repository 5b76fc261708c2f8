#include "tests/support/main_loop_pump.h"

#include <glib.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

// The scheduling state of a thread or process ('R' running or waiting for a
// processor, 'D' waiting for the disk, 'S' asleep, ...); '?' when it is gone.
char schedulingState(const std::filesystem::path& statFile) {
  std::ifstream in(statFile);
  std::string stat;
  std::getline(in, stat);
  // The name in parentheses may hold anything, the state follows the last ')'.
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

bool busy(char state) {
  return state == 'R' || state == 'D';
}

// Whether a process this one started (or one of theirs) is at work.
bool descendantsBusy(const std::filesystem::path& taskFolder, int depth) {
  if (depth > 4) {
    return false;
  }
  std::ifstream children(taskFolder / "children");
  for (std::string pid; children >> pid;) {
    const std::filesystem::path process = std::filesystem::path("/proc") / pid;
    if (busy(schedulingState(process / "stat"))) {
      return true;
    }
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(process / "task", error)) {
      if (descendantsBusy(task.path(), depth + 1)) {
        return true;
      }
    }
  }
  return false;
}

// True while another thread of the test (a resolver or worker pool thread, a
// background job) or a child program is running or waiting for a processor:
// on a loaded machine such work can take far longer than any quiet window,
// and its result reaches the main loop only when it is done, so a time limit
// on virtual time must not pass meanwhile.
bool workUnderWayOutsideTheLoop() {
  const std::string self = std::to_string(static_cast<long>(::syscall(SYS_gettid)));
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    if (task.path().filename() != self && busy(schedulingState(task.path() / "stat"))) {
      return true;
    }
    if (descendantsBusy(task.path(), 0)) {
      return true;
    }
  }
  return false;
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
          !g_main_context_pending(ctx) && !workUnderWayOutsideTheLoop()) {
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
    if (virtualTime.timeUntilNextTimer() && Steady::now() - quietSince >= quiet &&
        !workUnderWayOutsideTheLoop()) {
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
