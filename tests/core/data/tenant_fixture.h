#pragma once
// A realistic tenant for snapshot tests: orders, products and customers
// cloned from the record fixtures with their own ids, tenant and times.

#include <boost/json/object.hpp>
#include <string>

#include "core/data/store_registry.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "tests/support/fixtures.h"

namespace pdv::test {

inline boost::json::object fixtureObject(std::string_view relPath) {
  return parseJson(readFixture(relPath)).as_object();
}

inline boost::json::object goldenObject(const std::string& relPath) {
  return parseJson(readFile(sourceDir() / "tests" / "golden" / relPath)).as_object();
}

struct TenantFixture {
  boost::json::object order = fixtureObject("order/model/full.json");
  boost::json::object product = goldenObject("catalog/product_model.json");
  boost::json::object customer = goldenObject("people/customer_model.json");

  // Fills the registry; orders are stamped `stamp` so the 7-day window of
  // the transactions file keeps them.
  void fill(StoreRegistry& registry, const std::string& tenantId, std::size_t orders,
            std::size_t products, std::size_t customers, UtcTime stamp) const {
    const std::string at = UtcDateTimeConverter::toJson(stamp);
    for (std::size_t i = 0; i < orders; ++i) {
      boost::json::object row = order;
      row["id"] = "ord-" + std::to_string(i);
      row["tenant_id"] = tenantId;
      row["control"] = std::to_string(1000 + i);
      row["created_at"] = at;
      row["updated_at"] = at;
      registry.orders.upsert(OrderModel::fromJson(row));
    }
    for (std::size_t i = 0; i < products; ++i) {
      boost::json::object row = product;
      row["id"] = "prod-" + std::to_string(i);
      row["tenant_id"] = tenantId;
      row["position"] = static_cast<std::int64_t>(i);
      registry.products.upsert(ProductModel::fromJson(row));
    }
    for (std::size_t i = 0; i < customers; ++i) {
      boost::json::object row = customer;
      row["id"] = "cust-" + std::to_string(i);
      row["tenant_id"] = tenantId;
      row["name"] = "Cliente " + std::to_string(i);
      registry.customers.upsert(CustomerModel::fromJson(row));
    }
  }
};

}  // namespace pdv::test
