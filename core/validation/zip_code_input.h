#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/validation/form_input.h"

namespace pdv {

enum class ZipCodeValidationError { invalid };

std::string_view validationMessage(ZipCodeValidationError error);

// An optional CEP: "01310-100" or "01310100".
class ZipCodeInput : public FormInput<ZipCodeInput, ZipCodeValidationError> {
 public:
  using FormInput::FormInput;
  friend class FormInput<ZipCodeInput, ZipCodeValidationError>;

  static std::optional<ZipCodeValidationError> validator(const std::string& text);
};

}  // namespace pdv
