/*
 * Turns a loosely typed JSON value into a 64-bit integer, choosing the path by its JSON kind.
 * Reals, whether sent as numbers or as text, share one rounding step that also rejects what does
 * not fit.
 */
#include "core/models/json/int_from_dynamic_converter.h"

#include <cmath>

#include "base/numeric/checked.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace {

std::optional<std::int64_t> roundReal(double value) {
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  return checked::tryToInt64(std::round(value));
}

}  // namespace

std::optional<std::int64_t> IntFromDynamicConverter::fromJson(const boost::json::value& value) {
  switch (value.kind()) {
    case boost::json::kind::int64:
      return value.get_int64();
    case boost::json::kind::uint64:
      // Boost.JSON's parser uses this kind only for numbers above the int64 maximum, so a parsed
      // one is out of range and gives nothing.
      return roundReal(static_cast<double>(value.get_uint64()));
    case boost::json::kind::double_:
      return roundReal(value.get_double());
    case boost::json::kind::string: {
      const std::string_view text = trimUnicodeSpace(value.get_string());
      // Integers are tried before reals so that long ones keep every digit. " 12 " gives 12,
      // "0x1F" gives 31 and "2.5" gives 3.
      if (auto integer = parseDecimalInt64(text)) {
        return integer;
      }
      if (auto hex = parseHexInt64(text)) {
        return hex;
      }
      if (auto real = parseDecimalReal(text)) {
        return roundReal(*real);
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace pdv
