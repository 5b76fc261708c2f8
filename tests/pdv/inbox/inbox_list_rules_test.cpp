// The pure rules under the conversation list and the threads: the view's
// tabs, filters and order, merging the two list replies, a push applied to
// a listed conversation, and message order.
#include <date/tz.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/models/json/json_text.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/inbox/inbox_thread.h"
#include "pdv/inbox/inbox_view.h"

namespace pdv {
namespace inbox_list_rules_test {
namespace {

// Runs the list and thread rules on conversations and messages parsed from short JSON texts, with
// fixed UTC instants instead of a clock, so that results do not depend on when or where the tests
// run. For the view, viewOf turns a plain list into the id map and local date that InboxView::of
// takes, and ids reduces each resulting tab to its order of ids. Merging, pushes and message order
// are called directly on the parsed values. No state is shared between tests: each builds its own
// input.
InboxConversation conversation(std::string_view json) {
  return InboxConversation::fromJson(parseJsonText(json).as_object());
}

InboxMessage message(std::string_view json) {
  return InboxMessage::fromJson(parseJsonText(json).as_object());
}

// Expects UTC text such as 2024-05-02T13:00:00Z. The Z is matched as a literal character, so an
// offset such as -03:00 does not fit the format.
UtcTime at(std::string_view iso) {
  std::istringstream in{std::string(iso)};
  UtcTime out;
  in >> date::parse("%FT%TZ", out);
  return out;
}

std::vector<std::string> ids(const std::vector<InboxConversation>& list) {
  std::vector<std::string> out;
  for (const auto& c : list) {
    out.push_back(c.id);
  }
  return out;
}

// The zone belongs to the tz database and must not be deleted by the caller. An unknown zone name
// makes locate_zone throw.
const date::time_zone* saoPaulo() {
  return date::locate_zone("America/Sao_Paulo");
}

// The map sorts by id and keeps the first of two equal ids, so the order in which a test lists its
// conversations has no influence on the result. The day passed on is the São Paulo date of now,
// not the UTC date.
InboxView viewOf(const std::vector<InboxConversation>& list, UtcTime now,
                 std::optional<std::string> store = std::nullopt,
                 std::vector<InboxNumberOption> options = {},
                 std::optional<std::string> chosen = std::nullopt) {
  std::map<std::string, InboxConversation> byId;
  for (const auto& c : list) {
    byId.emplace(c.id, c);
  }
  return InboxView::of(byId, chosen, inboxLocalDay(now, saoPaulo()), std::move(options), store,
                       saoPaulo());
}

TEST(InboxViewTest, TabsSortByRecencyAndKeepOnlyTodaysResolved) {
  // 2024-05-02 10:00 in São Paulo (UTC-3).
  const UtcTime now = at("2024-05-02T13:00:00Z");
  // Ids b and a share one time to force a tie, and c has no message time at all. The closed ones
  // differ only in state_changed_at: 03:05Z is 00:05 on 2 May locally, while 00:05Z is still 1
  // May.
  const std::vector<InboxConversation> list = {
      conversation(R"({"id":"b","state":"waiting","last_message_at":"2024-05-02T12:00:00Z"})"),
      conversation(R"({"id":"a","state":"waiting","last_message_at":"2024-05-02T12:00:00Z"})"),
      conversation(R"({"id":"c","state":"waiting"})"),
      conversation(R"({"id":"d","state":"waiting","last_message_at":"2024-05-02T12:30:00Z"})"),
      conversation(R"({"id":"bot","state":"bot"})"),
      conversation(R"({"id":"human","state":"human","last_message_at":"2024-05-01T00:00:00Z"})"),
      // 00:05 today local time, 21:05 yesterday local time.
      conversation(R"({"id":"today","state":"closed","state_changed_at":"2024-05-02T03:05:00Z"})"),
      conversation(R"({"id":"late","state":"closed","state_changed_at":"2024-05-02T00:05:00Z"})"),
      conversation(R"({"id":"never","state":"closed"})"),
      conversation(R"({"id":"odd","state":"archived"})"),
  };
  // "never" is closed but has no change time, so it cannot count as resolved today. "odd" has a
  // state that no tab takes, and it is missing from all three.
  const InboxView view = viewOf(list, now);
  // 12:30 comes before the two at 12:00, which fall back to ascending id, and the one without a
  // time goes last.
  EXPECT_EQ(ids(view.waiting), (std::vector<std::string>{"d", "a", "b", "c"}));
  // Bot and human conversations share this tab. "human" leads although its message is a day old,
  // because "bot" has no message time.
  EXPECT_EQ(ids(view.progress), (std::vector<std::string>{"human", "bot"}));
  // 21:05 yesterday is less than 24 hours ago but on another date.
  EXPECT_EQ(ids(view.resolved), std::vector<std::string>{"today"});
  EXPECT_EQ(view.waitingCount, 4);
}

TEST(InboxViewTest, StoreAndNumberFilters) {
  const UtcTime now = at("2024-05-02T13:00:00Z");
  // Ids spell store and number, so the expected lists show which filter removed what. "none-a" has
  // no store and must pass the filter for s1.
  const std::vector<InboxConversation> list = {
      conversation(R"({"id":"s1-a","state":"waiting","store_id":"s1","instance_name":"a"})"),
      conversation(R"({"id":"s1-b","state":"waiting","store_id":"s1","instance_name":"b"})"),
      conversation(R"({"id":"s2-a","state":"waiting","store_id":"s2","instance_name":"a"})"),
      conversation(R"({"id":"none-a","state":"bot","instance_name":"a"})"),
  };
  const InboxNumberOption optionA{.key = "a", .label = "A", .phone = {}, .instances = {"a"}};
  const InboxNumberOption optionB{.key = "b", .label = "B", .phone = {}, .instances = {"b"}};

  struct Case {
    const char* label;
    std::optional<std::string> store;
    std::vector<InboxNumberOption> options;
    std::optional<std::string> chosen;
    std::vector<std::string> waiting;
    std::vector<std::string> progress;
    // Follows the store filter but not the chosen number: with b chosen the waiting tab holds only
    // s1-b, yet the count stays 2.
    std::int64_t waitingCount;
    // The number really in force. It is empty when there are fewer than two options or when the
    // chosen key matches none of them, even though a key was passed in.
    std::optional<std::string> selected;
  };
  const std::vector<Case> cases = {
      {"no store: everything", {}, {}, {}, {"s1-a", "s1-b", "s2-a"}, {"none-a"}, 3, {}},
      {"store s1 and conversations without a store",
       "s1",
       {},
       {},
       {"s1-a", "s1-b"},
       {"none-a"},
       2,
       {}},
      {"one option: the filter is off", "s1", {optionA}, "a", {"s1-a", "s1-b"}, {"none-a"}, 2, {}},
      {"two options: the chosen number only, the count over all",
       "s1",
       {optionA, optionB},
       "b",
       {"s1-b"},
       {},
       2,
       "b"},
      {"a key no option has: no filter",
       "s1",
       {optionA, optionB},
       "zzz",
       {"s1-a", "s1-b"},
       {"none-a"},
       2,
       {}},
  };
  for (const Case& c : cases) {
    const InboxView view = viewOf(list, now, c.store, c.options, c.chosen);
    EXPECT_EQ(ids(view.waiting), c.waiting) << c.label;
    EXPECT_EQ(ids(view.progress), c.progress) << c.label;
    EXPECT_EQ(view.waitingCount, c.waitingCount) << c.label;
    EXPECT_EQ(view.selectedNumber, c.selected) << c.label;
  }
}

// The second list is the later copy. It wins on equal or missing updated_at and loses only when
// its own time is earlier.
TEST(InboxListMergeTest, LaterCopiesWinUnlessOlderAndKeepTheAvatar) {
  const auto waiting = std::vector<InboxConversation>{
      conversation(R"({"id":"same","state":"waiting","updated_at":"2024-05-02T10:00:00Z"})"),
      conversation(R"({"id":"older","state":"waiting","updated_at":"2024-05-02T10:00:00Z"})"),
      conversation(R"({"id":"avatar","state":"waiting","customer_avatar_url":"https://a/p.png"})"),
      conversation(R"({"id":"untimed","state":"waiting","updated_at":"2024-05-02T10:00:00Z"})"),
  };
  const auto all = std::vector<InboxConversation>{
      conversation(R"({"id":"same","state":"human","updated_at":"2024-05-02T10:00:00Z"})"),
      conversation(R"({"id":"older","state":"human","updated_at":"2024-05-02T09:00:00Z"})"),
      conversation(R"({"id":"avatar","state":"human"})"),
      conversation(R"({"id":"untimed","state":"human"})"),
  };
  // "same" ties at 10:00 and takes human, "older" compares 09:00 with 10:00 and stays waiting, and
  // "untimed" has no time in the second list and takes human.
  const auto merged = mergeInboxLists(waiting, all);
  EXPECT_EQ(merged.at("same").state, InboxConversationState::human);
  EXPECT_EQ(merged.at("older").state, InboxConversationState::waiting);
  EXPECT_EQ(merged.at("untimed").state, InboxConversationState::human);
  EXPECT_EQ(merged.at("avatar").state, InboxConversationState::human);
  // The winning copy came without an avatar, so the address from the losing copy is carried over
  // instead of being lost.
  EXPECT_EQ(merged.at("avatar").customerAvatarUrl, "https://a/p.png");
  EXPECT_TRUE(merged.at("avatar").avatarKnown);
}

TEST(InboxListMergeTest, APushTakesStateAndActivityAndStampsOnlyRealStateChanges) {
  // The listed state is bot, changed on 1 May. Both facts are the baseline for deciding whether a
  // push changes the state and so gets a new time.
  const InboxConversation listed = conversation(
      R"({"id":"c1","state":"bot","store_id":"s1","display_name":"Maria","customer_phone":"5511",
          "state_changed_at":"2024-05-01T10:00:00Z","customer_avatar_url":"https://a/p.png",
          "unread_count":1})");
  const UtcTime now = at("2024-05-02T13:00:00Z");

  InboxConversationEvent toWaiting;
  toWaiting.conversationId = "c1";
  toWaiting.state = "waiting";
  toWaiting.stateReason = "customer_asked";
  toWaiting.unreadCount = 3;
  toWaiting.lastMessagePreview = "Oi";
  // Bot to waiting is a real change, so stateChangedAt becomes the now passed in. The event itself
  // carries no change time here.
  const InboxConversation waiting = applyInboxEvent(listed, toWaiting, now);
  EXPECT_EQ(waiting.state, InboxConversationState::waiting);
  EXPECT_EQ(waiting.stateRaw, "waiting");
  EXPECT_EQ(waiting.stateChangedAt, now);
  EXPECT_EQ(waiting.unreadCount, 3);
  EXPECT_EQ(waiting.lastMessagePreview, "Oi");
  EXPECT_EQ(waiting.stateReason, "customer_asked");
  // A push without a store id makes the conversation every store's.
  EXPECT_EQ(waiting.storeId, std::nullopt);
  // The event sets neither name nor avatar, so these come from the listed copy. The store id is
  // treated differently: its absence clears it.
  EXPECT_EQ(waiting.displayName, "Maria");
  EXPECT_EQ(waiting.customerAvatarUrl, "https://a/p.png");
  EXPECT_TRUE(waiting.avatarKnown);

  // Starts from the waiting event, whose store id is unset, and therefore sets one again along
  // with the state.
  InboxConversationEvent sameState = toWaiting;
  sameState.state = "bot";
  sameState.storeId = "s1";
  const InboxConversation stillBot = applyInboxEvent(listed, sameState, now);
  // Unread count and preview differ from the listed copy, but the state does not, so the time of 1
  // May must stay.
  EXPECT_EQ(stillBot.stateChangedAt, listed.stateChangedAt);
  EXPECT_EQ(stillBot.storeId, "s1");

  // A state this code does not know becomes unknown, with the raw text kept beside it.
  InboxConversationEvent strange = toWaiting;
  strange.state = "archived";
  const InboxConversation unknown = applyInboxEvent(listed, strange, now);
  EXPECT_EQ(unknown.state, InboxConversationState::unknown);
  EXPECT_EQ(unknown.stateRaw, "archived");
}

TEST(InboxThreadOrderTest, ChronologicalByTimeThenSeqThenId) {
  std::vector<InboxMessage> messages = {
      message(R"({"id":"t2","created_at":"2024-05-02T10:00:02Z"})"),
      message(R"({"id":"t1-seq2","created_at":"2024-05-02T10:00:01Z","seq":2})"),
      message(R"({"id":"t1-seq1b","created_at":"2024-05-02T10:00:01Z","seq":1})"),
      message(R"({"id":"t1-seq1a","created_at":"2024-05-02T10:00:01Z","seq":1})"),
      message(R"({"id":"untimed-seq5","seq":5})"),
      message(R"({"id":"untimed"})"),
  };
  // std::sort is not stable, so the comparator has to settle ties by itself. Without the final
  // comparison by id, the two messages with equal time and seq could come out in either order.
  std::sort(messages.begin(), messages.end(), inboxChronological);
  std::vector<std::string> order;
  for (const auto& m : messages) {
    order.push_back(m.id);
  }
  // Missing values sort first: no time before any time, and no seq before seq 5. t2 has no seq
  // either but goes last, because time is compared before seq.
  EXPECT_EQ(order, (std::vector<std::string>{"untimed", "untimed-seq5", "t1-seq1a", "t1-seq1b",
                                             "t1-seq2", "t2"}));
}

}  // namespace
}  // namespace inbox_list_rules_test
}  // namespace pdv
