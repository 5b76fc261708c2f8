#pragma once

#include <string>
#include <variant>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/order/remote_call.h"
#include "pdv/order/scheduling_slot.h"

namespace pdv {

struct SlotsLoaded {
  bool enabled = false;  // whether the store schedules orders of that kind
  std::vector<SchedulingSlot> slots;
};

// No connection, time-out, a server error or an unreadable reply.
struct SlotsUnavailable {};

using SchedulingSlotsOutcome = std::variant<SlotsLoaded, SlotsUnavailable>;

// Asks the server which delivery windows can still be booked.
class SchedulingSlotsService {
 public:
  static constexpr const char* kAction = "scheduling-slots";
  static constexpr std::chrono::seconds kTimeout{5};

  explicit SchedulingSlotsService(RemoteCall call) : call_(std::move(call)) {}

  // Never fails: every failure of the call or of its reply is
  // SlotsUnavailable, and a reply that cannot be read is logged.
  Task<SchedulingSlotsOutcome> fetch(std::string kind, std::string storeId,
                                     std::vector<std::string> productIds = {});

  // The reading of a successful reply's data; throws on a malformed one.
  static SlotsLoaded readReply(const boost::json::object& data);

 private:
  RemoteCall call_;
};

// The service over the session's remote calls.
inline const Provider<std::shared_ptr<SchedulingSlotsService>> schedulingSlotsServiceProvider{
    "schedulingSlotsServiceProvider", [](Ref& ref) {
      return std::make_shared<SchedulingSlotsService>(ref.watch(orderRemoteCallProvider));
    }};

}  // namespace pdv
