// The order, its modality and marketplace blocks, and the rules over them.

#include "core/models/order/order_extensions.h"
#include "core/models/order/order_model.h"
#include "core/models/order/status_history_factory.h"
#include "core/utils/marketplace_rows.h"
#include "core/utils/order_control_codes.h"
#include "core/utils/order_model_totals.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using Obj = boost::json::object;
using Value = boost::json::value;

// Turns label and amount rows into JSON in the order the rule produced them, with amounts left in
// whole cents. No rows print as an empty array, not as null.
Value rowsToJson(const std::vector<MarketplaceRow>& rows) {
  boost::json::array out;
  for (const MarketplaceRow& row : rows) {
    Obj o;
    o["label"] = row.label;
    o["amount_cents"] = row.amountCents;
    out.emplace_back(std::move(o));
  }
  return out;
}

// Gives each handshake state the fixed text the probe prints. A new enumerator needs its own case
// here, or it would be printed as "open" by the last return.
std::string_view handshakeStateName(HandshakeState state) {
  switch (state) {
    case HandshakeState::open:
      return "open";
    case HandshakeState::expired:
      return "expired";
    case HandshakeState::answered:
      return "answered";
  }
  // Reached only by a value outside the three cases above; it also gives the function a return on
  // every path.
  return "open";
}

// Registers the order and its blocks as records. The short form with only a name relies on the
// type's own fromJson and toJson, so a type added here in that form needs both.
void registerOrderRecords(ProbeRegistry& registry) {
  registry.addRecord<OrderModel>("OrderModel");
  // The order has a second JSON form for the wire beside its stored form. The name must match the
  // record registered just above, since it ties the two forms to one entry.
  registry.setWireForms<OrderModel>("OrderModel", &OrderModel::fromWireJson,
                                    &OrderModel::toWireJson);
  registry.addRecord<StatusHistory>("StatusHistory");
  registry.addRecord<OrderTable>("OrderTable");
  registry.addRecord<OrderCommand>("OrderCommand");
  registry.addRecord<OrderCustomer>("OrderCustomer");
  registry.addRecord<OrderShippingAddress>("OrderShippingAddress");
  registry.addRecord<OrderAddressPlace>("OrderAddressPlace");
  registry.addRecord<OrderFreight>("OrderFreight");
  registry.addRecord<OrderCourier>("OrderCourier");
  registry.addRecord<OrderBalcony>("OrderBalcony");
  registry.addRecord<OrderServiceCharge>("OrderServiceCharge");
  registry.addRecord<OrderScheduling>("OrderScheduling");
  registry.addRecord<OrderScheduleWindow>("OrderScheduleWindow");

  // The blocks from here to the end belong to the marketplace channels. Nested parts, such as the
  // handshake's items and evidences, have entries of their own so each can be read without
  // building the whole order around it.
  registry.addRecord<OrderIfood>("OrderIfood");
  registry.addRecord<OrderTakeout>("OrderTakeout");
  registry.addRecord<OrderSchedule>("OrderSchedule");
  registry.addRecord<OrderDelivery>("OrderDelivery");
  registry.addRecord<OrderBenefit>("OrderBenefit");
  registry.addRecord<OrderSponsorship>("OrderSponsorship");
  registry.addRecord<OrderAdditionalFee>("OrderAdditionalFee");
  registry.addRecord<OrderHandshake>("OrderHandshake");
  registry.addRecord<HandshakeItem>("HandshakeItem");
  registry.addRecord<HandshakeGarnish>("HandshakeGarnish");
  registry.addRecord<HandshakeEvidence>("HandshakeEvidence");
  registry.addRecord<HandshakeAlternative>("HandshakeAlternative");

  registry.addRecord<OrderFood99>("OrderFood99");
  registry.addRecord<OrderFood99CancelApply>("OrderFood99CancelApply");
  registry.addRecord<OrderFood99Fee>("OrderFood99Fee");
  registry.addRecord<OrderQueranaFood>("OrderQueranaFood");
  registry.addRecord<OrderQueranaFoodCoupon>("OrderQueranaFoodCoupon");
}

// Registers the rules that are asked of a whole order. Each entry reads a fresh order from its
// argument, so no state passes from one call to the next.
void registerOrderRules(ProbeRegistry& registry) {
  // A shared reader for the entries below. It captures nothing, and each [=] lambda holds its own
  // copy, so the entries stay valid after this function returns. Capturing it by reference would
  // leave them pointing at a dead local.
  const auto order = [](const Obj& json) { return OrderModel::fromJson(json); };
  registry.addFunction("OrderModel.isComplete", [=](Obj j) { return order(j).isComplete(); });
  registry.addFunction("OrderModel.isExternalChannel",
                       [=](Obj j) { return order(j).isExternalChannel(); });
  registry.addFunction("OrderModel.isIfoodChannel",
                       [=](Obj j) { return order(j).isIfoodChannel(); });
  registry.addFunction("OrderModel.isFood99Channel",
                       [=](Obj j) { return order(j).isFood99Channel(); });
  registry.addFunction("OrderModel.isLockedMarketplaceChannel",
                       [=](Obj j) { return order(j).isLockedMarketplaceChannel(); });
  registry.addFunction("OrderModel.isIfoodDelivery",
                       [=](Obj j) { return order(j).isIfoodDelivery(); });
  // Against the device clock: the probe has no server offset.
  registry.addFunction("OrderModel.food99CancelApplyOpen",
                       [=](Obj j) { return order(j).food99CancelApplyOpen(); });
  registry.addFunction("OrderModel.scheduledDeliveryStart",
                       [=](Obj j) { return order(j).scheduledDeliveryStart(); });
  // Amounts in this group are in cents, as their names carry through to the entry names, so a
  // caller compares whole numbers and not decimals.
  registry.addFunction("OrderModel.freightPriceCents",
                       [=](Obj j) { return order(j).freightPriceCents(); });
  registry.addFunction("OrderModel.freightId", [=](Obj j) { return order(j).freightId(); });
  registry.addFunction("OrderModel.courierId", [=](Obj j) { return order(j).courierId(); });
  registry.addFunction("OrderModel.tableId", [=](Obj j) { return order(j).tableId(); });
  registry.addFunction("OrderModel.displayCustomerName",
                       [=](Obj j) { return order(j).displayCustomerName(); });
  registry.addFunction("OrderModel.totalPaidCents",
                       [=](Obj j) { return order(j).totalPaidCents(); });
  registry.addFunction("OrderModel.remainingAmountCents",
                       [=](Obj j) { return order(j).remainingAmountCents(); });
  registry.addFunction("OrderModel.isPaid", [=](Obj j) { return order(j).isPaid(); });
  registry.addFunction("OrderModel.hasPaymentMismatch",
                       [=](Obj j) { return order(j).hasPaymentMismatch(); });
  registry.addFunction("OrderModel.totalChangeCents",
                       [=](Obj j) { return order(j).totalChangeCents(); });
  registry.addFunction("OrderModel.totalPaymentFeesCents",
                       [=](Obj j) { return order(j).totalPaymentFeesCents(); });
  registry.addFunction("OrderModel.awaitingOnlinePayment",
                       [=](Obj j) { return order(j).awaitingOnlinePayment(); });
  registry.addFunction("OrderModel.onlinePaymentExpiresAt",
                       [=](Obj j) { return order(j).onlinePaymentExpiresAt(); });
  // Prints the copy in stored form, so comparing it with the order's own stored form shows what
  // the copy keeps and what it leaves out.
  registry.addFunction("OrderModel.copy", [=](Obj j) { return order(j).copy().toJson(); });
  // Takes the stored form and writes the wire form, so it crosses from one to the other. The wire
  // forms set on the record above use the wire reader as well.
  registry.addFunction("OrderModel.toWireJson", [=](Obj j) { return order(j).toWireJson(); });

  // Takes the whole order and not just the coupon block, because the rule itself works on an
  // OrderModel.
  registry.addFunction("queranaFoodCouponCents",
                       [=](Obj j) { return queranaFoodCouponCents(order(j)); });
  // Also behind `pdv-probe totals`: the order in stored form, the same form back.
  registry.addFunction("recalculateOrderTotals", [=](Obj j) {
    // The order needs a name here because the recalculation changes it in place and returns
    // nothing that is used. The one-line entries above can work on a temporary, as they return
    // their answer directly.
    OrderModel o = order(j);
    recalculateOrderTotals(o);
    return o.toJson();
  });
}

// Registers rules that need only one block of an order, or no record at all. Callers can pass the
// block alone, without an order around it.
void registerBlockRules(ProbeRegistry& registry) {
  registry.addFunction(
      "OrderShippingAddress.setCoordinates",
      [](Obj address, std::optional<double> latitude, std::optional<double> longitude) {
        // The setter changes the address in place, so the whole address is printed and its effect
        // on the other fields can be seen. Either coordinate may be null and is passed on as an
        // empty optional, with no check here that both are given.
        OrderShippingAddress a = OrderShippingAddress::fromJson(address);
        a.setCoordinates(latitude, longitude);
        return a.toJson();
      });
  // This and the two coordinate entries each read the address again and ask for one derived value,
  // so they can be compared with the stored form that setCoordinates prints.
  registry.addFunction("OrderShippingAddress.deliveryArea", [](Obj address) {
    return OrderShippingAddress::fromJson(address).deliveryArea();
  });
  registry.addFunction("OrderShippingAddress.latitude", [](Obj address) {
    return OrderShippingAddress::fromJson(address).latitude();
  });
  registry.addFunction("OrderShippingAddress.longitude", [](Obj address) {
    return OrderShippingAddress::fromJson(address).longitude();
  });
  // Goes from the order's address to the customer's one, so the result is in the customer address
  // form. The opposite direction is registered with the conversions, as CustomerAddressToOrder.
  registry.addFunction("OrderShippingAddress.toCustomerAddress", [](Obj address) {
    return OrderShippingAddress::fromJson(address).toCustomerAddress().toJson();
  });
  // The moment is an argument and not the device clock, so the same handshake can be asked about
  // before and after its deadline and give repeatable answers.
  registry.addFunction("OrderHandshake.state", [](Obj handshake, UtcTime now) {
    // The state is an enum with no JSON form used here, so it goes through handshakeStateName. The
    // view is copied into a std::string, and the result then owns its text.
    return std::string(handshakeStateName(OrderHandshake::fromJson(handshake).state(now)));
  });
  // Also takes the moment as an argument, unlike OrderModel.food99CancelApplyOpen, which reads the
  // clock. Use this entry when the result must not depend on when the probe runs.
  registry.addFunction("OrderFood99CancelApply.isOpenAt", [](Obj apply, UtcTime now) {
    return OrderFood99CancelApply::fromJson(apply).isOpenAt(now);
  });

  registry.addFunction("MarketplaceRows.food99FeeLabel",
                       [](std::string kind) { return MarketplaceRows::food99FeeLabel(kind); });
  // Takes the complete 99Food block, while food99FeeLabel above takes only the kind of one fee.
  // The label can therefore be checked apart from the rows that show it.
  registry.addFunction("MarketplaceRows.food99FeeRows", [](Obj block) {
    return rowsToJson(MarketplaceRows::food99FeeRows(OrderFood99::fromJson(block)));
  });
  // The type is optional, so a caller can pass null to see the label for an order that has no
  // delivery type.
  registry.addFunction("MarketplaceRows.food99DeliveryTypeLabel",
                       [](std::optional<std::int64_t> type) {
                         return MarketplaceRows::food99DeliveryTypeLabel(type);
                       });
  // A null name is passed through as an empty optional and not as an empty text, so the label rule
  // can tell the two apart.
  registry.addFunction(
      "MarketplaceRows.ifoodSponsorshipLabel",
      [](std::optional<std::string> name) { return MarketplaceRows::ifoodSponsorshipLabel(name); });
  registry.addFunction("MarketplaceRows.ifoodDiscountRows", [](Obj block) {
    return rowsToJson(MarketplaceRows::ifoodDiscountRows(OrderIfood::fromJson(block)));
  });
  // Reads a single coupon, while the discount rows entry below reads the block that holds it. The
  // two arguments are different JSON shapes and cannot be swapped.
  registry.addFunction("MarketplaceRows.queranaFoodCouponLabel", [](Obj coupon) {
    return MarketplaceRows::queranaFoodCouponLabel(OrderQueranaFoodCoupon::fromJson(coupon));
  });
  registry.addFunction("MarketplaceRows.queranaFoodDiscountRows", [](Obj block) {
    return rowsToJson(MarketplaceRows::queranaFoodDiscountRows(OrderQueranaFood::fromJson(block)));
  });
}

// Conversions take the source record in its own JSON form and print the
// block in the order's stored form.
void registerConversions(ProbeRegistry& registry) {
  // The place name travels beside the address because the conversion takes it as a separate
  // argument. Null means no name was given.
  registry.addFunction("CustomerAddressToOrder.toOrderShippingAddress",
                       [](Obj address, std::optional<std::string> placeName) {
                         return CustomerAddressToOrder::toOrderShippingAddress(
                                    CustomerAddress::fromJson(address), placeName)
                             .toJson();
                       });
  // The argument is read with the customer's reader and the result written by the order block's
  // writer. Passing an order's customer block here would go through the wrong reader.
  registry.addFunction("CustomerModelToOrder.toOrderCustomer", [](Obj customer) {
    return CustomerModelToOrder::toOrderCustomer(CustomerModel::fromJson(customer)).toJson();
  });
  registry.addFunction("TableModelToOrder.toOrderTable", [](Obj table) {
    return TableModelToOrder::toOrderTable(TableModel::fromJson(table)).toJson();
  });
  registry.addFunction("CourierModelToOrder.toOrderCourier", [](Obj courier) {
    return CourierModelToOrder::toOrderCourier(CourierModel::fromJson(courier)).toJson();
  });
  // Three sources make one item: the product, its category, and a price in cents that the caller
  // chooses. The price is a required argument of its own, so it is not looked up in the product
  // here.
  registry.addFunction("ProductModelToOrderItem.toOrderItem", [](Obj product, Obj category,
                                                                 std::int64_t priceCents) {
    return ProductModelToOrderItem::toOrderItem(ProductModel::fromJson(product),
                                                CategoryModel::fromJson(category), priceCents)
        .toJson();
  });
  // Name, price and time may each be null independently of the others. An absent price stays an
  // empty optional and is not turned into 0 cents, so the conversion can tell "not given" from
  // "free".
  registry.addFunction("FreightModelToOrder.toOrderFreight",
                       [](Obj freight, std::optional<std::string> name,
                          std::optional<std::int64_t> priceCents, std::optional<Obj> time) {
                         // The time arrives as optional JSON but the conversion wants an optional
                         // FreightTime, so it is parsed only when present. Calling the reader with
                         // no object would mean dereferencing an empty optional.
                         std::optional<FreightTime> t;
                         if (time) {
                           t = FreightTime::fromJson(*time);
                         }
                         return FreightModelToOrder::toOrderFreight(FreightModel::fromJson(freight),
                                                                    name, priceCents, t)
                             .toJson();
                       });
  // The creation time comes from the caller, so the printed entry can be predicted. The user's id
  // and name are separate optionals, and either may be null.
  registry.addFunction("StatusHistoryFactory.create", [](std::string status, UtcTime createdAt,
                                                         std::optional<std::string> userId,
                                                         std::optional<std::string> userName) {
    return StatusHistoryFactory::create(status, createdAt, userId, userName).toJson();
  });
  // Keeps three results apart: null when the function gives no list, [] when it gives an empty
  // one, and an array of texts otherwise.
  registry.addFunction("orderControlCodes", [](std::string text) {
    const auto codes = orderControlCodes(text);
    if (!codes) {
      // Both returns are wrapped in Value because the lambda's return type is deduced and has to
      // be the same on each path.
      return Value(nullptr);
    }
    boost::json::array out;
    for (const std::string& code : *codes) {
      out.emplace_back(boost::json::string(code));
    }
    return Value(std::move(out));
  });
}

}  // namespace

// The single entry point for this area. The helpers are independent, and their order here only
// sets the order of registration; a new group of entries has to be called from here to be
// reachable.
void registerOrderEntries(ProbeRegistry& registry) {
  registerOrderRecords(registry);
  registerOrderRules(registry);
  registerBlockRules(registry);
  registerConversions(registry);
}

}  // namespace pdv::probe
