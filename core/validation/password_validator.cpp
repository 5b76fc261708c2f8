#include "core/validation/password_validator.h"

#include "core/validation/text_checks.h"

namespace pdv {

std::string_view validationMessage(PasswordValidationError error) {
  switch (error) {
    case PasswordValidationError::empty:
      return "Senha é obrigatória";
    case PasswordValidationError::tooShort:
      return "Senha deve ter pelo menos 4 caracteres";
  }
  return "";
}

std::string_view validationMessage(StrongPasswordValidationError error) {
  switch (error) {
    case StrongPasswordValidationError::empty:
      return "Senha é obrigatória";
    case StrongPasswordValidationError::tooShort:
      return "A senha deve ter no mínimo 8 caracteres";
  }
  return "";
}

std::optional<PasswordValidationError> PasswordValidator::validate(
    const std::optional<std::string>& text) {
  if (!text || text->empty()) {
    return PasswordValidationError::empty;
  }
  if (validation::characterCount(*text) < 4) {
    return PasswordValidationError::tooShort;
  }
  return std::nullopt;
}

std::optional<StrongPasswordValidationError> PasswordValidator::validateStrong(
    const std::optional<std::string>& text) {
  if (!text || text->empty()) {
    return StrongPasswordValidationError::empty;
  }
  if (validation::characterCount(*text) < 8) {
    return StrongPasswordValidationError::tooShort;
  }
  return std::nullopt;
}

}  // namespace pdv
