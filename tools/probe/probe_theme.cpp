/*
 * Registers probe entries that look up the domain colours of an order status or a cashier
 * operation from its text and print them as hexadecimal.
 */
#include <boost/json.hpp>

#include "core/constants/enums.h"
#include "core/theme/domain_colors.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

// Colours print as "0xFF8B5CF6", the way the palette is written.
std::string argbText(Argb color) {
  char text[16];
  // Pads to eight digits so a zero alpha stays visible: 0x00FF0000, not 0xFF0000. The ten
  // characters and the terminator fit the buffer.
  std::snprintf(text, sizeof text, "0x%08X", color);
  return text;
}

}  // namespace

void registerThemeEntries(ProbeRegistry& registry) {
  registry.addFunction("DomainColors.getStatusColor", [](std::string status) {
    return argbText(DomainColors::getStatusColor(OrderStatusValue::fromString(status)));
  });
  registry.addFunction("DomainColors.getOperationColor", [](std::string operation, bool isEntry) {
    return argbText(
        DomainColors::getOperationColor(CashierMovementOperation::fromString(operation), isEntry));
  });
}

}  // namespace pdv::probe
