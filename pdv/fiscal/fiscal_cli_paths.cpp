#include "pdv/fiscal/fiscal_cli_paths.h"

#include "pdv/printing/print_client_paths.h"

namespace pdv {

std::filesystem::path FiscalCliPaths::pluginDir() {
  return PrintClientPaths::root() / "FiscalCli";
}

std::filesystem::path FiscalCliPaths::binaryPath() {
  return pluginDir() / "FiscalCli";
}

}  // namespace pdv
