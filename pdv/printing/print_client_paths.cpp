/*
 * Builds the print client's locations from the home folder, each path extending the previous one,
 * so a change to root() moves them all.
 */
#include "pdv/printing/print_client_paths.h"

#include "core/app/app_paths.h"

namespace pdv {

std::filesystem::path PrintClientPaths::root() {
  return AppPaths::homeDirectory() / ".local" / "share" / "Corvel";
}

std::filesystem::path PrintClientPaths::pluginDir() {
  return root() / "PrintClientConsole";
}

std::filesystem::path PrintClientPaths::binaryPath() {
  return pluginDir() / "PrintClientConsole";
}

}  // namespace pdv
