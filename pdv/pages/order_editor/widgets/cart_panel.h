#pragma once
// The cart column of the catalog step: "Pedido Atual" (with the control
// number and table), the order's lines grouped into cards (a combo and a
// divided item once each), the total and "Continuar". Every change goes to
// the tab's draft.

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "pdv/pages/order_editor/widgets/cart_rows.h"
#include "ui/widgets/summary_row.h"

namespace pdv {

class CartPanel : public Gtk::Box {
 public:
  CartPanel(ProviderContainer& container, std::string tabId,
            std::function<void()> onContinue = nullptr, bool embedded = false,
            bool readOnly = false);

  // "2x X-Burguer": one text per row, in display order.
  std::vector<std::string> rowTexts() const { return rowTexts_; }
  // The rows' identities, in display order.
  const std::vector<std::string>& rowKeys() const { return rowKeys_; }
  std::string subtitleText() const { return subtitle_.get_visible() ? subtitle_.get_text() : ""; }
  std::string totalText() const { return total_->value().get_text(); }
  Gtk::Button* continueButton() { return continue_; }
  bool showsEmpty() const { return empty_ != nullptr && empty_->get_visible(); }

 private:
  void update();

  ProviderContainer& container_;
  std::string tabId_;
  bool readOnly_;
  ProviderSubscriptionSet watches_;
  CartRows rows_;
  Gtk::Label subtitle_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Widget* empty_ = nullptr;
  SummaryRow* total_ = nullptr;
  Gtk::Button* continue_ = nullptr;
  std::vector<std::string> rowTexts_;
  std::vector<std::string> rowKeys_;
};

}  // namespace pdv
