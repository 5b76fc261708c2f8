/*
 * Derives the update server's settings from the application configuration by cutting the print
 * feed's address at its folder, and exposes them through a provider.
 */
#include "pdv/update/update_server_config.h"

#include <string_view>

#include "core/providers/core_providers.h"

namespace pdv {

namespace {

constexpr std::string_view kPrintFeedFolder = "/corvel-print/";
constexpr std::string_view kServersDomain = "corvel.com.br";

}  // namespace

UpdateServerConfig UpdateServerConfig::fromAppConfig(const AppConfig& config) {
  const std::string& feed = config.printClientAppcastUrl;
  // The last occurrence is taken: BASE/corvel-print/feed.xml yields BASE, without the slash. An
  // address lacking the folder yields an empty staticFilesUrl.
  const auto folder = feed.rfind(kPrintFeedFolder);
  return UpdateServerConfig{
      .staticFilesUrl = folder == std::string::npos ? std::string() : feed.substr(0, folder),
      .serversDomain = std::string(kServersDomain),
  };
}

const Provider<UpdateServerConfig> updateServerConfigProvider{
    "updateServerConfigProvider",
    [](Ref& ref) { return UpdateServerConfig::fromAppConfig(ref.read(appConfigProvider)); }};

}  // namespace pdv
