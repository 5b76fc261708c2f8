#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/validation/form_input.h"

namespace pdv {

enum class DocumentValidationError { invalid };

std::string_view validationMessage(DocumentValidationError error);

// An optional CPF (11 digits) or CNPJ (14 characters), punctuation ignored,
// checked by their check digits; a run of one repeated digit is refused.
// A CNPJ's first twelve characters are digits or letters (the numbers
// issued since July 2026), its last two digits; each character counts as
// its code minus 48 ('0'–'9' → 0–9, 'A'–'Z' → 17–42), so a CNPJ of digits
// only is checked as it always was. Letters are read in either case.
class DocumentInput : public FormInput<DocumentInput, DocumentValidationError> {
 public:
  using FormInput::FormInput;
  friend class FormInput<DocumentInput, DocumentValidationError>;

  static std::optional<DocumentValidationError> validator(const std::string& text);

  static bool isValidCpf(std::string_view digits);
  // `characters` as normalized() gives them.
  static bool isValidCnpj(std::string_view characters);
  // The document's digits and ASCII letters, the letters in upper case,
  // without its punctuation: the form it is stored and sent in ("123.456.
  // 789-09" → "12345678909", "12.abc.345/01de-35" → "12ABC34501DE35").
  static std::string normalized(std::string_view text);
  // The CNPJ's two check digits for its first twelve characters (digits or
  // upper-case letters); nothing when one of them is neither.
  static std::optional<std::string> cnpjCheckDigits(std::string_view twelve);
};

}  // namespace pdv
