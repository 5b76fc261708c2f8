#include "core/models/catalog/combo_image.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

ComboImage ComboImage::fromJson(const boost::json::object& json) {
  RecordReader r(json, "ComboImage");
  ComboImage out;
  out.id = r.text("id");
  out.url = r.text("url");
  out.isPrimary = r.booleanOr("is_primary", false);
  return out;
}

boost::json::object ComboImage::toJson() const {
  return RecordWriter().text("id", id).text("url", url).boolean("is_primary", isPrimary).take();
}

}  // namespace pdv
