#pragma once

#include <string_view>

namespace pdv {

// The running application's version, fixed at build time. The update check,
// the install post-mortem and the update screen all compare against this
// one constant; nothing reads a version from a file at run time.
inline constexpr std::string_view kAppVersion = "3.21.0";

}  // namespace pdv
