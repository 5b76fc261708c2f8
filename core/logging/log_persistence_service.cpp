#include "core/logging/log_persistence_service.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "base/async/main_context.h"
#include "core/store/preference_keys.h"
#include "core/store/preferences_store.h"

namespace pdv {

namespace {

// The UI thread is the process's main thread.
bool onMainThread() {
  return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid();
}

constexpr int kMaxTtlDays = 3650;

}  // namespace

spdlog::level::level_enum toSpdlogLevel(LogLevel level) {
  switch (level) {
    case LogLevel::debug:
      return spdlog::level::debug;
    case LogLevel::info:
      return spdlog::level::info;
    case LogLevel::warning:
      return spdlog::level::warn;
    case LogLevel::error:
      return spdlog::level::err;
    case LogLevel::fatal:
      return spdlog::level::critical;
  }
  return spdlog::level::info;
}

class LogPersistenceService::Sink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit Sink(std::weak_ptr<LogPersistenceService> service) : service_(std::move(service)) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (onMainThread()) {
      if (auto service = service_.lock()) {
        service->addLogEvent(msg);
      }
      return;
    }
    LogEntry entry;
    entry.level = LogLevel::fromLoggerLevel(msg.level);
    entry.message.assign(msg.payload.data(), msg.payload.size());
    entry.timestamp = msg.time;
    postToMainContext([weak = service_, entry = std::move(entry)]() mutable {
      if (auto service = weak.lock()) {
        if (entry.level.position() >= service->minLevel().position()) {
          service->accept(std::move(entry));
        }
      }
    });
  }
  void flush_() override {}

 private:
  std::weak_ptr<LogPersistenceService> service_;
};

std::shared_ptr<LogPersistenceService> LogPersistenceService::create() {
  return std::shared_ptr<LogPersistenceService>(new LogPersistenceService());
}

std::shared_ptr<LogPersistenceService> LogPersistenceService::shared() {
  // Lives until exit, like spdlog's registry that holds its sink.
  static const std::shared_ptr<LogPersistenceService> service = create();
  return service;
}

LogPersistenceService& LogPersistenceService::instance() {
  return *shared();
}

LogPersistenceService::LogPersistenceService() {
  applyMinLevel(minLevel_);
}

LogPersistenceService::~LogPersistenceService() = default;

spdlog::sink_ptr LogPersistenceService::sink() {
  if (!sink_) {
    sink_ = std::make_shared<Sink>(weak_from_this());
    sink_->set_level(spdlog::level::trace);
  }
  return sink_;
}

std::chrono::system_clock::time_point LogPersistenceService::now() const {
  if (clock_ != nullptr) {
    return clock_->nowUtc();
  }
  return std::chrono::system_clock::now();
}

void LogPersistenceService::addLogEvent(const spdlog::details::log_msg& event) {
  const LogLevel level = LogLevel::fromLoggerLevel(event.level);
  if (level.position() < minLevel_.position()) {
    return;
  }
  LogEntry entry;
  entry.level = level;
  entry.message.assign(event.payload.data(), event.payload.size());
  entry.timestamp = event.time;
  accept(std::move(entry));
}

void LogPersistenceService::addStructuredEvent(std::string error, std::string message,
                                               std::optional<std::string> stackTrace) {
  if (!onMainThread()) {
    postToMainContext([weak = weak_from_this(), error = std::move(error),
                       message = std::move(message), stackTrace = std::move(stackTrace)]() mutable {
      if (auto self = weak.lock()) {
        self->addStructuredEvent(std::move(error), std::move(message), std::move(stackTrace));
      }
    });
    return;
  }
  if (LogLevel(LogLevel::error).position() < minLevel_.position()) {
    return;
  }
  LogEntry entry;
  entry.level = LogLevel::error;
  entry.message = std::move(message);
  entry.error = std::move(error);
  entry.stackTrace = std::move(stackTrace);
  entry.timestamp = now();
  accept(std::move(entry));
}

void LogPersistenceService::accept(LogEntry entry) {
  if (!streamClosed_) {
    stream_.emit(entry);
  }
  buffer_.push_back(std::move(entry));
  if (!repository_ && buffer_.size() > LogEntryRepository::kMaxEntries) {
    // Nothing stores these yet; keep only what the store would keep.
    buffer_.erase(buffer_.begin(),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(buffer_.size() -
                                                                LogEntryRepository::kMaxEntries));
  }
  if (buffer_.size() >= kFlushThreshold) {
    flush();
  }
}

void LogPersistenceService::init(std::shared_ptr<LogEntryRepository> repository,
                                 std::shared_ptr<PreferencesStore> preferences,
                                 Scheduler& scheduler, const Clock& clock) {
  repository_ = std::move(repository);
  preferences_ = std::move(preferences);
  clock_ = &clock;
  if (preferences_) {
    try {
      const auto stored = preferences_->getInt(PreferenceKeys::kLogMinLevel.name);
      if (stored && *stored >= 0 && *stored < static_cast<std::int64_t>(LogLevel::kValues.size())) {
        minLevel_ = LogLevel::kValues[static_cast<std::size_t>(*stored)];
        applyMinLevel(minLevel_);
      }
    } catch (const PreferenceTypeError&) {
      // A value of another type is ignored like an out-of-range one.
    }
    try {
      const auto days = preferences_->getInt(PreferenceKeys::kLogTtlDays.name);
      ttlDays_ =
          days && *days >= 0 && *days <= kMaxTtlDays ? static_cast<int>(*days) : kDefaultTtlDays;
    } catch (const PreferenceTypeError&) {
      ttlDays_ = kDefaultTtlDays;
    }
  }
  std::weak_ptr<LogPersistenceService> weak = weak_from_this();
  flushTimer_ = scheduler.every(kFlushInterval, [weak] {
    if (auto self = weak.lock()) {
      self->flush();
    }
  });
}

void LogPersistenceService::cleanup() {
  if (!repository_) {
    return;
  }
  try {
    repository_->cleanupOld(std::chrono::hours(24) * ttlDays_, now());
  } catch (const std::exception& e) {
    if (!cleanupFailureReported_) {
      cleanupFailureReported_ = true;
      std::fprintf(stderr, "Log cleanup failed: %s\n\n", e.what());
    }
  }
}

void LogPersistenceService::setMinLevel(LogLevel level) {
  minLevel_ = level;
  applyMinLevel(level);
  if (preferences_) {
    preferences_->setInt(PreferenceKeys::kLogMinLevel.name, level.position());
  }
}

void LogPersistenceService::setTtlDays(int days) {
  ttlDays_ = days;
  if (preferences_) {
    preferences_->setInt(PreferenceKeys::kLogTtlDays.name, days);
  }
}

void LogPersistenceService::applyMinLevel(LogLevel level) {
  spdlog::set_level(toSpdlogLevel(level));
}

void LogPersistenceService::flush() {
  if (flushing_ || buffer_.empty() || !repository_) {
    return;
  }
  flushing_ = true;
  std::vector<LogEntry> batch;
  batch.swap(buffer_);
  try {
    repository_->insertBatch(batch);
  } catch (const std::exception& e) {
    // The batch is lost; reporting through the log would loop.
    if (!persistFailureReported_) {
      persistFailureReported_ = true;
      std::fprintf(stderr, "Log persistence failed: %s\n\n", e.what());
    }
  }
  flushing_ = false;
}

void LogPersistenceService::dispose() {
  flushTimer_.cancel();
  flush();
  streamClosed_ = true;
}

}  // namespace pdv
