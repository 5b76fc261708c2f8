#include "core/utils/minutes_since_midnight.h"

#include <string>

#include "base/numeric/checked.h"
#include "core/logging/logger.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace {

struct PieceError {
  std::string message;
};

std::optional<std::int64_t> parsePiece(std::string_view piece, PieceError& error) {
  if (auto value = parseDecimalInt64(trimUnicodeSpace(piece))) {
    return value;
  }
  error.message = "invalid integer \"" + std::string(piece) + "\"";
  return std::nullopt;
}

// Length of the text in UTF-16 code units, the unit the four-character rule
// counts in.
std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) != 0x80) {
      units += b >= 0xF0 ? 2 : 1;
    }
  }
  return units;
}

}  // namespace

std::optional<std::int64_t> minutesSinceMidnight(std::string_view text) {
  std::string_view hoursText;
  std::string_view minutesText;
  if (const auto colon = text.find(':'); colon != std::string_view::npos) {
    hoursText = text.substr(0, colon);
    const std::string_view rest = text.substr(colon + 1);
    minutesText = rest.substr(0, rest.find(':'));
  } else {
    if (utf16Length(text) < 4) {
      return std::nullopt;
    }
    // Digits are ASCII, so a non-ASCII character among the first four makes
    // a piece fail whichever way it is cut.
    hoursText = text.substr(0, 2);
    minutesText = text.substr(2, 2);
  }
  PieceError error;
  const auto hours = parsePiece(hoursText, error);
  const auto minutes = hours ? parsePiece(minutesText, error) : std::nullopt;
  if (hours && minutes) {
    const auto scaled = checked::tryMul(*hours, 60);
    const auto total = scaled ? checked::tryAdd(*scaled, *minutes) : std::nullopt;
    if (total) {
      return total;
    }
    error.message = "clock time out of range";
  }
  createLogger(kClockTimeLoggerName)
      ->debug("Unparseable clock time \"{}\": {}", std::string(text), error.message);
  return std::nullopt;
}

}  // namespace pdv
