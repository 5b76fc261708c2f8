#include "core/models/order/order_combo.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderCombo OrderCombo::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderCombo");
  OrderCombo out;
  out.id = r.text("combo_id");
  out.code = r.text("code");
  out.name = r.text("name");
  out.priceCents = r.optInteger("price_cents");
  out.itemId = r.text("item_id");
  out.itemName = r.text("item_name");
  out.itemMinValue = r.integerOr("item_min_value", 0);
  out.itemMaxValue = r.integerOr("item_max_value", 0);
  out.observation = r.optText("observation");
  return out;
}

boost::json::object OrderCombo::toJson() const {
  return RecordWriter()
      .text("combo_id", id)
      .text("code", code)
      .text("name", name)
      .integer("price_cents", priceCents)
      .text("item_id", itemId)
      .text("item_name", itemName)
      .integer("item_min_value", itemMinValue)
      .integer("item_max_value", itemMaxValue)
      .text("observation", observation)
      .take();
}

}  // namespace pdv
