/*
 * Makes the money, quantity, date and minutes helpers callable by name through the probe registry.
 * Almost every entry is a plain pass-through: the lambda's parameter types decide how the
 * arguments are read, and the helper's result goes straight back. Only sumCents unpacks its
 * argument by hand, as it takes a whole list. The entries share no state, and their order carries
 * no dependency between them.
 */
#include "core/utils/currency_utils.h"
#include "core/utils/date_format_utils.h"
#include "core/utils/minutes_since_midnight.h"
#include "core/utils/money.h"
#include "core/utils/quantity_utils.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

void registerMoneyEntries(ProbeRegistry& registry) {
  // Reais come in as a double and cents as a 64-bit integer; the two conversions here are the
  // crossing points between them.
  registry.addFunction("centsFromReais", [](double reais) { return centsFromReais(reais); });
  registry.addFunction("toReais", [](std::int64_t cents) { return toReais(cents); });
  registry.addFunction(
      "percentOf", [](std::int64_t amount, std::int64_t bps) { return percentOf(amount, bps); });
  registry.addFunction("applyDiscountBps", [](std::int64_t amount, std::int64_t bps) {
    return applyDiscountBps(amount, bps);
  });
  registry.addFunction("sumCents", [](boost::json::value list) {
    // The array is checked first because get_array below is only meant for arrays.
    if (!list.is_array()) {
      throw UsageError("argument 1: expected an array of integers");
    }
    std::vector<std::int64_t> cents;
    for (std::size_t i = 0; i < list.get_array().size(); ++i) {
      // Each element goes through argumentAs, so it is converted by the same helper as an integer
      // argument. An empty array skips the loop and passes an empty vector on.
      cents.push_back(argumentAs<std::int64_t>(list.get_array()[i], 0));
    }
    return sumCents(cents);
  });

  registry.addFunction("CurrencyUtils.format",
                       [](std::int64_t cents) { return CurrencyUtils::format(cents); });
  registry.addFunction("CurrencyUtils.formatNumber",
                       [](std::int64_t cents) { return CurrencyUtils::formatNumber(cents); });
  registry.addFunction("CurrencyUtils.formatPercentBps",
                       [](std::int64_t bps) { return CurrencyUtils::formatPercentBps(bps); });

  // The quantity comes before the unit here and in formatLinePrefix, but formatTyped takes the
  // unit first and a double amount. Callers pass arguments by position, so the difference matters.
  registry.addFunction("QuantityUtils.format", [](std::int64_t quantity, UnitType unit) {
    return QuantityUtils::format(quantity, unit);
  });
  registry.addFunction("QuantityUtils.formatTyped", [](UnitType unit, double amount) {
    return QuantityUtils::formatTyped(unit, amount);
  });
  registry.addFunction("QuantityUtils.formatAmount",
                       [](std::int64_t n) { return QuantityUtils::formatAmount(n); });
  registry.addFunction("QuantityUtils.formatLinePrefix", [](std::int64_t quantity, UnitType unit) {
    return QuantityUtils::formatLinePrefix(quantity, unit);
  });

  // These entries take a time and no zone, so a call cannot choose one.
  registry.addFunction("DateFormatUtils.formatDateTime",
                       [](UtcTime value) { return DateFormatUtils::formatDateTime(value); });
  registry.addFunction("DateFormatUtils.formatShortDateTime",
                       [](UtcTime value) { return DateFormatUtils::formatShortDateTime(value); });
  registry.addFunction("DateFormatUtils.startOfDay",
                       [](UtcTime value) { return DateFormatUtils::startOfDay(value); });
  registry.addFunction("DateFormatUtils.endOfDay",
                       [](UtcTime value) { return DateFormatUtils::endOfDay(value); });

  registry.addFunction("minutesSinceMidnight",
                       [](std::string text) { return minutesSinceMidnight(text); });
}

}  // namespace pdv::probe
