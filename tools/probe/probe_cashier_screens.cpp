// The texts of the cash register screens and the movement list's filter.

#include <boost/json/array.hpp>
#include <memory>

#include "pdv/cashier/cashier_screen_rules.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using ScreenJson = boost::json::value;

// Null and every other value that is not a string mean that no text was given. An empty string is
// kept as a present, empty text, so it is not the same as leaving the argument out.
std::optional<std::string> optionalTextArg(const ScreenJson& value) {
  if (value.is_string()) {
    return std::string(value.get_string());
  }
  return std::nullopt;
}

}  // namespace

void registerCashierScreenEntries(ProbeRegistry& registry) {
  registry.addFunction("_brl", [](std::int64_t cents) { return cashierBrl(cents); });
  registry.addFunction("_count", [](std::int64_t count) { return cashierOrderCountText(count); });
  registry.addFunction("_orderTypeTitle", [](std::string type) {
    return cashierOrderTypeTitle(OrderType::fromString(type));
  });
  registry.addFunction("_filterCashierMovements", [](ScreenJson movements, ScreenJson paymentId,
                                                     ScreenJson kind, ScreenJson methods) {
    CashierMovementList list;
    for (CashierMovementModel& movement :
         readRecordList<CashierMovementModel>(movements, "CashierMovementModel")) {
      list.push_back(std::make_shared<CashierMovementModel>(std::move(movement)));
    }
    // The values are taken by position: payment id first, then kind. Both come from the same
    // helper and have the same type, so the compiler would not notice if they were swapped.
    const CashierMovementFilter filter{optionalTextArg(paymentId), optionalTextArg(kind)};
    boost::json::array ids;
    for (const auto& movement : filterCashierMovements(
             list, filter,
             PaymentModel::paymentsById(readRecordList<PaymentModel>(methods, "PaymentModel")))) {
      // Only the id of each movement that passed is shown, in the order the filter returns them.
      // No match gives an empty list.
      ids.push_back(boost::json::value(movement->id));
    }
    return ScreenJson(std::move(ids));
  });
}

}  // namespace pdv::probe
