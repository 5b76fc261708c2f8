#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pdv {

enum class PasswordValidationError { empty, tooShort };
enum class StrongPasswordValidationError { empty, tooShort };

std::string_view validationMessage(PasswordValidationError error);
std::string_view validationMessage(StrongPasswordValidationError error);

// Checks of the password fields. The text is taken as typed (blanks count);
// nothing counts as empty. Length is in characters, not bytes.
struct PasswordValidator {
  // At least 4 characters: the sign-in password.
  static std::optional<PasswordValidationError> validate(const std::optional<std::string>& text);
  // At least 8 characters: a new password.
  static std::optional<StrongPasswordValidationError> validateStrong(
      const std::optional<std::string>& text);
};

}  // namespace pdv
