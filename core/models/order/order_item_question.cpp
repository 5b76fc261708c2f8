/*
 * Converts an answered question to and from JSON under one set of keys, so a key renamed in
 * fromJson has to be renamed in toJson too, or a stored answer no longer reads back.
 */
#include "core/models/order/order_item_question.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderItemQuestion OrderItemQuestion::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderItemQuestion");
  OrderItemQuestion out;
  out.id = r.optText("id");
  out.productQuestionId = r.text("product_question_id");
  out.name = r.text("name");
  // An absent flag falls back to false, and position below to 0, the same values as the member
  // defaults.
  out.required = r.booleanOr("required", false);
  out.productQuestionOptionId = r.text("product_question_option_id");
  out.optionLabel = r.text("option_label");
  out.position = r.integerOr("position", 0);
  return out;
}

boost::json::object OrderItemQuestion::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("product_question_id", productQuestionId)
      .text("name", name)
      .boolean("required", required)
      .text("product_question_option_id", productQuestionOptionId)
      .text("option_label", optionLabel)
      .integer("position", position)
      .take();
}

}  // namespace pdv
