#pragma once

#include <filesystem>

#include "base/providers/providers.h"

namespace pdv {

// The folder of the files delivered with the application: "assets" beside
// the running program (bin/assets for bin/tovalin). Tests bind the build's
// copy.
std::filesystem::path defaultAssetDirectory();

inline const Provider<std::filesystem::path> assetDirectoryProvider{
    "assetDirectoryProvider", [](Ref&) { return defaultAssetDirectory(); }};

}  // namespace pdv
