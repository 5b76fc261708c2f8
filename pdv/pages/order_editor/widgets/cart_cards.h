#pragma once
// The cards of the cart columns: a plain line (CartItemCard), a combo
// (ComboCartItemCard) and a divided item (DividerCartItemCard) with their
// shared group controls, the dashed rule between slots, the product picture
// of a line and the two empty-cart placeholders. Cards only show and
// forward: every action is a callback the cart list wires to the draft.

#include <gtkmm.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/order/order_item.h"
#include "ui/widgets/drawn_area.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

// A plain line's actions; the card is interactive when `increment` is set.
struct CartLineActions {
  std::function<void()> increment;
  std::function<void()> decrement;
  std::function<void(std::int64_t)> setQuantity;  // a stored quantity
  std::function<void()> discount;
  std::function<void()> edit;
  std::function<void()> split;
};

// A combo's or divided item's actions; interactive when `increment` is set.
struct CartGroupActions {
  std::function<void()> increment;
  std::function<void()> decrement;
  std::function<void()> discount;
  std::function<void()> edit;
};

// A horizontal dashed rule: 2 px dashes every 8 px, 0.6 px high with 8 px
// above and below, in the outline colour at 40 %.
class DashedLine : public DrawnArea {
 public:
  DashedLine();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

// The 48 × 48 picture of a line's product, or the placeholder while there is
// none (no product, no picture, a picture that fails to load).
class CartLinePicture : public Gtk::Box {
 public:
  CartLinePicture(ProviderContainer& container, const OrderItem& line);
  bool hasAddress() const { return hasAddress_; }

 private:
  bool hasAddress_ = false;
};

// The checkout cart's placeholder: "Carrinho vazio".
class EmptyCart : public EmptyState {
 public:
  EmptyCart();
};

// The catalog cart's placeholder: "Adicione itens ao pedido".
class CatalogEmptyCart : public EmptyState {
 public:
  CatalogEmptyCart();
};

class CartItemCard : public Gtk::Box {
 public:
  CartItemCard(ProviderContainer& container, const OrderItem& line, CartLineActions actions);

  bool interactive() const { return static_cast<bool>(actions_.increment); }
  // Asks the quantity dialog for a new quantity (when the card has a
  // set-quantity action).
  void tapQuantity();

 private:
  Gtk::Widget* header(const OrderItem& line);
  Gtk::Widget* details(const OrderItem& line);
  Gtk::Widget* breakdown(const OrderItem& line);
  Gtk::Widget* actionsRow(const OrderItem& line);

  ProviderContainer& container_;
  std::string label_;
  UnitType unit_ = UnitType::un;
  std::int64_t quantity_ = 0;
  CartLineActions actions_;
};

// The quantity, discount, edit and total row that ends both group cards.
class GroupedCartItemControls : public Gtk::Box {
 public:
  struct Figures {
    std::int64_t quantity = 0;
    std::int64_t totalPriceCents = 0;
    std::int64_t totalSubTotalCents = 0;
    std::int64_t totalDiscountCents = 0;
    std::int64_t campaignPercentBps = 0;
    bool hasCampaign = false;
  };
  // `editName` names the edit button ("cart-edit-combo-<code>").
  GroupedCartItemControls(const Figures& figures, const CartGroupActions& actions,
                          const std::string& editName);

  // The figures of a group's lines.
  static Figures figuresOf(const std::vector<OrderItem>& lines);
};

class ComboCartItemCard : public Gtk::Box {
 public:
  ComboCartItemCard(ProviderContainer& container, const std::vector<OrderItem>& lines,
                    const CartGroupActions& actions);
};

class DividerCartItemCard : public Gtk::Box {
 public:
  DividerCartItemCard(ProviderContainer& container, const std::vector<OrderItem>& lines,
                      const CartGroupActions& actions);
};

}  // namespace pdv
