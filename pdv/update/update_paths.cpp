/*
 * Composes the per-user data path and its updates subfolder; neither function creates a directory.
 */
#include "pdv/update/update_paths.h"

#include <cstdlib>

#include "core/app/app_paths.h"

namespace pdv {

std::filesystem::path applicationSupportDirectory() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  // A relative value is passed over, since it would make the result depend on the working
  // directory.
  if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
    base = dataHome;
  } else {
    base = AppPaths::homeDirectory() / ".local" / "share";
  }
  return base / "com.corvel.pdv";
}

std::filesystem::path updatesFolder() {
  return applicationSupportDirectory() / "updates";
}

}  // namespace pdv
