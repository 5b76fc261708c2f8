/*
 * Converts between ISO-8601 text and microseconds since the epoch. To read, parse and its helpers
 * move a Cursor over the text and fill a Parsed by syntax alone; fromJson then checks the ranges,
 * turns the date into a day count and applies the offset or the local time zone. To write, toJson
 * splits the count into days and a remainder and formats both into a buffer. The two day-count
 * functions are inverses and must change together.
 */
#include "core/models/json/utc_date_time_converter.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "core/models/json/json_format_error.h"
#include "core/utils/local_time_zone.h"

namespace pdv {

namespace {

using std::chrono::microseconds;

// Days since 1970-01-01 of a proleptic Gregorian date, for any year.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so January and February belong to the year before and a leap day
  // comes last, where it shifts no other month.
  y -= m <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are moved down first: -1 gives era -1 and
  // year 399 of that era, not era 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Shifts the origin from 0000-03-01 to 1970-01-01. For 1970-01-01 the era is 4 and doe is
  // 135080: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

Civil civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. Without this the last day of an era, 146096,
  // would give year 400; with it, 145999 / 365 = 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts from March = 0, so 10 and 11 are January and February, which the return moves into
  // the next calendar year.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2 ? 1 : 0), m, d};
}

bool isLeap(std::int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned daysInMonth(std::int64_t y, unsigned m) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m indexes the table, so it must be 1 to 12; fromJson tests the month before it calls this.
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Dates further than this from the epoch are refused (the range every
// consumer of the wire form accepts: ±100,000,000 days).
constexpr std::int64_t kMaxDays = 100'000'000;

// The defaults stand for whatever the text leaves out: a date alone means midnight.
struct Parsed {
  std::int64_t year = 0;
  unsigned month = 1;
  unsigned day = 1;
  unsigned hour = 0;
  unsigned minute = 0;
  unsigned second = 0;
  std::int64_t micros = 0;
  std::optional<std::int64_t> offsetMinutes;  // empty: local time
};

// A read position over text it does not own. Copies are cheap, which lets a parser try a branch
// and drop it; a failed accept or twoDigits leaves the position where it was.
class Cursor {
 public:
  explicit Cursor(std::string_view text, std::size_t pos = 0) : text_(text), pos_(pos) {}
  bool atEnd() const { return pos_ == text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  bool accept(char c) {
    if (peek() == c && !atEnd()) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool twoDigits(unsigned& out) {
    if (pos_ + 2 > text_.size() || !isDigit(text_[pos_]) || !isDigit(text_[pos_ + 1])) {
      return false;
    }
    out = static_cast<unsigned>((text_[pos_] - '0') * 10 + (text_[pos_ + 1] - '0'));
    pos_ += 2;
    return true;
  }
  bool twoDigitsAhead(std::size_t skip) const {
    return pos_ + skip + 2 <= text_.size() && isDigit(text_[pos_ + skip]) &&
           isDigit(text_[pos_ + skip + 1]);
  }
  std::size_t pos() const { return pos_; }
  void advance(std::size_t n) { pos_ += n; }
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
  std::size_t pos_;
};

// Zone: " "? ("Z" | "z" | ("+" | "-") HH (":"? MM)?)
bool parseZone(Cursor& c, Parsed& p) {
  // Works on a copy, so a zone that does not parse leaves the caller's cursor and offset
  // untouched.
  Cursor probe = c;
  probe.accept(' ');
  if (probe.accept('Z') || probe.accept('z')) {
    p.offsetMinutes = 0;
    c = probe;
    return true;
  }
  const char sign = probe.peek();
  if (sign != '+' && sign != '-') {
    return false;
  }
  probe.advance(1);
  unsigned hours = 0;
  unsigned minutes = 0;
  if (!probe.twoDigits(hours)) {
    return false;
  }
  // Minutes are taken only as two full digits. In "+05:3" the colon stays unread, and parseTime
  // refuses the text because it is not at its end.
  if (probe.peek() == ':' ? probe.twoDigitsAhead(1) : probe.twoDigitsAhead(0)) {
    probe.accept(':');
    probe.twoDigits(minutes);
  }
  if (hours > 23 || minutes > 59) {
    return false;
  }
  const auto total = static_cast<std::int64_t>(hours * 60 + minutes);
  p.offsetMinutes = sign == '-' ? -total : total;
  c = probe;
  return true;
}

// Time: HH (":"? MM (":"? SS (("." | ",") digits+)?)?)? zone?
bool parseTime(Cursor& c, Parsed& p) {
  if (!c.twoDigits(p.hour)) {
    return false;
  }
  if (c.peek() == ':' ? c.twoDigitsAhead(1) : c.twoDigitsAhead(0)) {
    c.accept(':');
    c.twoDigits(p.minute);
    if (c.peek() == ':' ? c.twoDigitsAhead(1) : c.twoDigitsAhead(0)) {
      c.accept(':');
      c.twoDigits(p.second);
      // The separator is consumed only when a digit follows; a bare "12:00:00." keeps its dot and
      // fails the end check.
      if ((c.peek() == '.' || c.peek() == ',') && c.pos() + 1 < c.text().size() &&
          isDigit(c.text()[c.pos() + 1])) {
        c.advance(1);
        int digits = 0;
        while (!c.atEnd() && isDigit(c.peek())) {
          // Six digits are kept and the rest are skipped; the loop below pads short fractions.
          // ".5" becomes 500000 and ".1234567" becomes 123456.
          if (digits < 6) {
            p.micros = p.micros * 10 + (c.peek() - '0');
          }
          ++digits;
          c.advance(1);
        }
        for (; digits < 6; ++digits) {
          p.micros *= 10;
        }
      }
    }
  }
  if (!c.atEnd()) {
    // The result can be ignored: after a failure the cursor has not moved, so the end check below
    // rejects the text.
    parseZone(c, p);
  }
  return c.atEnd();
}

// Everything after a year of the given number of digits.
bool parseAfterYear(Cursor c, Parsed& p) {
  c.accept('-');
  if (!c.twoDigits(p.month)) {
    return false;
  }
  c.accept('-');
  if (!c.twoDigits(p.day)) {
    return false;
  }
  if (c.atEnd()) {
    return true;
  }
  if (!c.accept('T') && !c.accept(' ')) {
    return false;
  }
  return parseTime(c, p);
}

std::optional<Parsed> parse(std::string_view text) {
  std::size_t start = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    start = 1;
  }
  std::size_t digits = 0;
  while (start + digits < text.size() && digits < 6 && isDigit(text[start + digits])) {
    ++digits;
  }
  // Like a regular expression with a greedy year, try the longest year first.
  for (std::size_t len = digits; len >= 4; --len) {
    // Starts afresh for each length, so a failed attempt leaves nothing behind. "20240301" fails
    // with the years 202403 and 20240, which leave too few digits for the day, then parses as
    // 2024, 03, 01.
    Parsed p;
    for (std::size_t i = 0; i < len; ++i) {
      p.year = p.year * 10 + (text[start + i] - '0');
    }
    if (negative) {
      p.year = -p.year;
    }
    if (parseAfterYear(Cursor(text, start + len), p)) {
      return p;
    }
  }
  return std::nullopt;
}

[[noreturn]] void fail(std::string_view text) {
  throw JsonFormatError("invalid date-time \"" + std::string(text) + "\"");
}

}  // namespace

UtcTime UtcDateTimeConverter::fromJson(std::string_view text) {
  const auto parsed = parse(text);
  if (!parsed) {
    fail(text);
  }
  const Parsed& p = *parsed;
  // The order matters: daysInMonth may only see a month already known to be valid.
  if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > daysInMonth(p.year, p.month)) {
    fail(text);
  }
  // 24:00:00 is the end of the day; any other hour 24 is not a time.
  const bool endOfDay = p.hour == 24 && p.minute == 0 && p.second == 0 && p.micros == 0;
  if ((p.hour > 23 && !endOfDay) || p.minute > 59 || p.second > 59) {
    fail(text);
  }
  const std::int64_t days = daysFromCivil(p.year, p.month, p.day);
  // Must come before the multiplication below: 100,000,000 days are 8.64e18 microseconds, which
  // still fit in 64 bits.
  if (days > kMaxDays || days < -kMaxDays) {
    fail(text);
  }
  const std::int64_t secondsOfDay = p.hour * 3600 + p.minute * 60 + p.second;
  // With hour 24 secondsOfDay is 86400, which carries into the next day by itself.
  const microseconds sinceEpoch{(days * 86400 + secondsOfDay) * 1'000'000 + p.micros};
  if (p.offsetMinutes) {
    // The offset is what local time is ahead of UTC, so it is subtracted: 12:00-03:00 has -180
    // minutes and becomes 15:00Z.
    return UtcTime{sinceEpoch - std::chrono::minutes{*p.offsetMinutes}};
  }
  // The time-zone database works on years of at most four digits.
  if (p.year < -9999 || p.year > 9999) {
    fail(text);
  }
  const date::local_time<microseconds> local{sinceEpoch};
  try {
    // A local time skipped by a clock change maps to the change itself; a
    // repeated one to its first occurrence.
    return localTimeZone().to_sys(local, date::choose::earliest);
  } catch (const std::exception&) {
    // Turns a failed zone lookup into the same JsonFormatError as bad syntax.
    fail(text);
  }
}

std::string UtcDateTimeConverter::toJson(UtcTime value) {
  Buffer buffer;
  return std::string(toJson(value, buffer));
}

std::string_view UtcDateTimeConverter::toJson(UtcTime value, Buffer& buffer) {
  const auto sinceEpoch = value.time_since_epoch().count();
  std::int64_t days = sinceEpoch / 86'400'000'000;
  std::int64_t rest = sinceEpoch % 86'400'000'000;
  // Rounds the day down for instants before 1970: -1 microsecond becomes day -1 with 86399999999
  // left, written as 1969-12-31T23:59:59.999999Z.
  if (rest < 0) {
    rest += 86'400'000'000;
    --days;
  }
  const Civil civil = civilFromDays(days);
  const auto micros = rest % 1'000'000;
  const auto seconds = rest / 1'000'000;
  char* const out = buffer.data();
  if (civil.year >= 0 && civil.year <= 9999) {
    // The common case, written digit by digit: every record of a snapshot
    // carries a few of these.
    auto digits = [out](std::size_t at, std::int64_t value, int width) {
      // Fills from the right, which gives the leading zeros; the value must fit the width, as
      // higher digits are dropped.
      for (int i = width - 1; i >= 0; --i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        value /= 10;
      }
    };
    digits(0, civil.year, 4);
    out[4] = '-';
    digits(5, civil.month, 2);
    out[7] = '-';
    digits(8, civil.day, 2);
    out[10] = 'T';
    digits(11, seconds / 3600, 2);
    out[13] = ':';
    digits(14, seconds / 60 % 60, 2);
    out[16] = ':';
    digits(17, seconds % 60, 2);
    out[19] = '.';
    digits(20, micros / 1000, 3);
    std::size_t length = 23;
    if (micros % 1000 != 0) {
      digits(23, micros % 1000, 3);
      length = 26;
    }
    out[length++] = 'Z';
    return std::string_view(out, length);
  }
  char year[24];
  // Other years get a sign and six digits, such as "+012024", which parse reads back because it
  // tries six digits first.
  std::snprintf(year, sizeof year, "%c%06lld", civil.year < 0 ? '-' : '+',
                static_cast<long long>(civil.year < 0 ? -civil.year : civil.year));
  int length = std::snprintf(
      out, buffer.size(), "%s-%02u-%02uT%02lld:%02lld:%02lld.%03lld", year, civil.month, civil.day,
      static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
      static_cast<long long>(seconds % 60), static_cast<long long>(micros / 1000));
  if (micros % 1000 != 0) {
    length += std::snprintf(out + length, buffer.size() - static_cast<std::size_t>(length),
                            "%03lld", static_cast<long long>(micros % 1000));
  }
  out[length++] = 'Z';
  return std::string_view(out, static_cast<std::size_t>(length));
}

}  // namespace pdv
