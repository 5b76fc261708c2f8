// What the developer screens write: record labels, cursors, log badges and
// copies, and the queue's summaries, ages, chips and detail rows.
#include "pdv/developer/developer_screen_texts.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

namespace pdv {
namespace developer_screen_texts_test {
namespace {

// Text that doesn't parse, or parses to something other than an object, throws here and fails the
// test, so a mistyped case can't pass as an empty record.
boost::json::object record(const char* json) {
  return boost::json::parse(json).as_object();
}

UtcTime at(const char* iso) {
  return IsoDateTime::parse(iso).toUtc();
}

// Error and trace stay unset unless given, and the time falls back to the clock's epoch, so only
// the tests that read the time need to pass one.
LogEntry logEntryOf(LogLevel level, std::string message, std::optional<std::string> error = {},
                    std::optional<std::string> trace = {},
                    std::chrono::system_clock::time_point time = {}) {
  LogEntry entry;
  entry.level = level;
  entry.message = std::move(message);
  entry.error = std::move(error);
  entry.stackTrace = std::move(trace);
  entry.timestamp = time;
  return entry;
}

// Each case leaves out or nulls the stronger labels to show what comes next. A null name counts as
// absent and gives way to the email. The control number wins over the id, and the id is the last
// resort before the fixed word "Item". In a title the id is cut after eight characters, with dots
// added only if something was cut: "12345678" stays whole, "123456789" becomes "12345678...". The
// subtitle carries the id in full, or is empty without one.
TEST(DeveloperScreenTexts, RecordTitlesFollowTheFirstLabelPresent) {
  const struct {
    const char* json;
    const char* title;
    const char* subtitle;
  } cases[] = {
      {R"({"id":"c-1","name":"Ana","email":"ana@x.com"})", "Ana", "ID: c-1"},
      {R"({"id":"u-1","name":null,"email":"ana@x.com"})", "ana@x.com", "ID: u-1"},
      {R"({"id":"t-1","number":7})", "Mesa 7", "ID: t-1"},
      {R"({"code":"PIX"})", "PIX", ""},
      {R"({"resourceType":"orders"})", "orders", ""},
      {R"({"id":"o-1","control":"123"})", "#123", "ID: o-1"},
      {R"({"control":45})", "#45", ""},
      {R"({})", "Item", ""},
      {R"({"id":"12345678"})", "ID: 12345678", "ID: 12345678"},
      {R"({"id":"123456789"})", "ID: 12345678...", "ID: 123456789"},
      {R"({"id":"5b2f8c1e-7a4d-4e6b-9c3a-1d2e3f4a5b6c"})", "ID: 5b2f8c1e...",
       "ID: 5b2f8c1e-7a4d-4e6b-9c3a-1d2e3f4a5b6c"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(itemTitle(record(c.json)), c.title) << c.json;
    EXPECT_EQ(itemSubtitle(record(c.json)), c.subtitle) << c.json;
  }
}

TEST(DeveloperScreenTexts, CursorsHeadersAndIndentedJson) {
  // The cursor is handled as text, not as a date: the T becomes a space and the fraction goes with
  // its Z. The second case, which is no date at all, shows that nothing here may fail on a cursor
  // that can't be parsed.
  EXPECT_EQ(storeCursorLine("2025-03-05T14:07:09.042Z"), "cursor: 2025-03-05 14:07:09");
  EXPECT_EQ(storeCursorLine("abcTdef"), "cursor: abc def");
  EXPECT_EQ(storeCursorLine(std::nullopt), "cursor: —");
  EXPECT_EQ(recordListHeader(std::nullopt, 0), "Unknown (0)");
  EXPECT_EQ(recordListHeader(std::string("Pedidos"), 3), "Pedidos (3)");
  // Two spaces are added for each level, arrays inside objects included, and an empty object or
  // array stays on one line as {} or [].
  EXPECT_EQ(indentedJson(boost::json::parse(R"({"a":1,"b":[true,{"c":"x"}],"d":{},"e":[]})")),
            "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    {\n      \"c\": \"x\"\n    }\n  ],\n"
            "  \"d\": {},\n  \"e\": []\n}");
  // A payload that isn't valid JSON comes back unchanged instead of throwing, so a damaged queue
  // item can still be read on the screen.
  EXPECT_EQ(queuePayloadText("not json {"), "not json {");
  EXPECT_EQ(queuePayloadText(R"({"id":"o-1"})"), "{\n  \"id\": \"o-1\"\n}");
}

TEST(DeveloperScreenTexts, LogBadgesFiltersAndCopies) {
  // Zero gives an empty badge, and the cap sets in only above 999, so 999 itself is still shown
  // exactly.
  EXPECT_EQ(logBadgeText(0), "");
  EXPECT_EQ(logBadgeText(999), "999");
  EXPECT_EQ(logBadgeText(1000), "999+");
  EXPECT_EQ(emptyLogsText(std::nullopt), "Nenhum log encontrado");
  EXPECT_EQ(emptyLogsText(LogLevel::error), "Nenhum log ERROR");
  EXPECT_EQ(ttlChipText(7), "7d");
  EXPECT_EQ(ttlOptionLabel(1), "1 dia");
  EXPECT_EQ(ttlOptionLabel(3), "3 dias");

  // The search ignores case, since "timeout" finds "TIMEOUT", and it looks in the error as well as
  // in the message: the second entry has the word only in its error.
  const LogEntry upper = logEntryOf(LogLevel::warning, "Push TIMEOUT after 30 s");
  const LogEntry inError = logEntryOf(LogLevel::error, "push failed", "timeout");
  const LogEntry plain = logEntryOf(LogLevel::info, "connected");
  EXPECT_TRUE(logEntryMatches(upper, std::nullopt, "timeout"));
  EXPECT_TRUE(logEntryMatches(inError, std::nullopt, "timeout"));
  EXPECT_FALSE(logEntryMatches(plain, std::nullopt, "timeout"));
  // Level and search text must both agree. An empty search text matches by itself, so here the
  // level alone decides.
  EXPECT_FALSE(logEntryMatches(plain, LogLevel::error, ""));
  EXPECT_TRUE(logEntryMatches(inError, LogLevel::error, ""));

  // The zone is passed in rather than taken from the machine, which keeps the expected texts the
  // same wherever the test runs.
  const date::time_zone* utc = date::locate_zone("UTC");
  const LogEntry full =
      logEntryOf(LogLevel::error, "falhou", "boom", "#0 main",
                 std::chrono::system_clock::time_point(at("2025-03-05T14:07:09.042Z")));
  EXPECT_EQ(formatLogDateTime(full.timestamp, utc), "05/03/2025 14:07:09.042");
  // The copy has the level and time on one line, then the message, and then the error and the
  // trace, each set off by a blank line. It ends in a newline with or without those two blocks.
  EXPECT_EQ(logCopyText(full, utc),
            "[ERROR] 05/03/2025 14:07:09.042\nfalhou\n\nError: boom\n\n#0 main\n");
  const LogEntry bare = logEntryOf(LogLevel::info, "ok", {}, {}, full.timestamp);
  EXPECT_EQ(logCopyText(bare, utc), "[INFO] 05/03/2025 14:07:09.042\nok\n")
      << "two lines without error or trace";
}

TEST(DeveloperScreenTexts, QueueSummariesAgesAndBadges) {
  // Only a count of one takes the singular; zero is worded as a plural.
  EXPECT_EQ(queueSummaryTitle(1, SyncItemStatus::pending), "1 item pendente");
  EXPECT_EQ(queueSummaryTitle(3, SyncItemStatus::failed), "3 itens com falhas");
  EXPECT_EQ(queueSummaryTitle(0, SyncItemStatus::discarded), "0 itens descartados");
  EXPECT_EQ(queueBadgeText(0), "");
  EXPECT_EQ(queueBadgeText(99), "99");
  // The queue's badge caps at 99, lower than the log badge's 999.
  EXPECT_EQ(queueBadgeText(100), "99+");

  // The reference instant is fixed and passed in, so no age depends on when the test runs. Ages
  // round down to the largest whole unit: 90 minutes read as 1h, 23 h 59 min still as 23h, and
  // exactly 24 hours as 1d.
  const UtcTime now = at("2025-03-05T14:00:00Z");
  const struct {
    std::chrono::minutes ago;
    const char* text;
  } ages[] = {{std::chrono::minutes(0), "agora"},   {std::chrono::minutes(59), "59m atrás"},
              {std::chrono::minutes(90), "1h atrás"}, {std::chrono::minutes(23 * 60 + 59), "23h atrás"},
              {std::chrono::minutes(24 * 60), "1d atrás"}};
  for (const auto& age : ages) {
    EXPECT_EQ(queueItemAge(now - age.ago, now), age.text);
  }
  // The 900 ms are dropped, not rounded up to second 10.
  EXPECT_EQ(queueTimeText(at("2025-03-05T14:07:09.900Z")), "05/03/2025 14:07:09")
      << "the stored UTC instant, unconverted";

  // One health record is changed step by step. With no failures there is no banner, and with two
  // ordinary ones it gives the count. Once the urgent flag is set, the urgent text replaces the
  // count although failed is still 2.
  SyncHealth health;
  EXPECT_EQ(queueWarningBanner(health), std::nullopt);
  health.failed = 2;
  EXPECT_EQ(queueWarningBanner(health)->text, "2 item(ns) falharam ao sincronizar");
  EXPECT_FALSE(queueWarningBanner(health)->urgent);
  health.hasUrgentFailures = true;
  EXPECT_EQ(queueWarningBanner(health)->text, "Pedidos ou movimentações falharam ao sincronizar!");
  EXPECT_EQ(connectionChip(SyncConnectionState::realtime), (ColouredText{"Tempo Real", 0xFF34D399}));
  EXPECT_EQ(serviceChip(false).text, "Ocioso");
}

TEST(DeveloperScreenTexts, QueueItemsChipsIconsAndDetailRows) {
  SyncQueueItem order;
  order.id = "i-1";
  order.eventId = "e-1";
  order.resource = "orders";
  order.priority = 100;
  order.createdAt = IsoDateTime::utc(at("2025-03-05T14:07:09Z"));
  order.retryCount = 2;
  // The copies keep what isn't overwritten: customer is reset to no retries, while unknown keeps
  // the order's two. The retry figures below rest on this.
  SyncQueueItem customer = order;
  customer.resource = "customers";
  customer.retryCount = 0;
  SyncQueueItem unknown = order;
  unknown.resource = "mystery";
  const std::vector<SyncQueueItem> items{order, customer, order, unknown};
  // Chips count items by resource, and a resource without a label of its own shows its raw name.
  EXPECT_EQ(queueResourceChips(items),
            (std::vector<std::string>{"Pedidos: 2", "Clientes: 1", "mystery: 1"}));
  // Of the four items, the two orders and the unknown one have been retried and the customer
  // hasn't, which makes three. The same items give no pill when the list shown is the failed one.
  EXPECT_EQ(queueRetryingPill(items, SyncItemStatus::pending), "3 tentando");
  EXPECT_EQ(queueRetryingPill(items, SyncItemStatus::failed), std::nullopt);
  EXPECT_EQ(queueItemIconName("customers"), queueItemIconName("mystery"))
      << "only store-customers has the people icon";
  // Both items are pending; the retry count alone turns the chip from "Pendente" to "Tentando".
  EXPECT_EQ(queueStatusChip(order), (ColouredText{"Tentando", kQueueRetryingColour}));
  EXPECT_EQ(queueStatusChip(customer).text, "Pendente");

  using Rows = std::vector<std::pair<std::string, std::string>>;
  // This order was never resolved, so the rows end with the attempts.
  EXPECT_EQ(queueDetailRows(order), (Rows{{"ID", "i-1"},
                                          {"ID do Evento", "e-1"},
                                          {"Prioridade", "100"},
                                          {"Criado em", "05/03/2025 14:07:09"},
                                          {"Tentativas", "2 / 5"}}));
  // Retried after a resolution: still pending, the resolution rows stay.
  SyncQueueItem retried = customer;
  retried.resolvedAt = IsoDateTime::utc(at("2025-03-06T10:00:00Z"));
  retried.resolvedBy = "Ana";
  retried.resolutionNote = "";
  const Rows rows = queueDetailRows(retried);
  // The resolution rows come last, which is why only the final three are compared. An empty note
  // still gets its row, because it was set, even if to nothing.
  EXPECT_EQ(Rows(rows.end() - 3, rows.end()), (Rows{{"Resolvido em", "06/03/2025 10:00:00"},
                                                   {"Resolvido por", "Ana"},
                                                   {"Nota", ""}}));
}

}  // namespace
}  // namespace developer_screen_texts_test
}  // namespace pdv
