#pragma once

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/sink.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/signal.h"
#include "base/time/clock.h"
#include "base/time/scheduler.h"
#include "core/logging/log_entry_repository.h"
#include "core/models/logging/log_entry.h"
#include "core/models/logging/log_level.h"

namespace pdv {

class PreferencesStore;

// Turns every accepted log event into a LogEntry: buffered, published live,
// and moved into the log store every 2 s or as soon as 50 are waiting. Also
// owns the minimum level (applied to spdlog's global level, so filtered
// events are never formatted) and the retention in days, both kept in the
// preferences. Entries arriving before init() wait in the buffer (at most
// the store's cap) and go to the store with the first flush.
//
// The application has one, instance(), whose sink joins the default logger
// the first time a module logger is created; tests make their own.
class LogPersistenceService : public std::enable_shared_from_this<LogPersistenceService> {
 public:
  static constexpr std::chrono::seconds kFlushInterval{2};
  static constexpr std::size_t kFlushThreshold = 50;
  static constexpr int kDefaultTtlDays = 3;

  static std::shared_ptr<LogPersistenceService> create();
  static LogPersistenceService& instance();
  static std::shared_ptr<LogPersistenceService> shared();

  LogPersistenceService(const LogPersistenceService&) = delete;
  LogPersistenceService& operator=(const LogPersistenceService&) = delete;
  ~LogPersistenceService();

  // A spdlog sink handing every event it sees to addLogEvent. Safe to call
  // from any thread: events from workers are accepted on the UI thread.
  spdlog::sink_ptr sink();

  void addLogEvent(const spdlog::details::log_msg& event);
  // An error-level entry recorded without a logger (global error hooks,
  // sign-in failures); dropped only when the minimum is fatal.
  void addStructuredEvent(std::string error, std::string message,
                          std::optional<std::string> stackTrace = std::nullopt);

  // Binds the store, loads "log_min_level" and "log_ttl_days" and starts the
  // flush timer. `preferences` may be null (settings then stay in memory).
  void init(std::shared_ptr<LogEntryRepository> repository,
            std::shared_ptr<PreferencesStore> preferences, Scheduler& scheduler,
            const Clock& clock);
  // Drops stored entries older than ttlDays.
  void cleanup();

  LogLevel minLevel() const { return minLevel_; }
  int ttlDays() const { return ttlDays_; }
  void setMinLevel(LogLevel level);
  void setTtlDays(int days);

  Signal<LogEntry>& logStream() { return stream_; }

  // Moves the buffer into the store now (the self-update does this before
  // installing).
  void flush();
  // Stops the timer, flushes once more and closes the live stream.
  void dispose();

  std::size_t bufferedCount() const { return buffer_.size(); }
  const std::shared_ptr<LogEntryRepository>& repository() const { return repository_; }

 private:
  class Sink;
  LogPersistenceService();

  void accept(LogEntry entry);
  void applyMinLevel(LogLevel level);
  std::chrono::system_clock::time_point now() const;

  std::shared_ptr<LogEntryRepository> repository_;
  std::shared_ptr<PreferencesStore> preferences_;
  const Clock* clock_ = nullptr;
  std::vector<LogEntry> buffer_;
  Timer flushTimer_;
  bool flushing_ = false;
  bool persistFailureReported_ = false;
  bool cleanupFailureReported_ = false;
  bool streamClosed_ = false;
  Signal<LogEntry> stream_;
  LogLevel minLevel_ = LogLevel::info;
  int ttlDays_ = kDefaultTtlDays;
  spdlog::sink_ptr sink_;
};

// spdlog's level for a log level (warning → warn, fatal → critical).
spdlog::level::level_enum toSpdlogLevel(LogLevel level);

}  // namespace pdv
