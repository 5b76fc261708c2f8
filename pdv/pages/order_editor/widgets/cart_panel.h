#pragma once
// The cart column of the catalog step: "Pedido Atual", the order's lines
// grouped (a combo and a divided item once each), the total and
// "Continuar". Every change goes to the tab's draft.

#include <gtkmm.h>

#include <functional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

class CartPanel : public Gtk::Box {
 public:
  CartPanel(ProviderContainer& container, std::string tabId,
            std::function<void()> onContinue = nullptr, bool embedded = false,
            bool readOnly = false);

  // The rows' texts, in display order.
  std::vector<std::string> rowTexts() const;
  std::string totalText() const { return total_.get_text(); }
  Gtk::Button* continueButton() { return continue_; }
  bool showsEmpty() const { return empty_ != nullptr && empty_->get_visible(); }
  // Opens the divider configurator on the divided item with that code; its
  // lines replace the group.
  void editDividedItem(const std::string& code);

 private:
  void update();
  // The divided item (or, with `combo`, the combo) of that group code.
  static Task<void> editGroup(CartPanel* self, AliveToken::Guard guard, std::string code,
                              bool combo);

  ProviderContainer& container_;
  std::string tabId_;
  bool readOnly_;
  ProviderSubscriptionSet watches_;
  Gtk::Label subtitle_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box* rows_ = nullptr;
  Gtk::Widget* empty_ = nullptr;
  Gtk::Label total_;
  Gtk::Button* continue_ = nullptr;
  std::vector<std::string> rowTexts_;
  AliveToken alive_;
};

}  // namespace pdv
