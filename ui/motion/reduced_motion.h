#pragma once

namespace pdv {

// The platform asks for animations to be disabled (GTK's
// gtk-enable-animations is off).
bool animationsDisabled();

}  // namespace pdv
