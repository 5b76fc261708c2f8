#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/validation/form_input.h"

namespace pdv {

enum class PhoneValidationError { invalid };

std::string_view validationMessage(PhoneValidationError error);

// An optional Brazilian telephone: "(11) 91234-5678", "1234-5678", ten or
// eleven bare digits. Eleven digits that are really "55" and a cut-off
// international number are refused.
class PhoneInput : public FormInput<PhoneInput, PhoneValidationError> {
 public:
  using FormInput::FormInput;
  friend class FormInput<PhoneInput, PhoneValidationError>;

  static std::optional<PhoneValidationError> validator(const std::string& text);
};

}  // namespace pdv
