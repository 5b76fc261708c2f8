#include "core/models/order/order_extensions.h"

#include "base/crypto/uuid.h"
#include "core/constants/enums.h"
#include "core/exceptions/state_error.h"
#include "core/sync/server_clock.h"
#include "core/utils/geo.h"
#include "core/utils/text_utils.h"

namespace pdv {

OrderShippingAddress CustomerAddressToOrder::toOrderShippingAddress(
    const CustomerAddress& address, std::optional<std::string> placeName) {
  OrderShippingAddress out;
  out.customerAddressId = address.id;
  out.name = address.name;
  out.street = address.street;
  out.number = address.number;
  out.complement = address.complement;
  if (address.reference && !trimUnicodeSpace(*address.reference).empty()) {
    out.reference = address.reference;
  }
  out.neighborhood = address.neighborhood;
  out.city = address.city;
  out.state = address.state;
  out.zipcode = address.zipcode;
  out.freightPlaceId = address.placeId;
  out.placeName = std::move(placeName);

  // A location stored in another shape (a {"lat","lng"} map, a point with an
  // altitude) is kept as long as it still names the address's coordinates.
  if (address.latitude && address.longitude && address.location.is_object()) {
    const std::optional<GeoPoint> stored = geo::parseLocation(address.location);
    if (stored && geo::isSameCoordinate(*stored, GeoPoint{*address.latitude, *address.longitude})) {
      out.location = address.location.get_object();
      return out;
    }
  }
  out.setCoordinates(address.latitude, address.longitude);
  return out;
}

OrderCustomer CustomerModelToOrder::toOrderCustomer(const CustomerModel& customer) {
  OrderCustomer out;
  out.id = customer.id;
  out.name = customer.name;
  out.phone = customer.phone;
  out.document = customer.document;
  return out;
}

OrderTable TableModelToOrder::toOrderTable(const TableModel& table) {
  OrderTable out;
  out.id = table.id;
  out.number = table.number;
  return out;
}

OrderCourier CourierModelToOrder::toOrderCourier(const CourierModel& courier) {
  OrderCourier out;
  out.id = courier.id;
  out.name = courier.name;
  out.phone = courier.phone;
  out.payoutPercentBps = courier.payoutPercentBps;
  return out;
}

OrderItem ProductModelToOrderItem::toOrderItem(const ProductModel& product,
                                               const CategoryModel& category,
                                               std::int64_t priceCents) {
  const UtcTime now = ServerClock::now();
  const UnitType unit = UnitType::fromCode(std::string_view(product.un));
  const std::int64_t quantity = unit.quantityOf(1);

  OrderProduct line;
  line.id = product.id;
  line.name = product.name;
  line.priceCents = priceCents;
  line.un = product.un;
  line.externalCode = product.code;
  line.categoryId = category.id;
  line.categoryName = category.name;
  line.canDivide = false;
  line.complementEnable = true;

  const std::int64_t total = unit.lineTotalCents(priceCents, quantity);
  OrderItem item(uuidV4(), std::move(line), quantity, total, total, now, now);
  item.enableServiceCharge = product.enableServiceCharge;
  return item;
}

OrderFreight FreightModelToOrder::toOrderFreight(const FreightModel& freight,
                                                 std::optional<std::string> name,
                                                 std::optional<std::int64_t> priceCents,
                                                 std::optional<FreightTime> time) {
  if (!priceCents && freight.standard) {
    priceCents = freight.standard->priceCents;
  }
  if (!time && freight.standard) {
    time = freight.standard->time;
  }
  if (!priceCents || !time) {
    throw StateError("FreightModel must have standard pricing or provide custom values");
  }
  OrderFreight out;
  out.id = freight.id;
  out.name = name ? std::move(*name) : freight.name;
  out.priceCents = *priceCents;
  out.timeMin = time->min;
  out.timeMax = time->max;
  return out;
}

}  // namespace pdv
