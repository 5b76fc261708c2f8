/*
 * Turns a search text into a list of distinct control codes in one pass over its comma-separated
 * pieces, or declines a text that does not open with "#".
 */
#include "core/utils/order_control_codes.h"

#include <algorithm>

#include "core/utils/text_utils.h"

namespace pdv {

std::optional<std::vector<std::string>> orderControlCodes(std::string_view text) {
  const std::string_view trimmed = trimUnicodeSpace(text);
  if (trimmed.empty() || trimmed.front() != '#') {
    return std::nullopt;
  }
  std::vector<std::string> codes;
  std::size_t start = 0;
  // The bound includes size() so an empty tail still ends the loop: the last piece sets start to
  // size() + 1.
  while (start <= trimmed.size()) {
    // Without a further comma find gives npos, which min turns into the end of the text.
    const std::size_t comma = std::min(trimmed.find(',', start), trimmed.size());
    std::string piece;
    for (const char c : trimmed.substr(start, comma - start)) {
      if (c != '#') {
        piece.push_back(c);
      }
    }
    std::string code(trimUnicodeSpace(piece));
    // Control numbers are ASCII; other bytes are kept as typed.
    std::transform(code.begin(), code.end(), code.begin(), [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) {
      codes.push_back(std::move(code));
    }
    start = comma + 1;
  }
  return codes;
}

}  // namespace pdv
