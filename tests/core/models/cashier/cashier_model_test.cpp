/*
 * Checks that a cashier session counts as open for as long as it has no close date, and that this
 * survives a trip through JSON. A second test removes opening fields one by one and expects the
 * reader to throw.
 */
#include "core/models/cashier/cashier_model.h"

#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"

namespace pdv {
namespace cashier_model_test {
namespace {

// Has no closing fields, so it parses as an open session.
const char* kOpen = R"({"id":"c","tenant_id":"t","store_id":"s","user_id":"u",
  "open_amount_cents":10000,"open_date":"2024-03-01T11:00:00Z",
  "created_at":"2024-03-01T11:00:00Z","updated_at":"2024-03-01T11:00:00Z"})";

TEST(CashierModelTest, OpenExactlyWhileCloseDateIsAbsent) {
  CashierModel session = CashierModel::fromJson(parseJsonText(kOpen).as_object());
  EXPECT_TRUE(session.isOpen());

  // Closing changes the held record in place.
  const UtcTime closedAt = UtcDateTimeConverter::fromJson("2024-03-01T23:30:00Z");
  session.closeDate = closedAt;
  session.closeAmountCents = 35250;
  session.updatedAt = closedAt;
  EXPECT_FALSE(session.isOpen());
  const boost::json::object closed = session.toJson();
  EXPECT_EQ(closed.at("close_amount_cents").as_int64(), 35250);
  // Times are written with milliseconds even when the text they were read from had none.
  EXPECT_EQ(closed.at("close_date").as_string(), "2024-03-01T23:30:00.000Z");
  EXPECT_FALSE(CashierModel::fromJson(closed).isOpen());

  boost::json::object reopened = closed;
  // A null close date counts as absent. The closing amount is still in the object, which shows
  // that the amount plays no part in isOpen().
  reopened["close_date"] = nullptr;
  EXPECT_TRUE(CashierModel::fromJson(reopened).isOpen());
}

TEST(CashierModelTest, ReaderRequiresTheOpeningFields) {
  for (const char* key : {"open_amount_cents", "open_date", "user_id", "updated_at"}) {
    // Parsed afresh for each key, so only one field is missing at a time.
    boost::json::object json = parseJsonText(kOpen).as_object();
    json.erase(key);
    EXPECT_THROW(CashierModel::fromJson(json), JsonFormatError) << key;
  }
}

}  // namespace
}  // namespace cashier_model_test
}  // namespace pdv
