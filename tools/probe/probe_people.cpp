// pdv-probe entries of the store, people, customer and courier records.
//
// Records without a JSON writer of their own (the sign-in and courier-service
// replies) print their developer view (describe()). Views of the store and its
// fiscal blocks mask the NFC-e security codes, and sign-in replies mask the
// tokens: the probe is a developer view like any other.

#include <boost/json.hpp>

#include "core/models/auth/auth_permission.h"
#include "core/models/auth/auth_user.h"
#include "core/models/auth/login_result.h"
#include "core/models/auth/membership.h"
#include "core/models/auth/tenant_page.h"
#include "core/models/auth/tenant_summary.h"
#include "core/models/auth/token_pair.h"
#include "core/models/courier/courier_model.h"
#include "core/models/courier_service/courier_board.h"
#include "core/models/courier_service/courier_enums.h"
#include "core/models/courier_service/courier_pairing.h"
#include "core/models/courier_service/courier_position.h"
#include "core/models/courier_service/courier_route.h"
#include "core/models/courier_service/courier_settlement.h"
#include "core/models/courier_service/courier_shift_view.h"
#include "core/models/courier_service/pay_breakdown.h"
#include "core/models/courier_service/route_plan.h"
#include "core/models/courier_service/route_suggestion.h"
#include "core/models/courier_service/settlement_input.h"
#include "core/models/courier_service/settlement_preview.h"
#include "core/models/courier_service/shift_summary.h"
#include "core/models/customer/customer_model.h"
#include "core/models/json/record_reader.h"
#include "core/models/people/group_model.h"
#include "core/models/people/permission_model.h"
#include "core/models/people/tenant_model.h"
#include "core/models/people/user_model.h"
#include "core/models/store/store_model.h"
#include "core/models/table/table_model.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

// The settlement input has no reader in the application (the courier screen
// builds it); the probe reads the same snake_case form it writes.
struct ProbeSettlementInput {
  // The application's own type is held as a member and not copied field by field, so its writer
  // can be used as it is.
  SettlementInput input;

  // Together with toJson below, this gives the wrapper the two methods that a record registered by
  // name alone needs.
  static ProbeSettlementInput fromJson(const boost::json::object& json) {
    RecordReader r(json, "SettlementInput");
    ProbeSettlementInput out;
    // The cash amount is the one field read without a fallback or an optional. The flags below
    // default to false and the adjustments have their own fallback, so a short input needs little
    // more than this amount.
    out.input.cashReceivedCents = r.integer("cash_received_cents");
    out.input.cardChecked = r.booleanOr("card_checked", false);
    out.input.rained = r.booleanOr("rained", false);
    out.input.adjustments = r.recordsOr<SettlementAdjustment>("adjustments");
    // Kept as an optional text, so a settlement with no comment stays distinct from one with an
    // empty comment.
    out.input.comment = r.optText("comment");
    out.input.paidFromDrawer = r.booleanOr("paid_from_drawer", false);
    out.input.sendWhatsapp = r.booleanOr("send_whatsapp", false);
    return out;
  }
  // Uses the application's writer, so reading and printing an input shows the form the application
  // itself would send.
  boost::json::object toJson() const { return input.toJson(); }
};

template <typename E>
void addParse(ProbeRegistry& registry) {
  // The entry name is built from the enum's own type name, so the types passed to this template
  // need distinct names as well as a parse function that takes a pointer.
  registry.addFunction(std::string(E::kTypeName) + ".parse", [](boost::json::value value) {
    // Enum parsers take a pointer to a JSON value, with a null pointer for none. An explicit JSON
    // null is mapped to that. Otherwise the pointer refers to the lambda's own argument and is
    // valid only during the call.
    return E::parse(value.is_null() ? nullptr : &value);
  });
}

// Prints a position as {"lat", "lng"}, or null when there is none, so a missing position is not
// mistaken for the real point 0, 0.
boost::json::value pointResult(const std::optional<GeoPoint>& point) {
  if (!point) {
    return nullptr;
  }
  boost::json::object out;
  out["lat"] = point->lat;
  out["lng"] = point->lng;
  return out;
}

void registerStoreEntries(ProbeRegistry& registry) {
  // The display writer is named explicitly because a registration by name alone would use the
  // stored form, in which the security codes are not masked.
  registry.addRecord<StoreModel>("StoreModel", &StoreModel::fromJson, &StoreModel::toDisplayJson);
  registry.addRecord<StoreAddress>("StoreAddress");
  registry.addRecord<StoreLocation>("StoreLocation");
  registry.addRecord<StoreOpeningHour>("StoreOpeningHour");
  registry.addRecord<StoreConfig>("StoreConfig");
  registry.addRecord<StoreConfigTable>("StoreConfigTable");
  registry.addRecord<StoreConfigCommand>("StoreConfigCommand");
  registry.addRecord<StoreConfigTracker>("StoreConfigTracker");
  registry.addRecord<StoreConfigDelivery>("StoreConfigDelivery");
  registry.addRecord<StoreConfigBalcony>("StoreConfigBalcony");
  registry.addRecord<StoreConfigCashier>("StoreConfigCashier");
  registry.addRecord<StoreConfigOrderSequence>("StoreConfigOrderSequence");
  // This record and the NFC-e blocks below are also reachable on their own, not only inside a
  // store, so each one needs its display writer given again here.
  registry.addRecord<StoreFiscal>("StoreFiscal", &StoreFiscal::fromJson,
                                  &StoreFiscal::toDisplayJson);
  registry.addRecord<StoreNfce>("StoreNfce", &StoreNfce::fromJson, &StoreNfce::toDisplayJson);
  registry.addRecord<StoreNfceCert>("StoreNfceCert");
  registry.addRecord<StoreNfceRate>("StoreNfceRate");
  registry.addRecord<StoreNfceTechResponsible>("StoreNfceTechResponsible",
                                               &StoreNfceTechResponsible::fromJson,
                                               &StoreNfceTechResponsible::toDisplayJson);

  // Goes through pointResult, so a store whose reader yields no position prints null.
  registry.addFunction("StoreModel.point", [](boost::json::object store) {
    return pointResult(StoreModel::fromJson(store).point());
  });
  registry.addFunction("StoreModel.issuesFiscalNotes", [](boost::json::object store) {
    return StoreModel::fromJson(store).issuesFiscalNotes();
  });
  // The three opening-hour entries take different inputs: a day's name as text, a clock time as
  // text, and here below a whole window as an object, since passing midnight depends on both of
  // its ends.
  registry.addFunction("StoreOpeningHour.isoWeekdayOf",
                       [](std::string day) { return StoreOpeningHour::isoWeekdayOf(day); });
  registry.addFunction("StoreOpeningHour.clockMinutes",
                       [](std::string text) { return StoreOpeningHour::clockMinutes(text); });
  registry.addFunction("StoreOpeningHour.passesMidnight", [](boost::json::object window) {
    return StoreOpeningHour::fromJson(window).passesMidnight();
  });
}

void registerPeopleRecords(ProbeRegistry& registry) {
  registry.addRecord<TenantModel>("TenantModel");
  registry.addRecord<UserModel>("UserModel");
  registry.addRecord<PermissionModel>("PermissionModel");
  registry.addRecord<GroupModel>("GroupModel");
  // The key names the action asked about. It is a separate argument because one group can hold
  // rules for many actions.
  registry.addFunction("GroupModel.requiresPinFor", [](boost::json::object group, std::string key) {
    return GroupModel::fromJson(group).requiresPinFor(key);
  });
  // Checks the PIN rule over a user's grant and a list of groups. The grant may be null, and the
  // case of no grant is passed to the rule itself, not answered here.
  registry.addFunction("actionNeedsManagerPin", [](std::optional<boost::json::object> grant,
                                                   boost::json::value groups, std::string tenantId,
                                                   std::string key) {
    std::vector<GroupModel> list;
    // Anything that is not an array, null included, leaves the list empty, so a caller with no
    // groups can simply pass null.
    if (const auto* array = groups.if_array()) {
      for (const auto& g : *array) {
        if (!g.is_object()) {
          // Arguments are counted from 1 in the message: the grant is argument 1 and the groups
          // argument 2. Without this check a wrong element would fail later, with no hint of which
          // argument was at fault.
          throw UsageError("argument 2: groups must be objects");
        }
        list.push_back(GroupModel::fromJson(g.get_object()));
      }
    }
    // Held in a local because the rule receives a pointer to it. The optional has to stay alive
    // until the call below returns.
    const std::optional<PermissionModel> permission =
        grant ? std::optional(PermissionModel::fromJson(*grant)) : std::nullopt;
    // The rule takes a null pointer for "no grant", so the empty optional is turned into one.
    // Dereferencing it without the test would be undefined behaviour.
    return actionNeedsManagerPin(permission ? &*permission : nullptr, list, tenantId, key);
  });

  // These reply types pass describe as their writer, so what is printed is a view for reading and
  // is not meant to be fed back into the same reader.
  registry.addRecord<TokenPair>("TokenPair", &TokenPair::fromJson, &TokenPair::describe);
  registry.addRecord<LoginResult>("LoginResult", &LoginResult::fromJson, &LoginResult::describe);
  registry.addRecord<Membership>("Membership", &Membership::fromJson, &Membership::describe);
  registry.addRecord<TenantSummary>("TenantSummary", &TenantSummary::fromJson,
                                    &TenantSummary::describe);
  // `read TenantPage` reads the reply as the first page.
  registry.addRecord<TenantPage>(
      "TenantPage", [](const boost::json::object& json) { return TenantPage::fromJson(json, 1); },
      &TenantPage::describe);
  // The page number comes from the caller here, where the record form above fixes it at 1. Use
  // this entry for any later page, since the reader takes the number as an argument of its own.
  registry.addFunction("TenantPage.fromJson", [](boost::json::object json, std::int64_t page) {
    return TenantPage::fromJson(json, page).describe();
  });
  // Registered by name alone, so unlike the sign-in replies above these three print with their own
  // JSON writer and can be read back.
  registry.addRecord<AuthUser>("AuthUser");
  registry.addRecord<AuthTenant>("AuthTenant");
  registry.addRecord<AuthStore>("AuthStore");
  registry.addFunction("TokenPair.isComplete", [](boost::json::object json) {
    return TokenPair::fromJson(json).isComplete();
  });
  // The fields are listed by hand, so a field added to AuthPermission does not show up in the
  // output until it is added here. Both permission entries below share this view.
  const auto describePermission = [](const AuthPermission& p) {
    boost::json::object out;
    out["permissionId"] = p.permissionId;
    out["tenantId"] = p.tenantId;
    out["tenantName"] = p.tenantName;
    return out;
  };
  // The view function is captured by copy because the entry is called long after this function has
  // returned. The return type is spelled out since one path returns null and the other an object.
  registry.addFunction("AuthPermission.fromMembership",
                       [describePermission](boost::json::object json) -> boost::json::value {
                         const auto p = AuthPermission::fromMembership(Membership::fromJson(json));
                         // A membership may give no permission at all, and that prints as null.
                         // The tenant summary conversion below is used without such a test, as its
                         // result is a permission and not an optional.
                         if (!p) {
                           return nullptr;
                         }
                         return describePermission(*p);
                       });
  registry.addFunction(
      "AuthPermission.fromTenantSummary", [describePermission](boost::json::object json) {
        return describePermission(AuthPermission::fromTenantSummary(TenantSummary::fromJson(json)));
      });
}

// Records that are kept in the application's own data and have a JSON writer, so nearly all are
// registered by name alone.
void registerCustomerAndCourierRecords(ProbeRegistry& registry) {
  registry.addRecord<CustomerModel>("CustomerModel");
  registry.addRecord<CustomerAddress>("CustomerAddress");
  // Prints the address as the single text the application shows, which the record entry above does
  // not include as a step of its own.
  registry.addFunction("CustomerAddress.formatted", [](boost::json::object json) {
    return CustomerAddress::fromJson(json).formatted();
  });
  registry.addRecord<CourierModel>("CourierModel");
  registry.addRecord<TableModel>("TableModel");
}

// Registers the courier service's replies, with describe as the writer for the types that have no
// JSON writer. The parsers of its enums follow at the end.
void registerCourierServiceRecords(ProbeRegistry& registry) {
  registry.addRecord<CourierShiftView>("CourierShiftView", &CourierShiftView::fromJson,
                                       &CourierShiftView::describe);
  registry.addRecord<ShiftSummary>("ShiftSummary", &ShiftSummary::fromJson,
                                   &ShiftSummary::describe);
  registry.addRecord<ShiftSummaryItem>("ShiftSummaryItem", &ShiftSummaryItem::fromJson,
                                       &ShiftSummaryItem::describe);
  registry.addRecord<ShiftCollect>("ShiftCollect", &ShiftCollect::fromJson,
                                   &ShiftCollect::describe);
  registry.addRecord<CourierSettlement>("CourierSettlement", &CourierSettlement::fromJson,
                                        &CourierSettlement::describe);
  registry.addRecord<SettlementPayRule>("SettlementPayRule", &SettlementPayRule::fromJson,
                                        &SettlementPayRule::describe);
  // Registered with its own writer, unlike its neighbours, because an adjustment is also sent: it
  // is the element type of the settlement input's "adjustments" list.
  registry.addRecord<SettlementAdjustment>("SettlementAdjustment");
  registry.addRecord<SettlementPreview>("SettlementPreview", &SettlementPreview::fromJson,
                                        &SettlementPreview::describe);
  registry.addRecord<PayBreakdown>("PayBreakdown", &PayBreakdown::fromJson,
                                   &PayBreakdown::describe);
  // The type is the probe's wrapper but the entry keeps the application's name, so callers ask for
  // SettlementInput and do not see the difference.
  registry.addRecord<ProbeSettlementInput>("SettlementInput");
  registry.addRecord<CourierPairing>("CourierPairing", &CourierPairing::fromJson,
                                     &CourierPairing::describe);
  registry.addRecord<CourierAccount>("CourierAccount", &CourierAccount::fromJson,
                                     &CourierAccount::describe);
  registry.addRecord<CourierRoute>("CourierRoute", &CourierRoute::fromJson,
                                   &CourierRoute::describe);
  registry.addRecord<CourierRouteStop>("CourierRouteStop", &CourierRouteStop::fromJson,
                                       &CourierRouteStop::describe);
  registry.addRecord<CourierPosition>("CourierPosition", &CourierPosition::fromJson,
                                      &CourierPosition::describe);
  registry.addRecord<CourierBoard>("CourierBoard", &CourierBoard::fromJson,
                                   &CourierBoard::describe);
  registry.addRecord<RoutePlan>("RoutePlan", &RoutePlan::fromJson, &RoutePlan::describe);
  registry.addRecord<PlannedStop>("PlannedStop", &PlannedStop::fromJson, &PlannedStop::describe);
  registry.addRecord<RouteSuggestion>("RouteSuggestion", &RouteSuggestion::fromJson,
                                      &RouteSuggestion::describe);
  registry.addRecord<SuggestedRoute>("SuggestedRoute", &SuggestedRoute::fromJson,
                                     &SuggestedRoute::describe);
  registry.addRecord<SkippedOrder>("SkippedOrder", &SkippedOrder::fromJson,
                                   &SkippedOrder::describe);
  // The count is worked out from the route read here, not taken from the caller. It is cast to a
  // signed 64-bit integer, as the other counts are.
  registry.addFunction("CourierRoute.deliveredCount", [](boost::json::object json) {
    return static_cast<std::int64_t>(CourierRoute::fromJson(json).deliveredCount());
  });

  // Each call adds one entry named after the type with ".parse" at the end. An enum added to the
  // courier service needs a line here before the probe can parse it alone.
  addParse<CourierShiftState>(registry);
  addParse<CourierSettlementStatus>(registry);
  addParse<SettlementAdjustmentKind>(registry);
  addParse<CourierPairingStatus>(registry);
  addParse<CourierRouteStatus>(registry);
  addParse<CourierStopStatus>(registry);
  addParse<StopPrecision>(registry);
  addParse<StopResolver>(registry);
  addParse<StopFailureReason>(registry);
}

}  // namespace

// The single entry point for this area. The helpers share no state beyond the registry, so none
// depends on another having run first.
void registerPeopleEntries(ProbeRegistry& registry) {
  registerStoreEntries(registry);
  registerPeopleRecords(registry);
  registerCustomerAndCourierRecords(registry);
  registerCourierServiceRecords(registry);
}

}  // namespace pdv::probe
