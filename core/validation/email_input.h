#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/validation/form_input.h"

namespace pdv {

enum class EmailValidationError { empty, invalid };

std::string_view validationMessage(EmailValidationError error);

// A required e-mail address: one at-sign, no blanks, a dot inside the part
// after the at-sign. Surrounding blanks are ignored.
class EmailInput : public FormInput<EmailInput, EmailValidationError> {
 public:
  using FormInput::FormInput;
  friend class FormInput<EmailInput, EmailValidationError>;

  static std::optional<EmailValidationError> validator(const std::string& text);
};

}  // namespace pdv
