/*
 * Keeps the latest log entries in memory and, while a file is attached, mirrors them there as one
 * JSON object per line. The constructor loads the file, insertBatch appends to it, and rewriteFile
 * replaces it with what memory holds. fileLines_ tracks how many lines the file has, which may
 * exceed the entries in memory, and decides when a rewrite is due. Queries read memory alone.
 */
#include "core/logging/log_entry_repository.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <string_view>

#include "core/models/json/iso_date_time.h"
#include "core/store/atomic_file.h"
#include "core/store/unique_fd.h"

namespace pdv {

namespace {

namespace json = boost::json;

std::optional<LogLevel> logLevelNamed(std::string_view name) {
  for (const auto level : LogLevel::kValues) {
    if (LogLevel(level).name() == name) {
      return LogLevel(level);
    }
  }
  return std::nullopt;
}

// A value of another type is treated like a missing one. logEntryFromLine refuses the line if that
// hits a required field, and otherwise leaves the field unset.
std::optional<std::string> optionalText(const json::object& object, std::string_view key) {
  const json::value* value = object.if_contains(key);
  if (value == nullptr || !value->is_string()) {
    return std::nullopt;
  }
  return std::string(value->get_string());
}

std::string linesOf(const std::deque<LogEntry>& entries) {
  std::string text;
  for (const LogEntry& entry : entries) {
    text += logEntryLine(entry);
    text += '\n';
  }
  return text;
}

std::string lowerCase(const std::string& text) {
  // The UTF-8 conversion needs valid input. Validation also fails on a zero byte, so the C string
  // built here is not cut short; such text has only its ASCII letters lowered.
  if (g_utf8_validate_len(text.data(), static_cast<gsize>(text.size()), nullptr)) {
    gchar* lower = g_utf8_strdown(text.data(), static_cast<gssize>(text.size()));
    std::string out(lower);
    g_free(lower);
    return out;
  }
  std::string out = text;
  for (char& c : out) {
    c = g_ascii_tolower(c);
  }
  return out;
}

}  // namespace

// Serialising escapes line feeds within the texts, which keeps an entry on one line as the reader
// requires. The time is cut to microseconds, so finer digits do not survive a reload.
std::string logEntryLine(const LogEntry& entry) {
  json::object line;
  line["level"] = std::string(entry.level.name());
  line["time"] =
      IsoDateTime::utc(std::chrono::time_point_cast<std::chrono::microseconds>(entry.timestamp))
          .toIso();
  line["message"] = entry.message;
  if (entry.error) {
    line["error"] = *entry.error;
  }
  if (entry.stackTrace) {
    line["stack"] = *entry.stackTrace;
  }
  return json::serialize(line);
}

// Returns nothing for a line that is not a JSON object or lacks a usable level, time or message,
// so a damaged line costs only itself.
std::optional<LogEntry> logEntryFromLine(std::string_view line) {
  boost::system::error_code failure;
  const json::value parsed = json::parse(line, failure);
  if (failure || !parsed.is_object()) {
    return std::nullopt;
  }
  const json::object& object = parsed.get_object();
  const auto level = optionalText(object, "level");
  const auto time = optionalText(object, "time");
  const auto message = optionalText(object, "message");
  if (!level || !time || !message || !logLevelNamed(*level)) {
    return std::nullopt;
  }
  LogEntry entry;
  try {
    const UtcTime at = IsoDateTime::parse(*time).toUtc();
    // The entries' clock counts nanoseconds and so holds only the years
    // 1677 to 2262; a stamp outside them is not one this log wrote, and
    // converting it would overflow.
    using std::chrono::microseconds;
    using std::chrono::system_clock;
    using std::chrono::time_point_cast;
    if (at < time_point_cast<microseconds>(system_clock::time_point::min()) ||
        at > time_point_cast<microseconds>(system_clock::time_point::max())) {
      return std::nullopt;
    }
    entry.timestamp = at;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  entry.level = *logLevelNamed(*level);
  entry.message = *message;
  entry.error = optionalText(object, "error");
  entry.stackTrace = optionalText(object, "stack");
  return entry;
}

LogEntryRepository::LogEntryRepository(std::filesystem::path file) : file_(std::move(file)) {
  // A missing file leaves the stream failed, and the loop ends at once with no entries.
  std::ifstream in(*file_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Unreadable lines are counted too, since they take up room in the file until it is rewritten.
    ++fileLines_;
    if (auto entry = logEntryFromLine(line)) {
      entries_.push_back(std::move(*entry));
      if (entries_.size() > kMaxEntries) {
        entries_.pop_front();
      }
    }
  }
}

void LogEntryRepository::insertBatch(const std::vector<LogEntry>& entries) {
  // Memory is updated before the file: the rewrite below saves entries_ and must find the new
  // batch in it.
  entries_.insert(entries_.end(), entries.begin(), entries.end());
  while (entries_.size() > kMaxEntries) {
    entries_.pop_front();
  }
  if (!file_ || entries.empty()) {
    return;
  }
  // The file may grow to twice the memory limit, so the costly rewrite is rare. Were kMaxEntries
  // 1000, a batch of 20 on 1990 lines would make 2010 and bring the file back to 1000 lines.
  if (fileLines_ + entries.size() > 2 * kMaxEntries) {
    rewriteFile();
    return;
  }
  std::string text;
  for (const LogEntry& entry : entries) {
    text += logEntryLine(entry);
    text += '\n';
  }
  std::filesystem::create_directories(file_->parent_path());
  // One write in append mode: a line is never split by another writer.
  // Never through a link planted at the log's name.
  UniqueFd fd(openOwnFile(*file_, OwnFileContents::keep, true));
  writeAllToFd(fd.get(), text.data(), text.size(), *file_);
  fd.close(*file_);
  // Counted only after the write, so an exception before this point leaves the count as it was.
  fileLines_ += entries.size();
}

void LogEntryRepository::clearAll() {
  entries_.clear();
  if (file_) {
    rewriteFile();
  }
}

// Entries stay in memory, and later batches are kept there only. The path is copied first because
// reset destroys it, and file_ is already empty should the removal throw.
void LogEntryRepository::detachFile() {
  if (!file_) {
    return;
  }
  const std::filesystem::path file = *file_;
  file_.reset();
  fileLines_ = 0;
  std::filesystem::remove(file);
}

// Needs file_ to be set; the callers check that.
void LogEntryRepository::rewriteFile() {
  std::filesystem::create_directories(file_->parent_path());
  writeFileAtomically(*file_, linesOf(entries_));
  fileLines_ = entries_.size();
}

// Goes from the last inserted entry to the first, whatever their timestamps. The search ignores
// case and looks at message and error, not at the stack trace; an empty search matches everything.
std::vector<LogEntry> LogEntryRepository::getLogs(std::optional<LogLevel> level,
                                                  std::optional<std::string> search,
                                                  std::size_t offset) const {
  const std::string needle = search && !search->empty() ? lowerCase(*search) : std::string();
  std::vector<LogEntry> page;
  std::size_t matched = 0;
  for (auto it = entries_.rbegin(); it != entries_.rend() && page.size() < kPageSize; ++it) {
    if (level && it->level != *level) {
      continue;
    }
    if (!needle.empty()) {
      const bool inMessage = lowerCase(it->message).find(needle) != std::string::npos;
      const bool inError = it->error && lowerCase(*it->error).find(needle) != std::string::npos;
      if (!inMessage && !inError) {
        continue;
      }
    }
    // The offset counts matching entries, not stored ones: with an offset of 2 the first two
    // matches are passed over and the third opens the page.
    if (matched++ < offset) {
      continue;
    }
    page.push_back(*it);
  }
  return page;
}

std::map<LogLevel::Value, std::size_t> LogEntryRepository::getCountsByLevel() const {
  std::map<LogLevel::Value, std::size_t> counts;
  // Each level gets an entry, so one without logs is reported as 0 rather than left out.
  for (const auto level : LogLevel::kValues) {
    counts[level] = 0;
  }
  for (const auto& entry : entries_) {
    ++counts[entry.level];
  }
  return counts;
}

std::size_t LogEntryRepository::cleanupOld(std::chrono::system_clock::duration maxAge,
                                           std::chrono::system_clock::time_point now) {
  const auto cutoff = now - maxAge;
  const auto before = entries_.size();
  // An entry exactly maxAge old stays. The whole list is checked, as insertion order need not be
  // time order.
  std::erase_if(entries_, [&](const LogEntry& entry) { return entry.timestamp < cutoff; });
  const std::size_t removed = before - entries_.size();
  // Even when memory loses nothing, the file may still hold lines that memory has dropped or could
  // not read; the rewrite removes those as well.
  if (file_ && (removed > 0 || fileLines_ > entries_.size())) {
    rewriteFile();
  }
  return removed;
}

}  // namespace pdv
