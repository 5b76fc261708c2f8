/*
 * Maps a product question and its answer options to and from JSON. The options keep the order of
 * the list; nothing here sorts them by position.
 */
#include "core/models/catalog/product_question.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

ProductQuestion ProductQuestion::fromJson(const boost::json::object& json) {
  RecordReader r(json, "ProductQuestion");
  ProductQuestion out;
  out.id = r.text("id");
  out.name = r.text("name");
  // The defaults lean two ways: a question that leaves the keys out is optional to answer, yet
  // active.
  out.required = r.booleanOr("required", false);
  out.options = r.recordsOr<ProductQuestionOption>("options");
  out.position = r.integerOr("position", 0);
  out.isActive = r.booleanOr("is_active", true);
  return out;
}

boost::json::object ProductQuestion::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("name", name)
      .boolean("required", required)
      .records("options", options)
      .integer("position", position)
      .boolean("is_active", isActive)
      .take();
}

}  // namespace pdv
