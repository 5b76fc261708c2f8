#pragma once
// Drives the real GLib main loop (and optionally virtual time) from tests.
//
// Virtual time never moves while this process or a child of it has real
// work under way (see realWorkInFlight): a time limit on virtual time can
// then only pass when everything real that could answer before it has
// answered. What other processes do (a server process, the X server) is not
// seen here, nor a child that waits on one of them: a test waits for those
// by an event of its own (a file, a reply, a recorded call) before it lets
// virtual time pass.

#include <chrono>
#include <functional>
#include <stdexcept>
#include <utility>

#include "base/async/task.h"
#include "base/time/virtual_time.h"

namespace pdv::test {

// How long a wait on something real (a socket, a child process, a file, the
// X server) may take before the test calls it hung. Far above any real need:
// only a hang reaches it, even in a sanitized build on a machine busy with
// other work. Never a measure of speed.
inline constexpr std::chrono::seconds kHangGuard{300};

// Runs what the default main context has ready, without blocking.
void pumpPending();

// True while this process has real work under way that the main loop will
// see later: a source ready now, a worker computation not yet handed back,
// another of its threads or a child process running (or waiting for a
// processor or the disk), or bytes on a TCP socket that its peer's kernel
// has not yet taken (tcpBytesInFlight). Decided on the state of these, never
// on time.
bool realWorkInFlight();

// True while bytes written on a TCP socket of this process can still reach
// a peer that has not acknowledged them: the socket's connection is up, or
// only half closed. A connection reset before the peer acknowledged its
// last bytes keeps them counted as unacknowledged for as long as it stays
// open, but none of them will ever be delivered: it has nothing in flight.
bool tcpBytesInFlight();

// Runs the main loop until `done()` holds or `timeout` of real time passed
// (a guard against hangs); true when `done()` held. With `virtualTime`, the
// clock jumps to its next timer only when the loop has nothing to do and no
// real work is in flight (realWorkInFlight); without it, virtual time stays
// where it is.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kHangGuard,
               VirtualTime* virtualTime = nullptr);

// Runs the main loop, without moving virtual time, until no real work of
// this process is in flight: what was posted, sent over loopback or handed
// to a worker has been dealt with. False only when that did not happen
// within `timeout` (a hang).
bool pumpUntilIdle(std::chrono::milliseconds timeout = kHangGuard);

class TaskTimeout : public std::runtime_error {
 public:
  TaskTimeout() : std::runtime_error("task did not finish in time") {}
};

// Pumps until `task` finishes, then returns its value or rethrows its error.
// Throws TaskTimeout when it does not finish within `timeout`.
template <class T>
T runToCompletion(Task<T> task, std::chrono::milliseconds timeout = kHangGuard,
                  VirtualTime* virtualTime = nullptr) {
  if (!pumpUntil([&] { return task.isReady(); }, timeout, virtualTime)) {
    throw TaskTimeout();
  }
  return std::move(task).get();
}

}  // namespace pdv::test
