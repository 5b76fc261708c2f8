/*
 * Turns an order's lines into the rows, groups and texts the cart shows, without changing the
 * order. cartRowDescriptors decides the rows and cartRowLines collects the lines behind one; such
 * a list is what the group functions work on for totals, flavour count, shared complements and
 * combo slots. A combo code takes precedence over a divider code in both steps, so a line belongs
 * to one row. Lines are returned as copies, so edits to them do not reach the order.
 */
#include "pdv/editor/cart_rules.h"

#include <algorithm>

#include "core/utils/cents_math.h"
#include "core/utils/currency_utils.h"
#include "core/utils/quantity_utils.h"
#include "pdv/order/cart_line.h"

namespace pdv {

namespace {

// A combo block with an empty code does not group: such a line goes on to the divider test or gets
// a row of its own.
bool cartRowInCombo(const OrderItem& line) {
  return line.combo && !line.combo->code.empty();
}

bool cartRowInDivider(const OrderItem& line) {
  return line.divider && !line.divider->code.empty();
}

// "  +R$ 2,00" (and " cada") for a priced add-on; nothing for a free one.
std::string cartAddonPriceSuffix(std::int64_t cents, bool each) {
  if (cents < 1) {
    return {};
  }
  return "  +" + CurrencyUtils::format(cents) + (each ? " cada" : "");
}

}  // namespace

std::vector<CartRowDescriptor> cartRowDescriptors(const std::vector<OrderItem>& items) {
  std::vector<CartRowDescriptor> rows;
  std::set<std::string> combos;
  std::set<std::string> dividers;
  for (const std::size_t index : newFirstIndexes(items)) {
    const OrderItem& line = items[index];
    CartRowDescriptor row;
    // The index points into items, not into the visiting order. With a saved combo line at 0 and a
    // new one of the same combo at 1, the new line is visited first and the row carries 1.
    row.index = index;
    if (cartRowInCombo(line)) {
      // insert tells whether the code was new; further lines of the same combo add no row.
      if (!combos.insert(line.combo->code).second) {
        continue;
      }
      row.comboCode = line.combo->code;
      // The prefix keeps a combo and a divider with equal codes from sharing a key.
      row.key = "combo-" + line.combo->code;
    } else if (cartRowInDivider(line)) {
      if (!dividers.insert(line.divider->code).second) {
        continue;
      }
      row.code = line.divider->code;
      row.key = "divider-" + line.divider->code;
    } else {
      // Without an id the position serves as key, so that key changes when lines before it are
      // added or removed.
      row.key = line.id.empty() ? "item-" + std::to_string(index) : line.id;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Searches all items rather than starting at row.index, because new lines are visited first and
// earlier items may belong to the same group. A single row whose index lies past the end gives an
// empty list.
std::vector<OrderItem> cartRowLines(const std::vector<OrderItem>& items,
                                    const CartRowDescriptor& row) {
  std::vector<OrderItem> lines;
  if (row.comboCode) {
    for (const OrderItem& line : items) {
      if (line.combo && line.combo->code == *row.comboCode) {
        lines.push_back(line);
      }
    }
  } else if (row.code) {
    for (const OrderItem& line : items) {
      // A combo line with a divider code belongs to its combo only.
      if (line.divider && line.divider->code == *row.code && !cartRowInCombo(line)) {
        lines.push_back(line);
      }
    }
  } else if (row.index < items.size()) {
    lines.push_back(items[row.index]);
  }
  return lines;
}

// Values are added up but the quantity stays the first line's. Two lines of 1000 and 1500 cents
// with 2 units each give 2500 cents for 2 units, so ItemDiscountState sees a unit price of 1250.
// An empty group returns a default line.
OrderItem groupTotalsLine(const std::vector<OrderItem>& lines) {
  OrderItem totals;
  if (lines.empty()) {
    return totals;
  }
  const OrderItem& first = lines.front();
  totals.product = first.product;
  totals.quantity = first.quantity;
  totals.createdAt = first.createdAt;
  totals.updatedAt = first.updatedAt;
  totals.enableServiceCharge = true;
  for (const OrderItem& line : lines) {
    totals.subTotalCents = cents::add(totals.subTotalCents, line.subTotalCents);
    totals.totalPriceCents = cents::add(totals.totalPriceCents, line.totalPriceCents);
    if (!totals.campaign && line.campaign) {
      totals.campaign = line.campaign;
    }
  }
  return totals;
}

// The bounds test comes first, so an index kept from a longer list gives false instead of reading
// past the end.
bool cartLineStillAt(const std::vector<OrderItem>& items, std::size_t index,
                     const std::string& lineId) {
  return index < items.size() && items[index].id == lineId;
}

// The marketplace lock is checked before the id, so it also holds for an order without one. After
// that, an empty id means editable whatever the status says.
bool cartIsEditable(const OrderModel& order) {
  if (order.isLockedMarketplaceChannel()) {
    return false;
  }
  if (order.id.empty()) {
    return true;
  }
  const OrderStatusValue status = OrderStatusValue::fromString(order.statusCurrent);
  return status == OrderStatusValue::pending || status == OrderStatusValue::ready ||
         status == OrderStatusValue::delivery;
}

std::string splitNotice(const OrderItem& line) {
  return "Separando 1 de \"" + QuantityUtils::formatAmount(line.quantity) + "x " +
         line.product.displayName() + "\". Ao salvar, a outra linha fica com " +
         QuantityUtils::formatAmount(line.quantity - 1) + ".";
}

// A charge of 100 cents on a total of 1000 gives 1000 basis points, which is 10%. The early return
// also keeps zero out of the divisor.
std::int64_t serviceChargeBps(const OrderItem& line) {
  if (line.totalPriceCents <= 0) {
    return 0;
  }
  return cents::mulDivRound(line.serviceChargeCents.value_or(0), 10000, line.totalPriceCents);
}

CartPriceBreakdown cartPriceBreakdown(const OrderItem& line) {
  CartPriceBreakdown out;
  // Reaching 1 also proves that serviceChargeCents holds a value before it is dereferenced. With a
  // total of zero or less the amount appears next to a percentage of 0.
  if (line.serviceChargeCents.value_or(0) >= 1) {
    out.serviceCharge = CurrencyUtils::format(*line.serviceChargeCents) + " (" +
                        CurrencyUtils::formatPercentBps(serviceChargeBps(line)) + ")";
  }
  // A campaign without a percentage still fills the chip, with 0, and the list price.
  if (line.campaign) {
    out.campaignChip = "-" + CurrencyUtils::formatPercentBps(line.campaign->percentBps.value_or(0));
    out.listPrice = CurrencyUtils::format(line.unitListPriceCents());
  }
  // The amount is exactly 1 only when the stored quantity equals the factor.
  if (line.quantity != line.unit().factor()) {
    out.quantityTimesPrice = QuantityUtils::format(line.quantity, line.unit()) + " x " +
                             CurrencyUtils::format(line.unitDisplayCents());
  }
  return out;
}

// Composition groups must be read before complements, because the ingredient ids collected there
// decide which complements are skipped. The order of the sections here is the order of the
// returned details.
std::vector<CartDetail> cartLineDetails(const OrderItem& line, bool forSlot,
                                        const std::set<std::string>& leftOut) {
  std::vector<CartDetail> out;
  const bool each = !forSlot && line.showsEach();
  if (!forSlot) {
    if (std::optional<std::string> label = line.eachLabel()) {
      out.push_back({CartDetailKind::each, *label});
    }
  }
  // value_or returns a copy that the range-for keeps alive until the loop ends. A missing list
  // becomes an empty one and adds nothing; the loops below work the same way.
  for (const OrderItemQuestion& question :
       line.questions.value_or(std::vector<OrderItemQuestion>{})) {
    out.push_back({CartDetailKind::question, question.name + ": " + question.optionLabel});
  }
  std::set<std::string> groupedIngredients;
  for (const OrderItemCompositionGrouped& group :
       line.compositionsGrouped.value_or(std::vector<OrderItemCompositionGrouped>{})) {
    out.push_back({CartDetailKind::groupName, group.name});
    for (const OrderItemCompositionGroupedItem& item : group.items) {
      groupedIngredients.insert(item.ingredientId);
      out.push_back({CartDetailKind::groupItem, std::to_string(item.quantity) + " - " +
                                                    item.ingredientName +
                                                    cartAddonPriceSuffix(item.priceCents, each)});
    }
  }
  bool headed = false;
  for (const OrderComplement& complement :
       line.complements.value_or(std::vector<OrderComplement>{})) {
    // A choice made in a composition group is listed there only.
    if (groupedIngredients.contains(complement.id) || leftOut.contains(complement.id)) {
      continue;
    }
    // The heading waits for the first complement that is not skipped, so a line whose complements
    // all appear in groups gets no heading without entries.
    if (!headed) {
      out.push_back({CartDetailKind::heading, "Complementos"});
      headed = true;
    }
    out.push_back(
        {CartDetailKind::complement, std::to_string(complement.quantity) + " - " + complement.name +
                                         cartAddonPriceSuffix(complement.priceCents, each)});
  }
  for (const OrderItemComposition& composition :
       line.compositions.value_or(std::vector<OrderItemComposition>{})) {
    // Ingredients that stay in the item are not listed.
    if (composition.removed) {
      out.push_back({CartDetailKind::removed, composition.ingredientName + " removido"});
    }
  }
  if (line.observation && !line.observation->empty()) {
    out.push_back({CartDetailKind::note, "Obs: " + *line.observation});
  }
  return out;
}

// The declared divider quantity wins over the lines present: a divider of 3 with two lines counts
// 3. An empty list gives 0.
std::int64_t dividerFlavorCount(const std::vector<OrderItem>& lines) {
  if (!lines.empty() && lines.front().divider && lines.front().divider->quantity > 0) {
    return lines.front().divider->quantity;
  }
  return static_cast<std::int64_t>(lines.size());
}

// A complement shared by all lines must be on the first, so only that line's are tested. With a
// single line there is nothing to compare, all_of is true and all its complements count as shared.
std::set<std::string> sharedComplementIds(const std::vector<OrderItem>& lines) {
  std::set<std::string> shared;
  if (lines.empty() || !lines.front().complements) {
    return shared;
  }
  for (const OrderComplement& complement : *lines.front().complements) {
    const bool everywhere =
        std::all_of(lines.begin() + 1, lines.end(), [&complement](const OrderItem& other) {
          // A line without complements gives an empty list, which rules the candidate out.
          const auto& list = other.complements.value_or(std::vector<OrderComplement>{});
          return std::any_of(list.begin(), list.end(), [&complement](const OrderComplement& c) {
            return c.id == complement.id && c.priceCents == complement.priceCents &&
                   c.quantity == complement.quantity;
          });
        });
    if (everywhere) {
      shared.insert(complement.id);
    }
  }
  return shared;
}

std::vector<OrderComplement> sharedComplements(const std::vector<OrderItem>& lines) {
  std::vector<OrderComplement> out;
  const std::set<std::string> ids = sharedComplementIds(lines);
  if (ids.empty()) {
    return out;
  }
  const std::int64_t flavors = dividerFlavorCount(lines);
  // A non-empty id set implies a first line that has complements, so front() and the dereference
  // hold.
  for (const OrderComplement& complement : *lines.front().complements) {
    if (ids.contains(complement.id)) {
      OrderComplement shown = complement;
      // With 4 flavours, a complement of 250 cents per line is shown at 1000. Only this copy is
      // repriced, and its quantity stays as it was.
      shown.priceCents = cents::mul(flavors, complement.priceCents);
      out.push_back(std::move(shown));
    }
  }
  return out;
}

// Passes false for the per-portion suffix: a price from sharedComplements already covers the whole
// item.
std::string sharedComplementText(const OrderComplement& complement) {
  return std::to_string(complement.quantity) + " - " + complement.name +
         cartAddonPriceSuffix(complement.priceCents, false);
}

std::optional<std::string> groupEachLabel(const std::vector<OrderItem>& lines) {
  for (const OrderItem& line : lines) {
    if (std::optional<std::string> label = line.eachLabel()) {
      return label;
    }
  }
  return std::nullopt;
}

// keys and groups grow together, so a position in one is the same position in the other. Slot ids
// a, b, a give two groups, the first holding lines one and three; the heading comes from the
// slot's first line.
std::vector<ComboSlotGroup> comboSlotGroups(const std::vector<OrderItem>& lines) {
  std::vector<ComboSlotGroup> groups;
  std::vector<std::string> keys;  // "" for the lines without a slot id
  for (const OrderItem& line : lines) {
    const std::string key = line.combo ? line.combo->itemId : std::string();
    auto found = std::find(keys.begin(), keys.end(), key);
    if (found == keys.end()) {
      keys.push_back(key);
      ComboSlotGroup group;
      if (!key.empty()) {
        group.heading = line.combo->itemName;
      }
      groups.push_back(std::move(group));
      // push_back may reallocate keys and invalidate found, so it is pointed at the new last
      // element before its position is used.
      found = keys.end() - 1;
    }
    groups[static_cast<std::size_t>(found - keys.begin())].lines.push_back(line);
  }
  return groups;
}

std::string comboCardName(const std::vector<OrderItem>& lines) {
  if (!lines.empty() && lines.front().combo && !lines.front().combo->name.empty()) {
    return lines.front().combo->name;
  }
  return "Combo";
}

// An empty group gives false.
bool anyLineNew(const std::vector<OrderItem>& lines) {
  return std::any_of(lines.begin(), lines.end(), isNewLine);
}

// A width of 20 gives 0, 8 and 16. The end is exclusive, and a width of zero or less gives no
// dashes.
std::vector<double> dashStarts(double width) {
  std::vector<double> starts;
  for (double x = 0; x < width; x += 8) {
    starts.push_back(x);
  }
  return starts;
}

std::string cartQuantityAnnouncement(const std::string& name,
                                     std::optional<std::string> quantityText) {
  if (!quantityText) {
    return name + " removido do pedido";
  }
  return name + ": " + *quantityText;
}

}  // namespace pdv
