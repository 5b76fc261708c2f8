/*
 * Turns an enumerator into the path of its JSON file by way of a fixed base name.
 */
#include "ui/vexi/vexi_animation.h"

namespace pdv {

std::string_view vexiAssetBaseName(VexiAnimation animation) {
  switch (animation) {
    case VexiAnimation::hello:
      return "vexi_ola";
    case VexiAnimation::idle:
      return "vexi_parada";
    case VexiAnimation::syncIntro:
      return "vexi_sincronizando_inicio";
    case VexiAnimation::syncing:
      return "vexi_sincronizando";
    case VexiAnimation::syncDone:
      return "vexi_sincronizado";
    case VexiAnimation::updating:
      return "vexi_atualizando";
    case VexiAnimation::allSet:
      return "vexi_tudo_pronto";
  }
  // Reached only by a value outside the enumerators, which then gets the idle file; the switch has
  // no default, so compilers can warn about an enumerator left out.
  return "vexi_parada";
}

std::string vexiAssetPath(VexiAnimation animation) {
  return "assets/vexi/" + std::string(vexiAssetBaseName(animation)) + ".json";
}

}  // namespace pdv
