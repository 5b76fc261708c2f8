/*
 * Builds the order lines of one combo sale from units that are already configured.
 * buildComboOrderItems splits the combo price over the selections, adds to each share what its
 * unit costs beyond the bare product, and multiplies by the combo quantity. The operator's choices
 * and complements are then copied from the unit, and a combo block with the same group code goes
 * on each line. The slot surcharge comes in through a callback; comboSlotExtraCents computes such
 * a surcharge from the slot's options.
 */
#include "pdv/compose/combo_assembly.h"

#include "base/crypto/uuid.h"
#include "core/sync/server_clock.h"
#include "core/utils/cents_math.h"
#include "pdv/compose/compose_money.h"

namespace pdv {

namespace {

// Catalog value of one unit: its unit price times its amount (an amount of 0
// counts as 1).
std::int64_t catalogValue(const OrderItem& unit) {
  // Returned before the division below, which would otherwise value a zero amount at 0 and make
  // the whole subtotal look like add-ons.
  if (unit.quantity == 0) {
    return unit.product.priceCents;
  }
  return cents::mulDivRound(unit.product.priceCents, unit.quantity, unit.unit().factor());
}

// Absent and empty lists both come back as absent, so a line never carries an empty complement
// list. The copy goes field by field: a field not named here keeps its default on the new line.
std::optional<std::vector<OrderComplement>> copiedComplements(const OrderItem& unit) {
  if (!unit.complements || unit.complements->empty()) {
    return std::nullopt;
  }
  std::vector<OrderComplement> out;
  for (const OrderComplement& c : *unit.complements) {
    OrderComplement copy;
    copy.id = c.id;
    copy.name = c.name;
    copy.priceCents = c.priceCents;
    copy.quantity = c.quantity;
    copy.isUnique = c.isUnique;
    copy.taxation = c.taxation;
    copy.externalCode = c.externalCode;
    out.push_back(std::move(copy));
  }
  return out;
}

}  // namespace

// Complements are not copied here; buildComboOrderItems sets them separately through
// copiedComplements.
void copyComboUnitChoices(const OrderItem& from, OrderItem& to) {
  to.enableServiceCharge = from.enableServiceCharge;
  to.observation = from.observation;
  to.compositions = from.compositions;
  to.compositionsGrouped = from.compositionsGrouped;
  to.questions = from.questions;
}

std::int64_t comboSlotExtraCents(const ComboItem& slot, const OrderItem& unit,
                                 const std::optional<std::string>& variationId) {
  std::optional<std::string_view> variation;
  if (variationId) {
    variation = *variationId;
  }
  // The views point into variationId and the unit's own parent id, so both strings must stay alive
  // until the lookup below returns.
  std::optional<std::string_view> parent;
  if (unit.product.parentId) {
    parent = *unit.product.parentId;
  }
  return slot.surchargeCentsFor(variation, unit.product.id, parent);
}

std::vector<OrderItem> buildComboOrderItems(const ComboModel& combo, std::int64_t comboPriceCents,
                                            const ComboSlotExtra& slotExtra,
                                            std::int64_t comboQuantity,
                                            const std::vector<ComboSlotSelection>& selections,
                                            std::optional<UtcTime> now) {
  if (selections.empty()) {
    return {};
  }
  const std::int64_t quantity = comboQuantity < 1 ? 1 : comboQuantity;
  // One code for the whole call: it is what ties the lines together, so it must be made outside
  // the loop.
  const std::string code = uuidV4();
  const auto n = static_cast<std::int64_t>(selections.size());
  const std::int64_t share = compose::floorDiv(comboPriceCents, n);
  // The last share is what the others leave, so the shares add up to the combo price exactly: 1000
  // cents over 3 units give 333, 333 and 334.
  const std::int64_t lastShare = cents::sub(comboPriceCents, cents::mul(n - 1, share));

  std::vector<OrderItem> lines;
  lines.reserve(selections.size());
  for (std::size_t i = 0; i < selections.size(); ++i) {
    const ComboItem& slot = selections[i].slot;
    const OrderItem& unit = selections[i].item;
    // What the unit costs beyond its catalog value, never below 0: a subtotal of 700 on a value of
    // 500 adds 200, while a subtotal of 450 adds nothing and does not lower the share.
    const std::int64_t addons =
        std::max<std::int64_t>(0, cents::sub(unit.subTotalCents, catalogValue(unit)));
    const std::int64_t extra = slotExtra ? slotExtra(slot, unit) : 0;
    const std::int64_t value =
        cents::add(cents::add(i + 1 == selections.size() ? lastShare : share, addons), extra);
    const UtcTime stamp = now ? *now : ServerClock::now();
    // With a share of 334, add-ons of 200, an extra of 50 and 2 combos, the line totals 584 x 2 =
    // 1168.
    const std::int64_t total = cents::mul(quantity, value);

    OrderItem line(std::string(), unit.product, quantity, total, total, stamp, stamp);
    copyComboUnitChoices(unit, line);
    line.complements = copiedComplements(unit);
    OrderCombo block;
    block.id = combo.id;
    block.code = code;
    block.name = combo.name;
    // The full price of one combo, repeated on each line, not this line's share; summing it over
    // the lines would count the price several times.
    block.priceCents = comboPriceCents;
    block.itemId = slot.id;
    block.itemName = slot.name;
    block.itemMinValue = slot.minValue.value_or(0);
    block.itemMaxValue = slot.maxValue.value_or(1);
    line.combo = std::move(block);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace pdv
