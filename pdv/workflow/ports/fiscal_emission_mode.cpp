/*
 * Converts the emission mode to and from text; matching is exact and case-sensitive, so "Forced"
 * reads as confirm.
 */
#include "pdv/workflow/ports/fiscal_emission_mode.h"

namespace pdv {

FiscalEmissionMode fiscalEmissionModeFromString(std::string_view text) {
  if (text == "automatic") {
    return FiscalEmissionMode::automatic;
  }
  if (text == "forced") {
    return FiscalEmissionMode::forced;
  }
  return FiscalEmissionMode::confirm;
}

std::string_view fiscalEmissionModeName(FiscalEmissionMode mode) {
  switch (mode) {
    case FiscalEmissionMode::automatic:
      return "automatic";
    case FiscalEmissionMode::forced:
      return "forced";
    // Leaves the switch so that the final return also names values outside the enum.
    case FiscalEmissionMode::confirm:
      break;
  }
  return "confirm";
}

}  // namespace pdv
