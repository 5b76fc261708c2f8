#include "core/validation/email_input.h"

#include "core/validation/text_checks.h"

namespace pdv {

std::string_view validationMessage(EmailValidationError error) {
  switch (error) {
    case EmailValidationError::empty:
      return "Email é obrigatório";
    case EmailValidationError::invalid:
      return "Email inválido";
  }
  return "";
}

std::optional<EmailValidationError> EmailInput::validator(const std::string& text) {
  const std::string_view value = validation::trimmed(text);
  if (value.empty()) {
    return EmailValidationError::empty;
  }
  const auto at = value.find('@');
  if (at == std::string_view::npos || at == 0 ||
      value.find('@', at + 1) != std::string_view::npos || validation::containsSpace(value)) {
    return EmailValidationError::invalid;
  }
  // The domain needs a dot with something on both sides of it.
  const std::string_view domain = value.substr(at + 1);
  for (std::size_t i = 1; i + 1 < domain.size(); ++i) {
    if (domain[i] == '.') {
      return std::nullopt;
    }
  }
  return EmailValidationError::invalid;
}

}  // namespace pdv
