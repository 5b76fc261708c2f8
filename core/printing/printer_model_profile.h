#pragma once

#include <span>
#include <string_view>

namespace pdv {

// A printer model the ticket layout editor offers: its paper and how many
// characters a line holds in the normal font.
struct PrinterModelProfile {
  std::string_view id;
  std::string_view label;
  int paperWidthMm = 0;
  int columns = 0;
};

// The built-in models, in the order the editor lists them.
std::span<const PrinterModelProfile> printerModelProfiles();

// The first built-in model with that id, or none.
const PrinterModelProfile* printerModelById(std::string_view id);

// Assumed for a Bluetooth printer that has no model stored.
inline constexpr std::string_view kDefaultBluetoothPrinterModel = "xprinter-58";

}  // namespace pdv
