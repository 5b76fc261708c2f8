#include "core/logging/log_entry_repository.h"

#include <glib.h>

#include <algorithm>

namespace pdv {

namespace {

std::string lowerCase(const std::string& text) {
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

void LogEntryRepository::insertBatch(const std::vector<LogEntry>& entries) {
  entries_.insert(entries_.end(), entries.begin(), entries.end());
  while (entries_.size() > kMaxEntries) {
    entries_.pop_front();
  }
}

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
    if (matched++ < offset) {
      continue;
    }
    page.push_back(*it);
  }
  return page;
}

std::map<LogLevel::Value, std::size_t> LogEntryRepository::getCountsByLevel() const {
  std::map<LogLevel::Value, std::size_t> counts;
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
  std::erase_if(entries_, [&](const LogEntry& entry) { return entry.timestamp < cutoff; });
  return before - entries_.size();
}

}  // namespace pdv
