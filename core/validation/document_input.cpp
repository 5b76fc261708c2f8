#include "core/validation/document_input.h"

#include <algorithm>
#include <array>

#include "core/validation/text_checks.h"

namespace pdv {

namespace {

int digitAt(std::string_view digits, std::size_t i) {
  return digits[i] - '0';
}

bool allSame(std::string_view digits) {
  return std::all_of(digits.begin(), digits.end(), [&](char c) { return c == digits[0]; });
}

int cpfCheckDigit(std::string_view digits, std::size_t count) {
  int sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    sum += digitAt(digits, i) * static_cast<int>(count + 1 - i);
  }
  const int digit = (sum * 10) % 11;
  return digit == 10 ? 0 : digit;
}

template <std::size_t N>
int cnpjCheckDigit(std::string_view digits, const std::array<int, N>& weights) {
  int sum = 0;
  for (std::size_t i = 0; i < N; ++i) {
    sum += digitAt(digits, i) * weights[i];
  }
  const int r = sum % 11;
  return r < 2 ? 0 : 11 - r;
}

}  // namespace

std::string_view validationMessage(DocumentValidationError) {
  return "CPF/CNPJ inválido";
}

bool DocumentInput::isValidCpf(std::string_view digits) {
  if (digits.size() != 11 || !validation::allAsciiDigits(digits) || allSame(digits)) {
    return false;
  }
  return cpfCheckDigit(digits, 9) == digitAt(digits, 9) &&
         cpfCheckDigit(digits, 10) == digitAt(digits, 10);
}

bool DocumentInput::isValidCnpj(std::string_view digits) {
  if (digits.size() != 14 || !validation::allAsciiDigits(digits) || allSame(digits)) {
    return false;
  }
  static constexpr std::array<int, 12> kFirst{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  static constexpr std::array<int, 13> kSecond{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  return cnpjCheckDigit(digits, kFirst) == digitAt(digits, 12) &&
         cnpjCheckDigit(digits, kSecond) == digitAt(digits, 13);
}

std::optional<DocumentValidationError> DocumentInput::validator(const std::string& text) {
  const std::string_view value = validation::trimmed(text);
  if (value.empty()) {
    return std::nullopt;
  }
  const std::string digits = validation::digitsOnly(value);
  const bool valid = digits.size() == 11   ? isValidCpf(digits)
                     : digits.size() == 14 ? isValidCnpj(digits)
                                           : false;
  if (valid) {
    return std::nullopt;
  }
  return DocumentValidationError::invalid;
}

}  // namespace pdv
