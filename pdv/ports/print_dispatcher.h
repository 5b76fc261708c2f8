#pragma once
// The print dispatcher as the shared dialogs call it, and how the operator
// is asked to print after an order was saved.

#include <optional>
#include <string_view>

#include "pdv/printing/print_dispatcher.h"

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
