#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/models/logging/log_entry.h"
#include "core/models/logging/log_level.h"

namespace pdv {

// The in-memory log store behind the developer log page: the newest 2000
// entries in arrival order. Nothing of it is written to disk. UI thread.
class LogEntryRepository {
 public:
  static constexpr std::size_t kMaxEntries = 2000;
  static constexpr std::size_t kPageSize = 50;

  // Appends; beyond the cap the oldest entries are dropped.
  void insertBatch(const std::vector<LogEntry>& entries);

  // One page, newest first: entries of `level` (any when none) whose message
  // or error text contains `search` (ignoring letter case; no filter when
  // empty), from position `offset` on.
  std::vector<LogEntry> getLogs(std::optional<LogLevel> level = std::nullopt,
                                std::optional<std::string> search = std::nullopt,
                                std::size_t offset = 0) const;

  std::size_t getTotalCount() const { return entries_.size(); }
  // All five levels, zero included.
  std::map<LogLevel::Value, std::size_t> getCountsByLevel() const;

  void clearAll() { entries_.clear(); }
  // Drops entries stamped before now - maxAge; returns how many.
  std::size_t cleanupOld(std::chrono::system_clock::duration maxAge,
                         std::chrono::system_clock::time_point now);

 private:
  std::deque<LogEntry> entries_;
};

}  // namespace pdv
