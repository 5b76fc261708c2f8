#include "core/validation/zip_code_input.h"

#include "core/validation/text_checks.h"

namespace pdv {

std::string_view validationMessage(ZipCodeValidationError) {
  return "CEP inválido";
}

std::optional<ZipCodeValidationError> ZipCodeInput::validator(const std::string& text) {
  const std::string_view value = validation::trimmed(text);
  if (value.empty()) {
    return std::nullopt;
  }
  const bool bare = value.size() == 8 && validation::allAsciiDigits(value);
  const bool hyphenated = value.size() == 9 && value[5] == '-' &&
                          validation::allAsciiDigits(value.substr(0, 5)) &&
                          validation::allAsciiDigits(value.substr(6));
  if (bare || hyphenated) {
    return std::nullopt;
  }
  return ZipCodeValidationError::invalid;
}

}  // namespace pdv
