#pragma once
// What the two cart columns show of an order's lines, kept headless: the
// grouped rows, the lines of a group and the totals line a group's discount
// works on, the texts of a line card and of a slot, the shared add-ons of a
// divided item and whether an order's lines may still be changed.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/models/order/order_item.h"
#include "core/models/order/order_model.h"

namespace pdv {

// One row of the grouped list: a combo (comboCode), a divided item (code)
// or a single line. `index` is the row's first line in the order's items.
struct CartRowDescriptor {
  std::optional<std::string> code;
  std::optional<std::string> comboCode;
  std::size_t index = 0;
  // "combo-<code>", "divider-<code>", the line's id, or "item-<index>".
  std::string key;

  friend bool operator==(const CartRowDescriptor&, const CartRowDescriptor&) = default;
};

// New lines first; a combo code and a divider code once, at the place of
// their first line; a line with a combo code counts only as combo.
std::vector<CartRowDescriptor> cartRowDescriptors(const std::vector<OrderItem>& items);

// The lines a row stands for, in the order of the items.
std::vector<OrderItem> cartRowLines(const std::vector<OrderItem>& items,
                                    const CartRowDescriptor& row);

// The line a group's discount dialog works on: sums of the group's values,
// the first line's product and quantity, the first campaign found. Never
// stored.
OrderItem groupTotalsLine(const std::vector<OrderItem>& lines);

// A row action captured when the row was drawn writes only while the line at
// its index is still the one it was drawn for.
bool cartLineStillAt(const std::vector<OrderItem>& items, std::size_t index,
                     const std::string& lineId);

// Lines, observation and type may change: not a locked marketplace order, and
// new or pending, ready or out for delivery.
bool cartIsEditable(const OrderModel& order);

// The configurator's notice when one unit is taken off a line.
std::string splitNotice(const OrderItem& line);

// The service charge of a line as basis points of its total (0 without a
// positive total).
std::int64_t serviceChargeBps(const OrderItem& line);

// The texts under a line card's header, right-aligned: every part is empty
// when it does not apply.
struct CartPriceBreakdown {
  std::string serviceCharge;       // "R$ 1,00 (10%)"
  std::string campaignChip;        // "-10%"
  std::string listPrice;           // the unit list price, struck through
  std::string quantityTimesPrice;  // "2 un x R$ 10,00"

  friend bool operator==(const CartPriceBreakdown&, const CartPriceBreakdown&) = default;
};
CartPriceBreakdown cartPriceBreakdown(const OrderItem& line);

// One line of a card's or slot's configuration details.
enum class CartDetailKind {
  each,
  question,
  groupName,
  groupItem,
  heading,
  complement,
  removed,
  note
};
struct CartDetail {
  CartDetailKind kind;
  std::string text;

  friend bool operator==(const CartDetail&, const CartDetail&) = default;
};
// A line card's details (`forSlot` false) or a slot's (no per-portion label,
// never " cada", and the complements of `leftOut` left out).
std::vector<CartDetail> cartLineDetails(const OrderItem& line, bool forSlot,
                                        const std::set<std::string>& leftOut = {});

// Flavours of a divided item: the first line's divider quantity, else the
// number of lines.
std::int64_t dividerFlavorCount(const std::vector<OrderItem>& lines);
// Complements of the first line that every other line holds with the same
// price and quantity.
std::set<std::string> sharedComplementIds(const std::vector<OrderItem>& lines);
// Those complements, in the first line's order, each priced for the whole
// item (flavours × its price).
std::vector<OrderComplement> sharedComplements(const std::vector<OrderItem>& lines);
// "1 - Borda  +R$ 10,00".
std::string sharedComplementText(const OrderComplement& complement);
// The first per-portion label of the group's lines.
std::optional<std::string> groupEachLabel(const std::vector<OrderItem>& lines);

// A combo's lines by the slot they fill: heading (none for lines without a
// slot id) and the lines in cart order, slots in order of first appearance.
struct ComboSlotGroup {
  std::optional<std::string> heading;
  std::vector<OrderItem> lines;
};
std::vector<ComboSlotGroup> comboSlotGroups(const std::vector<OrderItem>& lines);
// The combo name carried by the first line; "Combo" without one.
std::string comboCardName(const std::vector<OrderItem>& lines);
bool anyLineNew(const std::vector<OrderItem>& lines);

// What a screen reader says after a cart row's quantity changed: "X-Burger:
// 3 un" (with the unit's label), or, when the row left the cart,
// "X-Burger removido do pedido".
std::string cartQuantityAnnouncement(const std::string& name,
                                     std::optional<std::string> quantityText);

// Where the dashes of a dashed rule of `width` start (2 long, every 8).
std::vector<double> dashStarts(double width);

}  // namespace pdv
