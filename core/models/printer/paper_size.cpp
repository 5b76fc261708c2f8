/*
 * Converts paper geometry to and from JSON. The fallbacks repeat the member initialisers of the
 * struct, so both must change together if an empty object is to keep giving a default PaperSize.
 */
#include "core/models/printer/paper_size.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

PaperSize PaperSize::fromJson(const boost::json::object& json) {
  RecordReader r(json, "PaperSize");
  PaperSize out;
  out.width = r.integerOr("width", 80);
  out.charsPerLine = r.integerOr("charsPerLine", 48);
  out.leftMargin = r.integerOr("leftMargin", 0);
  return out;
}

boost::json::object PaperSize::toJson() const {
  return RecordWriter()
      .integer("width", width)
      .integer("charsPerLine", charsPerLine)
      .integer("leftMargin", leftMargin)
      .take();
}

}  // namespace pdv
