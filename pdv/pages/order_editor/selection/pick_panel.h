#pragma once
// What the customer and freight panels are both made of: how they open in
// the side panel, their step stack, the Cancelar/Confirmar bar, the flat
// text buttons, the back gesture, and saving the customer's addresses.

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/customer/customer_address.h"
#include "core/models/customer/customer_model.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"

namespace pdv {

// Opens `Panel` under a header titled `title`; completes with what the panel
// was closed with. The panel is built as Panel(container, options, header).
template <class Result, class Panel>
Task<std::optional<Result>> showPickPanel(Gtk::Widget& context, ProviderContainer& container,
                                          std::string title, typename Panel::Options options) {
  ProviderContainer* owner = &container;
  auto shared = std::make_shared<typename Panel::Options>(std::move(options));
  return showSlotConfigPanel<Result>(
      context, container, [owner, shared, title](Gtk::Widget&) -> Gtk::Widget* {
        auto* header = Gtk::make_managed<SelectionPanelHeader>(title);
        auto* body = Gtk::make_managed<Panel>(*owner, *shared, *header);
        return Gtk::make_managed<SlotConfigScaffold>(*header, *body);
      });
}

// An icon and a text on a flat button.
Gtk::Button* pickTextButton(const std::string& text, const std::string& iconName);

// Shows the step page `page` (new, managed) in `stack`, or without one the
// stack's page named "list"; `old`, the step page shown before, goes.
void showPickStep(Gtk::Stack& stack, Gtk::Widget* page, Gtk::Widget* old);

// "Cancelar" (closes the panel without a value) and "Confirmar" (runs
// `onConfirm`) side by side. Hidden until reveal(): show_all() leaves it
// alone, so each step decides.
class PickActionBar : public Gtk::Box {
 public:
  explicit PickActionBar(std::function<void()> onConfirm);

  Gtk::Button& cancelButton() { return cancel_; }
  Gtk::Button& confirmButton() { return confirm_; }
  void reveal(bool shown);

 private:
  Gtk::Button cancel_{"Cancelar"};
  Gtk::Button confirm_{"Confirmar"};
};

// Escape in `panel`'s window while the panel is the topmost of its overlay
// host runs `handleBack`, which answers whether it stepped back (else the
// host's own Escape closes the panel). "event" runs before the host's
// handler. Nothing when the panel has no window yet.
sigc::connection connectPickBackKey(Gtk::Widget& panel, std::function<bool()> handleBack);

// A customer saved with an address added or edited in a panel: the record
// as stored, or why it was not.
struct CustomerAddressSave {
  std::shared_ptr<CustomerModel> saved;
  std::optional<std::string> failure;

  // Tells the operator when nothing was saved, and answers whether it did.
  bool toastIfUnsaved(ProviderContainer& container) const;
};

// Saves `customer` with `addresses` in place of its own. A failure is
// logged under `loggerName` (the record's id only) and handed back.
Task<CustomerAddressSave> saveCustomerAddresses(ProviderContainer& container,
                                                CustomerModel customer,
                                                std::vector<CustomerAddress> addresses,
                                                const char* loggerName);

}  // namespace pdv
