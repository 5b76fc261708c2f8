#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pdv::validation {

// Small scanners shared by the validators; they never throw and accept any
// bytes (invalid UTF-8 is judged byte by byte).

bool isAsciiDigit(char c);
bool allAsciiDigits(std::string_view text);
// True when the text holds white space: ASCII blanks or any Unicode space.
bool containsSpace(std::string_view text);
// Only the ASCII digits of the text, in order.
std::string digitsOnly(std::string_view text);
// Characters as the operator sees them: code points of valid UTF-8, bytes
// otherwise.
std::size_t characterCount(std::string_view text);
// Unicode-aware trim.
std::string_view trimmed(std::string_view text);

}  // namespace pdv::validation
