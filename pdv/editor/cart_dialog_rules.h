#pragma once
// The rules of the two dialogs a cart line opens, kept headless: the item
// discount (percentage and value, each following the other) and the typed
// quantity. Typed amounts are read from their digits as integers in minor
// units (cents, basis points, stored quantity), never through a floating
// point value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/constants/enums.h"
#include "core/models/order/order_item.h"
#include "pdv/input/text_editing_value.h"

namespace pdv {

// Fields that take digits only and show them filled from the right with
// `decimals` places ("1250" with 3 shows 1,250).
struct DigitAmountText {
  // The text to show for what was typed: its digits, capped at `maxMinor`
  // when given; "" when no digit is left.
  static std::string reformat(std::string_view typed, int decimals,
                              std::optional<std::int64_t> maxMinor);
  // The minor units the text's digits stand for: 0 without digits, nothing
  // when they do not fit in 64 bits.
  static std::optional<std::int64_t> minorUnits(std::string_view text);
};

// DigitAmountText as an entry formatter; the caret ends at the end.
class DigitAmountFormatter final : public TextInputFormatter {
 public:
  DigitAmountFormatter(int decimals, std::optional<std::int64_t> maxMinor)
      : decimals_(decimals), maxMinor_(maxMinor) {}
  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                    const TextEditingValue& newValue) const override;

 private:
  int decimals_;
  std::optional<std::int64_t> maxMinor_;
};

struct ItemDiscountResult {
  std::int64_t discountCents = 0;  // per unit of the line
  std::int64_t percentBps = 0;

  friend bool operator==(const ItemDiscountResult&, const ItemDiscountResult&) = default;
};

// The item discount dialog's figures for one line (or a group's totals
// line). The two texts are the fields' formatted texts.
class ItemDiscountState {
 public:
  explicit ItemDiscountState(const OrderItem& line);

  const std::string& percentText() const { return percentText_; }
  const std::string& valueText() const { return valueText_; }
  // The operator typed into a field: the text is formatted and the other
  // field rewritten from it.
  void editPercent(std::string_view typed);
  void editValue(std::string_view typed);

  std::int64_t lineValueCents() const { return lineValue_; }
  std::int64_t unitPriceCents() const;
  std::int64_t percentBps() const;
  std::int64_t lineDiscountCents() const;
  std::int64_t perUnitDiscountCents() const;
  std::int64_t appliedDiscountCents() const;
  std::int64_t finalPriceCents() const;
  bool valid() const;
  // "Remover" is offered for a line that already has a campaign block.
  bool offersRemove() const { return hasCampaign_; }
  // "3 un × R$ 10,00" when the amount is not exactly 1.
  std::optional<std::string> breakdown() const;
  // "Aplicar": nothing unless valid.
  std::optional<ItemDiscountResult> apply() const;

 private:
  std::int64_t quantity_;
  UnitType unit_;
  std::int64_t lineValue_;
  bool hasCampaign_;
  std::string percentText_;
  std::string valueText_;
};

// The quantity dialog's field for one unit. Stored quantities are the
// digits themselves: every unit's factor is 10 to its number of decimals.
class QuantityEntryState {
 public:
  // The largest amount the dialog takes (in the unit, 99.999 kg say): every
  // line total stays far inside 64-bit cents.
  static constexpr std::int64_t kMaxAmount = 99'999;

  QuantityEntryState(UnitType unit, std::int64_t initialQuantity);

  UnitType unit() const { return unit_; }
  const std::string& text() const { return text_; }
  void edit(std::string_view typed);
  // The stored quantity typed; nothing when it is above the maximum.
  std::optional<std::int64_t> quantity() const;
  bool valid() const;
  // The message for an amount above the maximum, else nothing.
  std::optional<std::string> message() const;

 private:
  UnitType unit_;
  std::string text_;
};

}  // namespace pdv
