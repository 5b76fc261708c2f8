#pragma once

namespace pdv {

// Makes every tooltip window of the process let the pointer through. GTK
// shows a tooltip just under the pointer, which on the navigation rail is
// right over the next tile: a click made before the tooltip hides landed
// on the tooltip and was lost. Installed once; later calls do nothing.
void letTooltipsPassThePointer();

}  // namespace pdv
