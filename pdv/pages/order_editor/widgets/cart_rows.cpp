/*
 * Turns an order into cart cards and carries the cards' actions back to the tab's draft. fill()
 * makes the cards again on each call, through build(), while keeping the list widget, the scroll
 * position and the focus. Cards are thus short-lived, so actions remember a line's index and id,
 * or a group's code, instead of a widget. Dialogs and editors run as coroutines that check after
 * the wait what still exists before they write. keys_ and cards_ describe the latest fill, and the
 * reveal and focus code depends on the two matching.
 */
#include "pdv/pages/order_editor/widgets/cart_rows.h"

#include <algorithm>
#include <memory>

#include "core/logging/logger.h"
#include "core/models/catalog/product_model.h"
#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/product_repository.h"
#include "pdv/compose/product_detail_choices.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/pages/order_editor/combo/combo_screen.h"
#include "pdv/pages/order_editor/divider/divider_screen.h"
#include "pdv/pages/order_editor/product_detail/product_detail_screen.h"
#include "pdv/pages/order_editor/shared/after_frame.h"
#include "pdv/pages/order_editor/widgets/cart_cards.h"
#include "pdv/pages/order_editor/widgets/cart_dialogs.h"
#include "core/utils/quantity_utils.h"
#include "ui/widgets/announcement.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

std::shared_ptr<spdlog::logger> cartRowsLog() {
  static const std::shared_ptr<spdlog::logger> log = createLogger("editor.cart");
  return log;
}

// The line's product as the store sells it; nothing when it is gone.
std::optional<ProductModel> cartLineProduct(ProviderContainer& container, const OrderItem& line) {
  // A failed read is logged and ends like a product that is gone: the callers get nothing and open
  // no editor.
  try {
    return container.read(productRepositoryProvider)
        ->getByIdForStore(line.product.id, container.read(authenticatedStoreIdProvider));
  } catch (const std::exception& e) {
    cartRowsLog()->warn("Product of a cart line unreadable: {}", e.what());
    return std::nullopt;
  }
}

// Writes the configured lines over the line at `index` (the first one) and
// after it (the others), while that line is still the one configured.
void cartWriteConfigured(DraftOrderNotifier& draft, std::size_t index, const std::string& lineId,
                         std::vector<OrderItem> lines, bool split) {
  // The editor may have been open for long, so the place is checked again now. Nothing suspends
  // between this check and the writes, so one check covers them all.
  if (lines.empty() || !cartLineStillAt(draft.state().items, index, lineId)) {
    return;
  }
  const auto at = static_cast<std::ptrdiff_t>(index);
  if (split) {
    draft.splitItem(at, std::move(lines.front()));
  } else {
    draft.replaceItem(at, std::move(lines.front()));
  }
  // Starts at 1 because the first line was moved out above. Three configured lines for index 2
  // give one write at 2 and two additions.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    draft.addCustomizedItem(std::move(lines[i]));
  }
}

}  // namespace

// The tab id and the line are taken by value because the coroutine outlives the click that started
// it. After the wait it uses only these copies and the container, not the CartRows, so it takes no
// guard.
Task<void> splitCartLine(Gtk::Widget& context, ProviderContainer& container, std::string tabId,
                         std::size_t index, OrderItem line) {
  const std::optional<ProductModel> product = cartLineProduct(container, line);
  if (!product) {
    co_return;
  }
  // Only the copy drops to one unit: from a line of 3, the editor configures 1. The line itself
  // stays unchanged for the notice and for the id check when writing.
  OrderItem copy = OrderItem::fromJson(line.toJson());
  copy.quantity = 1;
  ProductDetailOptions options;
  options.editingItem = std::move(copy);
  options.allowedVariationIds = cartLineVariationIds(*product, line);
  options.notice = splitNotice(line);
  Task<std::optional<std::vector<OrderItem>>> configuring =
      ProductDetailScreen::show(context, container, *product, std::move(options));
  std::optional<std::vector<OrderItem>> lines = co_await std::move(configuring);
  if (!lines) {
    co_return;
  }
  cartWriteConfigured(container.read(orderTabProvider(tabId).notifier()), index, line.id,
                      std::move(*lines), true);
}

// The context is only stored here, which matters because the panels pass themselves while still
// under construction.
CartRows::CartRows(ProviderContainer& container, std::string tabId, Gtk::Widget& context)
    : container_(container), tabId_(std::move(tabId)), context_(context) {}

DraftOrderNotifier& CartRows::draft() {
  return container_.read(orderTabProvider(tabId_).notifier());
}

void CartRows::writeLine(std::size_t index, const std::string& lineId,
                         const std::function<void(DraftOrderNotifier&)>& write) {
  DraftOrderNotifier& notifier = draft();
  if (cartLineStillAt(notifier.state().items, index, lineId)) {
    write(notifier);
  } else {
    cartRowsLog()->info("Cart action dropped: the line it was drawn for moved");
  }
}

// Chooses among three cards: a plain line when the row has no code, otherwise a combo or a divided
// item. The actions capture copies of what they need, because the order passed in may be gone when
// they run. Without editable they stay empty.
Gtk::Widget* CartRows::build(const OrderModel& order, const CartRowDescriptor& row, bool editable) {
  const std::vector<OrderItem> lines = cartRowLines(order.items, row);
  if (lines.empty()) {
    return nullptr;
  }
  // A panel or dialog of a row gives the focus back once it closes; the
  // row's cards were made again meanwhile, so the row finds its control.
  const std::string key = row.key;
  // Makes the completion handler for one named control. It ignores the task's result, so focus
  // comes back after a cancelled or failed dialog too, and it checks the guard because the rows
  // may be gone by then.
  auto backTo = [this, key](std::string control) {
    return [this, guard = alive_.guard(), key, control](TaskResult<void>) {
      if (guard.alive()) {
        regainRowFocus(key, control);
      }
    };
  };
  if (!row.code && !row.comboCode) {
    const OrderItem& line = lines.front();
    CartLineActions actions;
    if (editable) {
      const std::size_t index = row.index;
      const auto at = static_cast<std::ptrdiff_t>(index);
      const std::string id = line.id;
      const std::string name = line.product.displayName();
      // The write comes before the announcement, which reads the quantity back from the draft. If
      // the write was dropped, what is announced is still the quantity the draft really holds.
      actions.increment = [this, index, at, id, name] {
        writeLine(index, id, [at](DraftOrderNotifier& d) { d.incrementQuantity(at); });
        announceLine(id, name);
      };
      actions.decrement = [this, index, at, id, name] {
        writeLine(index, id, [at](DraftOrderNotifier& d) { d.decrementQuantity(at); });
        announceLine(id, name);
      };
      AliveToken::Guard guard = alive_.guard();
      // Unlike the plus and minus steps, this one checks the guard, so a quantity that arrives
      // after the rows are gone is ignored.
      actions.setQuantity = [this, guard, index, at, id, name, key](std::int64_t quantity) {
        if (guard.alive()) {
          writeLine(index, id,
                    [at, quantity](DraftOrderNotifier& d) { d.updateQuantity(at, quantity); });
          announceLine(id, name);
          regainRowFocus(key, "cart-qty");
        }
      };
      actions.discount = [this, index, line, backTo] {
        discountLine(this, alive_.guard(), index, line).onComplete(backTo("cart-discount"));
      };
      actions.edit = [this, index, line, backTo] {
        editLine(this, alive_.guard(), index, line).onComplete(backTo("cart-edit"));
      };
      actions.split = [this, index, line] {
        splitCartLine(context_, container_, tabId_, index, line).detach();
      };
    }
    return Gtk::make_managed<CartItemCard>(container_, line, std::move(actions));
  }
  const bool combo = row.comboCode.has_value();
  const std::string code = combo ? *row.comboCode : *row.code;
  CartGroupActions actions;
  if (editable) {
    // The group steps send a finished quantity worked out from the one drawn: 2 becomes 3 or 1. At
    // 1 the minus step sends 0, and what that means is up to the notifier.
    const std::int64_t quantity = lines.front().quantity;
    const std::string name = combo ? comboCardName(lines) : std::string("Item dividido");
    auto setQuantity = [this, code, combo, name](std::int64_t next) {
      if (combo) {
        draft().setComboGroupQuantity(code, next);
      } else {
        draft().setDividerGroupQuantity(code, next);
      }
      announceGroup(code, combo, name);
    };
    actions.increment = [setQuantity, quantity] { setQuantity(quantity + 1); };
    actions.decrement = [setQuantity, quantity] { setQuantity(quantity - 1); };
    // The discount dialog takes a single line, so the group is summed up as one.
    OrderItem totals = groupTotalsLine(lines);
    actions.discount = [this, code, combo, totals, backTo] {
      discountGroup(this, alive_.guard(), code, combo, totals)
          .onComplete(backTo("cart-group-discount"));
    };
    const std::string editName = (combo ? "cart-edit-combo-" : "cart-edit-divider-") + code;
    actions.edit = [this, code, combo, backTo, editName] {
      editGroup(this, alive_.guard(), code, combo).onComplete(backTo(editName));
    };
  }
  if (combo) {
    return Gtk::make_managed<ComboCartItemCard>(container_, lines, actions);
  }
  return Gtk::make_managed<DividerCartItemCard>(container_, lines, actions);
}

std::vector<std::string> CartRows::fill(Gtk::ScrolledWindow& scroller, Gtk::Widget& empty,
                                        const OrderModel& order, bool editable, int sideMargin) {
  // The list and its viewport stay, so the scroll position outlives the
  // change; only the cards are made again.
  auto* viewport = dynamic_cast<Gtk::Viewport*>(scroller.get_child());
  auto* list = viewport != nullptr ? dynamic_cast<Gtk::Box*>(viewport->get_child()) : nullptr;
  if (list == nullptr) {
    discardWidget(scroller.get_child());
    list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    list->set_name("cart-list");
    scroller.add(*list);
  }
  list->set_margin_start(sideMargin);
  list->set_margin_end(sideMargin);
  // Must be read before the cards are discarded: it looks for the focus in the old cards_ by the
  // old keys_.
  const std::optional<FocusedControl> focused = focusedControl();
  discardChildren(*list);
  // The map holds bare pointers to the cards just discarded, so it is emptied before anything can
  // look one up.
  cards_.clear();
  std::vector<std::string> keys;
  for (const CartRowDescriptor& row : cartRowDescriptors(order.items)) {
    // A row without a card adds no key either, so each returned key can be found in cards_.
    if (Gtk::Widget* card = build(order, row, editable)) {
      keys.push_back(row.key);
      cards_[row.key] = card;
      list->pack_start(*card, Gtk::PACK_SHRINK);
    }
  }
  // The operator sees what was just added, wherever the list stood.
  if (filled_) {
    // Goes from the end and stops at the first key the previous fill did not have. From a, b to a,
    // b, c, d only d is revealed. keys_ must still hold the old rows here, and the first fill
    // reveals nothing, as every row would count as new.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
      if (std::find(keys_.begin(), keys_.end(), *key) == keys_.end()) {
        reveal(scroller, *cards_.at(*key), *key);
        break;
      }
    }
  }
  filled_ = true;
  keys_ = keys;
  if (focused) {
    // The new cards have no place yet: a focus given to one of them makes
    // the list scroll to its top, away from the line the operator changed.
    const double scrolledTo = scroller.get_vadjustment()->get_value();
    keepFocus(*focused, keys);
    scroller.get_vadjustment()->set_value(scrolledTo);
  }
  const bool hasLines = !order.items.empty();
  scroller.set_visible(hasLines);
  empty.set_visible(!hasLines);
  if (hasLines) {
    // New GTK widgets start hidden, so the cards made above need this to appear.
    scroller.show_all();
  } else {
    empty.show_all();
  }
  return keys;
}

void CartRows::reveal(Gtk::ScrolledWindow& scroller, Gtk::Widget& card, std::string key) {
  // The card's place is known once it is allocated; the scroll moves from
  // an idle after that, never inside the allocation. By then the rows may
  // have been made again: the card is found by its row's key.
  AliveToken::Guard guard = alive_.guard();
  // The handler has to disconnect the very connection that connect() returns, so both share it
  // through a pointer made beforehand.
  auto placed = std::make_shared<sigc::connection>();
  *placed = card.signal_size_allocate().connect(
      [this, guard, placed, &scroller, key](Gtk::Allocation&) {
        // Only the first allocation counts; a later resize must not pull the list back to this
        // card.
        placed->disconnect();
        afterFrame(guard, [this, &scroller, key] {
          const auto found = cards_.find(key);
          // GTK reports a size of 1 for a widget that has not been allocated, and scrolling to
          // that would land in the wrong place.
          if (found == cards_.end() || found->second->get_allocated_height() <= 1) {
            return;
          }
          const Gtk::Allocation where = found->second->get_allocation();
          // Moves no further than needed. With a page of 300 at position 0, a card from 400 to 480
          // scrolls the list to 180; a card already in full view moves nothing.
          scroller.get_vadjustment()->clamp_page(where.get_y(),
                                                 where.get_y() + where.get_height());
        });
      });
}

// Looks the line up by id, as its index may have changed with the write. When the line has left
// the draft, the quantity stays unset and the announcement is made without one.
void CartRows::announceLine(const std::string& lineId, const std::string& name) {
  std::optional<std::string> quantity;
  for (const OrderItem& item : draft().state().items) {
    if (item.id == lineId) {
      quantity = QuantityUtils::format(item.quantity, item.unit());
    }
  }
  announce(context_, cartQuantityAnnouncement(name, quantity));
}

void CartRows::announceGroup(const std::string& code, bool combo, const std::string& name) {
  std::optional<std::string> quantity;
  for (const OrderItem& item : draft().state().items) {
    if (combo ? (item.combo && item.combo->code == code)
              : (item.divider && item.divider->code == code)) {
      // The loop does not stop at the first match, so the last line of the group gives the
      // quantity.
      quantity = QuantityUtils::formatAmount(item.quantity);
    }
  }
  announce(context_, cartQuantityAnnouncement(name, quantity));
}

std::optional<CartRows::FocusedControl> CartRows::focusedControl() const {
  for (std::size_t place = 0; place < keys_.size(); ++place) {
    const auto card = cards_.find(keys_[place]);
    if (card == cards_.end() || !holdsFocus(*card->second)) {
      continue;
    }
    auto* window = dynamic_cast<Gtk::Window*>(card->second->get_toplevel());
    Gtk::Widget* focus = window != nullptr ? window->get_focus() : nullptr;
    // The control is remembered by its widget name, the one thing the old card and its replacement
    // have in common. The place serves when the row itself is gone.
    return FocusedControl{keys_[place], place, focus != nullptr ? focus->get_name() : ""};
  }
  return std::nullopt;
}

// Waits for an idle so that the closing dialog and any refill are done first. The conditions are
// tested then, not now: the focus is left alone if it is no longer lost.
void CartRows::regainRowFocus(const std::string& key, const std::string& control) {
  Glib::signal_idle().connect_once(
      [this, guard = alive_.guard(), key, control] {
        if (!guard.alive() || !focusLost(context_) || keys_.empty()) {
          return;
        }
        const auto place = std::find(keys_.begin(), keys_.end(), key);
        // For a key that is gone, place is the number of rows, which keepFocus() turns into the
        // last row.
        keepFocus(FocusedControl{key, static_cast<std::size_t>(place - keys_.begin()), control},
                  keys_);
      },
      Glib::PRIORITY_DEFAULT_IDLE);
}

// Falls back to the row now at the same place. If b leaves a, b, c, place 1 is now c; if c leaves,
// place 2 is cut to 1 and b gets the focus. The keys must come from the latest fill, as at()
// throws for a row without a card.
void CartRows::keepFocus(const FocusedControl& focused, const std::vector<std::string>& keys) {
  if (keys.empty()) {
    return;
  }
  std::string key = focused.key;
  if (!cards_.contains(key)) {
    key = keys[std::min(focused.place, keys.size() - 1)];
  }
  restoreFocus(*cards_.at(key), FocusMark{focused.control, 0});
}

Task<void> CartRows::discountLine(CartRows* self, AliveToken::Guard guard, std::size_t index,
                                  OrderItem line) {
  Task<std::optional<ItemDiscountResult>> asking =
      ItemDiscountDialog::show(self->context_, self->container_, line);
  const std::optional<ItemDiscountResult> result = co_await std::move(asking);
  if (!guard.alive() || !result) {
    co_return;
  }
  const auto at = static_cast<std::ptrdiff_t>(index);
  const ItemDiscountResult chosen = *result;
  // Goes through writeLine() because the cart may have changed while the dialog was open. A single
  // line takes both the value and the rate.
  self->writeLine(index, line.id, [at, chosen](DraftOrderNotifier& d) {
    d.setItemDiscount(at, chosen.discountCents, chosen.percentBps);
  });
}

Task<void> CartRows::editLine(CartRows* self, AliveToken::Guard guard, std::size_t index,
                              OrderItem line) {
  const std::optional<ProductModel> product = cartLineProduct(self->container_, line);
  if (!product || !guard.alive()) {
    co_return;
  }
  ProductDetailOptions options;
  options.editingItem = line;
  // Limits the editor to the variations cartLineVariationIds() gives for this line.
  options.allowedVariationIds = cartLineVariationIds(*product, line);
  Task<std::optional<std::vector<OrderItem>>> configuring =
      ProductDetailScreen::show(self->context_, self->container_, *product, std::move(options));
  std::optional<std::vector<OrderItem>> lines = co_await std::move(configuring);
  if (!guard.alive() || !lines) {
    co_return;
  }
  cartWriteConfigured(self->draft(), index, line.id, std::move(*lines), false);
}

// The totals only feed the dialog and may be out of date by the time it closes. The write names
// the group by its code, so it needs no index check.
Task<void> CartRows::discountGroup(CartRows* self, AliveToken::Guard guard, std::string code,
                                   bool combo, OrderItem totals) {
  Task<std::optional<ItemDiscountResult>> asking =
      ItemDiscountDialog::show(self->context_, self->container_, totals);
  const std::optional<ItemDiscountResult> result = co_await std::move(asking);
  if (!guard.alive() || !result) {
    co_return;
  }
  // A group takes the rate only: each line's value follows from its own base.
  if (combo) {
    self->draft().setComboGroupDiscount(code, result->percentBps);
  } else {
    self->draft().setDividerGroupDiscount(code, result->percentBps);
  }
}

Task<void> CartRows::editGroup(CartRows* self, AliveToken::Guard guard, std::string code,
                               bool combo) {
  // Collected from the draft when the edit starts, not from the lines the card was drawn with, so
  // the editor opens on the group's current content.
  std::vector<OrderItem> group;
  for (const OrderItem& item : self->draft().state().items) {
    if (combo ? (item.combo && item.combo->code == code)
              : (item.divider && item.divider->code == code)) {
      group.push_back(item);
    }
  }
  if (group.empty()) {
    co_return;
  }
  Task<std::optional<std::vector<OrderItem>>> editing =
      combo ? ComboScreen::editGroup(self->context_, self->container_, std::move(group))
            : DividerScreen::editGroup(self->context_, self->container_, std::move(group));
  std::optional<std::vector<OrderItem>> lines = co_await std::move(editing);
  // An empty result counts as a cancelled edit, so it cannot replace the group with nothing.
  if (!guard.alive() || !lines || lines->empty()) {
    co_return;
  }
  if (combo) {
    self->draft().replaceComboGroup(code, std::move(*lines));
  } else {
    self->draft().replaceDividerGroup(code, std::move(*lines));
  }
}

}  // namespace pdv
