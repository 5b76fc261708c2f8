#pragma once
// Misbehaviour of the stand-in server towards the terminal's pushes, for the
// tests that check nothing is lost or delivered twice when the server or the
// line misbehaves. The server asks these switches about every push before
// its normal handling, and hands them every new connection.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

enum class PushFault {
  none,               // the server's normal handling (push handler or confirm)
  dropOnArrival,      // the line goes down before the server has read the push
  dropBeforeConfirm,  // the rows are kept, then the line goes down unconfirmed
  confirmTwice,       // kept and confirmed two times
  confirmLate,        // kept; the line goes down and the confirmation comes on
                      // the terminal's next connection
  confirmWrongEvent,  // kept; a confirmation with another event id
  neverConfirm,       // kept; no answer at all
  malformedFrame,     // kept; an unreadable frame instead of the confirmation
  oversizedFrame,     // kept; the start of a frame longer than the terminal
                      // accepts instead of the confirmation
};

const char* pushFaultName(PushFault fault);

// What the switches may do to the connection a push arrived on. The server
// fills these in for each push.
struct FaultActions {
  std::function<void()> keep;                                  // store the pushed rows
  std::function<void(const std::string& eventId)> confirm;     // a confirm frame
  std::function<void(const std::string& text)> sendText;       // any text frame
  std::function<void(const std::string& bytes)> sendRawBytes;  // bytes on the socket
  std::function<void()> drop;                                  // cut the line (soon)
};

class FaultSwitches {
 public:
  // The frame length the oversized frame announces: one byte past the
  // terminal's limit of 64 MiB. Only its header and a little payload are
  // sent; the announced length is what the receiver must refuse.
  static constexpr unsigned long long kOversizedLength = 64ull * 1024 * 1024 + 1;

  // Faults for the next pushes, in order; afterwards the steady fault.
  void queuePushFaults(std::vector<PushFault> faults);
  void setSteadyPushFault(PushFault fault);

  // Called for each push; true when a fault handled it (the server then
  // does nothing more with it).
  bool onPush(const ReceivedPush& push, const FaultActions& actions);
  // Called for each new connection: the late confirmations go out on it.
  void onConnected(const FaultActions& actions);

  // Pushes that met each fault, in arrival order (event ids).
  const std::vector<std::pair<PushFault, std::string>>& applied() const { return applied_; }

 private:
  std::deque<PushFault> queued_;
  PushFault steady_ = PushFault::none;
  std::vector<std::string> lateConfirmations_;
  std::vector<std::pair<PushFault, std::string>> applied_;
};

}  // namespace pdv::standin
