#include "pdv/printing/addition_print_types.h"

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

std::vector<PrintType> additionPrintTypes(const OrderModel& order,
                                          const std::set<std::string>& newLineIds,
                                          const std::vector<PrintType>& types,
                                          const SettingsModel& settings) {
  if (newLineIds.empty()) {
    return types;
  }
  bool hasEarlierLine = false;
  for (const OrderItem& line : order.items) {
    if (!newLineIds.contains(line.id) && line.statusCurrent != "canceled") {
      hasEarlierLine = true;
      break;
    }
  }
  if (!hasEarlierLine) {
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
