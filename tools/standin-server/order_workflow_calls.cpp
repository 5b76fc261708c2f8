/*
 * Answers three calls of the order workflow: handing out the next control number, checking a
 * role's PIN and listing scheduling slots. Control numbers combine the server's current store and
 * order rows with the numbers already issued, which the shared state remembers per store. The
 * PINs, the counts of wrong tries and an optional schedule live in that same state, which install
 * also returns to the caller.
 */
#include "tools/standin-server/order_workflow_calls.h"

#include <algorithm>
#include <boost/json.hpp>
#include <charconv>
#include <chrono>
#include <cmath>

#include "core/models/json/record_writer.h"
#include "core/sync/resource_type.h"
#include "core/utils/utc_time.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

namespace {

// Six half-hour windows: four from the next full hour, two a day later.
boost::json::array demoSchedulingSlots() {
  using namespace std::chrono;
  // At 14:20 this is 15:00, and at exactly 14:00 it is 15:00 as well.
  const auto now = floor<hours>(system_clock::now()) + hours{1};
  boost::json::array slots;
  // The -1 marks a slot that is sent without "remaining_items".
  const int remaining[] = {8, 2, 5, -1, 8, 8};
  for (int i = 0; i < 6; ++i) {
    // Counting from 15:00, slots 0 to 3 start at 15:00, 15:30, 16:00 and 16:30, and slots 4 and 5
    // at 15:00 and 15:30 the next day.
    const auto start = now + minutes{30 * (i < 4 ? i : i - 4)} + hours{i < 4 ? 0 : 24};
    boost::json::object slot =
        RecordWriter()
            .dateTime("start", time_point_cast<UtcTime::duration>(start))
            .dateTime("end", time_point_cast<UtcTime::duration>(start + minutes{30}))
            .dateTime("release_at", time_point_cast<UtcTime::duration>(start - minutes{30}))
            .take();
    if (remaining[i] >= 0) {
      slot["remaining_items"] = remaining[i];
    }
    slots.emplace_back(std::move(slot));
  }
  return slots;
}

}  // namespace

// Gives 0 for a store without a numeric control, so that the caller's + 1 begins at 1.
std::int64_t highestStoreControl(const boost::json::array& orders, const std::string& storeId) {
  std::int64_t highest = 0;
  for (const auto& row : orders) {
    const auto* order = row.if_object();
    if (order == nullptr || jsonText(*order, "store_id") != storeId) {
      continue;
    }
    const std::string digits = jsonText(*order, "control");
    std::int64_t number = 0;
    // The whole text must be a number that fits: "007" counts as 7, while "12a" stops early and is
    // skipped, as is a number too large for 64 bits.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (!digits.empty() && error == std::errc{} && end == digits.data() + digits.size()) {
      highest = std::max(highest, number);
    }
  }
  return highest;
}

// The first row with the store's id decides. A missing store, a missing setting or an unusable
// value all give 1.
std::int64_t sequenceStart(const boost::json::array& stores, const std::string& storeId) {
  for (const auto& row : stores) {
    const auto* store = row.if_object();
    if (store == nullptr || jsonText(*store, "id") != storeId) {
      continue;
    }
    const auto* config = store->if_contains("config");
    const auto* sequence = config != nullptr && config->is_object()
                               ? config->as_object().if_contains("order_sequence")
                               : nullptr;
    const auto* start = sequence != nullptr && sequence->is_object()
                            ? sequence->as_object().if_contains("start")
                            : nullptr;
    if (start == nullptr) {
      return 1;
    }
    if (start->is_int64()) {
      return start->as_int64();
    }
    if (start->is_uint64() && start->as_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
      return static_cast<std::int64_t>(start->as_uint64());
    }
    // A fraction is cut off, so 100.7 starts at 100. The bound keeps the value within what the
    // cast can hold.
    if (start->is_double() && std::isfinite(start->as_double()) &&
        std::abs(start->as_double()) < 9e15) {
      return static_cast<std::int64_t>(std::trunc(start->as_double()));
    }
    return 1;
  }
  return 1;
}

std::shared_ptr<OrderWorkflowCalls> OrderWorkflowCalls::install(StandinServer& server) {
  auto state = std::make_shared<OrderWorkflowCalls>();
  // The handler belongs to the server's table, so the server outlives it.
  server.handleRpc(
      "next-control", [state, &server](const RpcCall& call) -> std::optional<RpcReply> {
        const std::string storeId = jsonText(call.frame, "storeId");
        if (storeId.empty()) {
          return RpcReply::error("invalid_params", "storeId é obrigatório");
        }
        // A store seen for the first time gets 0 here, which never wins the maximum below.
        std::int64_t& issuedNext = state->next_[storeId];
        // With a start of 100 and 41 as the highest order, the first number is 100. If an order
        // numbered 250 then arrives, the next is 251.
        const std::int64_t control =
            std::max({issuedNext, sequenceStart(server.rows(ResourceType::stores), storeId),
                      highestStoreControl(server.rows(ResourceType::orders), storeId) + 1});
        // Remembered so that two calls in a row get different numbers even when no order with the
        // first one has reached the server.
        issuedNext = control + 1;
        return RpcReply::result(boost::json::object{{"control", std::to_string(control)}});
      });
  server.handleRpc("pin-verify", [state](const RpcCall& call) -> std::optional<RpcReply> {
    const std::string role = jsonText(call.frame, "role");
    auto pin = state->pins_.find(role);
    // A role with no PIN set needs none, and nothing is counted for it.
    if (pin == state->pins_.end()) {
      return RpcReply::result(boost::json::object{{"required", false}});
    }
    int& wrong = state->wrong_[role];
    // Comes before the comparison, so once the limit is reached even the right PIN is refused. The
    // try that reaches it still gets "valid": false.
    if (wrong >= kMaxWrongPins) {
      return RpcReply::error("pin_locked", "PIN bloqueado");
    }
    const bool valid = jsonText(call.frame, "pin") == pin->second;
    // A right PIN clears the count, so only wrong tries in a row add up.
    wrong = valid ? 0 : wrong + 1;
    return RpcReply::result(boost::json::object{{"required", true}, {"valid", valid}});
  });
  server.handleRpc("scheduling-slots", [state](const RpcCall& call) -> std::optional<RpcReply> {
    if (jsonText(call.frame, "storeId").empty()) {
      return RpcReply::error("invalid_params", "storeId é obrigatório");
    }
    // Without a schedule of its own the state reports scheduling as enabled, with demo slots
    // worked out anew on each call so that they stay ahead of the clock.
    const bool enabled = state->scheduling_ ? state->scheduling_->enabled : true;
    boost::json::array slots =
        state->scheduling_ ? state->scheduling_->slots : demoSchedulingSlots();
    return RpcReply::result(boost::json::object{{"enabled", enabled}, {"slots", std::move(slots)}});
  });
  return state;
}

}  // namespace pdv::standin
