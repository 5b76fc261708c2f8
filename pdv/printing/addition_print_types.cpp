/*
 * Decides whether a print only adds lines to an order that still has earlier live ones, and if so
 * drops the copies the settings switch off. additionItemIds makes the decision, and
 * additionPrintTypes only asks whether its answer is empty. The new ids are passed in, so the
 * result does not depend on the lines still having the status "new".
 */
#include "pdv/printing/addition_print_types.h"

#include "core/constants/enums.h"

namespace pdv {

std::set<std::string> newItemIds(const OrderModel& order) {
  std::set<std::string> ids;
  for (const OrderItem& line : order.items) {
    if (line.statusCurrent == "new") {
      ids.insert(line.id);
    }
  }
  return ids;
}

std::vector<std::string> additionItemIds(const OrderModel& order,
                                         const std::set<std::string>& newItemIds) {
  if (newItemIds.empty()) {
    return {};
  }
  bool earlierLineLive = false;
  for (const OrderItem& line : order.items) {
    // A line without a status counts as live. With lines A (no status) and B, and B new, the
    // result is {B}; with A canceled it is empty.
    const bool canceled = line.statusCurrent && OrderStatusValue::fromString(*line.statusCurrent) ==
                                                    OrderStatusValue::canceled;
    if (!newItemIds.contains(line.id) && !canceled) {
      earlierLineLive = true;
      break;
    }
  }
  if (!earlierLineLive) {
    return {};
  }
  // The lines' order, as the ticket lists them; ids the order does not
  // hold (any more) follow.
  std::vector<std::string> ids;
  std::set<std::string> listed;
  for (const OrderItem& line : order.items) {
    // The insert succeeds only the first time, so an id on two lines is listed once.
    if (newItemIds.contains(line.id) && listed.insert(line.id).second) {
      ids.push_back(line.id);
    }
  }
  // These follow in the set's sorted order.
  for (const std::string& id : newItemIds) {
    if (!listed.contains(id)) {
      ids.push_back(id);
    }
  }
  return ids;
}

std::vector<PrintType> additionPrintTypes(const OrderModel& order,
                                          const std::set<std::string>& newLineIds,
                                          const std::vector<PrintType>& types,
                                          const SettingsModel& settings) {
  // Both settings may be off and a first print still keeps its copies. For an addition, the result
  // can be empty.
  if (additionItemIds(order, newLineIds).empty()) {
    return types;
  }
  std::vector<PrintType> kept;
  for (PrintType type : types) {
    if ((type == PrintType::order && !settings.additionPrintOrder) ||
        (type == PrintType::production && !settings.additionPrintProduction)) {
      continue;
    }
    kept.push_back(type);
  }
  return kept;
}

}  // namespace pdv
