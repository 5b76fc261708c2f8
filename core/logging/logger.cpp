#include "core/logging/logger.h"

#include <spdlog/sinks/stdout_sinks.h>

#include <mutex>

namespace pdv {

namespace {

// Every module logger writes to the same outputs; the log store and its
// retention are attached here once they exist.
spdlog::sink_ptr sharedSink() {
  static const spdlog::sink_ptr sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  return sink;
}

}  // namespace

std::shared_ptr<spdlog::logger> createLogger(const std::string& name) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  if (auto existing = spdlog::get(name)) {
    return existing;
  }
  auto logger = std::make_shared<spdlog::logger>(name, sharedSink());
  logger->set_level(spdlog::level::info);
  spdlog::register_logger(logger);
  return logger;
}

}  // namespace pdv
