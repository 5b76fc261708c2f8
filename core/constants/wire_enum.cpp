#include "core/constants/wire_enum.h"

namespace pdv::wire_enum {

namespace {

// Besides ASCII, the only character whose lower case is an ASCII letter is
// the Kelvin sign (U+212A, "k"); other non-ASCII characters can never match
// and are left as they are.
std::string lowerForMatch(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      out.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x84' &&
               text[i + 2] == '\xAA') {
      out.push_back('k');
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string upperForMatch(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

}  // namespace

std::string folded(std::string_view text, WireMatch match) {
  switch (match) {
    case WireMatch::lowerCase:
      return lowerForMatch(text);
    case WireMatch::upperCase:
      return upperForMatch(text);
    case WireMatch::exact:
      break;
  }
  return std::string(text);
}

// Built by appending: GCC 12 reports a false array-bounds error for the
// operator+ form at -O2.
std::string describe(std::string_view typeName, std::string_view member) {
  std::string out;
  out.reserve(typeName.size() + 1 + member.size());
  out.append(typeName).append(".").append(member);
  return out;
}

}  // namespace pdv::wire_enum
