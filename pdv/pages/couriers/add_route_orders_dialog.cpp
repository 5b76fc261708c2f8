/*
 * Offers one checkbox per candidate order and passes the ticked ids back through the overlay host.
 * show() puts the dialog on the host and waits; toggle() keeps selected_ and the add button in
 * step; closeWith() ends the wait, either with the list wrapped in std::any or with nothing.
 */
#include "pdv/pages/couriers/add_route_orders_dialog.h"

#include <algorithm>
#include <any>

#include "pdv/couriers/courier_screen_texts.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

AddRouteOrdersDialog::AddRouteOrdersDialog(ProviderContainer& container,
                                           std::vector<std::shared_ptr<OrderModel>> candidates)
    : DialogRoot(container) {
  set_name("add-route-orders-dialog");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  content->get_style_context()->add_class("pdv-dialog-body");
  if (candidates.empty()) {
    content->pack_start(*makeLabel("Nenhum pedido pronto para entrar na rota", {"body-medium"}),
                        false, false);
  }
  for (const auto& order : candidates) {
    auto* check = Gtk::make_managed<Gtk::CheckButton>();
    auto* label = Gtk::make_managed<Gtk::Label>(addRouteOrderLabel(*order));
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    label->set_xalign(0);
    check->add(*label);
    check->set_name("add-route-order-" + order->id);
    // Copied into the handler, which runs long after the candidates vector of the constructor is
    // gone.
    const std::string id = order->id;
    check->signal_toggled().connect([this, check, id] { toggle(id, check->get_active()); });
    content->pack_start(*check, false, false);
  }
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  auto* back = makeButton("Voltar", "pdv-text");
  back->signal_clicked().connect([this] { closeWith(); });
  actions->pack_start(*back, false, false);
  add_ = makeButton("Adicionar", "pdv-filled");
  add_->set_sensitive(false);
  // Copies the selection at the moment of the click. The std::any must hold exactly a vector of
  // strings, the type show() tests for.
  add_->signal_clicked().connect([this] { closeWith(std::any(selected_)); });
  actions->pack_start(*add_, false, false);

  AppDialogOptions frame;
  frame.title = "Adicionar pedido";
  frame.content = content;
  frame.actions = actions;
  frame.maxWidth = 440;
  frame.maxHeight = 600;
  setFrame(Gtk::make_managed<AppDialog>(std::move(frame)));
}

// Erasing first keeps each id in the list at most once and moves a re-ticked order to the end:
// ticking A, then B, then A off and on gives B, A.
void AddRouteOrdersDialog::toggle(const std::string& id, bool ticked) {
  std::erase(selected_, id);
  if (ticked) {
    selected_.push_back(id);
  }
  add_->set_sensitive(!selected_.empty());
}

Task<std::optional<std::vector<std::string>>> AddRouteOrdersDialog::show(
    Gtk::Widget& context, ProviderContainer& container,
    std::vector<std::shared_ptr<OrderModel>> candidates) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  auto* dialog = Gtk::make_managed<AddRouteOrdersDialog>(container, std::move(candidates));
  Task<OverlayHost::Result> shown = host->showDialog(dialog);
  dialog->show_all();
  OverlayHost::Result answer = co_await std::move(shown);
  // Leaving without an answer, or with one of another type, becomes nullopt, so the cast below
  // cannot throw.
  if (!answer || answer->type() != typeid(std::vector<std::string>)) {
    co_return std::nullopt;
  }
  co_return std::any_cast<std::vector<std::string>>(*answer);
}

}  // namespace pdv
