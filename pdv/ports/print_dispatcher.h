#pragma once
// How the operator is asked to print after an order was saved, as the
// shared dialogs and the settings page read it. The dispatcher itself is
// the printing feature's (pdv/printing/print_dispatcher.h).

#include <optional>
#include <string_view>

namespace pdv {

class PreferencesService;

// How the operator is asked after an order was saved: the production copy at
// once and the order copy asked for, a choice of copies, or one question.
enum class PrintPromptMode { autoProduction, chooseCopies, allCopies };

std::optional<PrintPromptMode> printPromptModeFromName(std::string_view name);
std::string_view printPromptModeName(PrintPromptMode mode);
// The stored "print_prompt_mode"; allCopies when missing or unknown.
PrintPromptMode loadPrintPromptMode(const PreferencesService& preferences);

}  // namespace pdv
