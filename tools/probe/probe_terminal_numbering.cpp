// `pdv-probe fiscal-numbering SERIE NEXT`: gives the terminal of this HOME
// the NFC-e series and next number the numbering dialog of the settings
// would store, once: a value the terminal has already stays, since it is its
// owner's (or its own, moved on by every note issued); a missing one is
// filled in, so the first note can be issued.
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
  const std::optional<std::int64_t> hadSerie = preferences.getFiscalSerie();
  const std::optional<std::int64_t> hadNext = preferences.getFiscalNextNumber();
  // Half a numbering fails the first note: only the missing half is filled
  // in, the one the terminal has stays.
  if (!hadSerie && !hadNext) {
    preferences.saveFiscalNumbering(serie, next);
  } else if (!hadSerie) {
    preferences.saveFiscalSerie(serie);
  } else if (!hadNext) {
    preferences.saveFiscalNextNumber(next);
  }
  boost::json::object out;
  out["serie"] = optionalNumber(preferences.getFiscalSerie());
  out["next_number"] = optionalNumber(preferences.getFiscalNextNumber());
  out["written"] = !hadSerie || !hadNext;
  std::cout << toJsonText(out) << '\n';
  return 0;
}

}  // namespace pdv::probe
