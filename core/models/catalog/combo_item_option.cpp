#include "core/models/catalog/combo_item_option.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

ComboItemOption ComboItemOption::fromJson(const boost::json::object& json) {
  RecordReader r(json, "ComboItemOption");
  ComboItemOption out;
  out.id = r.text("id");
  out.productId = r.text("product_id");
  out.position = r.integerOr("position", 0);
  out.extraPriceCents = r.integerOr("extra_price_cents", 0);
  return out;
}

boost::json::object ComboItemOption::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("product_id", productId)
      .integer("position", position)
      .integer("extra_price_cents", extraPriceCents)
      .take();
}

}  // namespace pdv
