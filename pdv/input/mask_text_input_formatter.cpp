#include "pdv/input/mask_text_input_formatter.h"

#include <algorithm>

#include "pdv/input/input_masks.h"
#include "pdv/input/mask_edit.h"

namespace pdv {

TextEditingValue MaskTextInputFormatter::formatEditUpdate(const TextEditingValue&,
                                                          const TextEditingValue& newValue) const {
  const auto slots = static_cast<std::size_t>(std::count(pattern_.begin(), pattern_.end(), '#'));
  std::string digits = mask_edit::digitsOf(newValue.text);
  digits.resize(std::min(digits.size(), slots));
  std::string shown = InputMasks::applyPattern(digits, pattern_);
  const std::int64_t offset =
      mask_edit::offsetAfterDigit(shown, mask_edit::digitsBeforeCaret(newValue));
  return TextEditingValue::collapsed(std::move(shown), offset);
}

}  // namespace pdv
