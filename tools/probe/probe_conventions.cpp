/*
 * Registers two sample record types and the JSON value converters, so that each conversion can be
 * called on its own by name. Every converter gets a fromJson and a toJson entry, which lets a
 * caller check both directions separately. The lambdas hold no state and add no rules: they pass
 * the argument on and return what the converter gives.
 */
#include "core/models/json/int_from_dynamic_converter.h"
#include "core/models/json/nullable_utc_date_time_converter.h"
#include "core/models/json/string_from_dynamic_converter.h"
#include "core/models/json/utc_date_time_converter.h"
#include "tools/probe/conventions_sample.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

void registerConventionEntries(ProbeRegistry& registry) {
  registry.addRecord<ConventionsSample>("ConventionsSample");
  registry.addRecord<ConventionsSamplePart>("ConventionsSamplePart");

  registry.addFunction("UtcDateTimeConverter.fromJson",
                       [](std::string text) { return UtcDateTimeConverter::fromJson(text); });
  registry.addFunction("UtcDateTimeConverter.toJson",
                       [](UtcTime value) { return UtcDateTimeConverter::toJson(value); });
  registry.addFunction("NullableUtcDateTimeConverter.fromJson",
                       [](std::optional<std::string> text) {
                         // A missing text still goes through the converter, as nullopt, so its own
                         // handling of null is what gets exercised.
                         return text ? NullableUtcDateTimeConverter::fromJson(*text)
                                     : NullableUtcDateTimeConverter::fromJson(std::nullopt);
                       });
  registry.addFunction("NullableUtcDateTimeConverter.toJson", [](std::optional<UtcTime> value) {
    return NullableUtcDateTimeConverter::toJson(value);
  });
  // Takes the raw JSON value, because choosing how to read each kind of value is the converter's
  // job.
  registry.addFunction("IntFromDynamicConverter.fromJson", [](boost::json::value value) {
    return IntFromDynamicConverter::fromJson(value);
  });
  registry.addFunction("IntFromDynamicConverter.toJson",
                       [](std::int64_t value) { return IntFromDynamicConverter::toJson(value); });
  registry.addFunction("StringFromDynamicConverter.fromJson", [](boost::json::value value) {
    return StringFromDynamicConverter::fromJson(value);
  });
  registry.addFunction("StringFromDynamicConverter.toJson",
                       [](std::string value) { return StringFromDynamicConverter::toJson(value); });
}

}  // namespace pdv::probe
