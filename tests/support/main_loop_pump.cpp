#include "tests/support/main_loop_pump.h"

#include <dirent.h>
#include <glib.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/async/background_jobs.h"
#include "base/async/main_context.h"

namespace pdv::test {
namespace {

using Steady = std::chrono::steady_clock;

// How long one blocking wait of the loop lasts while real work is in
// flight elsewhere: only how often the state is looked at again, never how
// long anything is given.
constexpr auto kLookAgainAfter = std::chrono::milliseconds(2);

gboolean wakeUp(gpointer) {
  return G_SOURCE_REMOVE;
}

// One blocking iteration that returns after `wait` at the latest. What it
// ran (the wake-up, real work, or both at once) is left to the caller's
// next look.
void waitForWork(std::chrono::milliseconds wait) {
  GMainContext* ctx = g_main_context_default();
  GSource* timeout = g_timeout_source_new(static_cast<guint>(std::max<long long>(wait.count(), 1)));
  g_source_set_callback(timeout, wakeUp, nullptr, nullptr);
  g_source_attach(timeout, ctx);
  g_main_context_iteration(ctx, TRUE);
  g_source_destroy(timeout);
  g_source_unref(timeout);
}

// Whether the task whose stat file is `statPath` runs, waits for a
// processor or waits on the disk (rather than sleeping, stopped or ended).
bool taskBusy(const std::string& statPath) {
  std::ifstream stat(statPath);
  std::string text;
  std::getline(stat, text);
  // "tid (name) S ...": the name may hold spaces and parentheses.
  const auto close = text.rfind(')');
  if (close == std::string::npos || close + 2 >= text.size()) {
    return false;
  }
  const char state = text[close + 2];
  return state == 'R' || state == 'D';
}

// Another thread of this process at work: GIO's workers (file operations,
// proxy look-ups, the application's background computations) are busy until
// they hand their result to the loop, and sleep while idle. Or a child
// process at work: a companion program starting, computing or writing its
// answer (one that waits, for input or for ever, sleeps).
bool anotherTaskBusy() {
  const pid_t self = static_cast<pid_t>(::gettid());
  DIR* tasks = ::opendir("/proc/self/task");
  if (tasks == nullptr) {
    return false;
  }
  bool busy = false;
  while (const dirent* entry = ::readdir(tasks)) {
    if (entry->d_name[0] == '.') {
      continue;
    }
    const std::string task = std::string("/proc/self/task/") + entry->d_name;
    if (static_cast<pid_t>(std::atoi(entry->d_name)) != self && taskBusy(task + "/stat")) {
      busy = true;
      break;
    }
    std::ifstream children(task + "/children");
    for (long child = 0; children >> child;) {
      if (taskBusy("/proc/" + std::to_string(child) + "/stat")) {
        busy = true;
        break;
      }
    }
    if (busy) {
      break;
    }
  }
  ::closedir(tasks);
  return busy;
}

// Bytes written on a TCP socket of this process that the peer's kernel has
// not acknowledged yet. Over loopback the acknowledgement comes as the bytes
// land in the peer's buffer, normally within the write itself; on a loaded
// machine the kernel may defer that to a thread of its own.
bool tcpBytesUnacknowledged() {
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) {
    return false;
  }
  const int own = ::dirfd(fds);
  bool unacknowledged = false;
  while (const dirent* entry = ::readdir(fds)) {
    if (entry->d_name[0] == '.') {
      continue;
    }
    const int fd = std::atoi(entry->d_name);
    struct stat info {};
    if (fd == own || ::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) {
      continue;
    }
    int domain = 0;
    int type = 0;
    socklen_t size = sizeof(int);
    if (::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0 ||
        (domain != AF_INET && domain != AF_INET6)) {
      continue;
    }
    size = sizeof(int);
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM) {
      continue;
    }
    int queued = 0;
    if (::ioctl(fd, SIOCOUTQ, &queued) == 0 && queued > 0) {
      unacknowledged = true;
      break;
    }
  }
  ::closedir(fds);
  return unacknowledged;
}

}  // namespace

void pumpPending() {
  drainMainContext();
}

bool realWorkInFlight() {
  return g_main_context_pending(g_main_context_default()) || backgroundJobsInFlight() > 0 ||
         anotherTaskBusy() || tcpBytesUnacknowledged();
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               VirtualTime* virtualTime) {
  const auto deadline = Steady::now() + timeout;
  GMainContext* ctx = g_main_context_default();
  // Virtual time moves only right after `done()` was asked, the loop had
  // nothing to run and nothing real was in flight, and after one short wait
  // since the loop last ran something: a courtesy to other processes (the X
  // server, a child); what decides is the state.
  bool waitedSinceWork = false;
  while (!done()) {
    const auto now = Steady::now();
    if (now >= deadline) {
      return false;
    }
    if (g_main_context_iteration(ctx, FALSE)) {
      waitedSinceWork = false;
      continue;
    }
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    if (virtualTime != nullptr && virtualTime->timeUntilNextTimer()) {
      if (realWorkInFlight()) {
        waitForWork(std::min(remaining, kLookAgainAfter));
        waitedSinceWork = false;
      } else if (!waitedSinceWork) {
        waitForWork(std::min(remaining, kLookAgainAfter));
        waitedSinceWork = true;
      } else {
        waitedSinceWork = false;
        virtualTime->advanceToNextTimer();
      }
      continue;
    }
    waitForWork(std::min(remaining, std::chrono::milliseconds(50)));
  }
  return true;
}

bool pumpUntilIdle(std::chrono::milliseconds timeout) {
  const auto deadline = Steady::now() + timeout;
  GMainContext* ctx = g_main_context_default();
  while (true) {
    const auto now = Steady::now();
    if (now >= deadline) {
      return false;
    }
    if (g_main_context_iteration(ctx, FALSE)) {
      continue;
    }
    if (!realWorkInFlight()) {
      return true;
    }
    waitForWork(
        std::min(std::chrono::ceil<std::chrono::milliseconds>(deadline - now), kLookAgainAfter));
  }
}

}  // namespace pdv::test
