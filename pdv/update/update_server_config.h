#pragma once

#include <string>

#include "base/providers/providers.h"
#include "core/config/app_config.h"

namespace pdv {

// Where releases come from: the static file server (without a trailing "/")
// and the domain the system's servers run under, which the SSL failure card
// names for operators to exempt.
struct UpdateServerConfig {
  std::string staticFilesUrl;
  std::string serversDomain;

  // The static file server is the one the application configuration's
  // release feeds live on ("<static files>/corvel-print/…").
  static UpdateServerConfig fromAppConfig(const AppConfig& config);
};

// From appConfigProvider; tests point it at the stand-in server.
extern const Provider<UpdateServerConfig> updateServerConfigProvider;

}  // namespace pdv
