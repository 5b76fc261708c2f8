#include "pdv/input/currency_field_rules.h"

#include "core/utils/money.h"
#include "pdv/input/currency_input_formatter.h"
#include "pdv/input/mask_edit.h"

namespace pdv {

TextEditingValue CurrencyFieldRules::apply(const TextEditingValue& oldValue,
                                           const TextEditingValue& newValue) {
  // The digit filter runs first, as its own step: the formatter then sees
  // the same text whatever else was pasted.
  const std::string digits = mask_edit::digitsOf(newValue.text);
  const auto filtered = TextEditingValue::collapsed(digits, mask_edit::codePointCount(digits));
  static const CurrencyInputFormatter formatter(std::nullopt, 2);
  TextEditingValue out = formatter.formatEditUpdate(oldValue, filtered);
  const auto end = mask_edit::codePointCount(out.text);
  out.selectionBase = end;
  out.selectionExtent = end;
  return out;
}

std::int64_t CurrencyFieldRules::cents(std::string_view text) {
  return centsFromReais(CurrencyInputFormatter::parse(text));
}

}  // namespace pdv
