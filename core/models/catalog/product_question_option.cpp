/*
 * Maps one answer option of a product question to and from JSON. The id and label have no
 * fallback, while a missing position becomes 0 and a missing active flag becomes true, so short
 * records still load as usable options.
 */
#include "core/models/catalog/product_question_option.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

ProductQuestionOption ProductQuestionOption::fromJson(const boost::json::object& json) {
  RecordReader r(json, "ProductQuestionOption");
  ProductQuestionOption out;
  out.id = r.text("id");
  out.label = r.text("label");
  out.position = r.integerOr("position", 0);
  out.isActive = r.booleanOr("is_active", true);
  return out;
}

boost::json::object ProductQuestionOption::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("label", label)
      .integer("position", position)
      .boolean("is_active", isActive)
      .take();
}

}  // namespace pdv
