#pragma once
// The snapshots an order takes of the records it uses: a customer, one of
// the customer's addresses, a table, a courier, a freight rule or a plain
// product. Each group converts one source record type.

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/catalog/category_model.h"
#include "core/models/catalog/freight_model.h"
#include "core/models/catalog/freight_time.h"
#include "core/models/catalog/product_model.h"
#include "core/models/courier/courier_model.h"
#include "core/models/customer/customer_address.h"
#include "core/models/customer/customer_model.h"
#include "core/models/order/order_courier.h"
#include "core/models/order/order_customer.h"
#include "core/models/order/order_freight.h"
#include "core/models/order/order_item.h"
#include "core/models/order/order_shipping_address.h"
#include "core/models/order/order_table.h"
#include "core/models/table/table_model.h"

namespace pdv {

struct CustomerAddressToOrder {
  // placeName: the name of the address's delivery place, looked up by the
  // caller. The stored location is kept as it is only while it still names
  // the address's own coordinates; otherwise a GeoJSON point is built from
  // them (or none, without both).
  static OrderShippingAddress toOrderShippingAddress(const CustomerAddress& address,
                                                     std::optional<std::string> placeName = {});
};

struct CustomerModelToOrder {
  static OrderCustomer toOrderCustomer(const CustomerModel& customer);
};

struct TableModelToOrder {
  static OrderTable toOrderTable(const TableModel& table);
};

struct CourierModelToOrder {
  static OrderCourier toOrderCourier(const CourierModel& courier);
};

struct ProductModelToOrderItem {
  // A new line of one piece (1000 for "KG" and "L") at the given unit price,
  // stamped with the server clock and a random id. Campaign discounts are the
  // caller's to apply afterwards.
  static OrderItem toOrderItem(const ProductModel& product, const CategoryModel& category,
                               std::int64_t priceCents);
};

struct FreightModelToOrder {
  // The given name, price and time replace the rule's name and standard
  // pricing. Throws StateError when neither gives both a price and a time.
  static OrderFreight toOrderFreight(const FreightModel& freight,
                                     std::optional<std::string> name = {},
                                     std::optional<std::int64_t> priceCents = {},
                                     std::optional<FreightTime> time = {});
};

}  // namespace pdv
