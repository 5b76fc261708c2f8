// The checkout: payment badge, chip row, typed amounts, payment limits,
// tile and chip texts, read-only rows, the summary rows, the main button's
// control and the courier prompt, the info bar's clock and the cart card.
// Orders, payments, methods and couriers travel in their stored forms.

#include <boost/json.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/payment_model.h"
#include "core/models/courier/courier_model.h"
#include "core/models/order/order_model.h"
#include "core/models/order/order_payment.h"
#include "core/models/order/order_querana_food_coupon.h"
#include "pdv/editor/checkout_payment_rules.h"
#include "pdv/editor/checkout_rules.h"
#include "pdv/editor/order_summary_rules.h"
#include "pdv/editor/submit_button_rules.h"
#include "pdv/workflow/order_quick_actions.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_record_args.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// Each tone gets a fixed text. `outline` leaves the switch and shares the final return, so a value
// outside the enumerators also ends as "outline" instead of running off the end of the function.
// There is no `default`, which lets a compiler warn when a new tone is added without a name.
const char* checkoutToneName(PaymentTone tone) {
  switch (tone) {
    case PaymentTone::success:
      return "success";
    case PaymentTone::warning:
      return "warning";
    case PaymentTone::info:
      return "info";
    case PaymentTone::danger:
      return "danger";
    case PaymentTone::outline:
      break;
  }
  return "outline";
}

// Keeps "no text" apart from "empty text": an absent optional becomes JSON null, while an engaged
// empty string stays "". The entries below rely on this so that a result key is present even when
// its rule gives nothing.
value checkoutOptionalText(const std::optional<std::string>& text) {
  return text ? value(boost::json::string(*text)) : value(nullptr);
}

// The reverse direction for the store argument. Null, a number or any other kind that isn't a
// string counts as no store and raises no error.
std::optional<std::string> checkoutOptionalStore(const value& store) {
  return store.is_string() ? std::optional<std::string>(std::string(store.as_string()))
                           : std::nullopt;
}

// Turns summary rows into JSON in their given order. The charges, the payments and the single
// total all pass through here, so a field added to a row shows up in all three.
value checkoutRows(const std::vector<OrderSummaryRow>& rows) {
  array out;
  for (const OrderSummaryRow& row : rows) {
    object entry;
    entry["label"] = row.label;
    entry["value"] = row.value;
    // The last branch catches everything that is neither plain nor emphasised, so a further style
    // would be reported as "small" until it gets its own branch.
    entry["style"] = row.style == SummaryRowStyle::plain        ? "plain"
                     : row.style == SummaryRowStyle::emphasised ? "emphasised"
                                                                : "small";
    entry["tone"] = row.tone ? value(checkoutToneName(*row.tone)) : value(nullptr);
    out.emplace_back(std::move(entry));
  }
  return out;
}

// The action is turned into text by position, so `kActions` must list its names in the same order
// as the enumerators of the action type. The table has nine names, which allows values 0 to 8. An
// enumerator inserted in the middle shifts the names after it, and one added at the end needs a
// tenth name, because the lookup has no range check.
value checkoutPart(const SubmitPart& part) {
  static const char* const kActions[] = {
      "none",  "save",    "finish", "accept", "acceptItems", "releaseSchedule", "startPreparation",
      "ready", "dispatch"};
  object out;
  out["label"] = part.label;
  out["action"] = kActions[static_cast<int>(part.action)];
  return out;
}

}  // namespace

// Registers one lambda per checkout rule. None of them captures anything, so a result depends on
// the arguments of that call alone. The usual path is to decode the stored JSON into models, call
// the rule once and flatten its answer into JSON.
void registerCheckoutEntries(ProbeRegistry& registry) {
  registry.addFunction("PaymentStatusBadge", [](value payments, std::int64_t total) {
    const PaymentBadgeText badge = paymentStatusBadge(recordsArg<OrderPayment>(payments), total);
    object out;
    out["text"] = badge.text;
    out["tone"] = checkoutToneName(badge.tone);
    return out;
  });
  registry.addFunction(
      "PaymentMethodChips.layout", [](std::int64_t count, std::int64_t width, bool compact) {
        // `count` arrives signed and is cast to an unsigned size, so it has to be zero or more: -1
        // would turn into the largest possible count. `width` is narrowed to int in the same call.
        const PaymentChipLayout layout =
            paymentChipLayout(static_cast<std::size_t>(count), static_cast<int>(width), compact);
        object out;
        out["chipSize"] = layout.chipSize;
        out["iconSize"] = layout.iconSize;
        // The cast fixes the JSON number as a signed 64-bit one, whatever integer type the layout
        // uses for the field.
        out["shown"] = static_cast<std::int64_t>(layout.shownMethods);
        out["others"] = layout.others;
        return out;
      });
  registry.addFunction("typedPaymentCents",
                       [](std::string text) { return typedPaymentCents(text); });
  registry.addFunction("PaymentCard.limit",
                       [](value payments, std::int64_t index, std::int64_t base) {
                         // The index counts from zero into the decoded payments. It is cast to
                         // unsigned here without a check, so a negative index would reach the rule
                         // as a huge one.
                         return paymentLimitCents(recordsArg<OrderPayment>(payments),
                                                  static_cast<std::size_t>(index), base);
                       });
  registry.addFunction("editedPayment", [](std::int64_t typed, value method, object payment,
                                           std::int64_t limit) {
    // Holds the decoded method for the length of the call. The rule takes a pointer, where null
    // means no method was given, and that pointer aims into this optional, so it must outlive the
    // call below.
    std::optional<PaymentModel> known;
    if (method.is_object()) {
      known = PaymentModel::fromJson(method.as_object());
    }
    return editedPayment(typed, known ? &*known : nullptr, OrderPayment::fromJson(payment), limit)
        .toJson();
  });
  registry.addFunction("InlinePaymentCard.onChanged", [](std::string text, value method,
                                                         object payment, std::int64_t limit) {
    // The same arrangement as in `editedPayment`: anything but an object leaves this empty and the
    // rule receives a null pointer.
    std::optional<PaymentModel> known;
    if (method.is_object()) {
      known = PaymentModel::fromJson(method.as_object());
    }
    const PaymentAmountEdit edit =
        paymentAmountEdit(text, known ? &*known : nullptr, OrderPayment::fromJson(payment), limit);
    object out;
    // Null here means the rule asks for no replacement of the typed text. An empty string would
    // mean the replacement is itself empty.
    out["fieldText"] = checkoutOptionalText(edit.replacedText);
    out["payment"] = edit.payment.toJson();
    return out;
  });
  registry.addFunction("InlinePaymentCard.footer", [](object payment) {
    // The three footer texts are independent optionals, so one can be null while the others carry
    // text.
    const InlinePaymentFooter footer = inlinePaymentFooter(OrderPayment::fromJson(payment));
    object out;
    out["discount"] = checkoutOptionalText(footer.discount);
    out["total"] = checkoutOptionalText(footer.total);
    out["side"] = checkoutOptionalText(footer.side);
    return out;
  });
  registry.addFunction("_formatFeeInfo", [](object method) {
    return checkoutOptionalText(paymentFeeInfo(PaymentModel::fromJson(method)));
  });
  registry.addFunction("_surchargeBadge", [](object method) {
    return checkoutOptionalText(paymentSurchargeBadge(PaymentModel::fromJson(method)));
  });
  // `store` is taken as a raw JSON value and not as a string, which lets a caller pass null for
  // "no store".
  registry.addFunction("_discountBadge", [](object method, std::string channel, value store) {
    return checkoutOptionalText(paymentDiscountBadge(PaymentModel::fromJson(method), channel,
                                                     checkoutOptionalStore(store)));
  });
  registry.addFunction("isUsablePaymentMethod", [](object method) {
    return isUsablePaymentMethod(PaymentModel::fromJson(method));
  });
  registry.addFunction("_readOnlyLabel", [](object payment, value methods) {
    return readOnlyPaymentLabel(OrderPayment::fromJson(payment), recordsArg<PaymentModel>(methods));
  });
  registry.addFunction("_OnlinePaymentTag",
                       [](std::string channel) { return onlinePaymentTag(channel); });
  registry.addFunction("_ReadOnlyPaymentItem.change", [](object payment) {
    return checkoutOptionalText(receivedAndChangeText(OrderPayment::fromJson(payment)));
  });
  registry.addFunction("_couponLabel", [](object coupon) {
    return summaryCouponLabel(OrderQueranaFoodCoupon::fromJson(coupon));
  });
  registry.addFunction("OrderSummarySection.rows", [](object order, bool excess) {
    const OrderSummary summary = orderSummary(OrderModel::fromJson(order), excess);
    object out;
    out["charges"] = checkoutRows(summary.charges);
    // The key is written in both branches, as an object or as null, so a reader can tell "no
    // switch" from a forgotten field.
    if (summary.serviceChargeSwitch) {
      object row;
      row["label"] = summary.serviceChargeSwitch->label;
      row["value"] = summary.serviceChargeSwitch->value;
      row["on"] = summary.serviceChargeSwitch->on;
      out["serviceChargeSwitch"] = std::move(row);
    } else {
      out["serviceChargeSwitch"] = nullptr;
    }
    // Wraps the one total row in a list, converts it and takes the first element back out, which
    // gives the total the same label, value, style and tone fields as the other rows. The list
    // always holds one element, so `at(0)` can't fail.
    out["total"] = checkoutRows({summary.total}).as_array().at(0);
    out["withoutDiscount"] = checkoutOptionalText(summary.withoutDiscount);
    out["payments"] = checkoutRows(summary.payments);
    return out;
  });
  registry.addFunction("MobileSubmitButton.control", [](object order, object inputs) {
    SubmitInputs in;
    // A missing key leaves the default of `SubmitInputs` in place, while a key with a value that
    // isn't a boolean sets the field to false. So {"tracker": "yes"} gives false, and {} gives
    // whatever the struct starts with. `finishNow` follows the same rule.
    if (const value* tracker = inputs.if_contains("tracker")) {
      in.tracker = tracker->is_bool() && tracker->as_bool();
    }
    if (const value* finishNow = inputs.if_contains("finishNow")) {
      in.finishNow = finishNow->is_bool() && finishNow->as_bool();
    }
    const SubmitControl control = submitControlFor(OrderModel::fromJson(order), in);
    // Indexed by the numeric value of the layout, so the names must stay in the order of the
    // `SubmitLayout` enumerators.
    static const char* const kLayouts[] = {"nothing", "single", "pair", "split"};
    object out;
    out["layout"] = kLayouts[static_cast<int>(control.layout)];
    // With the layout "nothing" the result holds the layout key alone. The other keys are left
    // out, not set to null, so a reader must look at the layout first.
    if (control.layout != SubmitLayout::nothing) {
      out["main"] = checkoutPart(control.main);
      array menu;
      for (const SubmitPart& part : control.menu) {
        menu.emplace_back(checkoutPart(part));
      }
      out["menu"] = std::move(menu);
      out["rightIsSplit"] = control.rightIsSplit;
      out["disabled"] = control.alwaysDisabled;
    }
    return out;
  });
  registry.addFunction("shouldPromptForCourier", [](value couriers, object order) {
    // Keeps two cases apart: anything but an array leaves the optional empty, while [] gives an
    // engaged, empty list.
    std::optional<std::vector<std::shared_ptr<CourierModel>>> list;
    if (couriers.is_array()) {
      // Must come before the loop. It creates the vector that `push_back` writes to, and it is
      // what makes an empty array count as a list.
      list.emplace();
      for (const CourierModel& courier : recordsArg<CourierModel>(couriers)) {
        // The rule expects shared pointers, so each decoded courier is copied into its own shared
        // object, which doesn't depend on the temporary vector being looped over.
        list->push_back(std::make_shared<CourierModel>(courier));
      }
    }
    return shouldPromptForCourier(list, OrderModel::fromJson(order));
  });
  registry.addFunction("OrderInfoBar.elapsed", [](std::int64_t seconds) {
    return elapsedClockText(std::chrono::seconds(seconds));
  });
  registry.addFunction("CartSummaryCard.text",
                       [](std::int64_t lines) { return cartSummaryCountText(lines); });
}

}  // namespace pdv::probe
