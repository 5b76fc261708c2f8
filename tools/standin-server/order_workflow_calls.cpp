#include "tools/standin-server/order_workflow_calls.h"

#include <boost/json.hpp>
#include <chrono>

#include "core/models/json/record_writer.h"
#include "core/utils/utc_time.h"

#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

namespace {

// Six half-hour windows: four from the next full hour, two a day later.
boost::json::array demoSchedulingSlots() {
  using namespace std::chrono;
  const auto now = floor<hours>(system_clock::now()) + hours{1};
  boost::json::array slots;
  const int remaining[] = {8, 2, 5, -1, 8, 8};
  for (int i = 0; i < 6; ++i) {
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

std::shared_ptr<OrderWorkflowCalls> OrderWorkflowCalls::install(StandinServer& server) {
  auto state = std::make_shared<OrderWorkflowCalls>();
  server.handleRpc("next-control", [state](const RpcCall& call) -> std::optional<RpcReply> {
    const std::string storeId = jsonText(call.frame, "storeId");
    if (storeId.empty()) {
      return RpcReply::error("invalid_params", "storeId é obrigatório");
    }
    auto [it, inserted] = state->next_.try_emplace(storeId, 1);
    const std::int64_t control = it->second++;
    return RpcReply::result(boost::json::object{{"control", std::to_string(control)}});
  });
  server.handleRpc("pin-verify", [state](const RpcCall& call) -> std::optional<RpcReply> {
    const std::string role = jsonText(call.frame, "role");
    auto pin = state->pins_.find(role);
    if (pin == state->pins_.end()) {
      return RpcReply::result(boost::json::object{{"required", false}});
    }
    int& wrong = state->wrong_[role];
    if (wrong >= kMaxWrongPins) {
      return RpcReply::error("pin_locked", "PIN bloqueado");
    }
    const bool valid = jsonText(call.frame, "pin") == pin->second;
    wrong = valid ? 0 : wrong + 1;
    return RpcReply::result(boost::json::object{{"required", true}, {"valid", valid}});
  });
  server.handleRpc("scheduling-slots", [state](const RpcCall& call) -> std::optional<RpcReply> {
    if (jsonText(call.frame, "storeId").empty()) {
      return RpcReply::error("invalid_params", "storeId é obrigatório");
    }
    const bool enabled = state->scheduling_ ? state->scheduling_->enabled : true;
    boost::json::array slots =
        state->scheduling_ ? state->scheduling_->slots : demoSchedulingSlots();
    return RpcReply::result(boost::json::object{{"enabled", enabled}, {"slots", std::move(slots)}});
  });
  return state;
}

}  // namespace pdv::standin
