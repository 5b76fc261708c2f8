#pragma once

#include <string_view>

namespace pdv {

// The running application's version, fixed at build time. The update check,
// the install post-mortem, the update screen, the about card and the
// launcher's entry point all read this one constant; nothing reads a
// version from a file at run time.
inline constexpr std::string_view kAppVersion = "3.21.0";

}  // namespace pdv

namespace pdv::core {

// kAppVersion, for the launcher's entry point.
std::string_view appVersion();

}  // namespace pdv::core
