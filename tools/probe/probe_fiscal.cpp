// The fiscal documents' pure rules: the signer's reply, its update check.

#include <boost/json.hpp>
#include <optional>
#include <string>

#include "pdv/fiscal/fiscal_cli_installer.h"
#include "pdv/fiscal/fiscal_cli_service.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

void registerFiscalEntries(ProbeRegistry& registry) {
  // The signer's standard output to its reply (null for none).
  registry.addFunction("FiscalCliService.parseReply", [](std::string output) {
    std::optional<boost::json::object> reply = FiscalCliService::parseReply(output);
    return reply ? boost::json::value(std::move(*reply)) : boost::json::value(nullptr);
  });
  // {"installed": text or null, "latest": text or null} to whether the
  // feed's release is newer.
  registry.addFunction("FiscalCliUpdate.available", [](boost::json::object update) {
    const auto text = [&](const char* key) -> std::optional<std::string> {
      const boost::json::value* v = update.if_contains(key);
      return v != nullptr && v->is_string() ? std::optional<std::string>(v->get_string().c_str())
                                            : std::nullopt;
    };
    return FiscalCliUpdate{.installed = text("installed"), .latest = text("latest")}.available();
  });
}

}  // namespace pdv::probe
