#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

// The text without leading and trailing white space: ASCII blanks, tabs and
// line breaks and the Unicode spaces (no-break space, the U+2000 family,
// U+3000, the byte-order mark …). Invalid UTF-8 is left as it is.
std::string_view trimUnicodeSpace(std::string_view text);

// The white space trimUnicodeSpace removes, one code point at a time.
bool isUnicodeSpace(char32_t cp);

// The code points of a UTF-8 text; each byte that is not part of valid UTF-8
// becomes U+FFFD.
std::u32string toCodePoints(std::string_view text);
// UTF-8 of code points; one that is no Unicode scalar value (a surrogate,
// beyond U+10FFFF) is written as U+FFFD.
std::string fromCodePoints(std::u32string_view codePoints);
void appendUtf8(std::string& out, char32_t cp);

// Whole decimal integer: optional sign, then digits only; empty on anything
// else or a value beyond 64 bits. No white space is skipped.
std::optional<std::int64_t> parseDecimalInt64(std::string_view text);

// Optional sign, then "0x"/"0X" and hexadecimal digits; empty on anything else
// or a value beyond 64 bits.
std::optional<std::int64_t> parseHexInt64(std::string_view text);

// A decimal real: optional sign, digits with an optional point (".5" and "5."
// allowed) and an optional exponent. Independent of the C locale. Empty on
// anything else; may give an infinity for a huge exponent.
std::optional<double> parseDecimalReal(std::string_view text);

// The shortest text that reads back as the same double, written the way the
// server's and the companion programs' runtime prints a real: "12.5",
// "12.0", "1e+21", "1e-7", "NaN", "Infinity".
std::string realToText(double value);

}  // namespace pdv
