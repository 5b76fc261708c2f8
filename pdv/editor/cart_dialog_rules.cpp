/*
 * Keeps two linked texts, percentage and value, for a line's discount and one text for a typed
 * quantity; the discount and quantity figures are computed from these texts on each call, not
 * stored. Typing goes through DigitAmountText::reformat, which keeps the digits, caps them and
 * adds separators, and minorUnits turns the text back into an integer. ItemDiscountState goes from
 * the line discount to a rounded discount per unit and from there to the amount applied, so the
 * final price follows the per-unit figure.
 */
#include "pdv/editor/cart_dialog_rules.h"

#include <algorithm>
#include <limits>

#include "base/numeric/checked.h"
#include "core/utils/cents_math.h"
#include "core/utils/currency_utils.h"
#include "core/utils/quantity_utils.h"
#include "pdv/input/currency_input_formatter.h"
#include "pdv/input/mask_edit.h"

namespace pdv {

namespace {

// "1234567" with 2 places → "12.345,67", done on the digits themselves so a
// number of any length is shown as typed.
std::string digitAmountFromDigits(std::string digits, int decimals) {
  if (decimals <= 0) {
    return digits;
  }
  const auto places = static_cast<std::size_t>(decimals);
  // Pads until one digit is left for the whole part: "5" with 2 places becomes "005" and then
  // "0,05".
  if (digits.size() <= places) {
    digits.insert(0, places + 1 - digits.size(), '0');
  }
  const std::string whole = digits.substr(0, digits.size() - places);
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A dot goes in where the digits still to come are a multiple of three: in 12345 that is at i
    // = 2, giving 12.345.
    if (i > 0 && (whole.size() - i) % 3 == 0) {
      grouped.push_back('.');
    }
    grouped.push_back(whole[i]);
  }
  return grouped + "," + digits.substr(digits.size() - places);
}

// Stored quantities are scaled by the unit's factor: 1000 cents over a stored 2500 at factor 1000
// is 400 per whole unit. A quantity of zero or less gives 0 instead of a division by zero.
std::int64_t itemDiscountPerUnit(std::int64_t totalCents, std::int64_t quantity, UnitType unit) {
  return quantity > 0 ? cents::mulDivRound(totalCents, unit.factor(), quantity) : 0;
}

}  // namespace

std::optional<std::int64_t> DigitAmountText::minorUnits(std::string_view text) {
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      continue;
    }
    const std::optional<std::int64_t> shifted = checked::tryMul(value, std::int64_t{10});
    const std::optional<std::int64_t> next =
        shifted ? checked::tryAdd(*shifted, std::int64_t{c - '0'}) : std::nullopt;
    if (!next) {
      return std::nullopt;
    }
    value = *next;
  }
  return value;
}

std::string DigitAmountText::reformat(std::string_view typed, int decimals,
                                      std::optional<std::int64_t> maxMinor) {
  std::string digits = mask_edit::digitsOf(typed);
  if (digits.empty()) {
    return {};
  }
  const std::size_t firstSignificant = digits.find_first_not_of('0');
  // Padding zeros of the previous text come back here: typing 1 after "0,05" yields 0051, which
  // must shrink to 51 to show "0,51". All zeros collapse to one.
  digits = firstSignificant == std::string::npos ? "0" : digits.substr(firstSignificant);
  if (maxMinor) {
    const std::optional<std::int64_t> value = minorUnits(digits);
    const std::int64_t cap = std::max<std::int64_t>(*maxMinor, 0);
    // Digits that overflow 64 bits count as above the cap, so they show the cap as well.
    if (!value || *value > cap) {
      return decimals <= 0 ? std::to_string(cap)
                           : CurrencyInputFormatter::formatMinorUnits(cap, decimals);
    }
  }
  return digitAmountFromDigits(std::move(digits), decimals);
}

TextEditingValue DigitAmountFormatter::formatEditUpdate(const TextEditingValue&,
                                                        const TextEditingValue& newValue) const {
  std::string shown = DigitAmountText::reformat(newValue.text, decimals_, maxMinor_);
  // The caret counts characters; every character here is one byte.
  const auto end = static_cast<std::int64_t>(shown.size());
  return TextEditingValue::collapsed(std::move(shown), end);
}

ItemDiscountState::ItemDiscountState(const OrderItem& line)
    : quantity_(line.quantity),
      unit_(line.unit()),
      lineValue_(std::max<std::int64_t>(line.subTotalCents, 0)),
      hasCampaign_(line.campaign.has_value()) {
  // Without a positive campaign percentage both fields start empty, even when hasCampaign_ is
  // true.
  if (line.campaign && line.campaign->percentBps.value_or(0) > 0) {
    percentText_ = CurrencyInputFormatter::formatMinorUnits(*line.campaign->percentBps, 2);
    valueText_ = CurrencyInputFormatter::formatMinorUnits(line.campaignLineDiscountCents(), 2);
  }
}

void ItemDiscountState::editPercent(std::string_view typed) {
  percentText_ = DigitAmountText::reformat(typed, 2, 10000);
  // percentBps() reads percentText_, so that text must be written first. A result under one cent
  // empties the value field, as does clearing the percentage.
  const std::int64_t value = percentOf(lineValue_, percentBps());
  valueText_ = value < 1 ? std::string() : CurrencyInputFormatter::formatMinorUnits(value, 2);
}

void ItemDiscountState::editValue(std::string_view typed) {
  valueText_ = DigitAmountText::reformat(typed, 2, lineValue_);
  // A discount of 3,00 on a line of 30,00 gives 300 × 10000 / 3000 = 1000 basis points, or 10%. A
  // line worth nothing skips the division.
  const std::int64_t percent =
      lineValue_ < 1 ? 0 : cents::mulDivRound(lineDiscountCents(), 10000, lineValue_);
  percentText_ = percent < 1 ? std::string() : CurrencyInputFormatter::formatMinorUnits(percent, 2);
}

std::int64_t ItemDiscountState::unitPriceCents() const {
  return itemDiscountPerUnit(lineValue_, quantity_, unit_);
}

std::int64_t ItemDiscountState::percentBps() const {
  // Text too long for 64 bits is taken as the maximum and clamped to 100% rather than read as 0.
  // The clamp also covers the prefilled text, which the constructor does not cap.
  return std::clamp<std::int64_t>(
      DigitAmountText::minorUnits(percentText_).value_or(std::numeric_limits<std::int64_t>::max()),
      0, 10000);
}

std::int64_t ItemDiscountState::lineDiscountCents() const {
  return std::clamp<std::int64_t>(
      DigitAmountText::minorUnits(valueText_).value_or(std::numeric_limits<std::int64_t>::max()), 0,
      lineValue_);
}

std::int64_t ItemDiscountState::perUnitDiscountCents() const {
  return std::clamp<std::int64_t>(itemDiscountPerUnit(lineDiscountCents(), quantity_, unit_), 0,
                                  unitPriceCents());
}

// Multiplying the rounded unit discount back can differ from the typed amount: 1,00 off 3 units is
// 33 cents each, so 99 cents are applied.
std::int64_t ItemDiscountState::appliedDiscountCents() const {
  return quantity_ > 0 ? cents::mulDivRound(perUnitDiscountCents(), quantity_, unit_.factor()) : 0;
}

std::int64_t ItemDiscountState::finalPriceCents() const {
  return cents::sub(lineValue_, appliedDiscountCents());
}

// Both figures must reach their smallest unit: 1 cent off 1.000,00 rounds to 0 basis points and is
// refused.
bool ItemDiscountState::valid() const {
  return percentBps() >= 1 && lineDiscountCents() >= 1;
}

std::optional<std::string> ItemDiscountState::breakdown() const {
  if (quantity_ == unit_.factor()) {
    return std::nullopt;
  }
  return QuantityUtils::format(quantity_, unit_) + " \u00D7 " +
         CurrencyUtils::format(unitPriceCents());
}

std::optional<ItemDiscountResult> ItemDiscountState::apply() const {
  if (!valid()) {
    return std::nullopt;
  }
  return ItemDiscountResult{perUnitDiscountCents(), percentBps()};
}

QuantityEntryState::QuantityEntryState(UnitType unit, std::int64_t initialQuantity) : unit_(unit) {
  const std::int64_t initial = std::max<std::int64_t>(initialQuantity, 0);
  // A unit without decimals shows whole units only.
  text_ = unit.decimals() == 0 ? std::to_string(initial / unit.factor())
                               : CurrencyInputFormatter::formatMinorUnits(initial, unit.decimals());
}

// No cap is passed, so an amount above the maximum stays in the field and message() can report it.
void QuantityEntryState::edit(std::string_view typed) {
  text_ = DigitAmountText::reformat(typed, unit_.decimals(), std::nullopt);
}

// An empty text reads as 0, not as nothing, so it fails valid() while message() stays silent.
std::optional<std::int64_t> QuantityEntryState::quantity() const {
  const std::optional<std::int64_t> value = DigitAmountText::minorUnits(text_);
  // Below the next whole unit: 99.999,999 kg is still taken, 100.000 kg is not.
  if (!value || *value >= (kMaxAmount + 1) * unit_.factor()) {
    return std::nullopt;
  }
  return value;
}

bool QuantityEntryState::valid() const {
  const std::optional<std::int64_t> value = quantity();
  return value && *value > 0;
}

std::optional<std::string> QuantityEntryState::message() const {
  if (quantity()) {
    return std::nullopt;
  }
  return "A quantidade m\u00E1xima \u00E9 " + std::to_string(kMaxAmount) + " " +
         std::string(unit_.label());
}

}  // namespace pdv
