/*
 * Builds the default preferences, converts them to and from JSON and makes changed copies. The two
 * nested blocks can be absent at any of these steps except defaults(), so code that needs their
 * values should go through the effective accessors.
 */
#include "core/models/settings/settings_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

// The plain fields get their values from the member initialisers; only the members that start
// empty are filled in here.
SettingsModel SettingsModel::defaults(UtcTime now) {
  SettingsModel out;
  out.autoAcceptTableOrders = AutoAcceptTableOrderSettings{};
  out.filterSettings = OrderFilterSettings{};
  out.updatedAt = IsoDateTime::utc(now);
  return out;
}

SettingsModel SettingsModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "SettingsModel");
  SettingsModel out;
  // The one required key: kId does not stand in when it is missing, and the read fails. The text
  // is not compared with kId either.
  out.id = r.text("id");
  out.autoAcceptOrders = r.booleanOr("autoAcceptOrders", true);
  out.autoAcceptPrintOrder = r.booleanOr("autoAcceptPrintOrder", true);
  out.autoAcceptPrintProduction = r.booleanOr("autoAcceptPrintProduction", true);
  // A missing block stays empty instead of becoming a default block, so the difference between
  // absent and default survives loading.
  out.autoAcceptTableOrders = r.optRecord<AutoAcceptTableOrderSettings>("autoAcceptTableOrders");
  out.autoAcceptHoldPaymentIds = r.textsOr("autoAcceptHoldPaymentIds");
  out.autoAcceptHoldCategoryIds = r.textsOr("autoAcceptHoldCategoryIds");
  out.additionPrintOrder = r.booleanOr("additionPrintOrder", false);
  out.additionPrintProduction = r.booleanOr("additionPrintProduction", true);
  out.filterSettings = r.optRecord<OrderFilterSettings>("filterSettings");
  // IsoDateTime is used instead of a UtcTime so that toJson can write the time back in the form it
  // was held.
  out.updatedAt = readOptIsoDateTime(r, "updatedAt");
  return out;
}

boost::json::object SettingsModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .boolean("autoAcceptOrders", autoAcceptOrders)
      .boolean("autoAcceptPrintOrder", autoAcceptPrintOrder)
      .boolean("autoAcceptPrintProduction", autoAcceptPrintProduction)
      .record("autoAcceptTableOrders", autoAcceptTableOrders)
      .texts("autoAcceptHoldPaymentIds", autoAcceptHoldPaymentIds)
      .texts("autoAcceptHoldCategoryIds", autoAcceptHoldCategoryIds)
      .boolean("additionPrintOrder", additionPrintOrder)
      .boolean("additionPrintProduction", additionPrintProduction)
      .record("filterSettings", filterSettings)
      .value("updatedAt", isoDateTimeJson(updatedAt))
      .take();
}

// The changes are taken by value so that their blocks and lists can be moved into the copy; a
// caller passing a named object keeps its own contents.
SettingsModel SettingsModel::copyWith(Changes changes) const {
  SettingsModel out = *this;
  if (changes.autoAcceptOrders) {
    out.autoAcceptOrders = *changes.autoAcceptOrders;
  }
  if (changes.autoAcceptPrintOrder) {
    out.autoAcceptPrintOrder = *changes.autoAcceptPrintOrder;
  }
  if (changes.autoAcceptPrintProduction) {
    out.autoAcceptPrintProduction = *changes.autoAcceptPrintProduction;
  }
  // The block is replaced whole, not merged. To alter one switch, call copyWith on
  // effectiveAutoAcceptTableOrders() and pass the result here.
  if (changes.autoAcceptTableOrders) {
    out.autoAcceptTableOrders = std::move(changes.autoAcceptTableOrders);
  }
  // A given empty list clears the stored ids; only an absent list keeps them.
  if (changes.autoAcceptHoldPaymentIds) {
    out.autoAcceptHoldPaymentIds = std::move(*changes.autoAcceptHoldPaymentIds);
  }
  if (changes.autoAcceptHoldCategoryIds) {
    out.autoAcceptHoldCategoryIds = std::move(*changes.autoAcceptHoldCategoryIds);
  }
  if (changes.additionPrintOrder) {
    out.additionPrintOrder = *changes.additionPrintOrder;
  }
  if (changes.additionPrintProduction) {
    out.additionPrintProduction = *changes.additionPrintProduction;
  }
  if (changes.filterSettings) {
    out.filterSettings = std::move(changes.filterSettings);
  }
  // The time is not stamped automatically: without a given updatedAt the copy keeps the old one.
  if (changes.updatedAt) {
    out.updatedAt = changes.updatedAt;
  }
  return out;
}

}  // namespace pdv
