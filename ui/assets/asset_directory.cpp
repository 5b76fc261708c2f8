/*
 * Locates the assets folder beside the running executable, or relative to the working directory
 * when /proc/self/exe cannot be read.
 */
#include "ui/assets/asset_directory.h"

#include <system_error>

namespace pdv {

std::filesystem::path defaultAssetDirectory() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    return std::filesystem::path("assets");
  }
  return exe.parent_path() / "assets";
}

}  // namespace pdv
