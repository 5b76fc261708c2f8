#pragma once

#include <array>
#include <string_view>

namespace pdv {

// One style of the type scale.
struct TextStyleSpec {
  std::string_view name;  // CSS class suffix: "display-large", …
  int size;
  int weight;
  double letterSpacing;
  bool secondaryColor;  // body small and label small
};

struct AppTypography {
  static constexpr std::string_view fontFamily = "Inter";
  static constexpr std::string_view fallbackFamilies =
      "\"Inter\", \"Roboto\", \"San Francisco\", \"Segoe UI\", \"Ubuntu\", \"Cantarell\", "
      "\"Noto Sans\", sans-serif";
  static constexpr std::array<TextStyleSpec, 15> scale{{
      {"display-large", 57, 300, -1.0, false},
      {"display-medium", 45, 300, -0.5, false},
      {"display-small", 36, 400, -0.25, false},
      {"headline-large", 32, 600, -0.5, false},
      {"headline-medium", 28, 600, -0.5, false},
      {"headline-small", 24, 600, -0.25, false},
      {"title-large", 22, 600, -0.25, false},
      {"title-medium", 16, 500, 0, false},
      {"title-small", 14, 500, 0, false},
      {"body-large", 16, 400, 0, false},
      {"body-medium", 14, 400, 0, false},
      {"body-small", 12, 400, 0, true},
      {"label-large", 14, 500, 0, false},
      {"label-medium", 12, 500, 0, false},
      {"label-small", 11, 500, 0, true},
  }};
};

}  // namespace pdv
