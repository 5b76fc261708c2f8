#pragma once
// The style rules of a saved order's details bar, status history and
// marketplace sections.

#include <string>

#include "ui/theme/app_theme.h"

namespace pdv {

std::string orderDetailsCss(const ThemeData& theme);

}  // namespace pdv
