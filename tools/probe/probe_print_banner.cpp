// The print client banner's choice of strip. The inputs are one map:
//   {"install": {"state": "idle"|"inProgress"|"success"|"failed",
//                "message": text (failed),
//                "progress": {"kind": "downloading"|"extracting"|"done"|"error",
//                             "received", "total", "message"}},
//    "installed": bool, "update": {"current", "latest", "updateAvailable"} or
//    null, "reportedVersion": text or null, "autoUpdating": bool}

#include <boost/json.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "pdv/printing/print_client_banner.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// An absent key and an explicit null both yield the fallback. A value that is present goes to
// argumentAs instead, so the fallback does not hide a value of the wrong type. Callers spell out T
// because deducing it from a fallback such as "" would give const char* rather than std::string.
template <typename T>
T bannerField(const json::object& o, const char* key, T fallback) {
  const json::value* v = o.if_contains(key);
  return v == nullptr || v->is_null() ? fallback : argumentAs<T>(*v, 0);
}

// Returns a reference either into o or to the static empty object, so o must outlive the result.
// The static is needed because a local object would leave the reference dangling.
const json::object& bannerObject(const json::object& o, const char* key) {
  static const json::object empty;
  const json::value* v = o.if_contains(key);
  return v != nullptr && v->is_object() ? v->get_object() : empty;
}

// An empty object describes a download that has just begun: kind defaults to "downloading",
// received to 0 and total to nullopt.
InstallProgress bannerProgress(const json::object& o) {
  const std::string kind = bannerField<std::string>(o, "kind", "downloading");
  if (kind == "downloading") {
    // A missing or null total stays nullopt and is not turned into 0, so an unknown size remains
    // distinct from a size of zero.
    return InstallDownloading{bannerField<std::int64_t>(o, "received", 0),
                              bannerField<std::optional<std::int64_t>>(o, "total", std::nullopt)};
  }
  if (kind == "extracting") {
    return InstallExtracting{};
  }
  if (kind == "done") {
    return InstallDone{};
  }
  if (kind == "error") {
    return InstallError{bannerField<std::string>(o, "message", "")};
  }
  throw UsageError("install progress kind must be downloading, extracting, done or error");
}

// An empty object means idle. The "progress" object is read only for "inProgress", and "message"
// only for "failed". {"state": "inProgress"} alone gives a download with 0 received and no total,
// because bannerObject supplies an empty object to bannerProgress.
InstallState bannerInstallState(const json::object& o) {
  const std::string state = bannerField<std::string>(o, "state", "idle");
  if (state == "idle") {
    return InstallIdle{};
  }
  if (state == "success") {
    return InstallSuccess{};
  }
  if (state == "failed") {
    return InstallFailed{bannerField<std::string>(o, "message", "")};
  }
  if (state == "inProgress") {
    return InstallInProgress{bannerProgress(bannerObject(o, "progress"))};
  }
  throw UsageError("install state must be idle, inProgress, success or failed");
}

// The switch has no default, which lets compilers warn when a new enumerator lacks a case. The
// return after it covers values outside the listed enumerators.
const char* bannerKindName(PrintClientBannerKind kind) {
  switch (kind) {
    case PrintClientBannerKind::idle:
      return "idle";
    case PrintClientBannerKind::installed:
      return "installed";
    case PrintClientBannerKind::updating:
      return "updating";
    case PrintClientBannerKind::update:
      return "update";
    case PrintClientBannerKind::error:
      return "error";
    case PrintClientBannerKind::progress:
      return "progress";
  }
  return "idle";
}

}  // namespace

void registerPrintBannerEntries(ProbeRegistry& registry) {
  registry.addFunction("PrintClientStatusBanner.strip", [](json::object in) {
    // Designated initializers must follow the order in which the struct declares its fields, so
    // keep this order when adding one.
    PrintClientBannerInputs inputs{.install = bannerInstallState(bannerObject(in, "install")),
                                   .installed = bannerField<bool>(in, "installed", false),
                                   .update = std::nullopt,
                                   .reportedVersion = bannerField<std::optional<std::string>>(
                                       in, "reportedVersion", std::nullopt),
                                   .autoUpdating = bannerField<bool>(in, "autoUpdating", false)};
    // Absent, null and non-object values leave update as nullopt. An empty object does not: it
    // yields a result with current "", no latest and updateAvailable false.
    if (const json::value* update = in.if_contains("update");
        update != nullptr && update->is_object()) {
      const json::object& u = update->get_object();
      inputs.update =
          CheckUpdateResult{bannerField<std::string>(u, "current", ""),
                            bannerField<std::optional<std::string>>(u, "latest", std::nullopt),
                            bannerField<bool>(u, "updateAvailable", false)};
    }
    const PrintClientBannerStrip strip = printClientBannerStrip(inputs);
    json::object out{
        {"strip", bannerKindName(strip.kind)}, {"title", strip.title}, {"text", strip.text}};
    // The key is written in both cases, with null standing for no action. Wrapping both branches
    // in json::value gives the conditional a single type.
    out["action"] =
        strip.actionLabel.empty() ? json::value(nullptr) : json::value(strip.actionLabel);
    return out;
  });
}

}  // namespace pdv::probe
