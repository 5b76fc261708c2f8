#pragma once

#include <filesystem>

namespace pdv {

// Where the companion print client lives: $HOME/.local/share/Corvel, its
// "PrintClientConsole" folder and the program inside it. The folder is also
// the fiscal signer's. HOME is read on every call and used only when it is
// an absolute path; otherwise the password database names the home, so a
// path relative to the working directory is never run. Each call throws
// HomeDirectoryMissing when neither gives a home.
class PrintClientPaths {
 public:
  PrintClientPaths() = delete;

  static std::filesystem::path root();
  static std::filesystem::path pluginDir();
  static std::filesystem::path binaryPath();
};

}  // namespace pdv
