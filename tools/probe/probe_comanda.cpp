// The ticket layout document's editing rules, the Bluetooth printer's
// stored settings, the layout-test payloads and the built-in samples.

#include <boost/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/exceptions/app_exception.h"
#include "core/printing/bluetooth_comanda.h"
#include "core/printing/comanda_catalog.h"
#include "core/printing/comanda_sample.h"
#include "pdv/printing/comanda_test_print.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_block_settings.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// Argument errors of the document rules as the probe reports refusals.
template <class F>
json::value comandaArgumentChecked(F&& body) {
  // The body runs at once, inside this call, so lambdas passed in may capture by reference. Only
  // `std::invalid_argument` is rewritten, keeping its message and taking "ArgumentError" as the
  // second argument. Other exceptions pass through unchanged.
  try {
    return body();
  } catch (const std::invalid_argument& error) {
    throw AppException(error.what(), "ArgumentError");
  }
}

// Starts from default settings and overwrites just the fields whose key is present with the right
// kind. {"bold": true, "show": 1} sets `bold` and leaves `show` at its default, because 1 isn't a
// boolean.
BlockSettings comandaProbeSettings(const json::object& json) {
  BlockSettings s;
  const auto flag = [&json](const char* key, bool& field) {
    if (const json::value* v = json.if_contains(key); v != nullptr && v->is_bool()) {
      field = v->get_bool();
    }
  };
  // Pairs each key with the address of its field in `s`, so one loop handles all the flags. A new
  // boolean setting needs a line here, or its key is silently ignored.
  for (const auto& [key, field] :
       std::initializer_list<std::pair<const char*, bool*>>{{"show", &s.show},
                                                            {"bold", &s.bold},
                                                            {"showUser", &s.showUser},
                                                            {"showCnpj", &s.showCnpj},
                                                            {"showPhone", &s.showPhone},
                                                            {"showThanks", &s.showThanks},
                                                            {"showLabel", &s.showLabel},
                                                            {"showPlace", &s.showPlace}}) {
    flag(key, *field);
  }
  if (const json::value* v = json.if_contains("size"); v != nullptr && v->is_string()) {
    // An unknown size name falls back to the value already in `s`, which at this point is the
    // default. The highlight below works the same way, so a misspelt name gives no error.
    s.size = BlockSize::fromName(v->get_string()).value_or(s.size);
  }
  if (const json::value* v = json.if_contains("highlight"); v != nullptr && v->is_string()) {
    s.highlight = BlockHighlight::fromName(v->get_string()).value_or(s.highlight);
  }
  if (const json::value* v = json.if_contains("text"); v != nullptr && v->is_string()) {
    s.text = std::string(v->get_string());
  }
  return s;
}

json::object bluetoothComandaFieldsJson(const BluetoothComanda& c) {
  // Generic over the field type, since the optionals here may hold different types. An unset field
  // becomes null, so a reader can tell "not stored" from a stored value such as 0.
  const auto orNull = [](const auto& field) {
    return field ? json::value(*field) : json::value(nullptr);
  };
  // `cols` is the odd one out: it comes from a method, has no null case and shows the column count
  // the settings lead to, while the five before it show what was stored.
  return {{"model", orNull(c.model)},
          {"layout", orNull(c.layout)},
          {"charsPerLine", orNull(c.charsPerLine)},
          {"charset", orNull(c.charset)},
          {"leftMargin", orNull(c.leftMargin)},
          {"cols", c.cols()}};
}

// Refuses an unknown name with the accepted ones in the message, so the callers can use the result
// without a check of their own.
ComandaSample comandaProbeSample(const std::string& name) {
  const auto sample = comandaSampleFromName(name);
  if (!sample) {
    throw UsageError("no sample " + name + " (delivery, table, tableBill)");
  }
  return *sample;
}

// Fills a draft from the keys that are present with the expected kind and leaves the rest at the
// draft's defaults. Nothing is rejected here: a paper size given as text, for example, is skipped,
// just as if it were missing.
LayoutTestDraft layoutTestDraftFromJson(const json::object& json) {
  LayoutTestDraft draft;
  const auto text = [&json](const char* key) -> std::optional<std::string> {
    const json::value* v = json.if_contains(key);
    return v != nullptr && v->is_string() ? std::optional<std::string>(v->get_string())
                                          : std::nullopt;
  };
  // A missing printer id becomes an empty string, while the charset further down stays an empty
  // optional, so the payload rules can still see that no charset was chosen.
  draft.printerId = text("printerId").value_or("");
  if (const json::value* v = json.if_contains("paperSize"); v != nullptr && v->is_object()) {
    draft.paperSize = PaperSize::fromJson(v->get_object());
  }
  if (const json::value* v = json.if_contains("trailingFeed"); v != nullptr && v->is_int64()) {
    draft.trailingFeed = v->get_int64();
  }
  draft.charset = text("charset");
  if (const json::value* v = json.if_contains("dotLeaders"); v != nullptr && v->is_bool()) {
    draft.dotLeaders = v->get_bool();
  }
  if (const json::value* v = json.if_contains("layout"); v != nullptr && v->is_object()) {
    draft.layout = v->get_object();
  }
  return draft;
}

}  // namespace

// Registers the ticket entries. Layout documents come in as JSON arguments and edited ones go back
// as results, so nothing is stored between calls: to apply several edits, a caller feeds each
// result into the next call.
void registerComandaEntries(ProbeRegistry& registry) {
  registry.addFunction(
      "ComandaDraft.set", [](json::value layout, std::string via, std::string block,
                             std::string key, json::value value, int cols) {
        // The reference captures are valid because the wrapper runs the lambda before it returns.
        // Wrapping the result in `json::value` makes the return type match the wrapper's,
        // whichever JSON type `set` gives back.
        return comandaArgumentChecked(
            [&] { return json::value(ComandaDraft::set(layout, via, block, key, value, cols)); });
      });
  registry.addFunction("ComandaDraft.setFont",
                       [](json::value layout, std::string via, bool compact) {
                         // Unlike `set`, this call isn't wrapped, so an exception from it keeps
                         // its own type. The same goes for `clean` and `resetVia`.
                         return ComandaDraft::setFont(layout, via, compact);
                       });
  registry.addFunction("ComandaDraft.clean",
                       [](json::value layout) { return ComandaDraft::clean(layout); });
  registry.addFunction("ComandaDraft.resetVia", [](json::value layout, std::string via) {
    return ComandaDraft::resetVia(layout, via);
  });
  registry.addFunction("ComandaDraft.same",
                       [](json::value a, json::value b) { return ComandaDraft::same(a, b); });
  registry.addFunction("ComandaCatalog.resolve", [](std::string via, json::value layout, int cols) {
    json::object out;
    // The resolved settings are keyed by block in the output object, so if a key came up twice the
    // later settings would replace the earlier ones.
    for (const auto& [key, settings] : ComandaCatalog::resolve(via, layout, cols)) {
      out[key] = blockSettingsJson(settings);
    }
    return out;
  });
  registry.addFunction("ComandaCatalog.valueOf", [](json::object settings, std::string key) {
    return comandaArgumentChecked(
        [&] { return ComandaCatalog::valueOf(comandaProbeSettings(settings), key); });
  });
  registry.addFunction("ComandaCatalog.via", [](std::string via) {
    json::array out;
    // Describes each block of the via in catalogue order. Sizes, highlights and flags are listed
    // as the spec declares them, while `keys` comes from a method of the spec.
    for (const ComandaBlockSpec& spec : ComandaCatalog::via(via)) {
      json::array sizes;
      for (BlockSize size : spec.sizes) {
        sizes.emplace_back(size.name());
      }
      json::array highlights;
      for (BlockHighlight highlight : spec.highlights) {
        highlights.emplace_back(highlight.name());
      }
      json::array flags;
      for (const ComandaFlag& flag : spec.flags) {
        flags.push_back(json::object{{"key", flag.key}, {"label", flag.label}});
      }
      json::array keys;
      for (std::string_view key : spec.keys()) {
        // The JSON array makes its own string from the view, so the output doesn't depend on the
        // spec staying alive.
        keys.emplace_back(key);
      }
      // The four arrays are moved, not copied. They are declared inside the loop, so the next
      // block starts with fresh, empty ones.
      out.push_back(json::object{{"key", spec.key},
                                 {"label", spec.label},
                                 {"sizes", std::move(sizes)},
                                 {"highlights", std::move(highlights)},
                                 {"flags", std::move(flags)},
                                 {"acceptsText", spec.acceptsText},
                                 {"keys", std::move(keys)}});
    }
    return json::value(std::move(out));
  });
  registry.addFunction("BluetoothComanda.fromJson", [](json::object stored) {
    return bluetoothComandaFieldsJson(BluetoothComanda::fromJson(stored));
  });
  // Reads the stored form and writes it straight back, which shows what survives a round trip. The
  // entry above shows the decoded fields of the same input instead, with nulls for those not set.
  registry.addFunction("BluetoothComanda.toJson", [](json::object stored) {
    return BluetoothComanda::fromJson(stored).toJson();
  });
  registry.addFunction("ComandaTestPrint.supportsLayoutTest",
                       [](std::optional<std::string> version) {
                         // A null version is passed on as an empty optional, so the rule itself
                         // decides what an unknown version means.
                         return ComandaTestPrint::supportsLayoutTest(version);
                       });
  registry.addFunction("ComandaTestPrint.samplePayload", [](json::object draft, std::string sample,
                                                            std::string via) {
    // All three arguments are converted before the payload is built, so an unknown sample name
    // ends in `UsageError` without reaching the print code. The via text is turned into a print
    // type by `PrintType::fromString`.
    return ComandaTestPrint::samplePayload(layoutTestDraftFromJson(draft),
                                           comandaProbeSample(sample), PrintType::fromString(via));
  });
  registry.addFunction("ComandaTestPrint.highlightsPayload", [](json::object draft) {
    return ComandaTestPrint::highlightsPayload(layoutTestDraftFromJson(draft));
  });
  registry.addFunction("ComandaTestPrint.charsetSheetPayload", [](json::object draft) {
    return ComandaTestPrint::charsetSheetPayload(layoutTestDraftFromJson(draft));
  });
  registry.addFunction("comandaSampleOrderJson", [](std::string sample) {
    return comandaSampleOrderJson(comandaProbeSample(sample));
  });
  // Takes no sample name, unlike the entry above, because the table bill has a function of its own
  // that needs no argument.
  registry.addFunction("comandaSampleTableBillJson", [] { return comandaSampleTableBillJson(); });
}

}  // namespace pdv::probe
