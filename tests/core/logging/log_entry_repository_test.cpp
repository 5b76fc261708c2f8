#include "core/logging/log_entry_repository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pdv {
namespace log_entry_repository_test {
namespace {

using Clock = std::chrono::system_clock;
const Clock::time_point kStart = Clock::time_point(std::chrono::hours(480000));

LogEntry entry(int n, LogLevel level = LogLevel::info, std::string message = {},
               std::optional<std::string> error = std::nullopt) {
  LogEntry e;
  e.level = level;
  e.message = message.empty() ? "line " + std::to_string(n) : message;
  e.error = std::move(error);
  e.timestamp = kStart + std::chrono::seconds(n);
  return e;
}

std::vector<LogEntry> numbered(int from, int to) {
  std::vector<LogEntry> out;
  for (int i = from; i < to; ++i) {
    out.push_back(entry(i));
  }
  return out;
}

TEST(LogEntryRepositoryTest, KeepsTheNewest2000AndPagesNewestFirst) {
  LogEntryRepository store;
  store.insertBatch(numbered(0, 1500));
  store.insertBatch(numbered(1500, 2100));
  EXPECT_EQ(store.getTotalCount(), 2000u);

  const auto first = store.getLogs();
  ASSERT_EQ(first.size(), 50u);
  EXPECT_EQ(first.front().message, "line 2099");
  EXPECT_EQ(first.back().message, "line 2050");

  EXPECT_TRUE(store.getLogs(std::nullopt, std::nullopt, 2000).empty());
  EXPECT_TRUE(store.getLogs(std::nullopt, std::nullopt, 5000).empty());
  const auto last = store.getLogs(std::nullopt, std::nullopt, 1990);
  ASSERT_EQ(last.size(), 10u);
  EXPECT_EQ(last.front().message, "line 109");
  EXPECT_EQ(last.back().message, "line 100");  // the oldest 100 are gone
}

TEST(LogEntryRepositoryTest, FiltersByLevelAndSearchText) {
  LogEntryRepository store;
  store.insertBatch({
      entry(1, LogLevel::info, "Sync connected"),
      entry(2, LogLevel::error, "Queue pass failed", "Connection REFUSED by peer"),
      entry(3, LogLevel::warning, "Slow frame"),
      entry(4, LogLevel::error, "Snapshot write failed", "disk full"),
      entry(5, LogLevel::info, "Ação concluída"),
  });
  auto messages = [](const std::vector<LogEntry>& page) {
    std::vector<std::string> out;
    for (const auto& e : page) {
      out.push_back(e.message);
    }
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(messages(store.getLogs(LogLevel::error)),
            (V{"Snapshot write failed", "Queue pass failed"}));
  // The error text matches although the message does not; case is ignored.
  EXPECT_EQ(messages(store.getLogs(std::nullopt, std::string("refused"))),
            (V{"Queue pass failed"}));
  EXPECT_EQ(messages(store.getLogs(std::nullopt, std::string("FAILED"))),
            (V{"Snapshot write failed", "Queue pass failed"}));
  EXPECT_EQ(messages(store.getLogs(LogLevel::info, std::string("FAILED"))), V{});
  EXPECT_EQ(messages(store.getLogs(std::nullopt, std::string("AÇÃO"))), (V{"Ação concluída"}));
  EXPECT_EQ(store.getLogs(std::nullopt, std::string("")).size(), 5u);
  EXPECT_EQ(messages(store.getLogs(LogLevel::error, std::nullopt, 1)), (V{"Queue pass failed"}));

  const auto counts = store.getCountsByLevel();
  EXPECT_EQ(counts.size(), 5u);
  EXPECT_EQ(counts.at(LogLevel::debug), 0u);
  EXPECT_EQ(counts.at(LogLevel::info), 2u);
  EXPECT_EQ(counts.at(LogLevel::warning), 1u);
  EXPECT_EQ(counts.at(LogLevel::error), 2u);
  EXPECT_EQ(counts.at(LogLevel::fatal), 0u);

  store.clearAll();
  EXPECT_EQ(store.getTotalCount(), 0u);
}

TEST(LogEntryRepositoryTest, CleanupDropsEntriesOlderThanTheAge) {
  LogEntryRepository store;
  store.insertBatch(numbered(0, 10));
  // Cutoff at second 4: seconds 0..3 go.
  EXPECT_EQ(store.cleanupOld(std::chrono::seconds(6), kStart + std::chrono::seconds(10)), 4u);
  EXPECT_EQ(store.getTotalCount(), 6u);
  EXPECT_EQ(store.getLogs().back().message, "line 4");
}

}  // namespace
}  // namespace log_entry_repository_test
}  // namespace pdv
