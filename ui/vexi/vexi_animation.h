#pragma once

#include <string>
#include <string_view>

namespace pdv {

// The mascot's animations, each one JSON vector animation delivered under
// assets/vexi/.
enum class VexiAnimation { hello, idle, syncIntro, syncing, syncDone, updating, allSet };

std::string_view vexiAssetBaseName(VexiAnimation animation);
// "assets/vexi/" + base name + ".json".
std::string vexiAssetPath(VexiAnimation animation);

}  // namespace pdv
