/*
 * Converts the orders board's filter to and from JSON and makes changed copies of it. The twelve
 * fields are listed by hand in fromJson, toJson and copyWith, so a new one must be added to all
 * three and to Changes. Left out of toJson it would be lost on saving; left out of copyWith a
 * requested change would have no effect.
 */
#include "core/models/settings/order_filter_settings.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderFilterSettings OrderFilterSettings::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderFilterSettings");
  OrderFilterSettings out;
  // The filter itself starts off, but the channel and order type switches start on. Turning on
  // enabled with nothing else stored therefore excludes no channel or type.
  out.enabled = r.booleanOr("enabled", false);
  out.pdv = r.booleanOr("pdv", true);
  out.ecommerce = r.booleanOr("ecommerce", true);
  out.ifood = r.booleanOr("ifood", true);
  out.queranaFood = r.booleanOr("queranaFood", true);
  out.food99 = r.booleanOr("food99", true);
  out.balcony = r.booleanOr("balcony", true);
  out.delivery = r.booleanOr("delivery", true);
  out.table = r.booleanOr("table", true);
  out.command = r.booleanOr("command", true);
  out.hideCompleted = r.booleanOr("hideCompleted", false);
  out.dayStartHour = r.integerOr("dayStartHour", 0);
  return out;
}

boost::json::object OrderFilterSettings::toJson() const {
  return RecordWriter()
      .boolean("enabled", enabled)
      .boolean("pdv", pdv)
      .boolean("ecommerce", ecommerce)
      .boolean("ifood", ifood)
      .boolean("queranaFood", queranaFood)
      .boolean("food99", food99)
      .boolean("balcony", balcony)
      .boolean("delivery", delivery)
      .boolean("table", table)
      .boolean("command", command)
      .boolean("hideCompleted", hideCompleted)
      .integer("dayStartHour", dayStartHour)
      .take();
}

// Each field is replaced only when a value is given, and false or 0 is a value: with dayStartHour
// at 4, a given 0 produces 0, while nothing given keeps 4.
OrderFilterSettings OrderFilterSettings::copyWith(const Changes& changes) const {
  OrderFilterSettings out = *this;
  out.enabled = changes.enabled.value_or(enabled);
  // Inside this struct pdv means the member, which hides the namespace of the same name.
  out.pdv = changes.pdv.value_or(pdv);
  out.ecommerce = changes.ecommerce.value_or(ecommerce);
  out.ifood = changes.ifood.value_or(ifood);
  out.queranaFood = changes.queranaFood.value_or(queranaFood);
  out.food99 = changes.food99.value_or(food99);
  out.balcony = changes.balcony.value_or(balcony);
  out.delivery = changes.delivery.value_or(delivery);
  out.table = changes.table.value_or(table);
  out.command = changes.command.value_or(command);
  out.hideCompleted = changes.hideCompleted.value_or(hideCompleted);
  out.dayStartHour = changes.dayStartHour.value_or(dayStartHour);
  return out;
}

}  // namespace pdv
