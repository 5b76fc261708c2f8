#pragma once
// What is printed after an order is saved (and whether the operator is asked
// first), and the question before an order is finished.

#include <gtkmm.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/constants/enums.h"
#include "core/models/order/order_model.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "pdv/workflow/ports/print_port.h"

namespace pdv {

// Works out the copies, prints them at once or asks first by the terminal's
// preferences, and reports the outcome by toast. Never fails.
Task<void> maybePromptAndPrint(Gtk::Widget& context, ProviderContainer& container, OrderModel order,
                               std::set<std::string> newItemIds = {});

// True when the order may be finished: the question is off, or the operator
// confirmed it.
Task<bool> confirmFinishIfEnabled(Gtk::Widget& context, ProviderContainer& container,
                                  const OrderModel& order);

// The toast of a print outcome, as (kind, text).
struct PrintOutcomeToast {
  ToastType type;
  std::string message;
};
PrintOutcomeToast printOutcomeToast(PrintDispatchResult result);

// "Quais vias deseja imprimir?": one copy alone, all of them, or nothing.
class PrintCopyChooser : public DialogRoot {
 public:
  static Task<std::optional<std::vector<PrintType>>> show(Gtk::Widget& context,
                                                          ProviderContainer& container,
                                                          std::vector<PrintType> copies);
  PrintCopyChooser(ProviderContainer& container, std::vector<PrintType> copies);
};

}  // namespace pdv
