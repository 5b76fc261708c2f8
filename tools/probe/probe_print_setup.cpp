// The printer configuration's rules, the CUPS listing's parser and the
// companion installers' feed and archive rules.

#include <boost/json.hpp>
#include <optional>
#include <string>

#include "core/exceptions/app_exception.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/printer/printer_config.h"
#include "pdv/install/archive_unpack.h"
#include "pdv/install/companion_release.h"
#include "pdv/ports/print_dispatcher.h"
#include "pdv/printing/cups_printers.h"
#include "pdv/printing/print_client_installer.h"
#include "pdv/printing/printer_config_notifier.h"
#include "pdv/printing/printer_config_service.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_main_loop.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using Obj = boost::json::object;

// Reads the map leniently: a key that is missing or holds another type takes its default instead
// of raising an error. {"width": "58"} therefore gives a width of 80, because the text is not an
// integer, and an empty map gives a complete save.
ComandaSave comandaSaveFromJson(const Obj& json) {
  // A missing key and a value of another type both come out as nullopt. The copy goes through
  // c_str(), so a text holding a NUL character ends there.
  const auto text = [&](const char* key) -> std::optional<std::string> {
    const auto* v = json.if_contains(key);
    return v != nullptr && v->is_string() ? std::optional<std::string>(v->get_string().c_str())
                                          : std::nullopt;
  };
  const auto integer = [&](const char* key, std::int64_t fallback) {
    const auto* v = json.if_contains(key);
    // Only a JSON integer counts. A number written 58.0 is parsed as a double and so takes the
    // fallback.
    return v != nullptr && v->is_int64() ? v->get_int64() : fallback;
  };
  const auto flag = [&](const char* key, bool fallback) {
    const auto* v = json.if_contains(key);
    return v != nullptr && v->is_bool() ? v->get_bool() : fallback;
  };
  const auto* layout = json.if_contains("layout");
  // Anything but an object under "layout" becomes an empty object. The designated initialisers
  // have to stay in the order ComandaSave declares its members.
  return ComandaSave{
      .layout = layout != nullptr && layout->is_object() ? layout->get_object() : Obj{},
      .model = text("model"),
      .width = integer("width", 80),
      .cols = integer("cols", 48),
      .leftMargin = integer("leftMargin", 0),
      .dotLeaders = flag("dotLeaders", true),
      .trailingFeed = integer("trailingFeed", 6),
      .charset = text("charset"),
      .applyToAll = flag("applyToAll", false),
  };
}

}  // namespace

void registerPrintSetupEntries(ProbeRegistry& registry) {
  registry.addFunction("CupsPrinters.parseDestinations", [](std::string text) {
    boost::json::array names;
    for (const std::string& name : CupsPrinters::parseDestinations(text)) {
      names.emplace_back(name);
    }
    return boost::json::value(std::move(names));
  });
  registry.addFunction("PrintClientRelease.parse", [](std::string text, std::string address) {
    // Only ReleaseFeedError is renamed to the "StateError" kind, with its message kept; any other
    // exception passes through as it is.
    try {
      const PrintClientRelease release = PrintClientRelease::parse(text, address);
      Obj out{{"url", release.url}};
      // The sha256 and version keys are present in every answer, as null when the feed gave none,
      // so a reader can tell an absent value from a text.
      out["sha256"] = release.sha256 ? boost::json::value(*release.sha256) : nullptr;
      out["version"] = release.version ? boost::json::value(*release.version) : nullptr;
      return out;
    } catch (const ReleaseFeedError& error) {
      throw AppException(error.what(), "StateError");
    }
  });
  registry.addFunction("PrintClientInstallerService.resolveEntryPath",
                       [](std::string destination, std::string entry) {
                         // A refused entry is reported under its own exception name, so the caller
                         // can tell a refusal from other failures.
                         try {
                           return resolveEntryPath(destination, entry).string();
                         } catch (const UnsafeArchiveEntryException& error) {
                           throw AppException(error.what(), "UnsafeArchiveEntryException");
                         }
                       });
  // lpstat's queues as the printer dialog lists them: the lpstat found on
  // PATH, run as the application runs it.
  registry.addFunction("CupsPrinters.list", [] {
    boost::json::array names;
    // Unlike parseDestinations above, which works on the text it is given, this answer depends on
    // the queues of the machine it runs on.
    for (const std::string& name : probeRunLoop(CupsPrinters().list())) {
      names.emplace_back(name);
    }
    return boost::json::value(std::move(names));
  });
  // The file's next content: the existing object's foreign keys, then the
  // document's own.
  registry.addFunction("PrinterConfigService.mergeForSave", [](Obj existing, Obj config) {
    // The existing object goes in raw, because its foreign keys have no place in the model; the
    // new document passes through PrinterConfig first, so it is merged as the model reads it.
    return PrinterConfigService::mergeForSave(existing, PrinterConfig::fromJson(config));
  });
  // Saves the document (stored form) into the print-config file at `file`:
  // {"lastModified": the stamp the save gave it, "setAside": where an
  // unreadable file was kept, or null}.
  registry.addFunction("PrinterConfigService.save", [](std::string file, Obj config) {
    // The document is a named, non-const variable because the save writes its stamp into it.
    // lastModified must be read after save() returns; read earlier, it would show the stamp that
    // came with the input.
    PrinterConfig document = PrinterConfig::fromJson(config);
    const PrinterConfigSave saved = PrinterConfigService(file).save(document);
    Obj out{{"lastModified", UtcDateTimeConverter::toJson(document.lastModified)}};
    out["setAside"] =
        saved.setAside ? boost::json::value(saved.setAside->string()) : boost::json::value(nullptr);
    return out;
  });
  registry.addFunction("PrinterConfigNotifier.updatePrinter", [](Obj config, Obj printer) {
    // The edit works on a local PrinterConfig built from the argument, and the whole edited
    // document is the answer. The delete and comanda entries below follow the same pattern.
    PrinterConfig out = PrinterConfig::fromJson(config);
    PrinterConfigNotifier::updatePrinterIn(out, Printer::fromJson(printer));
    return out.toJson();
  });
  registry.addFunction("PrinterConfigNotifier.deletePrinter", [](Obj config, std::string id) {
    PrinterConfig out = PrinterConfig::fromJson(config);
    PrinterConfigNotifier::deletePrinterFrom(out, id);
    return out.toJson();
  });
  registry.addFunction(
      "PrinterConfigNotifier.saveComanda", [](Obj config, std::string id, Obj settings) {
        PrinterConfig out = PrinterConfig::fromJson(config);
        // The document is parsed before the try, so only the edit and the reading of its settings
        // are covered. An id with no printer surfaces as "PrinterNotFound" and no document is
        // returned.
        try {
          PrinterConfigNotifier::saveComandaIn(out, id, comandaSaveFromJson(settings));
        } catch (const PrinterNotFound& error) {
          throw AppException(error.what(), "PrinterNotFound");
        }
        return out.toJson();
      });
  registry.addFunction("printClientAutoUpdateStep", [](bool updateAvailable, bool updating) {
    // There is no default label, so a compiler that checks enum switches can point out a step
    // added later. The none case leaves the switch and shares the final return.
    switch (printClientAutoUpdateStep(updateAvailable, updating)) {
      case PrintClientAutoUpdateStep::start:
        return std::string("start");
      case PrintClientAutoUpdateStep::reset:
        return std::string("reset");
      case PrintClientAutoUpdateStep::none:
        break;
    }
    return std::string("none");
  });
  // The stored "print_prompt_mode" text (null when absent) to the mode.
  registry.addFunction("loadPrintPromptMode", [](std::optional<std::string> raw) {
    // Two fallbacks are chained: absent text is looked up as an empty name, and a name that gives
    // no mode becomes allCopies. The answer is therefore the name of a mode even when the stored
    // text is unknown.
    return std::string(printPromptModeName(
        printPromptModeFromName(raw.value_or("")).value_or(PrintPromptMode::allCopies)));
  });
}

}  // namespace pdv::probe
