// Order lines, payments and the pricing rules over them.

#include "core/models/json/record_reader.h"
#include "core/models/order/order_item.h"
#include "core/models/order/order_payment.h"
#include "core/models/order/order_taxation.h"
#include "core/utils/complement_quantity.h"
#include "core/utils/order_payment_values.h"
#include "core/utils/order_totals.h"
#include "core/utils/payment_discount.h"
#include "core/utils/payment_utils.h"
#include "core/utils/upsell_discount_utils.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_record_args.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

// Arguments are read through the records' own readers, so a bad argument
// fails with the same message a bad record would.
template <typename T>
T recordArg(const boost::json::object& json) {
  // Nothing is checked here. T only needs a static fromJson taking an object, which the local
  // Probe types below provide as well as the order records.
  return T::fromJson(json);
}

// Keeps an absent amount apart from a zero one: an empty optional becomes JSON null, while an
// optional holding 0 becomes the number 0. Both branches are spelled as a JSON value because the
// conditional operator needs one common type.
boost::json::value optionalCents(const std::optional<std::int64_t>& v) {
  return v ? boost::json::value(*v) : boost::json::value(nullptr);
}

// Stand-ins for the catalog records the complement rules read, with the
// catalog's JSON keys.
struct ProbeComplement {
  // ComplementQuantity::increment is handed this type directly, although the type is local to this
  // file, so it must be generic over the complement and find its data by member name. Renaming a
  // field here can therefore stop that call from compiling.
  std::string id;
  std::string name;
  std::int64_t priceCents = 0;
  bool isUnique = false;

  static ProbeComplement fromJson(const boost::json::object& json) {
    RecordReader r(json, "ComplementModel");
    // The braces fill the members by position, so this list must follow the declaration order.
    // Swapping id and name in only one of the two places would still compile, since both are
    // strings, and would exchange their values. Braced values are also evaluated left to right, so
    // id is read before name and price_cents.
    return {r.text("id"), r.text("name"), r.integer("price_cents"),
            r.booleanOr("is_unique", false)};
  }
};

struct ProbeGroupItem {
  // The price has no fallback in fromJson, unlike the other two members. An item given as
  // {"price_cents": 250} reads as 250 cents, no quantity limit of its own, and active.
  std::int64_t priceCents = 0;
  // Empty means that no limit was given, which is a different input from a limit of 0. Replacing
  // the optional with a plain integer would merge the two.
  std::optional<std::int64_t> maxQuantity;
  bool isActive = true;

  static ProbeGroupItem fromJson(const boost::json::object& json) {
    RecordReader r(json, "CompositionGroupItem");
    return {r.integer("price_cents"), r.optInteger("max_quantity"), r.booleanOr("is_active", true)};
  }
};

// One group of options as ComplementQuantity::requiredGroupsMin reads it. Each key has a fallback,
// so {} gives a group with bounds 0 and 0 that is not required, has no items and is active. The
// fallbacks are written twice, as member defaults and in fromJson, and the two should change
// together.
struct ProbeGroup {
  std::int64_t minValue = 0;
  std::int64_t maxValue = 0;
  bool required = false;
  std::vector<ProbeGroupItem> items;
  bool isActive = true;

  static ProbeGroup fromJson(const boost::json::object& json) {
    RecordReader r(json, "CompositionGrouped");
    // The order follows the declaration above. minValue and maxValue share a type, so exchanging
    // them here would compile without a warning and turn the bounds around.
    return {r.integerOr("min_value", 0), r.integerOr("max_value", 0),
            r.booleanOr("required", false), r.recordsOr<ProbeGroupItem>("items"),
            r.booleanOr("is_active", true)};
  }
};

// {"<product id>": stacks?}; a product not listed has no campaign rate.
CampaignStackingLookup stackingFrom(const boost::json::object& byProduct) {
  // The object is captured by value, so the returned lookup stays usable after the caller's
  // argument is gone. The second parameter is unnamed because the answer depends on the product id
  // alone.
  return [byProduct](const std::string& productId, const std::optional<std::string>&) {
    const boost::json::value* v = byProduct.if_contains(productId);
    // There are three answers: true, false or empty. With {"p1": true, "p2": false}, p1 gives
    // true, p2 gives false and p3 gives empty. An entry that is not a JSON boolean, such as {"p1":
    // 1}, also counts as not listed, so it is not read as true.
    return v != nullptr && v->is_bool() ? std::optional<bool>(v->get_bool()) : std::nullopt;
  };
}

// The template argument picks the C++ type and the string is the name it is registered under. The
// two are matched only by hand, so a wrong pairing would compile.
void registerLineRecords(ProbeRegistry& registry) {
  registry.addRecord<OrderItem>("OrderItem");
  // OrderItem is the one type here with a second pair of conversions. addRecord is given only the
  // type, while the wire reader and writer are passed as member pointers under the same name, so
  // both lines must use the same string.
  registry.setWireForms<OrderItem>("OrderItem", &OrderItem::fromWireJson, &OrderItem::toWireJson);
  registry.addRecord<OrderProduct>("OrderProduct");
  registry.addRecord<OrderComplement>("OrderComplement");
  registry.addRecord<OrderTaxation>("OrderTaxation");
  registry.addRecord<OrderTaxationIbs>("OrderTaxationIbs");
  registry.addRecord<OrderTaxationIbsUf>("OrderTaxationIbsUf");
  registry.addRecord<OrderTaxationIbsMun>("OrderTaxationIbsMun");
  registry.addRecord<OrderTaxationCbs>("OrderTaxationCbs");
  registry.addRecord<OrderItemComposition>("OrderItemComposition");
  registry.addRecord<OrderItemCompositionGrouped>("OrderItemCompositionGrouped");
  registry.addRecord<OrderItemCompositionGroupedItem>("OrderItemCompositionGroupedItem");
  registry.addRecord<OrderItemQuestion>("OrderItemQuestion");
  registry.addRecord<OrderDivider>("OrderDivider");
  registry.addRecord<OrderCombo>("OrderCombo");
  registry.addRecord<OrderCampaign>("OrderCampaign");
  registry.addRecord<OrderItemUpsell>("OrderItemUpsell");
  registry.addRecord<OrderPayment>("OrderPayment");
  registry.addRecord<OrderPaymentFee>("OrderPaymentFee");
  registry.addRecord<OrderPaymentDiscount>("OrderPaymentDiscount");
}

// Each function builds its own record from its argument, so calls share no state and can run in
// any order. A change made by one call shows only in the JSON that this call returns.
void registerLineRules(ProbeRegistry& registry) {
  using Obj = boost::json::object;
  // The lambdas below capture this helper by value with [=]. They are kept by the registry and run
  // after this function has returned, so capturing by reference would leave them with a dangling
  // local.
  const auto line = [](const Obj& json) { return recordArg<OrderItem>(json); };
  registry.addFunction("OrderItem.unit", [=](Obj j) { return line(j).unit(); });
  registry.addFunction("OrderItem.amount", [=](Obj j) { return line(j).amount(); });
  registry.addFunction("OrderItem.addonsCents", [=](Obj j) { return line(j).addonsCents(); });
  registry.addFunction("OrderItem.addonsLineCents",
                       [=](Obj j) { return line(j).addonsLineCents(); });
  registry.addFunction("OrderItem.unitDisplayCents",
                       [=](Obj j) { return line(j).unitDisplayCents(); });
  registry.addFunction("OrderItem.unitListPriceCents",
                       [=](Obj j) { return line(j).unitListPriceCents(); });
  registry.addFunction("OrderItem.canSplit", [=](Obj j) { return line(j).canSplit(); });
  registry.addFunction("OrderItem.showsEach", [=](Obj j) { return line(j).showsEach(); });
  registry.addFunction("OrderItem.eachLabel", [=](Obj j) { return line(j).eachLabel(); });
  registry.addFunction("OrderItem.toWireJson", [=](Obj j) { return line(j).toWireJson(); });
  // adoptWirePricing changes the line in place, so the line needs a named variable and the whole
  // record is returned. That lets a caller compare all of its fields before and after.
  registry.addFunction("OrderItem.adoptWirePricing", [=](Obj j) {
    OrderItem item = line(j);
    item.adoptWirePricing();
    return item.toJson();
  });
  registry.addFunction("OrderProduct.unit",
                       [](Obj j) { return recordArg<OrderProduct>(j).unit(); });
  registry.addFunction("OrderProduct.displayName",
                       [](Obj j) { return recordArg<OrderProduct>(j).displayName(); });

  registry.addFunction("upsellLineDiscountCents",
                       [=](Obj j) { return upsellLineDiscountCents(line(j)); });
  registry.addFunction("applyUpsellPricing", [=](Obj j) {
    OrderItem item = line(j);
    Obj out;
    // This must run before the line is turned into JSON, because applyUpsellPricing works on item
    // itself. Writing "line" first would report the state before pricing next to the result of
    // applying it.
    out["applied"] = applyUpsellPricing(item);
    out["line"] = item.toJson();
    return out;
  });
}

// Lists of payments arrive as a plain JSON value and go through recordsArg, while a single payment
// or fee arrives as an object and goes through recordArg.
void registerPaymentRules(ProbeRegistry& registry) {
  using Obj = boost::json::object;
  using Value = boost::json::value;
  const auto payment = [](const Obj& json) { return recordArg<OrderPayment>(json); };
  registry.addFunction("OrderPayment.displayName", [=](Obj j) { return payment(j).displayName(); });
  registry.addFunction("OrderPayment.effectivePaidAmountCents",
                       [=](Obj j) { return payment(j).effectivePaidAmountCents(); });
  registry.addFunction("OrderPayment.changeCents", [=](Obj j) { return payment(j).changeCents(); });
  // Here the record is the fee rule alone, without a payment around it, and base is the amount in
  // cents that the fee is worked out on.
  registry.addFunction("OrderPaymentFee.calculateTotalCents", [](Obj fee, std::int64_t base) {
    return recordArg<OrderPaymentFee>(fee).calculateTotalCents(base);
  });

  // Values of a whole order, from its payments (and total or status).
  registry.addFunction("OrderPaymentValues.totalPaidCents", [](Value payments) {
    return OrderPaymentValues::totalPaidCents(recordsArg<OrderPayment>(payments));
  });
  // The registered argument order is payments first and then the total, while the C++ function
  // takes the total first. The same turn is made for isPaid and hasPaymentMismatch, and for the
  // status in awaitingOnlinePayment.
  registry.addFunction(
      "OrderPaymentValues.remainingAmountCents", [](Value payments, std::int64_t total) {
        return OrderPaymentValues::remainingAmountCents(total, recordsArg<OrderPayment>(payments));
      });
  registry.addFunction("OrderPaymentValues.isPaid", [](Value payments, std::int64_t total) {
    return OrderPaymentValues::isPaid(total, recordsArg<OrderPayment>(payments));
  });
  registry.addFunction(
      "OrderPaymentValues.hasPaymentMismatch", [](Value payments, std::int64_t total) {
        return OrderPaymentValues::hasPaymentMismatch(total, recordsArg<OrderPayment>(payments));
      });
  registry.addFunction("OrderPaymentValues.totalChangeCents", [](Value payments) {
    return OrderPaymentValues::totalChangeCents(recordsArg<OrderPayment>(payments));
  });
  registry.addFunction("OrderPaymentValues.totalPaymentFeesCents", [](Value payments) {
    return OrderPaymentValues::totalPaymentFeesCents(recordsArg<OrderPayment>(payments));
  });
  registry.addFunction("OrderPaymentValues.awaitingOnlinePayment", [](Value payments,
                                                                      std::string status) {
    return OrderPaymentValues::awaitingOnlinePayment(status, recordsArg<OrderPayment>(payments));
  });
  registry.addFunction("OrderPaymentValues.onlinePaymentExpiresAt", [](Value payments) {
    return OrderPaymentValues::onlinePaymentExpiresAt(recordsArg<OrderPayment>(payments));
  });

  registry.addFunction(
      "PaymentUtils.calculatePaymentAmount",
      [](std::int64_t tendered, std::optional<Obj> fee, bool isCash, std::int64_t remaining) {
        std::optional<OrderPaymentFee> rule;
        // No fee leaves rule empty, and calculatePaymentAmount receives that empty optional. An
        // empty object is not the same thing: it is still read as an OrderPaymentFee record, with
        // whatever that reader demands of its keys.
        if (fee) {
          rule = recordArg<OrderPaymentFee>(*fee);
        }
        const PaymentAmountResult r =
            PaymentUtils::calculatePaymentAmount(tendered, rule, isCash, remaining);
        Obj out;
        out["tendered_cents"] = r.tenderedCents;
        out["applied_cents"] = r.appliedCents;
        out["fee_cents"] = r.feeCents;
        return out;
      });
  registry.addFunction("PaymentUtils.calculateTotalFeesCents", [](Value payments) {
    // Null is passed on as an empty optional so that the case without a list can be told apart
    // from an empty list []. Both returns must have the same type, because the lambda states none
    // and the compiler deduces it from them.
    if (payments.is_null()) {
      return PaymentUtils::calculateTotalFeesCents(std::optional<std::vector<OrderPayment>>());
    }
    return PaymentUtils::calculateTotalFeesCents(recordsArg<OrderPayment>(payments));
  });
  registry.addFunction("PaymentUtils.calculateTotalPaidCents", [](Value payments) {
    return PaymentUtils::calculateTotalPaidCents(recordsArg<OrderPayment>(payments));
  });

  registry.addFunction("commonPaymentDiscountBps", [](Value payments) {
    return commonPaymentDiscountBps(recordsArg<OrderPayment>(payments));
  });
  // This one takes the total before the payments, unlike the OrderPaymentValues functions above.
  // The shares are written out in the order in which splitPaymentDiscount returns them.
  registry.addFunction("splitPaymentDiscount", [](std::int64_t total, Value payments) {
    boost::json::array out;
    for (const std::int64_t share :
         splitPaymentDiscount(total, recordsArg<OrderPayment>(payments))) {
      out.emplace_back(share);
    }
    // The round brackets matter. In Boost.JSON, braces would pick the initializer-list
    // constructor, so shares [60, 40] would come out as [[60, 40]].
    return Value(std::move(out));
  });
  registry.addFunction("paymentDiscountEligible", [](Obj item, Obj stacking) {
    return paymentDiscountEligible(recordArg<OrderItem>(item), stackingFrom(stacking));
  });
  registry.addFunction("applyPaymentDiscount", [](Value items, Value payments, Obj stacking) {
    // Lines and payments are held in named variables because both are written out again after
    // applyPaymentDiscount has worked on them. Converting them earlier would lose its changes.
    std::vector<OrderItem> lines = recordsArg<OrderItem>(items);
    std::vector<OrderPayment> pays = recordsArg<OrderPayment>(payments);
    const auto orderShare = applyPaymentDiscount(lines, pays, stackingFrom(stacking));
    Obj out;
    out["items"] = recordsToArray(lines);
    out["payments"] = recordsToArray(pays);
    // Null here means that no order share was returned, while 0 means a share of zero cents.
    out["payment_discount_cents"] = optionalCents(orderShare);
    return out;
  });

  // {"items", "payments", "coupon_discount_cents", "service_charge":
  // {"is_permitted", "fee_cents"}, "freight_price_cents",
  // "ifood_additional_fee_cents", "food99_additional_fee_cents"}
  registry.addFunction("computeOrderTotals", [](Obj json) {
    RecordReader r(json, "OrderTotalsInput");
    const std::vector<OrderItem> lines = r.recordsOr<OrderItem>("items");
    const std::vector<OrderPayment> pays = r.recordsOr<OrderPayment>("payments");
    OrderTotalsInput input;
    // The input is given the named vectors, not temporaries. They live until the lambda ends, so
    // they are still valid when computeOrderTotals runs, whether or not the input keeps its own
    // copy.
    input.lines = lines;
    input.payments = pays;
    // A missing coupon counts as 0, while freight and the two additional fees below stay empty
    // when missing. So {"coupon_discount_cents": 500} gives no lines, no payments, a coupon of 500
    // and three empty amounts.
    input.couponDiscountCents = r.integerOr("coupon_discount_cents", 0);
    // Without a service_charge object, both service fields keep the defaults of OrderTotalsInput.
    // With one that lacks is_permitted, the charge is set as not permitted even if fee_cents is
    // present.
    if (const auto service = r.optMap("service_charge")) {
      RecordReader s(*service, "OrderServiceCharge");
      input.serviceChargePermitted = s.booleanOr("is_permitted", false);
      input.serviceChargeFeeCents = s.optInteger("fee_cents");
    }
    input.freightPriceCents = r.optInteger("freight_price_cents");
    input.ifoodAdditionalFeeCents = r.optInteger("ifood_additional_fee_cents");
    input.food99AdditionalFeeCents = r.optInteger("food99_additional_fee_cents");
    const OrderTotals t = computeOrderTotals(input);
    Obj out;
    out["sub_total_cents"] = t.subTotalCents;
    // Discount and payment fee can be null in the result, whereas the subtotal and the total are
    // written as plain numbers.
    out["discount_cents"] = optionalCents(t.discountCents);
    out["payment_fee_cents"] = optionalCents(t.paymentFeeCents);
    out["total_price_cents"] = t.totalPriceCents;
    return out;
  });
}

void registerComplementRules(ProbeRegistry& registry) {
  using Obj = boost::json::object;
  using Value = boost::json::value;
  registry.addFunction("ComplementQuantity.quantityOf", [](Value complements, std::string id) {
    return ComplementQuantity::quantityOf(recordsArg<OrderComplement>(complements), id);
  });
  // The first three arguments are plain integers of the same type, so exchanging two of them
  // compiles and only shows in the answer. itemMax is optional, to allow an option without a limit
  // of its own.
  registry.addFunction("ComplementQuantity.canIncrementOption",
                       [](std::int64_t current, std::int64_t groupMax, std::int64_t groupTotal,
                          std::optional<std::int64_t> itemMax) {
                         return ComplementQuantity::canIncrementOption(current, groupMax,
                                                                       groupTotal, itemMax);
                       });
  // The list holds complements already on the order, but the one being added is read in its
  // catalog form and so needs price_cents. Decrement below needs just an id.
  registry.addFunction("ComplementQuantity.increment", [](Value complements, Obj complement) {
    return Value(recordsToArray(ComplementQuantity::increment(recordsArg<OrderComplement>(complements),
                                                       recordArg<ProbeComplement>(complement))));
  });
  registry.addFunction("ComplementQuantity.decrement", [](Value complements, std::string id) {
    return Value(
        recordsToArray(ComplementQuantity::decrement(recordsArg<OrderComplement>(complements), id)));
  });
  registry.addFunction("ComplementQuantity.itemExtrasCents", [](Obj item) {
    return ComplementQuantity::itemExtrasCents(recordArg<OrderItem>(item));
  });
  registry.addFunction("ComplementQuantity.requiredGroupsMin", [](Value groups) {
    // Null groups reach the rule as an empty optional, apart from an empty list. The optional is
    // written with its full type because std::nullopt alone would not name a group type.
    const RequiredGroupsMin min =
        groups.is_null()
            ? ComplementQuantity::requiredGroupsMin(std::optional<std::vector<ProbeGroup>>())
            : ComplementQuantity::requiredGroupsMin(recordsArg<ProbeGroup>(groups));
    Obj out;
    out["cents"] = min.cents;
    out["varies"] = min.varies;
    return out;
  });
}

}  // namespace

// The four helpers above have internal linkage, so this is the way into them from other sources. A
// new group of entries has to be called here to be registered.
void registerOrderLineEntries(ProbeRegistry& registry) {
  registerLineRecords(registry);
  registerLineRules(registry);
  registerPaymentRules(registry);
  registerComplementRules(registry);
}

}  // namespace pdv::probe
