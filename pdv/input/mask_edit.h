#pragma once
// Character arithmetic shared by the input formatters: entry offsets count
// code points while the texts are UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

#include "pdv/input/text_editing_value.h"

namespace pdv::mask_edit {

// The ASCII digits 0-9 of the text, in order.
std::string digitsOf(std::string_view text);
// Bytes of the UTF-8 character starting at `at` (1 for a stray byte).
std::size_t utf8Length(std::string_view text, std::size_t at);
std::int64_t codePointCount(std::string_view text);
// The caret of an edit: the selection base, or the end of the text when the
// selection is invalid; clamped to the text.
std::int64_t caretOf(const TextEditingValue& value);
// Digits of the text in front of the caret.
std::int64_t digitsBeforeCaret(const TextEditingValue& value);
// The offset right after the count-th digit of the text: 0 for a count of 0
// or less, the end when the text has fewer digits.
std::int64_t offsetAfterDigit(std::string_view text, std::int64_t count);

}  // namespace pdv::mask_edit
