#pragma once

#include <filesystem>

namespace pdv {

// Where the fiscal signer lives: its "FiscalCli" folder beside the print
// client's, under the companion programs' root (PrintClientPaths::root,
// which never falls back to a path relative to the working directory), and
// the program inside it. Each call reads HOME afresh and throws
// HomeDirectoryMissing when there is no home.
class FiscalCliPaths {
 public:
  FiscalCliPaths() = delete;

  static std::filesystem::path pluginDir();
  static std::filesystem::path binaryPath();
};

}  // namespace pdv
