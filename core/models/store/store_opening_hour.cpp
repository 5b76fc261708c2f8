/*
 * Reads and writes weekly opening windows and turns their day and time texts into numbers for
 * comparison. The texts stay untouched in the struct; parsing happens on each call, and a text
 * that cannot be read gives an empty optional instead of an error.
 */
#include "core/models/store/store_opening_hour.h"

#include <array>
#include <cctype>
#include <charconv>

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

namespace {

std::optional<int> parseWholeNumber(std::string_view text) {
  // std::from_chars does not accept a leading plus, so it is removed by hand. The second test
  // stops "+-5" from being read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') {
      return std::nullopt;
    }
  }
  int value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text has to be consumed: "18h" stops at the h and gives nothing, as does a number
  // too large for int. Negative numbers do pass, so the caller checks the range.
  if (text.empty() || ec != std::errc() || ptr != end) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

StoreOpeningHour StoreOpeningHour::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreOpeningHour");
  StoreOpeningHour out;
  out.id = r.text("id");
  out.day = r.text("day");
  out.open = r.text("open");
  out.close = r.text("close");
  return out;
}

boost::json::object StoreOpeningHour::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("day", day)
      .text("open", open)
      .text("close", close)
      .take();
}

bool StoreOpeningHour::passesMidnight() const {
  const auto from = openMinutes();
  const auto to = closeMinutes();
  // 18:00 to 02:00 compares 120 with 1080 and is true. An unreadable time gives false, so false
  // alone does not prove a same-day window.
  return from && to && *to <= *from;
}

std::optional<int> StoreOpeningHour::isoWeekdayOf(std::string_view dayName) {
  static constexpr std::array<std::string_view, 7> kDays{
      "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
  std::string lower(dayName);
  for (char& c : lower) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for non-ASCII text, hence the cast.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (std::size_t i = 0; i < kDays.size(); ++i) {
    if (lower == kDays[i]) {
      // The array order carries the numbering: "wednesday" sits at index 2 and gives 3.
      return static_cast<int>(i) + 1;
    }
  }
  return std::nullopt;
}

std::optional<int> StoreOpeningHour::clockMinutes(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view rest = text.substr(colon + 1);
  const auto hour = parseWholeNumber(text.substr(0, colon));
  // Cutting at a second colon drops seconds: "18:30:45" leaves "30" and gives 18 * 60 + 30 = 1110.
  // Without one, find returns npos and the whole rest is used.
  const auto minute = parseWholeNumber(rest.substr(0, rest.find(':')));
  if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) {
    return std::nullopt;
  }
  return *hour * 60 + *minute;
}

}  // namespace pdv
