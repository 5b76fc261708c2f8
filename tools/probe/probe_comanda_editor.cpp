// The ticket layout editor's state for one printer, loaded as the editor
// loads it and changed by its own setters.
//
//   pdv-probe call ComandaEditorNotifier PRINTER_KEY SOURCE OPS
//
// For a printer id, SOURCE is the print configuration in its stored form,
// which the editor reads from a print-config file of its own; for
// "bluetooth", {"comanda": the stored Bluetooth ticket settings, "style": the
// stored print style} (each optional), read from the preferences. A printer
// the configuration does not hold fails as the editor does
// (ComandaPrinterNotFound, exit 3).

#include <glib.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "base/providers/providers.h"
#include "core/exceptions/app_exception.h"
#include "core/models/json/json_text.h"
#include "core/providers/core_providers.h"
#include "core/store/preference_keys.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "pdv/printing/comanda_editor_notifier.h"
#include "pdv/printing/printer_config_service.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_main_loop.h"
#include "tools/probe/probe_notifier_ops.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// A folder of the probe's own for the print-config file, gone afterwards.
class ComandaProbeFolder {
 public:
  // g_dir_make_tmp replaces the six X characters with a unique suffix and creates the directory,
  // so two probes running at once do not share a print-config file. When it fails the constructor
  // throws, and the destructor does not run for an object that was never completed.
  ComandaProbeFolder() {
    GError* error = nullptr;
    gchar* made = g_dir_make_tmp("pdv-probe-comanda-XXXXXX", &error);
    if (made == nullptr) {
      // The text belongs to the GError, so it has to be copied before g_error_free releases it.
      const std::string message = error->message;
      g_error_free(error);
      throw std::runtime_error("cannot make a temporary folder: " + message);
    }
    path_ = made;
    // path_ holds its own copy by now, so the GLib string can go.
    g_free(made);
  }
  // The error_code overload keeps remove_all from reporting a failure by exception. This
  // destructor also runs while a failed op unwinds, and a second exception there would end the
  // process.
  ~ComandaProbeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // One object owns one directory. A copy would remove the same path twice, the first time while
  // the other object may still be using it.
  ComandaProbeFolder(const ComandaProbeFolder&) = delete;
  ComandaProbeFolder& operator=(const ComandaProbeFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

json::value comandaOptionalText(const std::optional<std::string>& text) {
  return text ? json::value(*text) : json::value(nullptr);
}

// An unset model or charset prints as null instead of being left out, so the set of keys stays the
// same for every settings object.
json::object comandaSettingsJson(const ComandaSettings& s) {
  return json::object{{"layout", s.layout},
                      {"model", comandaOptionalText(s.model)},
                      {"width", s.width},
                      {"cols", s.cols},
                      {"trailingFeed", s.trailingFeed},
                      {"charset", comandaOptionalText(s.charset)},
                      {"leftMargin", s.leftMargin},
                      {"dotLeaders", s.dotLeaders}};
}

// Saved and draft settings are both printed, and "dirty" is the state's own answer, not a
// comparison made here. A disagreement between the three would therefore show in the output.
json::object comandaStateJson(const ComandaEditorState& state) {
  json::array vias;
  for (const std::string& via : state.vias) {
    vias.emplace_back(via);
  }
  json::array sources;
  for (const ComandaCopySource& source : state.sources) {
    sources.push_back(json::object{{"id", source.id}, {"name", source.name}});
  }
  return json::object{{"bluetooth", state.bluetooth},
                      {"name", state.name},
                      {"vias", std::move(vias)},
                      {"sources", std::move(sources)},
                      {"saved", comandaSettingsJson(state.saved)},
                      {"draft", comandaSettingsJson(state.draft)},
                      {"dirty", state.dirty()},
                      {"focusVia", comandaOptionalText(state.focusVia)},
                      {"focusBlock", comandaOptionalText(state.focusBlock)},
                      {"saving", state.saving}};
}

// Each branch checks the number of arguments before it calls the editor, so an op with too many
// fails without changing anything. For example, setCols with two arguments stops at
// expectAtMost(1). A new setter needs its own branch here, or its name ends in the unknown-op
// error.
void runComandaEditorOp(ComandaEditorNotifier& editor, const ProbeOp& op) {
  if (op.name == "setValue") {
    op.expectAtMost(4);
    // The last argument is handed over as plain JSON, so its type is not checked at this level.
    editor.setValue(op.arg<std::string>(0), op.arg<std::string>(1), op.arg<std::string>(2),
                    op.arg<json::value>(3));
  } else if (op.name == "setCompactFont") {
    op.expectAtMost(2);
    editor.setCompactFont(op.arg<std::string>(0), op.arg<bool>(1));
  } else if (op.name == "setModel") {
    op.expectAtMost(1);
    editor.setModel(op.arg<std::string>(0));
  } else if (op.name == "setCharset") {
    op.expectAtMost(1);
    editor.setCharset(op.arg<std::string>(0));
  } else if (op.name == "setCols") {
    op.expectAtMost(1);
    editor.setCols(op.arg<std::int64_t>(0));
  } else if (op.name == "setLeftMargin") {
    op.expectAtMost(1);
    editor.setLeftMargin(op.arg<std::int64_t>(0));
  } else if (op.name == "setTrailingFeed") {
    op.expectAtMost(1);
    editor.setTrailingFeed(op.arg<std::int64_t>(0));
  } else if (op.name == "setDotLeaders") {
    op.expectAtMost(1);
    editor.setDotLeaders(op.arg<bool>(0));
  } else if (op.name == "resetVia") {
    op.expectAtMost(1);
    editor.resetVia(op.arg<std::string>(0));
  } else if (op.name == "copyFrom") {
    op.expectAtMost(1);
    // An std::invalid_argument from the copy is turned into an AppException with the code
    // ArgumentError, so the caller sees a named failure. Other exceptions pass through unchanged.
    try {
      editor.copyFrom(op.arg<std::string>(0));
    } catch (const std::invalid_argument& error) {
      throw AppException(error.what(), "ArgumentError");
    }
  } else if (op.name == "discard") {
    op.expectAtMost(0);
    editor.discard();
  } else {
    throw op.unknown();
  }
}

// Where the editor reads from: a print-config file for a printer id, the
// preferences for the Bluetooth printer.
std::vector<Override> comandaSourceOverrides(const std::string& key, const json::object& source,
                                             const ComandaProbeFolder& folder) {
  // The result holds exactly one override: the preferences service for the Bluetooth key, or the
  // printer config service for any other key.
  std::vector<Override> overrides;
  if (key == ComandaEditorNotifier::kBluetoothKey) {
    std::shared_ptr<PreferencesStore> store = PreferencesStore::inMemory();
    // A missing or non-object entry writes nothing, so the preference stays unset. That is a
    // different case from an empty object, which is stored as the text {}.
    if (const json::value* comanda = source.if_contains("comanda");
        comanda && comanda->is_object()) {
      store->setString(PreferenceKeys::kBluetoothPrinterLayout.name, toJsonText(*comanda));
    }
    if (const json::value* style = source.if_contains("style"); style && style->is_object()) {
      store->setString(PreferenceKeys::kBluetoothPrinterStyle.name, toJsonText(*style));
    }
    overrides.push_back(overrideWithValue(preferencesServiceProvider,
                                          std::make_shared<PreferencesService>(std::move(store))));
    // Returning here means that no print-config file is written for the Bluetooth printer.
    return overrides;
  }
  const std::filesystem::path file = folder.path() / "print-config.json";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the service is given the path. Binary mode keeps line ends as they were produced.
  std::ofstream(file, std::ios::binary) << toIndentedJsonText(source);
  overrides.push_back(overrideWithValue(printerConfigServiceProvider,
                                        std::make_shared<PrinterConfigService>(file)));
  return overrides;
}

}  // namespace

void registerComandaEditorEntries(ProbeRegistry& registry) {
  // The run loads the editor, waits for it, applies the ops in order and prints the final state.
  // An op that throws ends the run, so the effects of earlier ops are not printed.
  registry.addFunction("ComandaEditorNotifier", [](std::string key, json::object source,
                                                   json::value ops) {
    const std::vector<ProbeOp> steps = probeOps(ops);
    // Declared before the container so that it is destroyed after it: the directory must exist as
    // long as the editor can read or write its file.
    const ComandaProbeFolder folder;
    ProviderContainer container(comandaSourceOverrides(key, source, folder));
    // The family disposes an editor nobody listens to.
    std::size_t published = 0;
    // The subscription has to live to the end of the run. It is also destroyed before the counter
    // it refers to.
    const ProviderSubscription heard =
        container.listen(comandaEditorProvider(key),
                         [&published](const AsyncValue<ComandaEditorState>&) { ++published; });
    GMainContext* loop = g_main_context_default();
    // Loading finishes through the GLib main loop, so the loop has to be run by hand. TRUE makes
    // each pass block until something is ready, which avoids a busy wait.
    while (container.read(comandaEditorProvider(key)).isLoading()) {
      g_main_context_iteration(loop, TRUE);
    }
    const AsyncValue<ComandaEditorState>& loaded = container.read(comandaEditorProvider(key));
    if (loaded.hasError()) {
      // Rethrowing is how the stored exception gets its type back. Errors of another type leave
      // this block as they are.
      try {
        std::rethrow_exception(loaded.error());
      } catch (const ComandaPrinterNotFound& error) {
        throw AppException(error.what(), "ComandaPrinterNotFound");
      }
    }
    // Notifications that came from loading are dropped, so the count covers only what the ops
    // published.
    published = 0;
    ComandaEditorNotifier& editor = container.read(comandaEditorProvider(key).notifier());
    json::array returns;
    for (const ProbeOp& op : steps) {
      runComandaEditorOp(editor, op);
      // The setters' results are not reported, so each op adds one null: three ops give [null,
      // null, null].
      returns.emplace_back(nullptr);
    }
    // The provider is read again here because the state from before the ops would not show their
    // changes.
    return probeNotifierRun(comandaStateJson(container.read(comandaEditorProvider(key)).value()),
                            std::move(returns), published);
  });
}

}  // namespace pdv::probe
