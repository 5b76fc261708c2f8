#include "core/validation/document_input.h"

#include <algorithm>
#include <array>

#include "core/validation/text_checks.h"

namespace pdv {

namespace {

int digitAt(std::string_view digits, std::size_t i) {
  return digits[i] - '0';
}

using validation::isAsciiDigit;

bool isUpperLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

// A CNPJ's character in the sums: its code minus 48, digits and letters
// alike.
int cnpjValueAt(std::string_view characters, std::size_t i) {
  return static_cast<unsigned char>(characters[i]) - 48;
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
int cnpjCheckDigit(std::string_view characters, const std::array<int, N>& weights) {
  int sum = 0;
  for (std::size_t i = 0; i < N; ++i) {
    sum += cnpjValueAt(characters, i) * weights[i];
  }
  const int r = sum % 11;
  return r < 2 ? 0 : 11 - r;
}

constexpr std::array<int, 12> kCnpjFirst{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 13> kCnpjSecond{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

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

std::optional<std::string> DocumentInput::cnpjCheckDigits(std::string_view twelve) {
  if (twelve.size() != 12 ||
      !std::all_of(twelve.begin(), twelve.end(),
                   [](char c) { return isAsciiDigit(c) || isUpperLetter(c); })) {
    return std::nullopt;
  }
  std::string thirteen(twelve);
  thirteen += static_cast<char>('0' + cnpjCheckDigit(thirteen, kCnpjFirst));
  const char second = static_cast<char>('0' + cnpjCheckDigit(thirteen, kCnpjSecond));
  return thirteen.substr(12) + second;
}

bool DocumentInput::isValidCnpj(std::string_view characters) {
  if (characters.size() != 14 || allSame(characters) || !isAsciiDigit(characters[12]) ||
      !isAsciiDigit(characters[13])) {
    return false;
  }
  const std::optional<std::string> expected = cnpjCheckDigits(characters.substr(0, 12));
  return expected && *expected == characters.substr(12);
}

std::string DocumentInput::normalized(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (isAsciiDigit(c) || isUpperLetter(c)) {
      out += c;
    } else if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

std::optional<DocumentValidationError> DocumentInput::validator(const std::string& text) {
  const std::string_view value = validation::trimmed(text);
  if (value.empty()) {
    return std::nullopt;
  }
  const std::string characters = normalized(value);
  const bool valid = characters.size() == 11   ? isValidCpf(characters)
                     : characters.size() == 14 ? isValidCnpj(characters)
                                               : false;
  if (valid) {
    return std::nullopt;
  }
  return DocumentValidationError::invalid;
}

}  // namespace pdv
