#pragma once

#include <string>

#include "core/theme/app_palette.h"

namespace pdv {

enum class Brightness { light, dark };

// The colours of one theme, as CSS colour values.
struct ThemeData {
  Brightness brightness;
  std::string pageBackground;
  std::string surface;
  std::string onSurface;
  std::string primaryContainer;
  std::string secondaryContainer;
  std::string onSecondary;
  std::string surfaceContainerLowest;
  std::string surfaceContainerLow;
  std::string surfaceContainer;
  std::string surfaceContainerHigh;
  std::string surfaceContainerHighest;
  std::string topBar;
  std::string onTopBar;
  std::string card;
  std::string cardBorder;
  std::string dialog;
  std::string dialogBorder;
  std::string divider;
  std::string textFieldFill;
  std::string textFieldBorder;
  std::string hint;
  std::string chip;
  std::string chipSelected;
  std::string outlinedText;
  std::string outlinedBorder;
  std::string navigationIndicator;
  std::string textPrimary;
  std::string textSecondary;
  std::string outline;
};

// The two themes and their GTK style sheet. Widgets take their look from
// CSS classes ("pdv-card", "title-large", "pdv-filled", …) so a theme or
// low-end change is one style sheet swap.
struct AppTheme {
  static ThemeData light();
  static ThemeData dark();
  static std::string css(const ThemeData& theme, bool lowEndMode);
};

}  // namespace pdv
