// The printers card's texts, the edit dialog's starting values, checks and
// built printer, and the print queue page's cards. Forms are one map:
//   {"name", "ip", "port", "printerName", "charsPerLine": texts,
//    "connection": "TCP"|"Serial"|"USB", "comPort", "baudRate", "paperWidth",
//    "orderTypes": [wire texts in the order chosen], "allCategories",
//    "categoryIds": [...], "prints": [{"type", "on", "copies"}]}
// and the submit context {"initial": printer or null, "activeStoreId",
// "loadedCategoryIds", "systemPrintersFound", "newId"}.

#include <boost/json.hpp>
#include <optional>
#include <string>

#include "core/models/order/order_model.h"
#include "core/models/printer/printer_config.h"
#include "pdv/printing/print_spooler_rules.h"
#include "pdv/printing/printer_settings_rules.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// Keeps an absent text apart from an empty one: nullopt becomes null, while an empty string stays
// a string.
json::value settingsText(const std::optional<std::string>& text) {
  return text ? json::value(*text) : json::value(nullptr);
}

// A missing key, null or any value that is not an array gives an empty list. Order and duplicates
// are kept, which matters for the order types, listed as they were chosen.
std::vector<std::string> settingsTexts(const json::object& o, const char* key) {
  std::vector<std::string> out;
  if (const json::value* v = o.if_contains(key); v != nullptr && v->is_array()) {
    for (const json::value& item : v->get_array()) {
      out.push_back(argumentAs<std::string>(item, 0));
    }
  }
  return out;
}

// The fallback covers a missing key and an explicit null only. A value that is present is handed
// to argumentAs for conversion, so a wrong type is not quietly replaced by the fallback.
template <typename T>
T settingsField(const json::object& o, const char* key, T fallback) {
  const json::value* v = o.if_contains(key);
  return v == nullptr || v->is_null() ? fallback : argumentAs<T>(*v, 0);
}

// Writes the same keys that formFromJson reads, so the answer of PrinterEditDialog.initial can be
// changed in a few places and passed back to PrinterEditDialog.submit. A key added on one side
// needs its twin on the other.
json::object formToJson(const PrinterEditForm& form) {
  json::array orderTypes;
  for (OrderType type : form.orderTypes) {
    orderTypes.emplace_back(type.wire());
  }
  json::array prints;
  // Lists each type in PrintType::kValues, switched on or not. position() is the index into both
  // printEnabled and copies, so the two must stay parallel.
  for (PrintType type : PrintType::kValues) {
    prints.push_back(json::object{{"type", type.wire()},
                                  {"on", form.printEnabled[type.position()]},
                                  {"copies", form.copies[type.position()]}});
  }
  json::array categories;
  for (const std::string& id : form.categoryIds) {
    categories.emplace_back(id);
  }
  return json::object{{"name", form.name},
                      {"ip", form.ip},
                      {"port", form.port},
                      {"printerName", form.printerName},
                      {"charsPerLine", form.charsPerLine},
                      {"connection", form.connection.wire()},
                      {"comPort", form.comPort},
                      {"baudRate", form.baudRate},
                      {"paperWidth", form.paperWidth},
                      {"orderTypes", orderTypes},
                      {"allCategories", form.allCategories},
                      {"categoryIds", categories},
                      {"prints", prints}};
}

// Starts from a default form and overwrites what the map carries, so a short map such as {"name":
// "Bar"} is enough for most fields. Port and characters per line stay texts here; checking them is
// left to submitPrinterForm.
PrinterEditForm formFromJson(const json::object& o) {
  PrinterEditForm form;
  form.name = settingsField<std::string>(o, "name", form.name);
  form.ip = settingsField<std::string>(o, "ip", form.ip);
  form.port = settingsField<std::string>(o, "port", form.port);
  form.printerName = settingsField<std::string>(o, "printerName", form.printerName);
  form.charsPerLine = settingsField<std::string>(o, "charsPerLine", form.charsPerLine);
  // The default connection is turned into its wire text so that given and default values take the
  // same path through fromString.
  form.connection = PrinterConnectionType::fromString(
      settingsField<std::string>(o, "connection", std::string(form.connection.wire())));
  form.comPort = settingsField<std::string>(o, "comPort", form.comPort);
  form.baudRate = settingsField<std::int64_t>(o, "baudRate", form.baudRate);
  form.paperWidth = settingsField<std::int64_t>(o, "paperWidth", form.paperWidth);
  // Without the key the form keeps its default order types. With it the defaults are cleared
  // first, since push_back would otherwise add to them; an empty list or null therefore means no
  // order type at all.
  if (o.contains("orderTypes")) {
    form.orderTypes.clear();
    for (const std::string& wire : settingsTexts(o, "orderTypes")) {
      form.orderTypes.push_back(OrderType::fromString(wire));
    }
  }
  form.allCategories = settingsField<bool>(o, "allCategories", form.allCategories);
  // Assigned without a check for the key, unlike the order types: a map with no "categoryIds" ends
  // with an empty list.
  form.categoryIds = settingsTexts(o, "categoryIds");
  // Only the types named in the list are changed; the others keep the form's defaults. When a type
  // appears twice, the later item wins.
  if (const json::value* prints = o.if_contains("prints");
      prints != nullptr && prints->is_array()) {
    for (const json::value& item : prints->get_array()) {
      const json::object& p = argumentAs<json::object>(item, 0);
      const PrintType type = PrintType::fromString(settingsField<std::string>(p, "type", "order"));
      // Naming a type is enough to switch it on: {"type": "order"} gives on = true and one copy,
      // whatever the default form held for it.
      form.printEnabled[type.position()] = settingsField<bool>(p, "on", true);
      form.copies[type.position()] = settingsField<std::int64_t>(p, "copies", 1);
    }
  }
  return form;
}

// Uses the form's own key names, so an error can be matched to its field. All five keys are
// written, with null where the check left no text.
json::object fieldsToJson(const PrinterFieldErrors& errors) {
  return json::object{{"name", settingsText(errors.name)},
                      {"ip", settingsText(errors.ip)},
                      {"port", settingsText(errors.port)},
                      {"printerName", settingsText(errors.printerName)},
                      {"charsPerLine", settingsText(errors.charsPerLine)}};
}

}  // namespace

void registerPrinterSettingsEntries(ProbeRegistry& registry) {
  registry.addFunction("PrinterRow.lines", [](json::object printer, json::value stores) {
    std::vector<AuthStore> list;
    // Any value but an array counts as no stores, so a row can be asked for without them. The 1
    // passed to argumentAs is the zero-based place of the stores in the call.
    if (stores.is_array()) {
      for (const json::value& store : stores.get_array()) {
        list.push_back(AuthStore::fromJson(argumentAs<json::object>(store, 1)));
      }
    }
    const Printer p = Printer::fromJson(printer);
    return json::object{{"name", printerDisplayName(p)},
                        {"store", printerStoreLine(p, list)},
                        {"connection", printerConnectionLine(p)},
                        {"prints", printerPrintsLine(p)}};
  });
  registry.addFunction(
      "PrintersCard.receiveWarning",
      [](bool receiving, std::optional<bool> installed, std::optional<json::object> config,
         std::optional<std::string> store) {
        // A null configuration stays unset instead of becoming an empty PrinterConfig, so the rule
        // can tell "not loaded" from "loaded without printers". In the same way, installed can be
        // true, false or not given.
        std::optional<PrinterConfig> loaded;
        if (config) {
          loaded = PrinterConfig::fromJson(*config);
        }
        return settingsText(remotePrintWarning(receiving, installed, loaded, store));
      });
  registry.addFunction("PrinterEditDialog.initial", [](std::optional<json::object> printer) {
    // With no printer given, the form is built from an unset optional, which is how the dialog's
    // values for a new printer are obtained.
    std::optional<Printer> initial;
    if (printer) {
      initial = Printer::fromJson(*printer);
    }
    return formToJson(PrinterEditForm::from(initial));
  });
  registry.addFunction("PrinterEditDialog.submit", [](json::object form, json::object context) {
    PrinterSubmitContext c;
    // Anything but an object under "initial" leaves the optional unset, so null and a missing key
    // mean the same.
    if (const json::value* initial = context.if_contains("initial");
        initial != nullptr && initial->is_object()) {
      c.initial = Printer::fromJson(initial->get_object());
    }
    // The field type is itself optional, but settingsField has already answered null with the
    // fallback, so the conversion only sees a value that is present.
    c.activeStoreId =
        settingsField<std::optional<std::string>>(context, "activeStoreId", std::nullopt);
    c.loadedCategoryIds = settingsTexts(context, "loadedCategoryIds");
    c.systemPrintersFound = settingsField<bool>(context, "systemPrintersFound", false);
    // Without "newId" the fixed id "new-printer" is used, so equal input reaches submitPrinterForm
    // with an equal context.
    c.newId = settingsField<std::string>(context, "newId", "new-printer");
    const PrinterSubmit out = submitPrinterForm(formFromJson(form), c);
    // All three keys are written whatever the outcome; a printer that was not built appears as
    // null beside the field errors and the toast.
    return json::object{
        {"printer", out.printer ? json::value(out.printer->toJson()) : json::value(nullptr)},
        {"fields", fieldsToJson(out.fields)},
        {"toast", settingsText(out.toast)}};
  });
  // {"status": "pending"|"printing"|"error", "attempts", "type", "control"}.
  registry.addFunction("PrintSpoolerPage.card", [](json::object job) {
    PrintSpoolerJob j;
    const std::string status = settingsField<std::string>(job, "status", "pending");
    // "pending" assigns nothing and leaves the job at its initial status. Any other unknown text
    // is refused, so a misspelt status cannot pass for a pending job.
    if (status == "printing") {
      j.status = PrintJobStatus::printing;
    } else if (status == "error") {
      j.status = PrintJobStatus::error;
    } else if (status != "pending") {
      throw UsageError("status must be pending, printing or error");
    }
    j.attempts = static_cast<int>(settingsField<std::int64_t>(job, "attempts", 0));
    j.type = PrintType::fromString(settingsField<std::string>(job, "type", "order"));
    j.order.control = settingsField<std::string>(job, "control", "");
    // Label, icon, colour and the retry offer follow from the status alone, while the title and
    // subtitle are made from the whole job.
    const PrintSpoolerJobLook look = printSpoolerJobLook(j.status);
    return json::object{{"title", printSpoolerJobTitle(j)},
                        {"subtitle", printSpoolerJobSubtitle(j)},
                        {"label", look.label},
                        {"icon", look.iconName},
                        {"colour", look.colour},
                        {"retry", look.retryOffered}};
  });
}

}  // namespace pdv::probe
