/*
 * Helpers that let the input formatters count digits and place carets in UTF-8 text. Caret
 * positions are in code points while strings are indexed by bytes, so the loops that deal with
 * positions advance by utf8Length. A formatter counts the digits before the caret in the edited
 * text, then finds the same digit in the masked text.
 */
#include "pdv/input/mask_edit.h"

#include <algorithm>

namespace pdv::mask_edit {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string digitsOf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (isDigit(c)) {
      out.push_back(c);
    }
  }
  return out;
}

// Needs `at` inside the text. The result is at least 1, so loops stepping by it always end, and it
// stops early at a byte that does not continue the sequence, so a truncated character does not
// swallow the next one.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  std::size_t i = 1;
  while (i < length && at + i < text.size() &&
         (static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80) {
    ++i;
  }
  return i;
}

std::int64_t codePointCount(std::string_view text) {
  std::int64_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += utf8Length(text, at)) {
    ++count;
  }
  return count;
}

std::int64_t caretOf(const TextEditingValue& value) {
  const std::int64_t length = codePointCount(value.text);
  if (!value.selectionValid()) {
    return length;
  }
  return std::min(value.selectionBase, length);
}

std::int64_t digitsBeforeCaret(const TextEditingValue& value) {
  const std::int64_t caret = caretOf(value);
  std::int64_t characters = 0;
  std::int64_t digits = 0;
  for (std::size_t at = 0; at < value.text.size() && characters < caret;
       at += utf8Length(value.text, at)) {
    if (isDigit(value.text[at])) {
      ++digits;
    }
    ++characters;
  }
  return digits;
}

// For "(11) 98765-4321" and a count of 3 the answer is 6, just past the 9. A count above the
// digits present gives the end of the text.
std::int64_t offsetAfterDigit(std::string_view text, std::int64_t count) {
  if (count <= 0) {
    return 0;
  }
  std::int64_t characters = 0;
  std::int64_t digits = 0;
  for (std::size_t at = 0; at < text.size(); at += utf8Length(text, at)) {
    ++characters;
    if (isDigit(text[at]) && ++digits == count) {
      return characters;
    }
  }
  return characters;
}

}  // namespace pdv::mask_edit
