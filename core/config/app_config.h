#pragma once

#include <string>

#include "core/config/fiscal_config.h"
#include "core/config/sync_config.h"

namespace pdv {

// The fixed settings of the application: server addresses and the release
// feeds of the two companion programs. The production value comes from
// instance(); tests and the stand-in server build their own value (for
// example withServer) and bind it in the provider container instead.
struct AppConfig {
  SyncConfig syncConfig;
  FiscalConfig fiscalConfig;
  // "{rid}" is replaced by the runtime identifier ("linux-x64").
  std::string printClientAppcastUrl;
  // "{platform}" is replaced by "linux-x64".
  std::string fiscalCliAppcastUrl;
  // The public web map whose "/maps/search/" page shows a place or a
  // coordinate; the same for every server.
  std::string mapSearchUrl;
  // The raster XYZ tile server under the courier route map (tiles at
  // "<mapTileUrl>/{z}/{x}/{y}.png") and the notice its map data must be
  // shown with.
  std::string mapTileUrl;
  std::string mapTileAttribution;

  static const AppConfig& instance();

  // The same shape pointed at other servers: `apiBaseUrl` ("http://127.0.0.1:8080")
  // gives the REST base, the WebSocket address (ws/wss + "/ws") and the
  // release feeds under "<apiBaseUrl>/static" and the map tiles under
  // "<apiBaseUrl>/tiles"; the web panel is `webPanelUrl`.
  static AppConfig withServer(const std::string& apiBaseUrl, const std::string& webPanelUrl);
};

}  // namespace pdv
