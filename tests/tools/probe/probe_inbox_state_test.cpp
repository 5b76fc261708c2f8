// The inbox's state rules through the built pdv-probe.
#include <gtest/gtest.h>

#include "tests/tools/probe/probe_child.h"

namespace probe_inbox_state_test {

namespace {

using pdv::test::runProbeChild;

// Pins the boundaries of the state rules: where a day starts, when a summary goes stale and which
// of two records wins. Each row supplies its own records and clock, so rows can be reordered or
// removed independently.
TEST(ProbeInboxStateTest, CallsTheRules) {
  struct Case {
    // Line breaks inside a raw literal become part of the argument. They are harmless between JSON
    // tokens but would be invalid inside a JSON string.
    std::vector<std::string> args;
    int status;
    const char* out;
  };
  // São Paulo's day starts at 03:00 UTC, so the conversation closed at 02:59 belongs to yesterday
  // and only the one closed at 03:05 is listed as resolved. A merge keeps the 10:00 record over
  // the incoming 09:00 one. Messages with equal seq are ordered by id, and one without seq comes
  // last. A summary is fresh for less than five minutes: 4:59 passes, 5:00 does not. An event that
  // omits the avatar leaves the stored one alone, and its state change is stamped with the time
  // passed in. A retention of 45 becomes 30, while 15 is kept.
  const Case cases[] = {
      {{"call", "InboxView.of",
        R"([{"id":"w","state":"waiting"},{"id":"y","state":"closed",
            "state_changed_at":"2024-05-02T02:59:00Z"},{"id":"t","state":"closed",
            "state_changed_at":"2024-05-02T03:05:00Z"}])",
        "null", R"("2024-05-02T13:00:00Z")", "[]", "null", R"("America/Sao_Paulo")"},
       0,
       R"({"waiting":["w"],"progress":[],"resolved":["t"],"waitingCount":1,)"
       R"("selectedNumber":null,"showNumberFilter":false})"},
      {{"call", "InboxController._merge",
        R"([{"id":"c","state":"waiting","updated_at":"2024-05-02T10:00:00Z"}])",
        R"([{"id":"c","state":"human","updated_at":"2024-05-02T09:00:00Z"}])"},
       0,
       R"([{"id":"c","state":"waiting","bot_stopped":false,)"
       R"("unread_count":0,"updated_at":"2024-05-02T10:00:00.000Z"}])"},
      {{"call", "ThreadController._chronological",
        R"([{"id":"b","seq":2},{"id":"a","seq":2},{"id":"t","created_at":"2024-01-01T00:00:00Z"}])"},
       0,
       R"(["a","b","t"])"},
      {{"call", "CustomerSummaryEntry.isFresh",
        R"({"status":"ready","fetchedAt":"2024-05-02T10:00:00Z"})", R"("2024-05-02T10:05:00Z")"},
       0,
       "false"},
      {{"call", "CustomerSummaryEntry.isFresh",
        R"({"status":"ready","fetchedAt":"2024-05-02T10:00:00Z"})", R"("2024-05-02T10:04:59Z")"},
       0,
       "true"},
      {{"call", "resolveInboxSoundOption",
        R"([{"file":"a.mp3","name":"A","asset":"assets/sounds/a.mp3"},)"
        R"({"file":"cristal.mp3","name":"Cristal","asset":"assets/sounds/cristal.mp3"}])",
        R"("gone.mp3")"},
       0,
       R"({"file":"cristal.mp3","name":"Cristal","asset":"assets/sounds/cristal.mp3"})"},
      {{"call", "InboxController._applyEvent",
        R"({"id":"c","state":"bot","customer_avatar_url":"https://a/p.png"})",
        R"({"type":"conversation","conversation_id":"c","state":"waiting","unread_count":2,)"
        R"("bot_stopped":false})",
        R"("2024-05-02T10:00:00Z")"},
       0,
       R"({"id":"c","state":"waiting","bot_stopped":false,)"
       R"("state_changed_at":"2024-05-02T10:00:00.000Z","unread_count":2,)"
       R"("customer_avatar_url":"https://a/p.png"})"},
      {{"call", "InboxSettingsNotifier._normalizeRetention", "45"}, 0, "30"},
      {{"call", "InboxSettingsNotifier._normalizeRetention", "15"}, 0, "15"},
  };
  for (const auto& c : cases) {
    const auto outcome = runProbeChild(c.args);
    // The name and error output identify the row, but several rows share a name, so the values
    // must tell those apart.
    EXPECT_EQ(outcome.status, c.status) << c.args[1] << ": " << outcome.err;
    EXPECT_EQ(outcome.out, std::string(c.out) + "\n") << c.args[1];
  }
}

}  // namespace

}  // namespace probe_inbox_state_test
