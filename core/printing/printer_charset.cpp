/*
 * Translates between UTF-8 text and the single-byte code pages of printers. Each page starts from
 * a table of 128 code points; the constructor inverts it into a direct array for code points below
 * 256 and a sorted list for the rest. Encoding reads those two indexes and falls back to the
 * transliteration string or "?", while decoding reads the original table. The pages are
 * function-local statics handed out by reference and compared by address, and they do not change
 * after construction.
 */
#include "core/printing/printer_charset.h"

#include <algorithm>

#include "core/utils/text_utils.h"

namespace pdv {

namespace {

// Upper halves as glibc's iconv reads CP1252, IBM860 and IBM850
// (scripts/gen-code-page-tables writes them).
// clang-format off
constexpr PrinterCharset::HighTable kCp1252High{
0x20AC, -1, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, -1, 0x017D, -1,
-1, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, -1, 0x017E, 0x0178,
0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};
constexpr PrinterCharset::HighTable kCp860High{
0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E3, 0x00E0, 0x00C1, 0x00E7,
0x00EA, 0x00CA, 0x00E8, 0x00CD, 0x00D4, 0x00EC, 0x00C3, 0x00C2,
0x00C9, 0x00C0, 0x00C8, 0x00F4, 0x00F5, 0x00F2, 0x00DA, 0x00F9,
0x00CC, 0x00D5, 0x00DC, 0x00A2, 0x00A3, 0x00D9, 0x20A7, 0x00D3,
0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
0x00BF, 0x00D2, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
constexpr PrinterCharset::HighTable kCp850High{
0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

constexpr std::string_view kTransliteration =
    " !cL?Y|S\"Ca<--R-o+23'uP-,1o>????AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/"
    "ouuuuypy";
// One entry for each code point from U+00A0 to U+00FF, so the index cp - 160 in encodeCodePoint
// stays in range.
static_assert(kTransliteration.size() == 96);

constexpr std::uint8_t kQuestionMark = 63;

}  // namespace

std::string_view latin1Transliteration() {
  return kTransliteration;
}

// Neither the id nor the table is copied, so both must outlive the object; the pages below pass
// string literals and constexpr tables.
PrinterCharset::PrinterCharset(std::string_view id, std::optional<int> table, const HighTable* high)
    : id_(id), table_(table), high_(high) {
  // -1 means "no byte for this character". A page without a table stops right after this with both
  // indexes empty, so encodeCodePoint goes straight to its fallbacks for everything above 127.
  latin_.fill(-1);
  if (high_ == nullptr) {
    return;
  }
  // A later byte wins when a page carried one code point twice.
  std::array<std::pair<char32_t, std::uint8_t>, 128> wide{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < high_->size(); ++i) {
    const std::int32_t cp = (*high_)[i];
    const auto byte = static_cast<std::uint8_t>(0x80 + i);
    // Must come before the test below: a negative value is also less than 256 and would index far
    // outside latin_ once converted to size_t.
    if (cp < 0) {
      continue;
    }
    if (cp < 256) {
      latin_[static_cast<std::size_t>(cp)] = byte;
      continue;
    }
    auto* const end = wide.begin() + static_cast<std::ptrdiff_t>(count);
    // Searches just the filled part. Keeping code points unique here lets the binary search in
    // encodeCodePoint settle on a single entry.
    auto* const same = std::find_if(wide.begin(), end, [cp](const auto& entry) {
      return entry.first == static_cast<char32_t>(cp);
    });
    if (same != end) {
      same->second = byte;
    } else {
      wide[count++] = {static_cast<char32_t>(cp), byte};
    }
  }
  // Sorts the filled part alone. The unused slots hold zero pairs, which would otherwise move to
  // the front and push real entries beyond wideCount_.
  std::sort(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(count));
  wide_ = wide;
  wideCount_ = count;
}

const PrinterCharset& PrinterCharset::cp1252() {
  // Built once, on first use. Equality compares addresses, so a second object for the same page
  // would count as a different page.
  static const PrinterCharset charset("cp1252", 16, &kCp1252High);
  return charset;
}

const PrinterCharset& PrinterCharset::cp860() {
  static const PrinterCharset charset("cp860", 3, &kCp860High);
  return charset;
}

const PrinterCharset& PrinterCharset::cp850() {
  static const PrinterCharset charset("cp850", 2, &kCp850High);
  return charset;
}

const PrinterCharset& PrinterCharset::ascii() {
  static const PrinterCharset charset("ascii", std::nullopt, nullptr);
  return charset;
}

const PrinterCharset& PrinterCharset::fromId(std::optional<std::string_view> id) {
  // An empty optional equals none of these strings and falls through to cp850. The comparison is
  // case-sensitive, so "CP860" also ends at cp850.
  if (id == "cp1252") {
    return cp1252();
  }
  if (id == "cp860") {
    return cp860();
  }
  if (id == "ascii") {
    return ascii();
  }
  return cp850();
}

const PrinterCharset* PrinterCharset::forTable(int n) {
  // ASCII is left out because it has no table number to match.
  for (const PrinterCharset* charset : {&cp850(), &cp1252(), &cp860()}) {
    if (charset->table_ == n) {
      return charset;
    }
  }
  return nullptr;
}

Bytes PrinterCharset::select() const {
  if (!table_) {
    return {};
  }
  // 27 and 116 are ESC and "t"; cp860, for example, gives 27, 116, 3.
  return {27, 116, static_cast<std::uint8_t>(*table_)};
}

// Tries the character's own ASCII byte, then the page's byte, then a plain substitute, then "?".
// For "ã" (U+00E3), cp860 has it at index 4 and returns 0x84, while the ASCII page takes entry 227
// - 160 = 67 of the transliteration, "a".
std::uint8_t PrinterCharset::encodeCodePoint(char32_t cp) const {
  if (cp < 128) {
    return static_cast<std::uint8_t>(cp);
  }
  if (cp < 256) {
    if (const std::int16_t byte = latin_[cp]; byte >= 0) {
      return static_cast<std::uint8_t>(byte);
    }
    // Code points 128 to 159 have no substitute; the test also keeps the subtraction from wrapping
    // below zero.
    return cp >= 160 ? static_cast<std::uint8_t>(kTransliteration[cp - 160]) : kQuestionMark;
  }
  const auto* const begin = wide_.begin();
  const auto* const end = begin + static_cast<std::ptrdiff_t>(wideCount_);
  // Finds the first entry not below cp, which may be a larger code point or the end, hence both
  // checks afterwards. The euro sign hits in cp1252 and gives 0x80; in cp850 it misses and prints
  // "?".
  const auto* const hit = std::lower_bound(
      begin, end, cp, [](const auto& entry, char32_t key) { return entry.first < key; });
  return hit != end && hit->first == cp ? hit->second : kQuestionMark;
}

void PrinterCharset::encodeInto(std::string_view text, Bytes& out) const {
  // A code point takes at least one UTF-8 byte and becomes exactly one output byte, so the input
  // size is an upper bound. Existing content of `out` is kept and appended to.
  out.reserve(out.size() + text.size());
  std::size_t plain = 0;
  while (plain < text.size() && static_cast<unsigned char>(text[plain]) < 0x80) {
    ++plain;
  }
  // Pure ASCII is copied as it is, without decoding. Otherwise the loop below starts again from
  // the beginning of the text, not from `plain`.
  if (plain == text.size()) {
    out.insert(out.end(), text.begin(), text.end());
    return;
  }
  for (const char32_t cp : toCodePoints(text)) {
    out.push_back(encodeCodePoint(cp));
  }
}

Bytes PrinterCharset::encode(std::string_view text) const {
  Bytes out;
  encodeInto(text, out);
  return out;
}

char32_t PrinterCharset::decodeByte(std::uint8_t byte) const {
  // Without a table, bytes from 128 up are returned as the code point of the same number.
  if (byte < 128 || high_ == nullptr) {
    return byte;
  }
  const std::int32_t cp = (*high_)[byte - 128U];
  // Slots marked -1 decode as "?", so each byte yields exactly one character and columns can still
  // be counted.
  return cp < 0 ? kQuestionMark : static_cast<char32_t>(cp);
}

std::string PrinterCharset::decode(ByteView bytes) const {
  std::string out;
  out.reserve(bytes.size());
  // Decoding does not undo a fallback: a letter that was encoded as its plain substitute comes
  // back as that substitute.
  for (const std::uint8_t byte : bytes) {
    appendUtf8(out, decodeByte(byte));
  }
  return out;
}

}  // namespace pdv
