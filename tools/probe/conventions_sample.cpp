#include "tools/probe/conventions_sample.h"

#include "core/models/json/int_from_dynamic_converter.h"
#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"
#include "core/models/json/string_from_dynamic_converter.h"

namespace pdv::probe {

ConventionsSamplePart ConventionsSamplePart::fromJson(const boost::json::object& json) {
  RecordReader r(json, "ConventionsSamplePart");
  ConventionsSamplePart out;
  out.name = r.text("name");
  out.quantity = r.optInteger("quantity");
  return out;
}

boost::json::object ConventionsSamplePart::toJson() const {
  return RecordWriter().text("name", name).integer("quantity", quantity).take();
}

ConventionsSample ConventionsSample::fromJson(const boost::json::object& json) {
  RecordReader r(json, "ConventionsSample");
  ConventionsSample out;
  out.id = r.text("id");
  out.note = r.optText("note");
  out.status = r.textOr("status", "pending");
  out.totalCents = r.integer("total_cents");
  out.discountCents = r.integerOr("discount_cents", 0);
  out.rate = r.optReal("rate");
  out.isActive = r.booleanOr("is_active", false);
  out.createdAt = r.dateTime("created_at");
  out.closedAt = r.optDateTime("closed_at");
  out.main = r.optRecord<ConventionsSamplePart>("main");
  out.parts = r.recordsOr<ConventionsSamplePart>("parts");
  out.tags = r.optTexts("tags");
  out.location = r.optMap("location");
  out.amountCents = r.dynamicInt("amount_cents");
  out.number = r.dynamicText("number");
  return out;
}

boost::json::object ConventionsSample::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("note", note)
      .text("status", status)
      .integer("total_cents", totalCents)
      .integer("discount_cents", discountCents)
      .real("rate", rate)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("closed_at", closedAt)
      .record("main", main)
      .records("parts", parts)
      .texts("tags", tags)
      .map("location", location)
      .integer("amount_cents", amountCents)
      .text("number", number)
      .take();
}

}  // namespace pdv::probe
