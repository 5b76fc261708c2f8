#include "core/models/catalog/combo_item.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

ComboItem ComboItem::fromJson(const boost::json::object& json) {
  RecordReader r(json, "ComboItem");
  ComboItem out;
  out.id = r.text("id");
  out.name = r.text("name");
  out.minValue = r.optInteger("min_value");
  out.maxValue = r.optInteger("max_value");
  out.alternativeGroup = r.optInteger("alternative_group");
  out.position = r.integerOr("position", 0);
  out.isActive = r.boolean("is_active");
  out.options = r.recordsOr<ComboItemOption>("options");
  return out;
}

boost::json::object ComboItem::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("name", name)
      .integer("min_value", minValue)
      .integer("max_value", maxValue)
      .integer("alternative_group", alternativeGroup)
      .integer("position", position)
      .boolean("is_active", isActive)
      .records("options", options)
      .take();
}

std::int64_t ComboItem::surchargeCentsFor(std::optional<std::string_view> variationId,
                                          std::string_view productId,
                                          std::optional<std::string_view> parentProductId) const {
  const std::optional<std::string_view> tries[] = {variationId, productId, parentProductId};
  for (const auto& id : tries) {
    if (!id) {
      continue;
    }
    for (const auto& option : options) {
      if (option.productId == *id) {
        return option.extraPriceCents;
      }
    }
  }
  return 0;
}

}  // namespace pdv
