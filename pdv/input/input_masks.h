#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pdv/input/mask_text_input_formatter.h"
#include "pdv/input/text_editing_value.h"

namespace pdv {

// Brazilian input formats: CPF/CNPJ, phone, CEP and date masks and the
// digits-only normaliser.
class InputMasks {
 public:
  InputMasks() = delete;

  // CPF "###.###.###-##" up to 11 characters, CNPJ "##.###.###/####-##"
  // from 12 on or as soon as a letter stands among them (a CNPJ's first
  // twelve characters may be letters); letters shown in upper case.
  static std::string formatDocument(std::string_view characters);
  // "(##) #####-####" over the national digits (a leading 55 of a 12- or
  // 13-digit number is the country code and goes), at most 11 of them.
  static std::string formatPhone(std::string_view text);
  // The digits of the text; nothing when it has none.
  static std::optional<std::string> digitsOnly(std::string_view text);

  // A new formatter on every call.
  static std::unique_ptr<MaskTextInputFormatter> zipCode();
  static std::unique_ptr<MaskTextInputFormatter> date();

  static const TextInputFormatter& phone();
  // Digits, and letters in upper case among the first twelve characters,
  // at most 14, masked by formatDocument; the caret at the end.
  static const TextInputFormatter& document();

  // Walks the pattern: "#" takes the next character of the value, anything
  // else is copied; stops when either runs out, so no separator trails.
  static std::string applyPattern(std::string_view value, std::string_view pattern);
  // The digits without the country code 55 of a 12- or 13-digit number.
  static std::string nationalPhone(std::string digits);
};

}  // namespace pdv
