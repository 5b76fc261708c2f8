/*
 * Converts the product snapshot of an order line to and from JSON, and derives its unit and its
 * label. The unit code is kept as received and parsed only in unit(), so an unrecognised code is
 * not replaced in the record.
 */
#include "core/models/order/order_product.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderProduct OrderProduct::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderProduct");
  OrderProduct out;
  out.id = r.text("product_id");
  out.name = r.optText("name");
  out.categoryId = r.optText("category_id");
  out.categoryName = r.optText("category_name");
  out.priceCents = r.integer("price_cents");
  out.canDivide = r.booleanOr("can_divide", false);
  out.un = r.optText("un");
  out.externalCode = r.optText("external_code");
  // Absent means enabled here, the opposite of can_divide above, where absent means false.
  out.complementEnable = r.booleanOr("complement_enable", true);
  out.complementLimit = r.optInteger("complement_limit");
  out.parentId = r.optText("parent_id");
  out.parentName = r.optText("parent_name");
  out.gridId = r.optText("grid_id");
  out.gridName = r.optText("grid_name");
  out.gridVariationId = r.optText("grid_variation_id");
  out.gridVariationName = r.optText("grid_variation_name");
  return out;
}

boost::json::object OrderProduct::toJson() const {
  return RecordWriter()
      .text("product_id", id)
      .text("name", name)
      .text("category_id", categoryId)
      .text("category_name", categoryName)
      .integer("price_cents", priceCents)
      .boolean("can_divide", canDivide)
      .text("un", un)
      .text("external_code", externalCode)
      .boolean("complement_enable", complementEnable)
      .integer("complement_limit", complementLimit)
      .text("parent_id", parentId)
      .text("parent_name", parentName)
      .text("grid_id", gridId)
      .text("grid_name", gridName)
      .text("grid_variation_id", gridVariationId)
      .text("grid_variation_name", gridVariationName)
      .take();
}

UnitType OrderProduct::unit() const {
  return un ? UnitType::fromCode(std::string_view(*un)) : UnitType::fromCode(std::nullopt);
}

std::string OrderProduct::displayName() const {
  std::optional<std::string> variation = gridVariationName;
  // A name that differs from the parent's stands in for a missing variation. Parent "Pizza" with
  // name "Grande" gives "Pizza - Grande", while name "Pizza" under the same parent adds nothing
  // and the label stays "Pizza".
  if (!variation && name != parentName) {
    variation = name;
  }
  if (parentName && variation) {
    return *parentName + " - " + *variation;
  }
  if (name) {
    return *name;
  }
  if (parentName) {
    return *parentName;
  }
  // With no name and no parent name, only the variation name is left, or empty text if that is
  // absent too.
  return variation.value_or(std::string());
}

}  // namespace pdv
