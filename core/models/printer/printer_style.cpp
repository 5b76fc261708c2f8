/*
 * Converts the ticket style to and from JSON and makes changed copies of it. Reading also accepts
 * the older "controlSize" number, which becomes the highlight flag.
 */
#include "core/models/printer/printer_style.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

PrinterStyle PrinterStyle::fromJson(const boost::json::object& json) {
  RecordReader r(json, "PrinterStyle");
  PrinterStyle out;
  out.bodyFont = r.textOr("bodyFont", "A");
  out.itemSize = r.integerOr("itemSize", 2);
  out.ticketTitleSize = r.integerOr("ticketTitleSize", 2);
  // A "controlHighlight" holding null still counts as present: only a file
  // that never had the key is converted.
  if (!json.contains("controlHighlight") && json.contains("controlSize")) {
    // Size 2 gives true and size 1 gives false, so the fallback of 1 means no highlight.
    out.controlHighlight = r.integerOr("controlSize", 1) > 1;
  } else {
    // The newer key wins when both are there: a false "controlHighlight" beside a "controlSize" of
    // 3 gives false.
    out.controlHighlight = r.booleanOr("controlHighlight", false);
  }
  out.obsHighlight = r.booleanOr("obsHighlight", false);
  out.showUser = r.booleanOr("showUser", true);
  out.boldItems = r.booleanOr("boldItems", true);
  out.trailingFeed = r.integerOr("trailingFeed", 6);
  out.dotLeaders = r.booleanOr("dotLeaders", true);
  return out;
}

// "controlSize" is not written, so a record read from the older form is saved in the newer one.
boost::json::object PrinterStyle::toJson() const {
  return RecordWriter()
      .text("bodyFont", bodyFont)
      .integer("itemSize", itemSize)
      .integer("ticketTitleSize", ticketTitleSize)
      .boolean("controlHighlight", controlHighlight)
      .boolean("obsHighlight", obsHighlight)
      .boolean("showUser", showUser)
      .boolean("boldItems", boldItems)
      .integer("trailingFeed", trailingFeed)
      .boolean("dotLeaders", dotLeaders)
      .take();
}

// Only these two fields can be changed this way; the rest come from the initial copy. A given
// trailingFeed of 0 is applied, because value_or tests presence, not the value.
PrinterStyle PrinterStyle::copyWith(const Changes& changes) const {
  PrinterStyle out = *this;
  out.dotLeaders = changes.dotLeaders.value_or(dotLeaders);
  out.trailingFeed = changes.trailingFeed.value_or(trailingFeed);
  return out;
}

}  // namespace pdv
