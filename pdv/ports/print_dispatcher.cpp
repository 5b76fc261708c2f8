/*
 * Converts the print prompt mode to and from its stored name and loads the preference. Both
 * conversions must know the same names, or a stored choice would read back as allCopies.
 */
#include "pdv/ports/print_dispatcher.h"

#include "core/store/preferences_service.h"

namespace pdv {

std::optional<PrintPromptMode> printPromptModeFromName(std::string_view name) {
  if (name == "autoProduction") {
    return PrintPromptMode::autoProduction;
  }
  if (name == "chooseCopies") {
    return PrintPromptMode::chooseCopies;
  }
  if (name == "allCopies") {
    return PrintPromptMode::allCopies;
  }
  return std::nullopt;
}

std::string_view printPromptModeName(PrintPromptMode mode) {
  switch (mode) {
    case PrintPromptMode::autoProduction:
      return "autoProduction";
    case PrintPromptMode::chooseCopies:
      return "chooseCopies";
    case PrintPromptMode::allCopies:
      break;
  }
  return "allCopies";
}

PrintPromptMode loadPrintPromptMode(const PreferencesService& preferences) {
  const std::optional<std::string> raw = preferences.getPrintPromptModeRaw();
  // An absent preference becomes "", which matches no name, so absent and unknown values share one
  // fallback.
  return printPromptModeFromName(raw.value_or("")).value_or(PrintPromptMode::allCopies);
}

}  // namespace pdv
