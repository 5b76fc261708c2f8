#pragma once
// The names by which a program and the start-up benchmark agree on the mark
// of a complete start-up (see startup_mark.h); no toolkit needed to read them.

namespace pdv {

// The property the top-level window gets once the start-up is complete.
inline constexpr const char* kStartupCompleteProperty = "_PDV_STARTUP_COMPLETE";
// The environment variable that asks for the mark.
inline constexpr const char* kStartupMarkVariable = "PDV_STARTUP_MARK";

}  // namespace pdv
