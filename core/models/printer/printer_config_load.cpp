/*
 * Turns the text of the configuration file into a usable configuration and a note of where it came
 * from.
 */
#include "core/models/printer/printer_config_load.h"

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"

namespace pdv {

PrinterConfigLoad PrinterConfigLoad::fromFileText(std::optional<std::string_view> text,
                                                  UtcTime now) {
  // Only absent text counts as missing; an existing but empty file has text and goes on to the
  // parser.
  if (!text) {
    return {PrinterConfig::defaults(now), Source::missing, std::nullopt};
  }
  try {
    const boost::json::value json = parseJsonText(*text);
    if (!json.is_object()) {
      return {PrinterConfig::defaults(now), Source::unreadable,
              "PrinterConfig: expected a JSON object"};
    }
    return {PrinterConfig::fromJson(json.get_object()), Source::file, std::nullopt};
  } catch (const JsonFormatError& e) {
    // Format errors from nested records also end here, so one bad printer entry replaces the whole
    // configuration with defaults.
    return {PrinterConfig::defaults(now), Source::unreadable, std::string(e.what())};
  }
}

}  // namespace pdv
