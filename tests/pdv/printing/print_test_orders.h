/*
 * Builds an order for printing tests by assembling its JSON form and parsing it with
 * OrderModel::fromJson. The caller picks the lines, the id and the type, while everything else is
 * fixed so that printed payloads stay the same on each run.
 */
#pragma once
// Small orders for the printing tests, built from their stored form.

#include <boost/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/models/order/order_model.h"

namespace pdv::test {

// An order of store "store-1" with one line per (id, status).
inline OrderModel printOrderWith(const std::vector<std::pair<std::string, std::string>>& lines,
                                 const std::string& id = "o-1", const char* type = "delivery") {
  // An empty list of lines leaves this array empty, and the order is built without items.
  boost::json::array items;
  for (const auto& [lineId, status] : lines) {
    // Lines differ in id and status only; each one is a single pizza at 1000 cents.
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
  // The keys have to be those the model reads from stored orders. The totals are fixed at 1000
  // cents and do not grow with the number of lines.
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

}  // namespace pdv::test
