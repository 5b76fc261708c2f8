#pragma once
// Work a screen defers to after the frame being drawn: it runs from an idle
// of lower priority than GTK's redraw (or after 100 ms when the loop never
// goes idle), once, and only while its owner lives.

#include <functional>

#include "base/async/alive_token.h"

namespace pdv {

void afterFrame(AliveToken::Guard owner, std::function<void()> fn);

}  // namespace pdv
