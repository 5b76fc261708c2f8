#pragma once
// The print dispatcher as the shared dialogs call it: whether a print
// client is there, and the copies of an order. The printing feature binds
// it; tests bind a recording fake.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/constants/enums.h"
#include "core/models/order/order_model.h"
#include "pdv/workflow/ports/print_port.h"

namespace pdv {

class PreferencesService;

class PrintDispatcher {
 public:
  virtual ~PrintDispatcher() = default;

  // The companion print client is installed.
  virtual Task<bool> hasConfiguredPrinter() = 0;
  // Never fails; newItemIds mark an addition's lines.
  virtual Task<PrintDispatchResult> printOrder(OrderModel order, std::vector<PrintType> types,
                                               std::set<std::string> newItemIds = {}) = 0;
};

extern const Provider<std::shared_ptr<PrintDispatcher>> printDispatcherProvider;

// How the operator is asked after an order was saved: the production copy at
// once and the order copy asked for, a choice of copies, or one question.
enum class PrintPromptMode { autoProduction, chooseCopies, allCopies };

std::optional<PrintPromptMode> printPromptModeFromName(std::string_view name);
std::string_view printPromptModeName(PrintPromptMode mode);
// The stored "print_prompt_mode"; allCopies when missing or unknown.
PrintPromptMode loadPrintPromptMode(const PreferencesService& preferences);

}  // namespace pdv
