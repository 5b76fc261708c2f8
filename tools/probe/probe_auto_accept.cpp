// The automatic-acceptance rules and the orchestrator's cursor commit plan.

#include <boost/json/array.hpp>

#include "core/models/order/order_model.h"
#include "core/models/settings/settings_model.h"
#include "core/sync/sync_orchestrator.h"
#include "pdv/order/auto_accept_service.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using Json = boost::json::value;
using Obj = boost::json::object;

Json resultJson(const AutoAcceptResult& result) {
  boost::json::array targets;
  for (PrinterTarget target : result.printTargets) {
    // Two-way choice: a target other than PrinterTarget::order is written as "production", so a
    // further enumerator would also come out under that name until it gets its own branch.
    targets.push_back(target == PrinterTarget::order ? "order" : "production");
  }
  Obj out;
  out["accept"] = result.accept;
  // An empty targetStatus becomes an explicit null, so the key is present in the output whether or
  // not the rules chose a status.
  out["targetStatus"] = result.targetStatus ? Json(*result.targetStatus) : Json(nullptr);
  out["printTargets"] = std::move(targets);
  return out;
}

}  // namespace

void registerAutoAcceptEntries(ProbeRegistry& registry) {
  registry.addFunction("AutoAcceptService.evaluateOrder", [](Obj order, Obj settings) {
    return resultJson(AutoAcceptService::evaluateOrder(OrderModel::fromJson(order),
                                                       SettingsModel::fromJson(settings)));
  });
  registry.addFunction("AutoAcceptService.holdReasons", [](Obj order, Obj settings) {
    boost::json::array out;
    for (const std::string& reason : AutoAcceptService::holdReasons(
             OrderModel::fromJson(order), SettingsModel::fromJson(settings))) {
      out.push_back(Json(reason));
    }
    return Json(out);
  });
  registry.addFunction("AutoAcceptService.shouldParkAsScheduled", [](Obj order) {
    return AutoAcceptService::shouldParkAsScheduled(OrderModel::fromJson(order));
  });
  registry.addFunction("AutoAcceptService.paymentHoldLabel", [](Obj order, UtcTime now) {
    return AutoAcceptService::paymentHoldLabel(OrderModel::fromJson(order), now);
  });
  registry.addFunction("SyncOrchestrator.cursorCommitPlan", [](Json keys) {
    std::vector<ResourceType> resources;
    // as_array and as_string throw when the argument is not a list or a member is not a text, so a
    // malformed call ends before the plan is computed.
    for (const Json& key : keys.as_array()) {
      // A text that names no resource type is skipped without an error. With one known and one
      // unknown key, the plan is computed for the known one alone.
      if (auto resource = ResourceType::fromJsonKey(key.as_string())) {
        resources.push_back(*resource);
      }
    }
    Obj out;
    for (const auto& [trigger, list] : SyncOrchestrator::cursorCommitPlan(resources)) {
      boost::json::array members;
      for (ResourceType member : list) {
        members.push_back(Json(member.jsonKey()));
      }
      // The plan becomes an object from each trigger's JSON key to the list of its members' keys,
      // with the members in the order the plan gives them.
      out[trigger.jsonKey()] = std::move(members);
    }
    return Json(out);
  });
}

}  // namespace pdv::probe
