#include "core/config/app_config.h"

#include <string_view>

namespace pdv {

namespace {

constexpr std::string_view kStaticFilesUrl = "https://static.corvel.com.br";
constexpr std::string_view kPrintClientFeedPath = "/corvel-print/{rid}/appcast.xml";
constexpr std::string_view kFiscalCliFeedPath = "/corvel-fiscal/{platform}/appcast.xml";
constexpr std::string_view kMapSearchUrl = "https://www.google.com";
constexpr std::string_view kMapTileUrl = "https://tile.openstreetmap.org";
constexpr std::string_view kMapTileAttribution = "\xC2\xA9 OpenStreetMap contributors";

AppConfig build(SyncConfig sync, std::string_view staticFilesUrl, std::string_view tileUrl,
                std::string_view tileAttribution) {
  return AppConfig{
      .syncConfig = std::move(sync),
      .fiscalConfig = FiscalConfig{.enabled = true},
      .printClientAppcastUrl = std::string(staticFilesUrl) + std::string(kPrintClientFeedPath),
      .fiscalCliAppcastUrl = std::string(staticFilesUrl) + std::string(kFiscalCliFeedPath),
      .mapSearchUrl = std::string(kMapSearchUrl),
      .mapTileUrl = std::string(tileUrl),
      .mapTileAttribution = std::string(tileAttribution),
  };
}

std::string withoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') {
    url.pop_back();
  }
  return url;
}

}  // namespace

const AppConfig& AppConfig::instance() {
  // Immutable after its first construction (thread-safe static), so it is a
  // constant rather than mutable global state.
  static const AppConfig production = build(SyncConfig::production(), kStaticFilesUrl, kMapTileUrl, kMapTileAttribution);
  return production;
}

AppConfig AppConfig::withServer(const std::string& apiBaseUrl, const std::string& webPanelUrl) {
  const std::string api = withoutTrailingSlash(apiBaseUrl);
  std::string ws = api;
  if (ws.starts_with("https://")) {
    ws = "wss://" + ws.substr(8);
  } else if (ws.starts_with("http://")) {
    ws = "ws://" + ws.substr(7);
  }
  return build(SyncConfig{.wsUrl = ws + "/ws", .apiBaseUrl = api, .webPanelUrl = webPanelUrl},
               api + "/static", api + "/tiles", "Mapa de demonstra\xC3\xA7\xC3\xA3o");
}

}  // namespace pdv
