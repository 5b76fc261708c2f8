#pragma once

#include <string_view>

namespace pdv::core {

// The application's version as released; the self-update compares against it.
std::string_view appVersion();

} // namespace pdv::core
