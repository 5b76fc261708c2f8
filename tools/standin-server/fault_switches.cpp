/*
 * Acts out at most one misbehaviour for a push, through the callbacks in FaultActions. onPush
 * takes the next queued fault, or the steady one when the queue is empty, and its result tells the
 * caller whether normal handling still has to run. Late confirmations tie the two entry points
 * together: onPush stores the event id and onConnected sends it on the next connection. What was
 * applied is logged with its event id, so a test can compare faults with outcomes.
 */
#include "tools/standin-server/fault_switches.h"

namespace pdv::standin {

namespace {

// A server-to-terminal text frame header (FIN, opcode 1, unmasked) with a
// 64-bit length.
std::string frameHeader(unsigned long long length) {
  // The 127 says that eight bytes of length follow, highest byte first: 67108865 goes out as 00 00
  // 00 00 04 00 00 01.
  std::string header;
  header.push_back(static_cast<char>(0x81));
  header.push_back(static_cast<char>(127));
  for (int shift = 56; shift >= 0; shift -= 8) {
    header.push_back(static_cast<char>((length >> shift) & 0xff));
  }
  return header;
}

}  // namespace

const char* pushFaultName(PushFault fault) {
  switch (fault) {
    case PushFault::none:
      return "none";
    case PushFault::dropOnArrival:
      return "dropOnArrival";
    case PushFault::dropBeforeConfirm:
      return "dropBeforeConfirm";
    case PushFault::confirmTwice:
      return "confirmTwice";
    case PushFault::confirmLate:
      return "confirmLate";
    case PushFault::confirmWrongEvent:
      return "confirmWrongEvent";
    case PushFault::neverConfirm:
      return "neverConfirm";
    case PushFault::malformedFrame:
      return "malformedFrame";
    case PushFault::oversizedFrame:
      return "oversizedFrame";
  }
  return "?";
}

void FaultSwitches::queuePushFaults(std::vector<PushFault> faults) {
  queued_.insert(queued_.end(), faults.begin(), faults.end());
}

void FaultSwitches::setSteadyPushFault(PushFault fault) {
  steady_ = fault;
}

bool FaultSwitches::onPush(const ReceivedPush& push, const FaultActions& actions) {
  PushFault fault = steady_;
  // A queued none also uses up its turn: with none queued and neverConfirm steady, the first push
  // is handled normally and the second gets no answer.
  if (!queued_.empty()) {
    fault = queued_.front();
    queued_.pop_front();
  }
  if (fault == PushFault::none) {
    return false;
  }
  applied_.emplace_back(fault, push.eventId);
  switch (fault) {
    case PushFault::none:
      return false;
    case PushFault::dropOnArrival:
      actions.drop();
      break;
    case PushFault::dropBeforeConfirm:
      actions.keep();
      actions.drop();
      break;
    case PushFault::confirmTwice:
      actions.keep();
      actions.confirm(push.eventId);
      actions.confirm(push.eventId);
      break;
    case PushFault::confirmLate:
      actions.keep();
      // The id is stored before the line is cut, so it is waiting when the terminal connects
      // again.
      lateConfirmations_.push_back(push.eventId);
      actions.drop();
      break;
    case PushFault::confirmWrongEvent:
      actions.keep();
      actions.confirm(push.eventId + "-other");
      break;
    case PushFault::neverConfirm:
      actions.keep();
      break;
    case PushFault::malformedFrame:
      actions.keep();
      actions.sendText(R"({"type":"sync","action":"confirm","eventId":)");
      break;
    case PushFault::oversizedFrame:
      actions.keep();
      actions.sendRawBytes(frameHeader(kOversizedLength) + std::string(4096, ' '));
      break;
  }
  return true;
}

void FaultSwitches::onConnected(const FaultActions& actions) {
  // The list is emptied before anything is sent, so a late confirmation goes out on one connection
  // and is not repeated on the next.
  for (const std::string& eventId : std::exchange(lateConfirmations_, {})) {
    actions.confirm(eventId);
  }
}

}  // namespace pdv::standin
