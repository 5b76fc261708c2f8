#include "core/theme/app_palette.h"

#include <cstdio>

namespace pdv {

std::string argbToHex(Argb color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", color & 0xFFFFFFu);
  return text;
}

std::string argbToCss(Argb color, int opacityPercent) {
  const double alpha = ((color >> 24) & 0xFF) / 255.0 * opacityPercent / 100.0;
  char text[48];
  std::snprintf(text, sizeof text, "rgba(%u,%u,%u,%.3g)", (color >> 16) & 0xFF, (color >> 8) & 0xFF,
                color & 0xFF, alpha);
  return text;
}

}  // namespace pdv
