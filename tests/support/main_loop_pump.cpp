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
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The TCP sockets of this process (IPv4 and IPv6 streams), with their
// state and the bytes written on them that the peer's kernel has not
// acknowledged.
struct TcpSocket {
  int fd = 0;
  int state = 0;
  int unacknowledged = 0;
};

std::vector<TcpSocket> tcpSockets() {
  std::vector<TcpSocket> sockets;
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) {
    return sockets;
  }
  const int own = ::dirfd(fds);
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
    TcpSocket socket{.fd = fd};
    tcp_info tcp{};
    size = sizeof tcp;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &tcp, &size) == 0) {
      socket.state = tcp.tcpi_state;
    }
    // A listening socket has no queue of its own (the ioctl refuses it).
    if (::ioctl(fd, SIOCOUTQ, &socket.unacknowledged) != 0) {
      socket.unacknowledged = 0;
    }
    sockets.push_back(socket);
  }
  ::closedir(fds);
  return sockets;
}

// Whether bytes written on a socket in `state` can still reach its peer:
// the connection is up, or only one side has closed and the peer still
// acknowledges. A connection that was reset (or has ended) keeps the count of
// what it never got acknowledged, but nothing of it will be.
bool canStillDeliver(int state) {
  switch (state) {
    case TCP_ESTABLISHED:
    case TCP_FIN_WAIT1:
    case TCP_CLOSE_WAIT:
    case TCP_LAST_ACK:
    case TCP_CLOSING:
      return true;
    default:
      return false;
  }
}

const char* stateName(int state) {
  switch (state) {
    case TCP_ESTABLISHED: return "established";
    case TCP_SYN_SENT: return "syn-sent";
    case TCP_SYN_RECV: return "syn-received";
    case TCP_FIN_WAIT1: return "fin-wait-1";
    case TCP_FIN_WAIT2: return "fin-wait-2";
    case TCP_TIME_WAIT: return "time-wait";
    case TCP_CLOSE: return "closed";
    case TCP_CLOSE_WAIT: return "close-wait";
    case TCP_LAST_ACK: return "last-ack";
    case TCP_LISTEN: return "listening";
    case TCP_CLOSING: return "closing";
    default: return "unknown";
  }
}

// The sources of the default context that are due now: idles, and
// timers (or any source with a ready time) whose time has come. Names
// them, so a guard that fired says what kept the loop busy.
std::string dueSources() {
  GMainContext* ctx = g_main_context_default();
  // Source ids are handed out in order: a new one is past every live one.
  GSource* probe = g_idle_source_new();
  const guint last = g_source_attach(probe, ctx);
  g_source_destroy(probe);
  g_source_unref(probe);
  const gint64 now = g_get_monotonic_time();
  std::ostringstream out;
  int listed = 0;
  for (guint id = 1; id < last && listed < 20; ++id) {
    GSource* source = g_main_context_find_source_by_id(ctx, id);
    if (source == nullptr || g_source_is_destroyed(source)) {
      continue;
    }
    const bool idle = source->source_funcs == &g_idle_funcs;
    const gint64 readyTime = g_source_get_ready_time(source);
    if (!idle && (readyTime < 0 || readyTime > now)) {
      continue;
    }
    const char* name = g_source_get_name(source);
    out << (listed++ == 0 ? "" : ", ") << (name != nullptr ? name : idle ? "an idle" : "a source")
        << " (priority " << g_source_get_priority(source) << ")";
  }
  return listed == 0 ? "none by time" : out.str();
}

// What realWorkInFlight saw, for the message of a guard that fired.
std::string describeWorkInFlight() {
  std::ostringstream out;
  out << "main loop ready: " << (g_main_context_pending(g_main_context_default()) ? "yes" : "no")
      << " (due: " << dueSources() << ")"
      << "; worker computations: " << backgroundJobsInFlight()
      << "; another thread or child busy: " << (anotherTaskBusy() ? "yes" : "no")
      << "; TCP sockets:";
  const auto sockets = tcpSockets();
  if (sockets.empty()) {
    out << " none";
  }
  for (const TcpSocket& socket : sockets) {
    out << " [fd " << socket.fd << " " << stateName(socket.state) << ", "
        << socket.unacknowledged << " bytes unacknowledged]";
  }
  return out.str();
}

}  // namespace

void pumpPending() {
  drainMainContext();
}

bool realWorkInFlight() {
  return g_main_context_pending(g_main_context_default()) || backgroundJobsInFlight() > 0 ||
         anotherTaskBusy() || tcpBytesInFlight();
}

// Over loopback the acknowledgement comes as the bytes land in the peer's
// buffer, normally within the write itself; on a loaded machine the kernel
// may defer it (to a thread of its own, or a delayed acknowledgement).
bool tcpBytesInFlight() {
  const auto sockets = tcpSockets();
  return std::any_of(sockets.begin(), sockets.end(), [](const TcpSocket& socket) {
    return socket.unacknowledged > 0 && canStillDeliver(socket.state);
  });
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
      std::fprintf(stderr, "pumpUntilIdle: still in flight after the guard: %s\n",
                   describeWorkInFlight().c_str());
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
