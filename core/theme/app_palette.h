#pragma once

#include <cstdint>
#include <string>

namespace pdv {

// Opaque ARGB colours of the application, and translucent ones as a palette
// colour with an opacity in per cent.
using Argb = std::uint32_t;

struct TranslucentColor {
  Argb color;
  int opacityPercent;
  bool operator==(const TranslucentColor&) const = default;
};

// "#RRGGBB" of an ARGB colour (alpha dropped).
std::string argbToHex(Argb color);
// "rgba(r,g,b,a)" for CSS; `opacityPercent` scales the colour's own alpha.
std::string argbToCss(Argb color, int opacityPercent = 100);
inline std::string cssOf(TranslucentColor c) {
  return argbToCss(c.color, c.opacityPercent);
}

// The palette; the colours that carry meaning are the same in both themes.
struct AppPalette {
  static constexpr Argb accent = 0xFF8B5CF6;
  static constexpr Argb accentLight = 0xFFA78BFA;
  static constexpr Argb accentDark = 0xFF7C3AED;
  static constexpr Argb secondary = 0xFF22D3EE;
  static constexpr Argb success = 0xFF34D399;
  static constexpr Argb warning = 0xFFFBBF24;
  static constexpr Argb warningDeep = 0xFFF59E0B;
  static constexpr Argb error = 0xFFF87171;
  static constexpr Argb information = 0xFF60A5FA;
  static constexpr Argb mutedText = 0xFF737373;
  static constexpr Argb mutedGrey = 0xFF9CA3AF;
  static constexpr Argb neutralToast = 0xFF404040;
  static constexpr Argb white = 0xFFFFFFFF;
  static constexpr Argb black = 0xFF000000;
};

// The translucent colours other screens take by name.
struct AppColors {
  static constexpr TranslucentColor overlay{AppPalette::black, 50};
  static constexpr TranslucentColor overlayLight{AppPalette::black, 8};
  static constexpr TranslucentColor infoOverlay{AppPalette::information, 10};
  static constexpr TranslucentColor successOverlay{AppPalette::success, 10};
  static constexpr TranslucentColor warningOverlay{AppPalette::warning, 10};
  static constexpr TranslucentColor errorOverlay{AppPalette::error, 10};
  static constexpr TranslucentColor primaryGlow{AppPalette::accent, 30};
  static constexpr TranslucentColor glassBorder{AppPalette::white, 10};
};

}  // namespace pdv
