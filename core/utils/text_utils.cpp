/*
 * Converts between UTF-8, code points and numbers. decodeUtf8 serves both the trimming and
 * toCodePoints: it checks lead and continuation bytes, and toCodePoints adds the test for
 * surrogates and values beyond U+10FFFF. The number parsers take the whole text or give nothing.
 * trimUnicodeSpace returns a view into the caller's buffer, which must outlive it.
 */
#include "core/utils/text_utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pdv {

namespace {

// Decodes the code point at text[pos]; returns its length, or 0 when the
// bytes are not valid UTF-8.
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& cp) {
  // Needs pos < text.size(), which the callers ensure. On a result of 0, cp may hold a partial
  // value, so the length has to be tested first.
  const auto b0 = static_cast<unsigned char>(text[pos]);
  std::size_t len = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  if ((b0 & 0xE0) == 0xC0) {
    cp = b0 & 0x1F;
    len = 2;
  } else if ((b0 & 0xF0) == 0xE0) {
    cp = b0 & 0x0F;
    len = 3;
  } else if ((b0 & 0xF8) == 0xF0) {
    cp = b0 & 0x07;
    len = 4;
  } else {
    return 0;
  }
  // Tested before the continuation bytes are read, so a sequence cut off at the end of the text
  // causes no read beyond it.
  if (pos + len > text.size()) {
    return 0;
  }
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if ((b & 0xC0) != 0x80) {
      return 0;
    }
    // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  return len;
}

// Length of the white space that ends at `end`, scanning back over whole
// code points.
std::size_t trailingSpaceStart(std::string_view text) {
  // The result is the offset where the trailing white space begins, or text.size() when there is
  // none.
  std::size_t end = text.size();
  while (end > 0) {
    std::size_t start = end - 1;
    // Steps back over at most three continuation bytes to reach a possible lead byte, as a
    // sequence has four bytes at most.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 &&
           end - start < 4) {
      --start;
    }
    char32_t cp = 0;
    const std::size_t len = decodeUtf8(text, start, cp);
    // The decoded code point must end exactly at end. For a blank followed by a stray 0x80 the
    // length is 1 where 2 is needed, so the scan stops and the invalid byte stays.
    if (len != end - start || !isUnicodeSpace(cp)) {
      break;
    }
    end = start;
  }
  return end;
}

}  // namespace

bool isUnicodeSpace(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000 || cp == 0xFEFF;
}

std::u32string toCodePoints(std::string_view text) {
  // A text never has more code points than bytes, so this size is enough to write by index; the
  // resize at the end cuts off the rest.
  std::u32string out(text.size(), U'\0');
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      out[count++] = byte;
      ++pos;
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = decodeUtf8(text, pos, cp);
    // Only one byte is skipped after a rejection, so the bytes behind it are examined again. The
    // encoded surrogate ED A0 80 therefore gives three U+FFFD.
    if (len == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out[count++] = 0xFFFD;
      ++pos;
    } else {
      out[count++] = cp;
      pos += len;
    }
  }
  out.resize(count);
  return out;
}

void appendUtf8(std::string& out, char32_t cp) {
  // Replaced before the length is chosen, so a surrogate is written as the three bytes EF BF BD.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    cp = 0xFFFD;
  }
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string fromCodePoints(std::u32string_view codePoints) {
  std::string out;
  // One byte per code point is exact for ASCII and a lower bound for other text.
  out.reserve(codePoints.size());
  for (const char32_t cp : codePoints) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      appendUtf8(out, cp);
    }
  }
  return out;
}

std::string_view trimUnicodeSpace(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    char32_t cp = 0;
    const std::size_t len = decodeUtf8(text, begin, cp);
    if (len == 0 || !isUnicodeSpace(cp)) {
      break;
    }
    begin += len;
  }
  // The front is cut first, so an all-blank text is already empty when the tail is scanned.
  text.remove_prefix(begin);
  return text.substr(0, trailingSpaceStart(text));
}

std::optional<std::int64_t> parseDecimalInt64(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A lone sign ends here.
  if (text.empty()) {
    return std::nullopt;
  }
  std::uint64_t magnitude = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, 10);
  // A ptr short of the end means a stray character, as in "12a". For an unsigned type from_chars
  // takes no sign, so "+-5" fails as well.
  if (ec != std::errc() || ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  if (negative) {
    // The negative side reaches one further than the positive: 9223372036854775808 is accepted
    // only after a minus.
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) {
      return std::nullopt;
    }
    // The negation is done unsigned because the lowest value has no positive counterpart in int64.
    return static_cast<std::int64_t>(0 - magnitude);
  }
  if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(magnitude);
}

std::optional<std::int64_t> parseHexInt64(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Three characters are the least, so a bare "0x" is refused and front() below has something to
  // read.
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
    return std::nullopt;
  }
  text.remove_prefix(2);
  if (text.front() == '+' || text.front() == '-') {
    return std::nullopt;
  }
  std::uint64_t magnitude = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, 16);
  if (ec != std::errc() || ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  if (negative) {
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(0 - magnitude);
  }
  // The digits are a magnitude and not a bit pattern: 0xFFFFFFFFFFFFFFFF is refused, it does not
  // become -1.
  if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(magnitude);
}

std::optional<double> parseDecimalReal(std::string_view text) {
  std::size_t i = 0;
  const auto digitsAt = [&](std::size_t from) {
    std::size_t n = 0;
    while (from + n < text.size() && text[from + n] >= '0' && text[from + n] <= '9') {
      ++n;
    }
    return n;
  };
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t mantissaStart = i;
  const std::size_t intDigits = digitsAt(i);
  i += intDigits;
  std::size_t fracDigits = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    fracDigits = digitsAt(i);
    i += fracDigits;
  }
  // One digit on either side of the point is enough, but ".", "-" and "e5" have none.
  if (intDigits + fracDigits == 0) {
    return std::nullopt;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      ++j;
    }
    const std::size_t expDigits = digitsAt(j);
    // An exponent mark without digits, as in "1e+", refuses the whole text instead of being left
    // out.
    if (expDigits == 0) {
      return std::nullopt;
    }
    i = j + expDigits;
  }
  if (i != text.size()) {
    return std::nullopt;
  }
  // from_chars wants neither a sign nor a bare trailing point; strtod would
  // follow the C locale's decimal separator.
  std::string body(text.substr(mantissaStart));
  if (const auto dot = body.find('.'); dot != std::string::npos) {
    if (dot == 0) {
      body.insert(0, "0");
    }
  }
  double value = 0;
  const auto [ptr, ec] =
      std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  // Comes before the range check because from_chars moves ptr past the number even when the value
  // is out of range.
  if (ptr != body.data() + body.size()) {
    return std::nullopt;
  }
  if (ec == std::errc::result_out_of_range) {
    // Overflow gives an infinity, underflow a zero, as any real parser does.
    const bool huge =
        body.find_first_of("eE") != std::string::npos && body[body.find_first_of("eE") + 1] != '-';
    value = huge ? HUGE_VAL : 0.0;
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  // The sign was kept out of body and is applied here, which also turns "-0" into a negative zero.
  return negative ? -value : value;
}

std::string realToText(double value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-Infinity" : "Infinity";
  }
  // Both zeros compare equal to 0, so the sign has to be taken from signbit.
  if (value == 0) {
    return std::signbit(value) ? "-0.0" : "0.0";
  }
  // Shortest round-trip digits and exponent.
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  (void)ec;
  std::string sci(buf, end);
  std::string sign;
  if (sci.front() == '-') {
    sign = "-";
    sci.erase(0, 1);
  }
  const auto ePos = sci.find('e');
  std::string digits = sci.substr(0, ePos);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const int exponent = std::atoi(sci.c_str() + ePos + 1);
  // With k digits and the point after position n, the value is 0.digits × 10^n. 1200 has the
  // digits "12" and n = 4, so two zeros are appended: "1200.0".
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;  // position of the decimal point
  std::string out;
  if (k <= n && n <= 21) {
    out = digits + std::string(static_cast<std::size_t>(n - k), '0') + ".0";
  } else if (0 < n && n <= 21) {
    // Here n is less than k, so the point falls inside the digits: "125" with n = 2 gives "12.5".
    out = digits.substr(0, static_cast<std::size_t>(n)) + "." +
          digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    // 0.000001 has n = -5 and is written out; 0.0000001 has n = -6 and takes the exponent form
    // "1e-7".
    out = "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
  } else {
    const int e = n - 1;
    // Built from the number, not copied from sci, whose exponent is padded to two digits: "e-07"
    // there, "e-7" here.
    const std::string expText = (e >= 0 ? "+" : "-") + std::to_string(e >= 0 ? e : -e);
    out = digits.size() == 1 ? digits + "e" + expText
                             : digits.substr(0, 1) + "." + digits.substr(1) + "e" + expText;
  }
  return sign + out;
}

}  // namespace pdv
