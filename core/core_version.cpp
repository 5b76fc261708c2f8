#include "core/core_version.h"

namespace pdv::core {

std::string_view appVersion() { return PDV_APP_VERSION; }

} // namespace pdv::core
