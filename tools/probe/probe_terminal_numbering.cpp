// `pdv-probe fiscal-numbering SERIE NEXT`: gives the terminal of this HOME
// the NFC-e series and next number the numbering dialog of the settings
// would store, once: a terminal that has either value already keeps both,
// since they are its owner's (or its own, moved on by every note issued).
// The run script prepares its demo terminal with it.

#include <boost/json/object.hpp>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/app/app_paths.h"
#include "core/models/json/json_text.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "pdv/settings/fiscal_card_texts.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

// The field's value by the dialog's own rule; the dialog's message otherwise.
std::int64_t numberingArgument(const std::string& name, const std::string& text, std::int64_t min,
                               std::int64_t max) {
  if (const auto problem = validateFiscalNumberField(text, min, max)) {
    throw UsageError("fiscal-numbering: " + name + ": " + *problem);
  }
  return *parseFiscalNumberField(text);
}

boost::json::value optionalNumber(const std::optional<std::int64_t>& value) {
  return value ? boost::json::value(*value) : boost::json::value(nullptr);
}

}  // namespace

int runFiscalNumberingVerb(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    throw UsageError("fiscal-numbering: expected SERIE NEXT");
  }
  const std::int64_t serie = numberingArgument("SERIE", args[0], kFiscalSerieMin, kFiscalSerieMax);
  const std::int64_t next = numberingArgument("NEXT", args[1], kFiscalNextMin, kFiscalNextMax);

  AppPaths::init();
  PreferencesService preferences(
      PreferencesStore::open(AppPaths::dataDir() / PreferencesStore::kFileName));
  const bool unset = !preferences.getFiscalSerie() && !preferences.getFiscalNextNumber();
  if (unset) {
    preferences.saveFiscalNumbering(serie, next);
  }
  boost::json::object out;
  out["serie"] = optionalNumber(preferences.getFiscalSerie());
  out["next_number"] = optionalNumber(preferences.getFiscalNextNumber());
  out["written"] = unset;
  std::cout << toJsonText(out) << '\n';
  return 0;
}

}  // namespace pdv::probe
