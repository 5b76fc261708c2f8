#include "core/logging/logger.h"

#include <algorithm>
#include <mutex>

#include "core/logging/log_persistence_service.h"

namespace pdv {

namespace {

// The log store's sink joins the default logger once, before the first
// module logger copies the default logger's sinks.
void attachPersistenceSink() {
  auto sink = LogPersistenceService::instance().sink();
  auto& sinks = spdlog::default_logger()->sinks();
  if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) {
    sinks.push_back(std::move(sink));
  }
}

}  // namespace

std::shared_ptr<spdlog::logger> createLogger(const std::string& name) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  static std::once_flag attached;
  std::call_once(attached, attachPersistenceSink);
  if (auto existing = spdlog::get(name)) {
    return existing;
  }
  const auto& sinks = spdlog::default_logger()->sinks();
  auto logger = std::make_shared<spdlog::logger>(name, sinks.begin(), sinks.end());
  logger->set_level(spdlog::get_level());
  spdlog::register_logger(logger);
  return logger;
}

}  // namespace pdv
