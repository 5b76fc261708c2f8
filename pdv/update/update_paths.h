#pragma once

#include <filesystem>

namespace pdv {

// The application-support directory of the desktop build:
// $XDG_DATA_HOME/com.corvel.pdv, or $HOME/.local/share/com.corvel.pdv. The
// environment is read on every call (GLib caches its own answers).
std::filesystem::path applicationSupportDirectory();

// Its "updates" folder: downloaded images and the installer script.
std::filesystem::path updatesFolder();

}  // namespace pdv
