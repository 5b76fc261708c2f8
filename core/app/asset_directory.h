#pragma once

#include <filesystem>
#include <system_error>

#include "base/providers/providers.h"

namespace pdv {

// The folder of the files delivered with the application: "assets" beside
// the running program (bin/assets for bin/tovalin). Tests bind the build's
// copy. Headless code (the alert sound list) reads it too.
inline std::filesystem::path defaultAssetDirectory() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    return std::filesystem::path("assets");
  }
  return exe.parent_path() / "assets";
}

inline const Provider<std::filesystem::path> assetDirectoryProvider{
    "assetDirectoryProvider", [](Ref&) { return defaultAssetDirectory(); }};

}  // namespace pdv
