#pragma once

#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "base/fmt_shared.h"

namespace pdv {

// The logger of one module. Asking twice for the same name gives the same
// logger, so a module may fetch it where it needs it. Log texts are English
// and never carry tokens, passwords, verifiers or fiscal security codes.
//
// A new logger writes to the default logger's sinks: the console and the
// log store's sink (LogPersistenceService), plus whatever a test attached,
// so nothing it logs is missed from its first line. Its level follows the
// global minimum level.
std::shared_ptr<spdlog::logger> createLogger(const std::string& name);

}  // namespace pdv
