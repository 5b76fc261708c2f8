#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/models/logging/log_entry.h"
#include "core/models/logging/log_level.h"

namespace pdv {

// The log store behind the developer log page: the newest 2000 entries in
// arrival order, in memory. The application's store is backed by a file in
// the data directory (kFileName), so what the page shows survives a restart
// and support can read it when the application no longer starts: one JSON
// object per line ({"level", "time" (UTC ISO-8601), "message", "error",
// "stack"}), appended as entries arrive and rewritten whole when entries
// are removed or the file has grown to twice the cap. UI thread.
class LogEntryRepository {
 public:
  static constexpr std::size_t kMaxEntries = 2000;
  static constexpr std::size_t kPageSize = 50;
  static constexpr const char* kFileName = "app-log.jsonl";

  // In memory only.
  LogEntryRepository() = default;
  // Backed by `file`: the newest kMaxEntries entries it holds are read now
  // (unreadable lines are skipped; a file that cannot be read at all starts
  // the store empty and is replaced on the next write).
  explicit LogEntryRepository(std::filesystem::path file);

  const std::optional<std::filesystem::path>& file() const { return file_; }

  // Appends; beyond the cap the oldest entries are dropped. With a file the
  // entries are written to it too; a failed write throws
  // std::filesystem::filesystem_error after the entries are in memory.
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

  // Empties the store and its file.
  void clearAll();
  // The local data wipe: the file is removed and the entries logged from
  // now on stay in memory, so nothing recreates the data directory after
  // the operator asked for it to go. Throws std::filesystem::filesystem_error
  // when the file cannot be removed (the store is in memory only anyway).
  void detachFile();
  // Drops entries stamped before now - maxAge (from the file too); returns
  // how many.
  std::size_t cleanupOld(std::chrono::system_clock::duration maxAge,
                         std::chrono::system_clock::time_point now);

 private:
  void rewriteFile();

  std::deque<LogEntry> entries_;
  std::optional<std::filesystem::path> file_;
  // Lines in the file, stored entries and skipped lines alike.
  std::size_t fileLines_ = 0;
};

// One entry as a line of the log file (without the line break), and back;
// nothing for a line that is not an entry.
std::string logEntryLine(const LogEntry& entry);
std::optional<LogEntry> logEntryFromLine(std::string_view line);

}  // namespace pdv
