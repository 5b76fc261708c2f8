// The NFC-e card's rules (numbering and pending tiles, the numbering
// dialog's validation, floor and discard texts, the fiscal signer's strip,
// header button and update check) and the courier-app settings' texts.
// The signer inputs are one map:
//   {"install": {"state": "idle"|"inProgress"|"success"|"failed", "message",
//                "progress": {"kind": "downloading"|"extracting"|"done"|"error",
//                             "received", "total", "message"}},
//    "status": {"health": "ok"|"failing"|"unreachable"|"missing", "version",
//               "detail"} or null (not checked yet),
//    "update": {"installed", "latest"} or null, "autoUpdating": bool}

#include <boost/json.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "pdv/settings/courier_app_texts.h"
#include "pdv/settings/fiscal_card_texts.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// A key that is absent and a key set to null both give the fallback. A value of the wrong type is
// not replaced but throws UsageError from argumentAs. The index is 0 because the rules that use
// this helper take a single map, so the message speaks of argument 1: {"received": "5"} ends in
// "argument 1: expected an integer".
template <typename T>
T fiscalProbeField(const json::object& o, const char* key, T fallback) {
  const json::value* v = o.if_contains(key);
  return v == nullptr || v->is_null() ? fallback : argumentAs<T>(*v, 0);
}

// Returns a pointer into `o`, valid only while that object lives unchanged. An absent key, null
// and a value of another type all give nullptr without an error, so the readers below treat them
// alike.
const json::object* fiscalProbeObject(const json::object& o, const char* key) {
  const json::value* v = o.if_contains(key);
  return v != nullptr && v->is_object() ? &v->get_object() : nullptr;
}

// Turns the "install" part into one alternative of InstallState. No object at all and an object
// without "state" both mean idle, while an unknown state is a usage error.
InstallState fiscalProbeInstall(const json::object* o) {
  if (o == nullptr) {
    return InstallIdle{};
  }
  const std::string state = fiscalProbeField<std::string>(*o, "state", "idle");
  if (state == "idle") {
    return InstallIdle{};
  }
  if (state == "success") {
    return InstallSuccess{};
  }
  if (state == "failed") {
    return InstallFailed{fiscalProbeField<std::string>(*o, "message", "")};
  }
  // The three finished or resting states have returned by now, so only inProgress may pass. This
  // check has to stay ahead of the progress parsing, or a misspelt state would be reported as a
  // download.
  if (state != "inProgress") {
    throw UsageError("install state must be idle, inProgress, success or failed");
  }
  static const json::object none;
  const json::object* p = fiscalProbeObject(*o, "progress");
  const json::object& progress = p != nullptr ? *p : none;
  const std::string kind = fiscalProbeField<std::string>(progress, "kind", "downloading");
  if (kind == "downloading") {
    // An absent or null "total" stays an empty optional and is not turned into 0, so an unknown
    // size and a size of zero remain different inputs.
    return InstallInProgress{InstallDownloading{
        fiscalProbeField<std::int64_t>(progress, "received", 0),
        fiscalProbeField<std::optional<std::int64_t>>(progress, "total", std::nullopt)}};
  }
  if (kind == "extracting") {
    return InstallInProgress{InstallExtracting{}};
  }
  if (kind == "done") {
    return InstallInProgress{InstallDone{}};
  }
  // An error reported as a progress kind is still wrapped in InstallInProgress. It is a different
  // input from state "failed", which gives InstallFailed.
  if (kind == "error") {
    return InstallInProgress{InstallError{fiscalProbeField<std::string>(progress, "message", "")}};
  }
  throw UsageError("install progress kind must be downloading, extracting, done or error");
}

// Null and an empty object differ here. Null returns nullopt, the status that was not checked yet,
// while {} returns a status whose health is missing and whose version and detail are empty.
std::optional<FiscalCliStatus> fiscalProbeStatus(const json::object* o) {
  if (o == nullptr) {
    return std::nullopt;
  }
  const std::string health = fiscalProbeField<std::string>(*o, "health", "missing");
  FiscalCliStatus status;
  if (health == "ok") {
    status.health = FiscalCliHealth::ok;
  } else if (health == "failing") {
    status.health = FiscalCliHealth::failing;
  } else if (health == "unreachable") {
    status.health = FiscalCliHealth::unreachable;
  } else if (health == "missing") {
    status.health = FiscalCliHealth::missing;
  } else {
    throw UsageError("health must be ok, failing, unreachable or missing");
  }
  status.version = fiscalProbeField<std::optional<std::string>>(*o, "version", std::nullopt);
  status.detail = fiscalProbeField<std::optional<std::string>>(*o, "detail", std::nullopt);
  return status;
}

// As with the status, null gives no update at all, while {} gives an update whose two versions are
// both unknown.
std::optional<FiscalCliUpdate> fiscalProbeUpdate(const json::object* o) {
  if (o == nullptr) {
    return std::nullopt;
  }
  return FiscalCliUpdate{
      .installed = fiscalProbeField<std::optional<std::string>>(*o, "installed", std::nullopt),
      .latest = fiscalProbeField<std::optional<std::string>>(*o, "latest", std::nullopt)};
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// newly added kind. Until a case is added, such a kind prints as "checking" through the last
// return.
const char* fiscalProbeKindName(FiscalCliBannerKind kind) {
  switch (kind) {
    case FiscalCliBannerKind::progress:
      return "progress";
    case FiscalCliBannerKind::failed:
      return "failed";
    case FiscalCliBannerKind::checking:
      return "checking";
    case FiscalCliBannerKind::updating:
      return "updating";
    case FiscalCliBannerKind::update:
      return "update";
    case FiscalCliBannerKind::ok:
      return "ok";
    case FiscalCliBannerKind::missing:
      return "missing";
    case FiscalCliBannerKind::notWorking:
      return "notWorking";
  }
  return "checking";
}

// Neutral leaves the switch and shares the last return with any value that has no case.
const char* fiscalProbeToneName(FiscalTone tone) {
  switch (tone) {
    case FiscalTone::critical:
      return "critical";
    case FiscalTone::warning:
      return "warning";
    case FiscalTone::neutral:
      break;
  }
  return "neutral";
}

// Keeps "no text" apart from an empty text: the first prints as null, the second as "".
json::value fiscalProbeOptional(const std::optional<std::string>& text) {
  return text ? json::value(*text) : json::value(nullptr);
}

}  // namespace

// The parameter list of each lambda is the rule's command-line contract. addFunction deduces the
// arity and the JSON conversions from it, so reordering or retyping a parameter changes what
// callers must pass. A std::optional parameter accepts null, but it may be left out only after
// setRequiredArity, which no rule here uses.
void registerSettingsFiscalEntries(ProbeRegistry& registry) {
  registry.addFunction("FiscalCard._ModeOption", [] {
    json::array out;
    for (const FiscalModeOption& option : fiscalModeOptions()) {
      out.push_back(json::object{{"mode", std::string(fiscalEmissionModeName(option.mode))},
                                 {"title", option.title},
                                 {"description", option.description}});
    }
    // The array is wrapped in a json::value because resultToJson has no branch for a bare
    // json::array and would stop the build.
    return json::value(std::move(out));
  });
  // `loaded` false: the preferences still load or failed.
  registry.addFunction("FiscalCard._NumberingTile",
                       [](bool loaded, std::optional<std::int64_t> serie,
                          std::optional<std::int64_t> next) -> json::value {
                         // With `loaded` false the numbering stays nullopt and the two numbers are
                         // ignored. With `loaded` true and both numbers null it is present but has
                         // empty fields, which is a separate case for the tile.
                         std::optional<FiscalNumberingPreferences> numbering;
                         if (loaded) {
                           // The command line gives the series first, but designated initializers
                           // must follow the declaration order of the struct, so nextNumber is
                           // named first.
                           numbering = FiscalNumberingPreferences{.nextNumber = next, .serie = serie};
                         }
                         const FiscalNumberingTileText tile = fiscalNumberingTileText(numbering);
                         return json::object{{"missing", tile.missing}, {"text", tile.text}};
                       });
  registry.addFunction("FiscalCard._PendingTile",
                       [](std::int64_t count, bool critical, bool alerting) -> json::value {
                         const FiscalPendingTileText tile =
                             fiscalPendingTileText(count, critical, alerting);
                         return json::object{{"tone", fiscalProbeToneName(tile.tone)},
                                             {"waiting", tile.waiting},
                                             {"text", tile.text}};
                       });
  registry.addFunction("FiscalNumberingDialog._validate",
                       [](std::string text, std::int64_t min, std::int64_t max) {
                         return fiscalProbeOptional(validateFiscalNumberField(text, min, max));
                       });
  registry.addFunction("FiscalNumberingDialog._winningFloor",
                       [](std::int64_t typedNext, std::optional<std::int64_t> highest) {
                         const auto floor = fiscalWinningFloor(typedNext, highest);
                         return floor ? json::value(*floor) : json::value(nullptr);
                       });
  // `typed` is a string so that the warning receives the text exactly as entered: "007" is not
  // reduced to 7.
  registry.addFunction("FiscalNumberingDialog._FloorWarning",
                       [](std::int64_t floor, std::string typed,
                          std::optional<std::int64_t> blocking) -> json::value {
                         const FiscalFloorWarningText t =
                             fiscalFloorWarningText(floor, typed, blocking);
                         return json::object{{"warning", t.warning},
                                             {"button", t.buttonLabel},
                                             {"caption", t.caption}};
                       });
  registry.addFunction("FiscalNumberingDialog.discardResult",
                       [](std::int64_t removed, std::int64_t next) {
                         return fiscalDiscardResultText(static_cast<std::size_t>(removed), next);
                       });
  registry.addFunction("FiscalNumberingDialog.discardRefused",
                       [](std::int64_t blocking) { return fiscalDiscardRefusedText(blocking); });
  // The braced initializers run in order, so when several parts are malformed the install error is
  // reported first. An empty map is valid: idle install, status not checked, no update and
  // autoUpdating false.
  registry.addFunction("FiscalCliStatusBanner.strip", [](json::object in) -> json::value {
    const FiscalCliBannerStrip strip = fiscalCliBannerStrip(
        {.install = fiscalProbeInstall(fiscalProbeObject(in, "install")),
         .status = fiscalProbeStatus(fiscalProbeObject(in, "status")),
         .update = fiscalProbeUpdate(fiscalProbeObject(in, "update")),
         .autoUpdating = fiscalProbeField<bool>(in, "autoUpdating", false)});
    json::object out{{"strip", fiscalProbeKindName(strip.kind)},
                     {"title", strip.title},
                     {"text", strip.text}};
    // An empty label means the strip has no action, and it is printed as null so that callers need
    // not compare texts.
    out["action"] = strip.actionLabel.empty() ? json::value(nullptr) : json::value(strip.actionLabel);
    return out;
  });
  // Reads the same map as the strip but ignores "update" and "autoUpdating", so one input can be
  // given to both rules.
  registry.addFunction("FiscalCliHeaderAction.button", [](json::object in) -> json::value {
    const FiscalCliHeaderButton button =
        fiscalCliHeaderButton(fiscalProbeStatus(fiscalProbeObject(in, "status")),
                              fiscalProbeInstall(fiscalProbeObject(in, "install")));
    return json::object{{"label", button.label},
                        {"action", button.installs ? "install" : "checkUpdate"},
                        {"enabled", button.enabled}};
  });
  // Takes a json::value rather than an object because argumentAs would reject null for an object
  // parameter. Null, like any other value that is not an object, stands for a check that returned
  // no update.
  registry.addFunction("checkFiscalCliUpdate.outcome", [](json::value update) -> json::value {
    const FiscalCliCheckOutcome outcome = fiscalCliCheckOutcome(
        fiscalProbeUpdate(update.is_object() ? &update.get_object() : nullptr));
    return json::object{{"toast", outcome.failed ? "error" : "success"}, {"text", outcome.text}};
  });

  // The current time is an argument, so the result depends only on the input and not on when the
  // probe runs.
  registry.addFunction("AddCourierQrDialog.timeLeft", [](UtcTime expiresAt, UtcTime now) {
    return static_cast<std::int64_t>(courierPairingTimeLeft(expiresAt, now).count());
  });
  // The plain integer is taken as milliseconds: 65000 is a countdown of 65 seconds.
  registry.addFunction("AddCourierQrDialog.countdown", [](std::int64_t milliseconds) {
    return courierPairingCountdown(std::chrono::milliseconds(milliseconds));
  });
  // The code may be null, but the message must be a string; null there is a usage error for
  // argument 2.
  registry.addFunction("AddCourierQrDialog.errorText",
                       [](std::optional<std::string> code, std::string message) {
                         return courierPairingErrorText(code, message);
                       });
  registry.addFunction("CourierAppSettingsPage.unlinkQuestion",
                       [](std::string name) { return courierUnlinkQuestion(name); });
  registry.addFunction("CourierAppSettingsPage.unlinkedText",
                       [](std::string name) { return courierUnlinkedText(name); });
}

}  // namespace pdv::probe
