#pragma once

#include <string>

namespace pdv {

// Where the sync engine and the REST clients connect: fixed per build, bound
// once at start-up through the application configuration.
struct SyncConfig {
  std::string wsUrl;        // wss://<api host>/ws
  std::string apiBaseUrl;   // REST API base
  std::string webPanelUrl;  // the store's web administration panel

  static SyncConfig production();

  // "SyncConfig(wsUrl: …, apiBaseUrl: …)" for logs.
  std::string toString() const;
};

}  // namespace pdv
