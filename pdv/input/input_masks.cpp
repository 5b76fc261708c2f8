/*
 * Masks documents and phone numbers as they are typed, and supplies the zip code and date masks.
 * Both local formatters first reduce the new text to its bare characters and then rebuild the mask
 * through applyPattern, so separators already in the field never count as input. The phone
 * formatter keeps the caret beside the digit it followed, while the document formatter sends it to
 * the end.
 */
#include "pdv/input/input_masks.h"

#include <algorithm>

#include "pdv/input/mask_edit.h"

namespace pdv {

namespace {

constexpr std::string_view kCpfPattern = "###.###.###-##";
constexpr std::string_view kCnpjPattern = "##.###.###/####-##";
constexpr std::string_view kPhonePattern = "(##) #####-####";
constexpr std::size_t kMaxPhoneDigits = 11;
constexpr std::size_t kMaxDocumentCharacters = 14;
// A CNPJ's letters stand in its first twelve characters; its check digits
// are digits.
constexpr std::size_t kDocumentLetterPlaces = 12;

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

class PhoneFormatter final : public TextInputFormatter {
 public:
  TextEditingValue formatEditUpdate(const TextEditingValue&,
                                    const TextEditingValue& newValue) const override {
    const std::string digits = mask_edit::digitsOf(newValue.text);
    const auto n = static_cast<std::int64_t>(digits.size());
    const auto m = static_cast<std::int64_t>(InputMasks::nationalPhone(digits).size());
    const std::int64_t k = mask_edit::digitsBeforeCaret(newValue);
    std::string shown = InputMasks::formatPhone(digits);
    // Digits dropped as the country code were in front of the caret.
    const std::int64_t offset = mask_edit::offsetAfterDigit(shown, k + m - n);
    return TextEditingValue::collapsed(std::move(shown), offset);
  }
};

class DocumentFormatter final : public TextInputFormatter {
 public:
  TextEditingValue formatEditUpdate(const TextEditingValue&,
                                    const TextEditingValue& newValue) const override {
    std::string characters;
    for (const char c : newValue.text) {
      if (characters.size() == kMaxDocumentCharacters) {
        break;
      }
      if (c >= '0' && c <= '9') {
        characters += c;
      } else if (isAsciiLetter(c) && characters.size() < kDocumentLetterPlaces) {
        characters += upperAscii(c);
      }
    }
    std::string shown = InputMasks::formatDocument(characters);
    const auto end = static_cast<std::int64_t>(shown.size());
    return TextEditingValue::collapsed(std::move(shown), end);
  }
};

}  // namespace

std::string InputMasks::applyPattern(std::string_view value, std::string_view pattern) {
  // The value is walked by characters, so a non-ASCII character of the value
  // is copied whole.
  std::string out;
  std::size_t next = 0;
  for (const char p : pattern) {
    // Checked before the pattern character is used, so a separator appears only once a character
    // follows it: under the CPF pattern "123" stays "123" and "1234" becomes "123.4". Characters
    // beyond the pattern's last place are dropped.
    if (next >= value.size()) {
      break;
    }
    if (p == '#') {
      const std::size_t length = mask_edit::utf8Length(value, next);
      out.append(value.substr(next, length));
      next += length;
    } else {
      out.push_back(p);
    }
  }
  return out;
}

std::string InputMasks::formatDocument(std::string_view characters) {
  std::string shown;
  bool letters = false;
  for (const char c : characters) {
    letters = letters || isAsciiLetter(c);
    shown += upperAscii(c);
  }
  // A CPF has no letters: one makes it a CNPJ however short it still is.
  const bool cnpj = letters || mask_edit::codePointCount(shown) >= 12;
  return applyPattern(shown, cnpj ? kCnpjPattern : kCpfPattern);
}

std::string InputMasks::nationalPhone(std::string digits) {
  // The length test protects numbers whose area code is 55: with 10 or 11 digits the leading 55
  // stays.
  if ((digits.size() == 12 || digits.size() == 13) && digits.starts_with("55")) {
    digits.erase(0, 2);
  }
  return digits;
}

std::string InputMasks::formatPhone(std::string_view text) {
  // The country code must go before the cut to eleven digits. Cutting "5511987654321" first would
  // leave "55119876543", too short to lose its 55, and drop the last two digits.
  std::string national = nationalPhone(mask_edit::digitsOf(text));
  national.resize(std::min(national.size(), kMaxPhoneDigits));
  return applyPattern(national, kPhonePattern);
}

std::optional<std::string> InputMasks::digitsOnly(std::string_view text) {
  std::string digits = mask_edit::digitsOf(text);
  if (digits.empty()) {
    return std::nullopt;
  }
  return digits;
}

std::unique_ptr<MaskTextInputFormatter> InputMasks::zipCode() {
  return std::make_unique<MaskTextInputFormatter>("#####-###");
}

std::unique_ptr<MaskTextInputFormatter> InputMasks::date() {
  return std::make_unique<MaskTextInputFormatter>("##/##/####");
}

const TextInputFormatter& InputMasks::phone() {
  // One shared instance is enough, since the formatter holds no state; the reference stays valid
  // for the life of the program.
  static const PhoneFormatter formatter;
  return formatter;
}

const TextInputFormatter& InputMasks::document() {
  static const DocumentFormatter formatter;
  return formatter;
}

}  // namespace pdv
