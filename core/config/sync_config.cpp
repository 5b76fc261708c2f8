#include "core/config/sync_config.h"

namespace pdv {

SyncConfig SyncConfig::production() {
  return SyncConfig{
      .wsUrl = "wss://api.corvel.com.br/ws",
      .apiBaseUrl = "https://api.corvel.com.br",
      .webPanelUrl = "https://painel.corvel.com.br",
  };
}

std::string SyncConfig::toString() const {
  return "SyncConfig(wsUrl: " + wsUrl + ", apiBaseUrl: " + apiBaseUrl + ")";
}

}  // namespace pdv
