/*
 * Registers the probe's named entries for queue items, cashier and fiscal records, kitchen
 * records, and the settings and printer documents. A function entry typically rebuilds a model
 * from JSON with fromJson, asks it one rule or applies one change, and hands back a plain value or
 * the model's toJson, so no lambda here keeps anything between calls. Where a lambda needs the
 * current time it takes it as an argument. Queue changes share one helper that reads, changes and
 * writes the item. The group functions all fill the same registry and are called from the one
 * public function at the end.
 */
#include <spdlog/common.h>

#include "core/models/cashier/cashier_model.h"
#include "core/models/cashier/cashier_movement_model.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/ifood/ifood_cancellation_reason.h"
#include "core/models/json/record_reader.h"
#include "core/models/kitchen/kitchen_ticket_item_model.h"
#include "core/models/kitchen/kitchen_ticket_model.h"
#include "core/models/logging/log_level.h"
#include "core/models/notification/notification_model.h"
#include "core/models/printer/bluetooth_printer_config.h"
#include "core/models/printer/bluetooth_printer_model.h"
#include "core/models/printer/paper_size.h"
#include "core/models/printer/printer.h"
#include "core/models/printer/printer_config.h"
#include "core/models/printer/printer_config_load.h"
#include "core/models/printer/printer_print_job.h"
#include "core/models/printer/printer_settings.h"
#include "core/models/printer/printer_style.h"
#include "core/models/settings/auto_accept_table_order_settings.h"
#include "core/models/settings/order_filter_settings.h"
#include "core/models/settings/settings_model.h"
#include "core/models/sync/sync_item_status.h"
#include "core/models/sync/sync_queue_item.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

// Stands in for a payment method in the cashier rules: the probe takes
// {"<id>": {"kind": "...", "displayName": "..."}} so the rules can be tried
// without the payment method's own record.
struct ProbePaymentMethod {
  // The type is local to this file, so the cashier rules that receive it have to be templates over
  // the payment method type. They find the members they use by name, which means a rename here
  // breaks the build where the rule is instantiated.
  std::string kind;
  std::string name;
  // Gives the stored name the accessor form the rules call. The reference points into this object
  // and lasts only as long as it does.
  const std::string& displayName() const { return name; }
};

// Keys the methods by id: {"p1": {"kind": "pix", "displayName": "Pix"}} gives one entry "p1" with
// kind "pix" and name "Pix". An empty object gives an empty map, and one entry that is not an
// object refuses the whole argument.
std::map<std::string, ProbePaymentMethod> paymentsFrom(const boost::json::object& json) {
  std::map<std::string, ProbePaymentMethod> out;
  for (const auto& [id, value] : json) {
    // This test has to come before get_object(), which does not check the kind itself. The message
    // names the id so the caller can find the bad entry.
    if (!value.is_object()) {
      throw UsageError("paymentsById: \"" + std::string(id) + "\" is not an object");
    }
    RecordReader r(value.get_object(), "ProbePaymentMethod");
    // Keys of a JSON object are unique, so emplace does not meet an id twice. The second argument
    // of textOr is the fallback, here an empty text.
    out.emplace(std::string(id),
                ProbePaymentMethod{r.textOr("kind", ""), r.textOr("displayName", "")});
  }
  return out;
}

// Applies one queue transition to an item given as JSON.
template <typename F>
boost::json::object transition(const boost::json::object& json, F&& apply) {
  // The item is a local copy built from the caller's JSON, which stays untouched. `apply` changes
  // it in place and the item is written out whole, so a caller sees the result of the transition
  // by comparing input and answer. If reading or applying throws, there is no answer at all.
  SyncQueueItem item = SyncQueueItem::fromJson(json);
  apply(item);
  return item.toJson();
}

// The JSON keys are spelled like the fields of Changes and are listed by hand. A new field in
// Changes needs its own line here, otherwise the probe cannot set it and copyWith receives that
// field as default-constructed.
SettingsModel::Changes settingsChangesFrom(const boost::json::object& json) {
  RecordReader r(json, "SettingsModel.copyWith");
  SettingsModel::Changes c;
  c.autoAcceptOrders = r.optBoolean("autoAcceptOrders");
  c.autoAcceptPrintOrder = r.optBoolean("autoAcceptPrintOrder");
  c.autoAcceptPrintProduction = r.optBoolean("autoAcceptPrintProduction");
  c.autoAcceptTableOrders = r.optRecord<AutoAcceptTableOrderSettings>("autoAcceptTableOrders");
  c.autoAcceptHoldPaymentIds = r.optTexts("autoAcceptHoldPaymentIds");
  c.autoAcceptHoldCategoryIds = r.optTexts("autoAcceptHoldCategoryIds");
  c.additionPrintOrder = r.optBoolean("additionPrintOrder");
  c.additionPrintProduction = r.optBoolean("additionPrintProduction");
  c.filterSettings = r.optRecord<OrderFilterSettings>("filterSettings");
  c.updatedAt = readOptIsoDateTime(r, "updatedAt");
  return c;
}

// The switch has no default branch, so a compiler that warns about unhandled enumerators points
// here when Source grows. The views refer to string literals and therefore stay valid for the
// whole run.
std::string_view sourceName(PrinterConfigLoad::Source source) {
  switch (source) {
    case PrinterConfigLoad::Source::file:
      return "file";
    case PrinterConfigLoad::Source::missing:
      return "missing";
    case PrinterConfigLoad::Source::unreadable:
      return "unreadable";
  }
  // Reached only by a value outside the enumerators above. Without this line such a value would
  // run off the end of the function, which is undefined behaviour.
  return "unknown";
}

// The transitions answer with the full item after the change. Failing, marking and resolving take
// `now` from the caller; the two retries and the discard take no time.
void registerQueueEntries(ProbeRegistry& registry) {
  registry.addRecord<SyncQueueItem>("SyncQueueItem");
  registry.addEnum<SyncItemStatus>();
  registry.addEnum<LogLevel>();

  registry.addFunction("SyncQueueItem.create",
                       [](std::string data, std::string eventId, std::string resource,
                          std::string tenantId, UtcTime now) {
                         // Designated initializers must follow the order in which the fields are
                         // declared, so reordering them here does not compile. The texts arrive by
                         // value and can be moved into the item's data.
                         return SyncQueueItem::create({.data = std::move(data),
                                                       .eventId = std::move(eventId),
                                                       .resource = std::move(resource),
                                                       .tenantId = std::move(tenantId)},
                                                      now)
                             .toJson();
                       });
  registry.addFunction("SyncQueueItem.priorityFor",
                       [](std::string resource) { return SyncQueueItem::priorityFor(resource); });
  registry.addFunction("SyncQueueItem.recordFailedAttempt",
                       [](boost::json::object item, std::optional<std::string> error, UtcTime now) {
                         // Capturing by reference is fine because transition() runs the lambda
                         // before it returns, while `error` and `now` are still alive.
                         return transition(
                             item, [&](SyncQueueItem& i) { i.recordFailedAttempt(error, now); });
                       });
  registry.addFunction("SyncQueueItem.markFailed", [](boost::json::object item, UtcTime now) {
    return transition(item, [&](SyncQueueItem& i) { i.markFailed(now); });
  });
  registry.addFunction("SyncQueueItem.markSynced", [](boost::json::object item, UtcTime now) {
    return transition(item, [&](SyncQueueItem& i) { i.markSynced(now); });
  });
  registry.addFunction("SyncQueueItem.retryPeriodically", [](boost::json::object item) {
    return transition(item, [](SyncQueueItem& i) { i.retryPeriodically(); });
  });
  registry.addFunction("SyncQueueItem.retryByOperator", [](boost::json::object item) {
    return transition(item, [](SyncQueueItem& i) { i.retryByOperator(); });
  });
  registry.addFunction("SyncQueueItem.resolve",
                       [](boost::json::object item, std::optional<std::string> note, UtcTime now) {
                         return transition(item, [&](SyncQueueItem& i) { i.resolve(note, now); });
                       });
  registry.addFunction("SyncQueueItem.discard", [](boost::json::object item) {
    return transition(item, [](SyncQueueItem& i) { i.discard(); });
  });

  // Level names as the logging library spells them: trace, debug, info,
  // warning, error, critical, off.
  registry.addFunction("LogLevel.fromLoggerLevel", [](std::string level) {
    // from_str answers `off` for a name it does not know, so a typo such as "loud" raises no error
    // and is converted as `off`. It also accepts the short forms "warn" and "err".
    return LogLevel::fromLoggerLevel(spdlog::level::from_str(level));
  });
}

void registerCashEntries(ProbeRegistry& registry) {
  registry.addRecord<CashierModel>("CashierModel");
  registry.addRecord<CashierMovementModel>("CashierMovementModel");
  registry.addRecord<FiscalDocumentModel>("FiscalDocumentModel");

  registry.addFunction("CashierModel.isOpen", [](boost::json::object session) {
    return CashierModel::fromJson(session).isOpen();
  });
  registry.addFunction("CashierMovementModel.paymentName", [](boost::json::object movement) {
    // The std::string is built within the same expression, before the temporary movement is
    // destroyed, so the answer owns its text whatever paymentName() hands back.
    return std::string(CashierMovementModel::fromJson(movement).paymentName());
  });
  registry.addFunction("CashierMovementModel.displayName", [](boost::json::object movement,
                                                              boost::json::object paymentsById) {
    // The movement is read first, then the payments. A bad payment entry ends the call with a
    // UsageError before the rule runs.
    return CashierMovementModel::fromJson(movement).displayName(paymentsFrom(paymentsById));
  });
  registry.addFunction(
      "CashierMovementModel.matchesPaymentMethod",
      [](boost::json::object movement, std::string paymentId, boost::json::object paymentsById) {
        return CashierMovementModel::fromJson(movement).matchesPaymentMethod(
            paymentId, paymentsFrom(paymentsById));
      });

  registry.addFunction("FiscalDocumentModel.isOpen", [](boost::json::object document) {
    return FiscalDocumentModel::fromJson(document).isOpen();
  });
  registry.addFunction("FiscalDocumentModel.isSettled", [](boost::json::object document) {
    return FiscalDocumentModel::fromJson(document).isSettled();
  });
  registry.addFunction("FiscalDocumentModel.allowsRetryOnSameNumber",
                       [](boost::json::object document) {
                         return FiscalDocumentModel::fromJson(document).allowsRetryOnSameNumber();
                       });
}

// Registers types only, each under the text of its C++ name; this group offers no rule entries.
void registerKitchenEntries(ProbeRegistry& registry) {
  registry.addRecord<KitchenTicketModel>("KitchenTicketModel");
  registry.addRecord<KitchenTicketItemModel>("KitchenTicketItemModel");
  registry.addRecord<NotificationModel>("NotificationModel");
  registry.addRecord<IfoodCancellationReason>("IfoodCancellationReason");
}

void registerLocalDocumentEntries(ProbeRegistry& registry) {
  registry.addRecord<SettingsModel>("SettingsModel");
  registry.addRecord<AutoAcceptTableOrderSettings>("AutoAcceptTableOrderSettings");
  registry.addRecord<OrderFilterSettings>("OrderFilterSettings");
  registry.addRecord<PrinterConfig>("PrinterConfig");
  registry.addRecord<PrinterSettings>("PrinterSettings");
  registry.addRecord<Printer>("Printer");
  registry.addRecord<PaperSize>("PaperSize");
  registry.addRecord<PrinterStyle>("PrinterStyle");
  registry.addRecord<PrinterPrintJob>("PrinterPrintJob");
  registry.addRecord<BluetoothPrinterConfig>("BluetoothPrinterConfig");
  registry.addRecord<BluetoothPrinterModel>("BluetoothPrinterModel");

  registry.addFunction("SettingsModel.defaults",
                       [](UtcTime now) { return SettingsModel::defaults(now).toJson(); });
  registry.addFunction(
      "SettingsModel.copyWith", [](boost::json::object settings, boost::json::object changes) {
        // The base settings are read before the changes are converted, so unreadable settings are
        // reported first. The answer is the changed copy, written out in full.
        return SettingsModel::fromJson(settings).copyWith(settingsChangesFrom(changes)).toJson();
      });
  registry.addFunction("PrinterConfig.defaults",
                       [](UtcTime now) { return PrinterConfig::defaults(now).toJson(); });
  registry.addFunction("PrinterConfigLoad.fromFileText",
                       [](std::optional<std::string> text, UtcTime now) {
                         // Null and "" stay different inputs: null is passed as nullopt, "" as a
                         // present but empty text. The view points into `text`, the lambda's own
                         // parameter, which outlives the load.
                         const PrinterConfigLoad load = PrinterConfigLoad::fromFileText(
                             text ? std::optional<std::string_view>(*text) : std::nullopt, now);
                         boost::json::object out;
                         out["source"] = sourceName(load.source);
                         out["fellBack"] = load.fellBack();
                         out["preserveFileBeforeSave"] = load.preserveFileBeforeSave();
                         // The "error" key appears only when the load carries one, while "config"
                         // is written in either case. A caller should test for the key instead of
                         // expecting null.
                         if (load.error) {
                           out["error"] = *load.error;
                         }
                         out["config"] = load.config.toJson();
                         return out;
                       });
  registry.addFunction("PrinterStyle.copyWith",
                       [](boost::json::object style, std::optional<bool> dotLeaders,
                          std::optional<std::int64_t> trailingFeed) {
                         // Only these two fields of the style can be changed through the probe. A
                         // null argument reaches copyWith as an empty optional.
                         return PrinterStyle::fromJson(style)
                             .copyWith({.dotLeaders = dotLeaders, .trailingFeed = trailingFeed})
                             .toJson();
                       });
  registry.addFunction(
      "PrinterPrintJob.create", [](std::string type, std::optional<std::int64_t> quantity) {
        // A null quantity calls the one-argument create, so the model's own default applies and is
        // not repeated here. For example, ("receipt", 3) passes 3, and ("receipt", null) passes
        // the type alone.
        return (quantity ? PrinterPrintJob::create(type, *quantity) : PrinterPrintJob::create(type))
            .toJson();
      });
  registry.addFunction("BluetoothPrinterConfig.defaults",
                       []() { return BluetoothPrinterConfig::defaults().toJson(); });
}

}  // namespace

// The group functions above have internal linkage, so this is the only way to reach them. A new
// group has to be called here for its entries to exist.
void registerOperationsEntries(ProbeRegistry& registry) {
  registerQueueEntries(registry);
  registerCashEntries(registry);
  registerKitchenEntries(registry);
  registerLocalDocumentEntries(registry);
}

}  // namespace pdv::probe
