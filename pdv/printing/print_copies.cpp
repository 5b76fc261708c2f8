/*
 * Chooses which copies of an order to print: the order type and table settings give a base list,
 * which additionPrintTypes then turns into the result.
 */
#include "pdv/printing/print_copies.h"

#include "pdv/printing/addition_print_types.h"

namespace pdv {

std::vector<PrintType> orderPrintCopies(const OrderModel& order,
                                        const std::optional<AutoAcceptTableOrderSettings>& table,
                                        const SettingsModel& settings,
                                        const std::set<std::string>& newItemIds) {
  std::vector<PrintType> copies;
  const OrderType type = OrderType::fromString(order.type);
  if (type != OrderType::table && type != OrderType::command) {
    copies = {PrintType::order, PrintType::production};
  } else {
    // Missing table settings count as both copies wanted; with settings present, both switches off
    // leave the base list empty.
    if (!table || table->printOrder) {
      copies.push_back(PrintType::order);
    }
    if (!table || table->printProduction) {
      copies.push_back(PrintType::production);
    }
  }
  return additionPrintTypes(order, newItemIds, copies, settings);
}

}  // namespace pdv
