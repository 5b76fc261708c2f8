#include "pdv/order/scheduling_slots_service.h"

#include <cxxabi.h>

#include <boost/json/array.hpp>
#include <memory>
#include <typeinfo>

#include "core/logging/logger.h"
#include "core/models/json/record_reader.h"

namespace pdv {

namespace {

std::string typeNameOf(const std::exception& e) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(typeid(e).name());
}

}  // namespace

SlotsLoaded SchedulingSlotsService::readReply(const boost::json::object& data) {
  RecordReader r(data, "SchedulingSlotsReply");
  SlotsLoaded out;
  out.enabled = r.booleanOr("enabled", false);
  out.slots = r.recordsOr<SchedulingSlot>("slots");
  return out;
}

Task<SchedulingSlotsOutcome> SchedulingSlotsService::fetch(std::string kind, std::string storeId,
                                                           std::vector<std::string> productIds) {
  boost::json::array ids;
  for (std::string& id : productIds) {
    ids.emplace_back(std::move(id));
  }
  boost::json::object params;
  params["storeId"] = std::move(storeId);
  params["kind"] = std::move(kind);
  params["productIds"] = std::move(ids);

  RpcResult result;
  try {
    Task<RpcResult> call = call_(kAction, std::move(params), kTimeout);
    result = co_await call;
  } catch (const std::exception& e) {
    // The client reports by result values; a throwing one is treated as any
    // other failed call.
    createLogger("order.scheduling")->warn("Scheduling slots failed: {}", typeNameOf(e));
    co_return SlotsUnavailable{};
  }
  // A reply that carried no object reaches us as an empty one: nothing to
  // read the store's answer from.
  if (!result.success || result.data.empty()) {
    co_return SlotsUnavailable{};
  }
  try {
    co_return readReply(result.data);
  } catch (const std::exception& e) {
    createLogger("order.scheduling")->warn("Scheduling slots failed: {}", typeNameOf(e));
    co_return SlotsUnavailable{};
  }
}

}  // namespace pdv
