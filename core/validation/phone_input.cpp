#include "core/validation/phone_input.h"

#include <glib.h>

#include "core/validation/text_checks.h"

namespace pdv {

namespace {

using validation::allAsciiDigits;
using validation::isAsciiDigit;

// Length of one white-space character at the start of `text`, 0 if none.
std::size_t leadingSpaceLength(std::string_view text) {
  if (text.empty()) {
    return 0;
  }
  const gunichar cp = g_utf8_get_char_validated(text.data(), static_cast<gssize>(text.size()));
  if (cp == static_cast<gunichar>(-1) || cp == static_cast<gunichar>(-2)) {
    return g_ascii_isspace(text[0]) ? 1 : 0;
  }
  if (g_unichar_isspace(cp) || cp == 0xFEFF || cp == 0x85) {
    return static_cast<std::size_t>(g_utf8_next_char(text.data()) - text.data());
  }
  return 0;
}

// Four or five digits, an optional hyphen, four digits.
bool isLocalNumber(std::string_view text) {
  const auto hyphen = text.find('-');
  if (hyphen == std::string_view::npos) {
    return (text.size() == 8 || text.size() == 9) && allAsciiDigits(text);
  }
  const std::string_view head = text.substr(0, hyphen);
  const std::string_view tail = text.substr(hyphen + 1);
  return (head.size() == 4 || head.size() == 5) && allAsciiDigits(head) && tail.size() == 4 &&
         allAsciiDigits(tail);
}

bool matchesMaskedForm(std::string_view text) {
  if (!text.empty() && text[0] == '(') {
    if (text.size() < 4 || !isAsciiDigit(text[1]) || !isAsciiDigit(text[2]) || text[3] != ')') {
      return false;
    }
    text.remove_prefix(4);
    text.remove_prefix(leadingSpaceLength(text));
  }
  return isLocalNumber(text);
}

}  // namespace

std::string_view validationMessage(PhoneValidationError) {
  return "Telefone inválido";
}

std::optional<PhoneValidationError> PhoneInput::validator(const std::string& text) {
  const std::string_view value = validation::trimmed(text);
  if (value.empty()) {
    return std::nullopt;
  }
  const bool bareDigits = (value.size() == 10 || value.size() == 11) && allAsciiDigits(value);
  if (!bareDigits && !matchesMaskedForm(value)) {
    return PhoneValidationError::invalid;
  }
  const std::string digits = validation::digitsOnly(value);
  if (digits.size() == 11 && digits[0] == '5' && digits[1] == '5' && digits[2] >= '0' &&
      digits[2] <= '8') {
    return PhoneValidationError::invalid;
  }
  return std::nullopt;
}

}  // namespace pdv
