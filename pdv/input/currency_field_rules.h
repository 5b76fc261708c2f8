#pragma once
// The input rules of the money field and how its text becomes cents, kept
// headless so the same rules are tested and probed without a display.

#include <cstdint>
#include <string_view>

#include "pdv/input/text_editing_value.h"

namespace pdv {

struct CurrencyFieldRules {
  // Digits only, then the money formatter with two decimals and no maximum;
  // the caret ends at the end of the text.
  static TextEditingValue apply(const TextEditingValue& oldValue, const TextEditingValue& newValue);
  // The amount a field's text stands for; empty or unreadable text is 0.
  static std::int64_t cents(std::string_view text);
};

}  // namespace pdv
