#pragma once
// The rows both cart columns draw, with their actions wired to the tab's
// draft order: quantity, typed quantity, discount, edit and split of a
// line; quantity, discount and edit of a combo or divided item.

#include <gtkmm.h>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"
#include "pdv/editor/cart_rules.h"

namespace pdv {

class DraftOrderNotifier;

// Takes one unit off the line at `index` through the product configurator
// (the other line keeps the rest). Nothing happens when the product is gone,
// the configurator closes without lines, or the line at `index` is no longer
// the one given.
Task<void> splitCartLine(Gtk::Widget& context, ProviderContainer& container, std::string tabId,
                         std::size_t index, OrderItem line);

class CartRows {
 public:
  // `context` is the cart the rows stand in: dialogs and panels open over
  // its window, and nothing is written once it is gone.
  CartRows(ProviderContainer& container, std::string tabId, Gtk::Widget& context);

  // The card of one row of `order`; without `editable` it offers no action.
  Gtk::Widget* build(const OrderModel& order, const CartRowDescriptor& row, bool editable);
  // Puts the cards of every row of `order` into `scroller` (replacing the
  // cards it held), or shows `empty` instead when the order has no line.
  // The list keeps where it was scrolled to; a row that was not there
  // before is scrolled into view. Gives the rows' keys in display order.
  std::vector<std::string> fill(Gtk::ScrolledWindow& scroller, Gtk::Widget& empty,
                                const OrderModel& order, bool editable, int sideMargin);

 private:
  DraftOrderNotifier& draft();
  // Runs `write` on the draft while the line at `index` still has `lineId`.
  void writeLine(std::size_t index, const std::string& lineId,
                 const std::function<void(DraftOrderNotifier&)>& write);

  static Task<void> discountLine(CartRows* self, AliveToken::Guard guard, std::size_t index,
                                 OrderItem line);
  static Task<void> editLine(CartRows* self, AliveToken::Guard guard, std::size_t index,
                             OrderItem line);
  static Task<void> discountGroup(CartRows* self, AliveToken::Guard guard, std::string code,
                                  bool combo, OrderItem totals);
  static Task<void> editGroup(CartRows* self, AliveToken::Guard guard, std::string code,
                              bool combo);

  // Scrolls the card of row `key` into view once it has its place.
  void reveal(Gtk::ScrolledWindow& scroller, Gtk::Widget& card, std::string key);
  // Says the new quantity of the line `lineId` (or that it left the cart).
  void announceLine(const std::string& lineId, const std::string& name);
  void announceGroup(const std::string& code, bool combo, const std::string& name);

  // Where the keyboard was among the cards before they were made again: the
  // row's key and place, and the name of the control in it.
  struct FocusedControl {
    std::string key;
    std::size_t place = 0;
    std::string control;
  };
  std::optional<FocusedControl> focusedControl() const;
  // The same control of the same row in the new cards, else of the row now
  // in its place, else that row itself.
  void keepFocus(const FocusedControl& focused, const std::vector<std::string>& keys);
  // Once the screen has settled: a lost focus goes to `control` of row `key`.
  void regainRowFocus(const std::string& key, const std::string& control);

  ProviderContainer& container_;
  std::string tabId_;
  Gtk::Widget& context_;
  bool filled_ = false;
  std::vector<std::string> keys_;
  std::map<std::string, Gtk::Widget*> cards_;
  AliveToken alive_;
};

}  // namespace pdv
