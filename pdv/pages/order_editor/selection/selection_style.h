#pragma once
// The looks of the order's summary cards (customer, freight, courier) and
// of the pieces of the customer, freight and courier panels.

#include <string>

#include "ui/theme/app_theme.h"

namespace pdv {

std::string selectionCss(const ThemeData& theme);

}  // namespace pdv
