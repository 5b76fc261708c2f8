#pragma once

#include <spdlog/spdlog.h>

#include <memory>
#include <string>

namespace pdv {

// The logger of one module. Asking twice for the same name gives the same
// logger, so a module may fetch it where it needs it. Log texts are English.
std::shared_ptr<spdlog::logger> createLogger(const std::string& name);

}  // namespace pdv
