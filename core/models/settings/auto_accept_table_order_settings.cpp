/*
 * Converts the automatic acceptance settings to and from JSON and makes changed copies. An empty
 * object means acceptance is off but both print switches are on, so turning on enabled alone also
 * selects both copies.
 */
#include "core/models/settings/auto_accept_table_order_settings.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

AutoAcceptTableOrderSettings AutoAcceptTableOrderSettings::fromJson(
    const boost::json::object& json) {
  RecordReader r(json, "AutoAcceptTableOrderSettings");
  AutoAcceptTableOrderSettings out;
  out.enabled = r.booleanOr("enabled", false);
  out.printOrder = r.booleanOr("printOrder", true);
  out.printProduction = r.booleanOr("printProduction", true);
  return out;
}

boost::json::object AutoAcceptTableOrderSettings::toJson() const {
  return RecordWriter()
      .boolean("enabled", enabled)
      .boolean("printOrder", printOrder)
      .boolean("printProduction", printProduction)
      .take();
}

// A given false counts as a value: with enabled true, a change to false turns it off, while an
// empty Changes gives an equal copy. The object it is called on stays as it was.
AutoAcceptTableOrderSettings AutoAcceptTableOrderSettings::copyWith(const Changes& changes) const {
  AutoAcceptTableOrderSettings out = *this;
  out.enabled = changes.enabled.value_or(enabled);
  out.printOrder = changes.printOrder.value_or(printOrder);
  out.printProduction = changes.printProduction.value_or(printProduction);
  return out;
}

}  // namespace pdv
