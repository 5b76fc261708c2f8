#pragma once
// The cart column of the checkout step: "Adicionar" and "Limpar" while the
// order may change, the grouped line cards (or "Carrinho vazio") and the
// order's observation field.

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "pdv/pages/order_editor/widgets/cart_rows.h"

namespace pdv {

// The order's observation: one to two lines, hint "Observação do pedido...".
// A new observation from outside replaces the text only when it differs
// from what is typed, so typing is never disturbed by its own echo.
class ObservationField : public Gtk::Box {
 public:
  ObservationField(const std::optional<std::string>& observation,
                   std::function<void(const std::string&)> onChanged, bool enabled,
                   bool standalone);

  void update(const std::optional<std::string>& observation, bool enabled);
  std::string text() const;
  Gtk::TextView& view() { return view_; }

 private:
  void refreshHint();

  std::function<void(const std::string&)> onChanged_;
  std::optional<std::string> observation_;
  Gtk::Overlay overlay_;
  Gtk::TextView view_;
  Gtk::Label hint_;
  bool applying_ = false;
};

class CartPanelCheckout : public Gtk::Box {
 public:
  CartPanelCheckout(ProviderContainer& container, std::string tabId,
                    std::function<void()> addItems = nullptr);

  bool editable() const { return editable_; }
  Gtk::Button& addButton() { return add_; }
  Gtk::Button& clearButton() { return clear_; }
  ObservationField& observationField() { return *observation_; }
  bool showsEmpty() const { return empty_->get_visible(); }
  // Asks "Limpar carrinho" and clears on an explicit confirmation.
  void askToClear();

 private:
  void update();
  static Task<void> confirmClear(CartPanelCheckout* self, AliveToken::Guard guard);

  ProviderContainer& container_;
  std::string tabId_;
  ProviderSubscriptionSet watches_;
  CartRows rows_;
  bool editable_ = false;
  Gtk::Box actions_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button add_;
  Gtk::Button clear_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Widget* empty_ = nullptr;
  ObservationField* observation_ = nullptr;
  AliveToken alive_;
};

}  // namespace pdv
