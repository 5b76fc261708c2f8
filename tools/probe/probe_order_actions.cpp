// The pure rules of the order operations: quick actions and their helpers,
// cancellation scope and reasons, 99Food fee rows and the batch summary.

#include <boost/json/array.hpp>

#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/order/order_food99.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/models/catalog/payment_model.h"
#include "pdv/board/switch_payment_rules.h"
#include "pdv/workflow/cancellation_reasons_catalog.h"
#include "pdv/workflow/cancellation_scope_resolver.h"
#include "pdv/workflow/delivered_batch_finisher.h"
#include "pdv/workflow/food99_fee_rows.h"
#include "pdv/workflow/local_whatsapp.h"
#include "pdv/workflow/order_quick_actions.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using Json = boost::json::value;
using Obj = boost::json::object;

// Compares against orderQuickActionName, so the spelling is kept in one place and must match
// exactly. "finish" fails against ready and dispatch, then matches on the third turn. The
// candidates are listed by hand: a new action has to be added to this list and to the message
// below, or its name is refused.
OrderQuickAction actionArg(const std::string& name) {
  for (OrderQuickAction action : {OrderQuickAction::ready, OrderQuickAction::dispatch,
                                  OrderQuickAction::finish, OrderQuickAction::switchPayment}) {
    if (orderQuickActionName(action) == name) {
      return action;
    }
  }
  throw UsageError("no OrderQuickAction named " + name +
                   " (ready, dispatch, finish, switchPayment)");
}

// Null becomes nullopt, meaning no document. An empty object is not the same thing: it goes to
// fromJson like any other record.
std::optional<FiscalDocumentModel> documentArg(const std::optional<Obj>& json) {
  return json ? std::optional(FiscalDocumentModel::fromJson(*json)) : std::nullopt;
}

// Keeps order and duplicates, and an empty list gives an empty vector. One entry that is not a
// text refuses the whole list, so a rule does not run on part of its input.
std::vector<std::string> textsArg(const Json& list) {
  std::vector<std::string> out;
  if (!list.is_array()) {
    throw UsageError("expected a list of texts");
  }
  for (const Json& item : list.get_array()) {
    if (!item.is_string()) {
      throw UsageError("expected a list of texts");
    }
    out.emplace_back(item.get_string());
  }
  return out;
}

}  // namespace

void registerOrderActionEntries(ProbeRegistry& registry) {
  registry.addFunction("orderQuickActions", [](Obj order, bool tracker) {
    boost::json::array out;
    // The names come out in the order the rule returns the actions; nothing is sorted or filtered
    // here.
    for (OrderQuickAction action : orderQuickActions(OrderModel::fromJson(order), tracker)) {
      out.emplace_back(orderQuickActionName(action));
    }
    return Json(out);
  });
  registry.addFunction("orderTrackerEnabled", [](Obj order, std::optional<Obj> store) {
    // A null store is handed on as nullopt, which leaves the decision about an absent store to the
    // rule.
    return orderTrackerEnabled(OrderModel::fromJson(order),
                               store ? std::optional(StoreModel::fromJson(*store)) : std::nullopt);
  });
  registry.addFunction("orderDropAction", [](Obj order, Json statuses, bool tracker) {
    const auto action = orderDropAction(OrderModel::fromJson(order), textsArg(statuses), tracker);
    // Both branches are wrapped in Json because a conditional expression needs one common type.
    // Null means that the drop leads to no action.
    return action ? Json(orderQuickActionName(*action)) : Json(nullptr);
  });
  registry.addFunction("orderQuickActionLabel", [](Obj order, std::string action) {
    return orderQuickActionLabel(OrderModel::fromJson(order), actionArg(action));
  });
  // The wait in whole milliseconds.
  registry.addFunction("readyWait", [](Obj order, UtcTime now) -> std::optional<std::int64_t> {
    // Null and 0 are different answers: null means the rule gives no wait. The cast cuts off
    // fractions of a millisecond, so 1999.9 ms becomes 1999.
    const auto wait = readyWait(OrderModel::fromJson(order), now);
    if (!wait) {
      return std::nullopt;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(*wait).count();
  });
  registry.addFunction("canSwitchPaymentAtDelivery", [](Obj order) {
    return canSwitchPaymentAtDelivery(OrderModel::fromJson(order));
  });
  registry.addFunction("nfceLocksPayments", [](Json list) {
    std::vector<FiscalDocumentModel> documents;
    // Anything that is not a list, null included, counts as no documents. Within a list the
    // entries are held to more: as_object() throws on one that is not an object.
    if (list.is_array()) {
      for (const Json& item : list.get_array()) {
        documents.push_back(FiscalDocumentModel::fromJson(item.as_object()));
      }
    }
    return nfceLocksPayments(documents);
  });
  registry.addFunction("switchPaymentOtherMethods", [](Obj order, Json methods) {
    std::vector<PaymentModel> list;
    // Follows the same convention as nfceLocksPayments: no list means no methods, and an entry
    // that is not an object throws.
    if (methods.is_array()) {
      for (const Json& item : methods.get_array()) {
        list.push_back(PaymentModel::fromJson(item.as_object()));
      }
    }
    boost::json::array ids;
    // Only the ids are returned, since the caller already holds the full methods it passed in.
    for (const PaymentModel& method : switchPaymentOtherMethods(OrderModel::fromJson(order), list)) {
      ids.emplace_back(method.id);
    }
    return boost::json::value(std::move(ids));
  });
  registry.addFunction("switchPaymentTotalLine",
                       [](std::int64_t oldTotal, std::optional<std::int64_t> newTotal) {
                         return switchPaymentTotalLine(oldTotal, newTotal);
                       });
  // Of the two arguments only the old total is required; the new one may be left out and then
  // reaches the rule as an empty optional.
  registry.setRequiredArity("switchPaymentTotalLine", 1);
  registry.addFunction("localWhatsAppNumber",
                       [](std::optional<std::string> phone) { return localWhatsAppNumber(phone); });

  registry.addFunction("CancellationScopeResolver.resolve", [](std::optional<Obj> document,
                                                               std::optional<UtcTime> now) {
    // Without `now` the device clock is used, so the answer can change from one run to the next.
    // Pass `now` to get a repeatable result.
    return std::string(cancellationScopeName(
        CancellationScopeResolver::resolve(documentArg(document), now.value_or(deviceNowUtc()))));
  });
  registry.setRequiredArity("CancellationScopeResolver.resolve", 1);
  registry.addFunction("CancellationScopeResolver.nfceUnavailableReason",
                       [](std::optional<Obj> document, std::optional<UtcTime> now) {
                         // Uses the same document reading and clock fallback as resolve. To
                         // compare the two entries for one moment, pass the same `now` to both.
                         return CancellationScopeResolver::nfceUnavailableReason(
                             documentArg(document), now.value_or(deviceNowUtc()));
                       });
  registry.setRequiredArity("CancellationScopeResolver.nfceUnavailableReason", 1);
  registry.addFunction(
      "CancellationReasonsCatalog.food99", [](std::optional<std::int64_t> deliveryType) {
        boost::json::array out;
        for (const auto& reason : CancellationReasonsCatalog::food99(deliveryType)) {
          out.push_back(reason.toJson());
        }
        return Json(out);
      });

  registry.addFunction("food99FeeRows", [](std::optional<Obj> block) {
    boost::json::array out;
    // A null block is passed as nullopt instead of being replaced by an empty one, so the rule
    // sees that the order has no such block.
    for (const Food99FeeRow& row :
         food99FeeRows(block ? std::optional(OrderFood99::fromJson(*block)) : std::nullopt)) {
      out.push_back(Obj{{"cents", row.cents}, {"label", row.label}});
    }
    return Json(out);
  });
  // The batch finishing's summary toast: its kind and text.
  registry.addFunction("_report", [](std::int64_t finished, Json attention) {
    // JSON integers arrive with 64 bits while the summary takes an int, hence the cast.
    // `attention` has to be a list of texts; null is refused by textsArg, unlike the lists above
    // that accept it.
    const DeliveredBatchSummary summary =
        DeliveredBatchFinisher::summary(static_cast<int>(finished), textsArg(attention));
    return Json(Obj{{"kind", summary.kind}, {"message", summary.text}});
  });
}

}  // namespace pdv::probe
