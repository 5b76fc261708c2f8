/*
 * Lists the orders about to be finished, puts a tick on the eligible ones and returns the set of
 * ids that are ticked at confirmation. show() places the dialog in the overlay host and waits,
 * while the constructor builds the rows and ties their ticks to checked_. The confirm button
 * passes that set to closeWith(), and show() unwraps it from the std::any that comes back.
 */
#include "pdv/widgets/dialogs/delivered_notes_dialog.h"

#include "core/utils/currency_utils.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

Task<std::optional<std::set<std::string>>> DeliveredNotesDialog::show(
    Gtk::Widget& context, ProviderContainer& container, FiscalEmissionMode mode,
    std::vector<OrderModel> readyOrders, std::set<std::string> eligibleIds) {
  OverlayHost* host = OverlayHost::of(context);
  // Without an overlay host nothing is shown, and the caller gets the same empty result as for a
  // cancel.
  if (host == nullptr) {
    co_return std::nullopt;
  }
  auto* dialog =
      Gtk::manage(new DeliveredNotesDialog(container, mode, readyOrders, std::move(eligibleIds)));
  DialogOptions options;
  options.barrierDismissible = false;
  Task<OverlayHost::Result> shown = host->showDialog(dialog, options);
  OverlayHost::Result answer = co_await std::move(shown);
  // The type is compared first because std::any_cast by value throws on a mismatch. An empty set
  // is still an answer: confirming with nothing ticked differs from nullopt.
  if (!answer || answer->type() != typeid(std::set<std::string>)) {
    co_return std::nullopt;
  }
  co_return std::any_cast<std::set<std::string>>(*answer);
}

std::string DeliveredNotesDialog::rowText(const OrderModel& order) {
  std::string text = "#" + order.control;
  // A name that is present but empty is skipped too, so the text never gets two separators in a
  // row.
  if (std::optional<std::string> name = order.displayCustomerName(); name && !name->empty()) {
    text += " · " + *name;
  }
  return text + " · " + CurrencyUtils::format(order.totalPriceCents);
}

DeliveredNotesDialog::DeliveredNotesDialog(ProviderContainer& container, FiscalEmissionMode mode,
                                           const std::vector<OrderModel>& readyOrders,
                                           std::set<std::string> eligibleIds)
    : DialogRoot(container) {
  set_name("delivered-notes-dialog");
  // Asking per order starts with nothing ticked; otherwise every note is
  // emitted unless the operator unticks it.
  if (mode != FiscalEmissionMode::confirm) {
    // Copied, not moved, because the loop below still looks up each order in eligibleIds. An id
    // without an order in readyOrders gets no row but stays in this set, and so in the answer.
    checked_ = eligibleIds;
  }
  auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8));
  content->get_style_context()->add_class("pdv-dialog-body");
  for (const OrderModel& order : readyOrders) {
    auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
    row->set_name("delivered-notes-row");
    auto* text = makeLabel(rowText(order), {"body-medium"});
    text->set_lines(2);
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    row->pack_start(*text, true, true);
    const bool eligible = eligibleIds.count(order.id) > 0;
    auto* label = makeLabel(eligible ? "Emitir nota" : "Sem nota", {"body-small", "pdv-muted"});
    label->set_line_wrap(false);
    label->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*label, false, false);
    if (eligible) {
      auto* tick = Gtk::manage(new Gtk::CheckButton());
      tick->set_valign(Gtk::ALIGN_CENTER);
      // Set before the handler is connected, so building the row does not run it.
      tick->set_active(checked_.count(order.id) > 0);
      // Forced emission: every eligible order gets its note.
      tick->set_sensitive(mode != FiscalEmissionMode::forced);
      // The handler outlives this loop, so it holds its own copy of the id instead of a reference
      // into readyOrders.
      const std::string id = order.id;
      tick->signal_toggled().connect([this, tick, id] {
        if (tick->get_active()) {
          checked_.insert(id);
        } else {
          checked_.erase(id);
        }
      });
      ticks_.emplace_back(order.id, tick);
      row->pack_start(*tick, false, false);
    }
    content->pack_start(*row, false, false);
  }

  DialogActionButtons::Options buttons;
  buttons.confirmLabel = "Finalizar";
  buttons.cancelLabel = "Cancelar";
  buttons.onCancel = [this] { closeWith(); };
  buttons.onConfirm = [this] { closeWith(std::any(checked_)); };

  AppDialogOptions frame;
  frame.title = "Finalizar entregues";
  frame.content = content;
  frame.actions = Gtk::manage(new DialogActionButtons(buttons));
  frame.maxWidth = 480;
  frame.maxHeight = 560;
  setFrame(Gtk::manage(new AppDialog(std::move(frame))));
}

Gtk::CheckButton* DeliveredNotesDialog::tickOf(const std::string& orderId) {
  for (auto& [id, tick] : ticks_) {
    if (id == orderId) {
      return tick;
    }
  }
  return nullptr;
}

}  // namespace pdv
