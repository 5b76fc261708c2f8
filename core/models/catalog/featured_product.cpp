#include "core/models/catalog/featured_product.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

FeaturedProduct FeaturedProduct::fromJson(const boost::json::object& json) {
  RecordReader r(json, "FeaturedProduct");
  FeaturedProduct out;
  out.id = r.text("id");
  out.productId = r.text("product_id");
  out.storeId = r.text("store_id");
  out.position = r.integerOr("position", 0);
  return out;
}

boost::json::object FeaturedProduct::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("product_id", productId)
      .text("store_id", storeId)
      .integer("position", position)
      .take();
}

}  // namespace pdv
