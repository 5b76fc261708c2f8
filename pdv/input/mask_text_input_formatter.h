#pragma once

#include <string>

#include "pdv/input/text_editing_value.h"

namespace pdv {

// A fixed mask such as "#####-###": each "#" takes one digit, every other
// character is written by the formatter. What the operator types other than
// digits is ignored, digits beyond the mask are dropped, and a separator is
// written only once a digit follows it.
class MaskTextInputFormatter final : public TextInputFormatter {
 public:
  explicit MaskTextInputFormatter(std::string pattern) : pattern_(std::move(pattern)) {}

  const std::string& pattern() const { return pattern_; }

  // The caret stays behind the same digit it was behind in the edited text.
  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                    const TextEditingValue& newValue) const override;

 private:
  std::string pattern_;
};

}  // namespace pdv
