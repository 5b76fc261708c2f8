#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/validation/form_input.h"

namespace pdv {

enum class DocumentValidationError { invalid };

std::string_view validationMessage(DocumentValidationError error);

// An optional CPF (11 digits) or CNPJ (14 digits), punctuation ignored,
// checked by their check digits; a run of one repeated digit is refused.
class DocumentInput : public FormInput<DocumentInput, DocumentValidationError> {
 public:
  using FormInput::FormInput;
  friend class FormInput<DocumentInput, DocumentValidationError>;

  static std::optional<DocumentValidationError> validator(const std::string& text);

  static bool isValidCpf(std::string_view digits);
  static bool isValidCnpj(std::string_view digits);
};

}  // namespace pdv
