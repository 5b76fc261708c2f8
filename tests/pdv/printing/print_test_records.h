/*
 * Provides the orders, the cash register and the register movements that the printing tests share.
 * Orders are parsed from JSON, while the register and its movements are filled in field by field.
 * Dates and names are constants, so payloads built from these records do not change between runs.
 */
#pragma once
// Small records for the printing tests: orders built from their stored
// form, a cash register and its movements.

#include <boost/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/models/cashier/cashier_model.h"
#include "core/models/cashier/cashier_movement_model.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/order_model.h"

namespace pdv::test {

// An order of store "store-1" with one line per (id, status).
inline OrderModel printOrderWith(const std::vector<std::pair<std::string, std::string>>& lines,
                                 const std::string& id = "o-1", const char* type = "delivery") {
  // Lines are added in the sequence given, which tests rely on when they check the order of added
  // items.
  boost::json::array items;
  for (const auto& [lineId, status] : lines) {
    // Only id and status vary, as these decide whether a line counts as new, live or cancelled.
    items.push_back(boost::json::object{
        {"id", lineId},
        {"product", {{"product_id", "p-1"}, {"name", "Pizza"}, {"price_cents", 1000}}},
        {"quantity", 1},
        {"status_current", status},
        {"sub_total_cents", 1000},
        {"total_price_cents", 1000},
        {"created_at", "2026-12-14T14:59:00Z"},
        {"updated_at", "2026-12-14T14:59:00Z"}});
  }
  // Parsing the JSON sends the test order through the model's own reader. Store and tenant are
  // fixed here, so a test that needs others sets them on the result. The totals stay at 1000 cents
  // for any number of lines.
  return OrderModel::fromJson(boost::json::object{{"id", id},
                                                  {"tenant_id", "t1"},
                                                  {"store_id", "store-1"},
                                                  {"saleschannel", "pdv"},
                                                  {"type", type},
                                                  {"control", "42"},
                                                  {"status_current", "open"},
                                                  {"items", std::move(items)},
                                                  {"sub_total_cents", 1000},
                                                  {"total_price_cents", 1000},
                                                  {"created_at", "2026-12-14T14:59:00Z"},
                                                  {"updated_at", "2026-12-14T14:59:00Z"}});
}

// A register of store "store-1" opened by Ana with 100.00.
inline CashierModel printCashier() {
  CashierModel cashier;
  cashier.id = "c-1";
  cashier.storeId = "store-1";
  cashier.userName = "Ana";
  // Amounts are held in cents, so 10000 stands for 100.00.
  cashier.openAmountCents = 10000;
  // One hour before the time given to the movements, so they fall after the opening.
  cashier.openDate = UtcDateTimeConverter::fromJson("2026-12-14T11:00:00Z");
  return cashier;
}

// Builds a movement of the register. The order and payment ids are left out by default, which
// suits a movement made by hand, such as a withdrawal.
inline CashierMovementModel printMovement(const char* operation, const char* kind,
                                          std::int64_t cents,
                                          std::optional<std::string> paymentKind,
                                          std::optional<std::string> orderId = std::nullopt,
                                          std::optional<std::string> paymentId = std::nullopt) {
  CashierMovementModel m;
  // The id is made of operation and amount, so "sangria" with 2500 gives "m-sangria2500". Two
  // movements that share both also share the id; a test that has to tell them apart must set it.
  m.id = std::string("m-") + operation + std::to_string(cents);
  m.operation = operation;
  m.kind = kind;
  m.amountCents = cents;
  m.paymentKind = std::move(paymentKind);
  m.orderId = std::move(orderId);
  m.paymentId = std::move(paymentId);
  m.userName = "Ana";
  m.description = "Troco inicial";
  m.createdAt = UtcDateTimeConverter::fromJson("2026-12-14T12:00:00Z");
  return m;
}

}  // namespace pdv::test
