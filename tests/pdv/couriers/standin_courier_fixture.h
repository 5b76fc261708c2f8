/*
 * Seeds the harness's server with one store, one courier and a fixed set of orders, so that a test
 * can dispatch them straight away. The constructor loads the rows, row() reads an order as the
 * server now holds it, and watchOrderPushes() records what a terminal is sent. Reading both sides
 * lets a test tell a change in the server's state from its delivery to the terminal.
 */
#pragma once
// The stand-in's courier service serving a store it can plan from: the
// store's point, its courier's record, and three delivery orders, two of
// them with a point on the store's meridian (0.01° of latitude apart: about
// 1112 m each leg), one without. A terminal's connection can watch the
// order rows the server pushes.

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "core/models/json/json_text.h"
#include "core/sync/sync_event.h"
#include "tests/pdv/couriers/courier_service_harness.h"

namespace pdv::test {

class StandinCourierFixture : public CourierServiceHarness {
 protected:
  static constexpr const char* kCashOrder = "order-cash";  // #301, located
  static constexpr const char* kPixOrder = "order-pix";    // #7, no location
  static constexpr const char* kOtherOrder = "order-far";  // #8, located past the first
  static constexpr const char* kPaulo = "courier-1";
  static constexpr double kStoreLat = -23.50;
  static constexpr double kStoreLng = -46.60;

  // The status fills both the current status and a single history entry. Subtotal and total both
  // come from the payment's requested amount, so 4380 gives an order of 4380 with no fee or
  // discount.
  static boost::json::object orderRow(const std::string& id, const std::string& control,
                                      const std::string& status, boost::json::object payment,
                                      std::optional<double> lat) {
    // Copied out before the payment is moved into the row below; the totals are written after that
    // move and could no longer read it.
    const boost::json::value total = payment.at("amount_request_cents");
    boost::json::object row{
        {"id", id},
        {"tenant_id", "tenant-1"},
        {"store_id", kStore},
        {"saleschannel", "pdv"},
        {"type", "delivery"},
        {"control", control},
        {"status_current", status},
        {"status_history", boost::json::array{boost::json::object{
                               {"status", status}, {"created_at", "2024-03-01T12:00:00.000Z"}}}},
        {"items", boost::json::array{}},
        {"payments", boost::json::array{std::move(payment)}},
        {"sub_total_cents", total},
        {"total_price_cents", total},
        {"created_at", "2024-03-01T12:00:00.000Z"},
        {"updated_at", "2024-03-01T12:00:00.000Z"}};
    boost::json::object address{{"street", "Rua Treze de Maio"}, {"city", "São Paulo"}};
    // Without a latitude the address has no "location" key at all, rather than a null one.
    if (lat) {
      // GeoJSON puts longitude first, unlike the store's named lat and lng.
      address["location"] = boost::json::object{
          {"type", "Point"}, {"coordinates", boost::json::array{kStoreLng, *lat}}};
    }
    row["shipping_address"] = std::move(address);
    return row;
  }

  StandinCourierFixture() {
    server_->setRows(ResourceType::stores,
                     boost::json::array{boost::json::object{
                         {"id", kStore},
                         {"address", {{"location", {{"lat", kStoreLat}, {"lng", kStoreLng}}}}}}});
    server_->setRows(ResourceType::couriers,
                     boost::json::array{boost::json::object{{"id", kPaulo},
                                                            {"name", "Paulo Souza"},
                                                            {"phone", "11988887701"},
                                                            {"payout_percent_bps", 1000}}});
    server_->setRows(ResourceType::orders, demoOrders());
  }

  // Builds new rows on each call, so a test can pass them to setRows again to undo earlier
  // deliveries.
  static boost::json::array demoOrders() {
    return boost::json::array{
        orderRow(kCashOrder, "301", "pending",
                 {{"type", "money"}, {"amount_request_cents", 4380}, {"amount_paid_cents", 5000}},
                 kStoreLat - 0.01),
        orderRow(kPixOrder, "7", "ready",
                 {{"type", "pix"}, {"amount_request_cents", 6080}, {"amount_paid_cents", 6080}},
                 std::nullopt),
        orderRow(kOtherOrder, "8", "ready", {{"type", "money"}, {"amount_request_cents", 990}},
                 kStoreLat - 0.02)};
  }

  // Null when no order has the id. The result points at the element itself, so look it up again
  // after the rows change.
  const boost::json::object* row(const std::string& id) {
    for (const boost::json::value& value : server_->rows(ResourceType::orders)) {
      if (value.as_object().at("id").as_string() == id) {
        return &value.as_object();
      }
    }
    return nullptr;
  }

  // A terminal connected to the server, keeping every order row pushed to
  // it, in order.
  void watchOrderPushes() {
    // Listening starts before connecting, so that nothing pushed on connection is missed.
    watching_ = client_->syncDataEvents().listen([this](const SyncEvent& event) {
      if (event.resource == ResourceType(ResourceType::orders) && event.data) {
        for (const boost::json::value& row : event.data->as_array()) {
          // An order pushed twice is kept twice: a dispatch and then a delivery leave two rows.
          pushedOrders_.push_back(row.as_object());
        }
      }
    });
    // A failure here returns only from this function; the calling test carries on.
    ASSERT_TRUE(connect());
  }

  std::vector<boost::json::object> pushedOrders_;
  // Declared after pushedOrders_, so it is destroyed before the vector its listener appends to.
  Subscription watching_;
};

}  // namespace pdv::test
