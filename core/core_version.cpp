/*
 * Hands out the version constant through a linked function.
 */
#include "core/core_version.h"

namespace pdv::core {

// The viewed literal outlives every caller.
std::string_view appVersion() { return kAppVersion; }

} // namespace pdv::core
