/*
 * Registers the enum types by type alone and adds two calculations of UnitType as callable
 * functions, one turning an amount into a quantity and one pricing a line.
 */
#include "core/constants/enums.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

void registerEnumEntries(ProbeRegistry& registry) {
  registry.addEnum<OrderType>();
  registry.addEnum<OrderStatusValue>();
  registry.addEnum<PaymentType>();
  registry.addEnum<SalesChannel>();
  registry.addEnum<CashierMovementType>();
  registry.addEnum<CashierMovementOperation>();
  registry.addEnum<UnitType>();
  registry.addEnum<PrintType>();
  registry.addEnum<PrinterConnectionType>();
  registry.addEnum<ProductDetailStep>();

  registry.addFunction("UnitType.quantityOf",
                       [](UnitType unit, double amount) { return unit.quantityOf(amount); });
  // The unit takes part in the price, so the quantity has to be in that unit's own terms and not a
  // bare count of pieces.
  registry.addFunction("UnitType.lineTotalCents",
                       [](UnitType unit, std::int64_t unitPriceCents, std::int64_t quantity) {
                         return unit.lineTotalCents(unitPriceCents, quantity);
                       });
}

}  // namespace pdv::probe
