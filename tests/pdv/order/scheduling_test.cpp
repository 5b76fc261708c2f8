/*
 * Checks the rules for scheduled orders and the service that asks for free slots. The rule tests
 * call plain functions on lines, windows and orders built in place. The service tests put
 * FakeServer behind the RemoteCall, so one fetch shows both the request that was sent and the
 * outcome made from the reply. A reply ends as SlotsLoaded or SlotsUnavailable, and only one whose
 * content cannot be read is expected to leave a log entry.
 */
#include <date/tz.h>
#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/utils/local_time_zone.h"
#include "pdv/order/scheduling_rules.h"
#include "pdv/order/scheduling_slots_service.h"
#include "tests/pdv/order/order_test_support.h"
#include "tests/support/log_capture.h"

namespace pdv::test {
namespace scheduling_test {
namespace {

// Takes a wall-clock time in the zone the formatter uses, so the expected texts hold whatever zone
// the machine is set to. The year is fixed at 2024.
UtcTime localInstant(int month, int day, int hour, int minute) {
  const auto local = date::local_days{date::year{2024} / month / day} + std::chrono::hours{hour} +
                     std::chrono::minutes{minute};
  return std::chrono::time_point_cast<UtcTime::duration>(
      date::make_zoned(&localTimeZone(), local).get_sys_time());
}

TEST(SchedulingRules, KindsLoadsAndProductIds) {
  // Takeout shares the balcony slots, while table and command orders have no kind and so cannot be
  // scheduled.
  EXPECT_EQ(schedulingKindFor(OrderType::delivery), "delivery");
  EXPECT_EQ(schedulingKindFor(OrderType::balcony), "balcony");
  EXPECT_EQ(schedulingKindFor(OrderType::takeout), "balcony");
  EXPECT_EQ(schedulingKindFor(OrderType::table), std::nullopt);
  EXPECT_EQ(schedulingKindFor(OrderType::command), std::nullopt);

  std::vector<OrderItem> lines = {line("B", 1, 2), line("A", 1, 2), line("B", 1, 500, "kg")};
  lines[2].product.un = "kg";  // lower case counts as weighed too
  // A piece line counts its quantity and a weighed line counts as one, whatever its weight: 2 + 2
  // + 1 = 5, not 504.
  EXPECT_EQ(cartItemLoad(lines), 5);
  OrderItem noUnit = line("C", 1, 3);
  // Without a unit the line counts by quantity, like pieces: 5 + 3 = 8.
  noUnit.product.un.reset();
  lines.push_back(noUnit);
  EXPECT_EQ(cartItemLoad(lines), 8);
  // The ids come out sorted and without repeats, although the lines hold B, A, B, C.
  EXPECT_EQ(cartProductIds(lines), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(SchedulingRules, ANewProductAfterTheChoiceAsksForANewSlot) {
  OrderScheduleWindow window;
  window.productIds = {"A", "B"};
  // Dropping B, or raising A to nine, keeps the choice, because only a product outside the
  // window's list calls for a new one. An empty cart has no such product.
  EXPECT_FALSE(scheduleNeedsRepick(window, {line("A", 1, 1)}));
  EXPECT_FALSE(scheduleNeedsRepick(window, {line("A", 1, 9), line("B", 1, 1)}));
  EXPECT_TRUE(scheduleNeedsRepick(window, {line("A", 1, 1), line("B", 1, 1), line("C", 1, 1)}));
  EXPECT_FALSE(scheduleNeedsRepick(window, {}));

  // A window that went through a copy has no product ids: unknown, so a
  // cart with anything in it must choose again.
  OrderModel order;
  order.schedule = window;
  order.items = {line("A", 1, 1)};
  const OrderModel copied = order.copy();
  // Guards the check that follows: if copies began to keep the ids, that check would no longer be
  // about an unknown list.
  ASSERT_TRUE(copied.schedule && copied.schedule->productIds.empty());
  EXPECT_TRUE(scheduleNeedsRepick(*copied.schedule, copied.items));
}

TEST(SchedulingRules, WindowTextsInLocalTime) {
  struct Case {
    std::optional<UtcTime> start;
    std::optional<UtcTime> end;
    bool marketplace;
    std::optional<std::string> text;
  };
  // The end repeats the date only when it falls on another local day, as in 23:30 to 00:30. A
  // window without an end shows just its start, and one without either gives no text at all.
  const Case cases[] = {
      {localInstant(3, 5, 19, 30), localInstant(3, 5, 20, 0), false, "05/03 19:30\u201320:00"},
      {localInstant(3, 5, 23, 30), localInstant(3, 6, 0, 30), false,
       "05/03 23:30\u201306/03 00:30"},
      {localInstant(3, 5, 19, 30), std::nullopt, true, "05/03 19:30"},
      {localInstant(12, 1, 9, 5), localInstant(12, 1, 9, 45), true, "01/12 09:05\u201309:45"},
      {std::nullopt, std::nullopt, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("none"));
    OrderModel order;
    // The flag chooses which field of the order carries the window, so both sources are held to
    // the same format.
    if (c.marketplace) {
      OrderIfood ifood;
      ifood.schedule = OrderSchedule{std::nullopt, c.start, c.end};
      order.ifood = ifood;
    } else {
      // Both ends are dereferenced here, so a case with an open or missing window must be a
      // marketplace one.
      order.scheduling = OrderScheduling{*c.start, *c.end, *c.start, std::nullopt, 1};
    }
    EXPECT_EQ(formatScheduleWindow(order), c.text);
  }
}

// Stands in for the connection: it keeps the arguments of the last call and answers at once with
// whatever reply holds at that moment. The time limit is recorded, never waited for.
class FakeServer {
 public:
  RpcResult reply;
  std::string action;
  boost::json::object params;
  std::chrono::milliseconds timeout{};

  // The callback points back at this object, so the server must outlive any service built on it.
  RemoteCall call() {
    return [this](std::string a, boost::json::object p, std::chrono::milliseconds t) {
      action = std::move(a);
      params = std::move(p);
      timeout = t;
      return ready(reply);
    };
  }
};

TEST(SchedulingSlotsServiceTest, RepliesBecomeOutcomes) {
  struct Case {
    const char* name;
    RpcResult reply;
    std::optional<bool> enabled;  // nothing: unavailable
    std::size_t slots;
    bool logged;
  };
  auto ok = [](const char* json) { return RpcResult::ok(parseJsonText(json).as_object()); };
  // A missing enabled key reads as false and is still a valid reply. In the two-slot case, 3.0 is
  // accepted as a count and the second slot may leave the count out. A slot without release_at
  // spoils the whole reply, not just that slot.
  const Case cases[] = {
      {"disabled", ok(R"({"enabled": false, "slots": []})"), false, 0, false},
      {"no enabled key", ok(R"({"slots": []})"), false, 0, false},
      {"two slots", ok(R"({"enabled": true, "slots": [
           {"start": "2024-03-05T22:30:00Z", "end": "2024-03-05T23:00:00Z",
            "release_at": "2024-03-05T21:50:00Z", "remaining_items": 3.0},
           {"start": "2024-03-05T19:00:00-03:00", "end": "2024-03-05T19:30:00-03:00",
            "release_at": "2024-03-05T18:20:00-03:00"}]})"),
       true, 2, false},
      {"a slot without release_at",
       ok(R"({"enabled": true, "slots": [{"start": "2024-03-05T22:30:00Z",
           "end": "2024-03-05T23:00:00Z"}]})"),
       std::nullopt, 0, true},
      {"slots of the wrong type", ok(R"({"enabled": true, "slots": {}})"), std::nullopt, 0, true},
      {"not connected", RpcResult::error("not_connected", "Sem conexão"), std::nullopt, 0, false},
      {"timeout", RpcResult::error("timeout", "Tempo esgotado"), std::nullopt, 0, false},
      {"server error", RpcResult::error("store_closed", "Loja fechada"), std::nullopt, 0, false},
      {"success without data", RpcResult::ok({}), std::nullopt, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so a message logged by one case cannot satisfy or fail the next.
    LogCapture logs;
    FakeServer server;
    server.reply = c.reply;
    SchedulingSlotsService service(server.call());
    const SchedulingSlotsOutcome outcome =
        runToCompletion(service.fetch("delivery", "s1", {"A", "B"}));
    EXPECT_EQ(server.action, "scheduling-slots");
    // Compared as text, so the order of the keys matters as well as their values.
    EXPECT_EQ(boost::json::serialize(server.params),
              R"({"storeId":"s1","kind":"delivery","productIds":["A","B"]})");
    EXPECT_EQ(server.timeout, std::chrono::seconds(5));
    if (c.enabled) {
      const auto* loaded = std::get_if<SlotsLoaded>(&outcome);
      ASSERT_NE(loaded, nullptr);
      EXPECT_EQ(loaded->enabled, *c.enabled);
      EXPECT_EQ(loaded->slots.size(), c.slots);
    } else {
      EXPECT_TRUE(std::holds_alternative<SlotsUnavailable>(outcome));
    }
    // Only a reply of the wrong shape is logged. Refusals, timeouts, a lost connection and an
    // empty success also end as unavailable, but quietly.
    EXPECT_EQ(logs.contains("Scheduling slots failed"), c.logged);
  }
}

TEST(SchedulingSlotsServiceTest, SlotTimesAreUtcAndRemainingItemsTruncated) {
  // Calls the parser directly, without a request. The reply has no enabled key, and its slots are
  // read all the same.
  const SlotsLoaded loaded = SchedulingSlotsService::readReply(parseJsonText(R"({"slots": [
      {"start": "2024-03-05T19:00:00-03:00", "end": "2024-03-05T19:30:00-03:00",
       "release_at": "2024-03-05T18:20:00-03:00", "remaining_items": 3.7}]})")
                                                                   .as_object());
  ASSERT_EQ(loaded.slots.size(), 1u);
  const SchedulingSlot& slot = loaded.slots[0];
  // 19:00 at an offset of -03:00 is 22:00 UTC.
  EXPECT_EQ(slot.start, UtcTime(std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} +
                                std::chrono::hours{22}));
  // 3.7 is cut to 3, not rounded to 4, so the count never promises an item that is not fully
  // there.
  EXPECT_EQ(slot.remainingItems, 3);
  // A number where a time is expected must raise the format error and not be taken as a timestamp.
  EXPECT_THROW(
      SchedulingSlot::fromJson(
          parseJsonText(
              R"({"start": 5, "end": "2024-03-05T19:30:00Z", "release_at": "2024-03-05T19:30:00Z"})")
              .as_object()),
      JsonFormatError);
}

}  // namespace
}  // namespace scheduling_test
}  // namespace pdv::test

namespace pdv::test {
namespace scheduling_test {
namespace {

TEST(SchedulingSlotsServiceTest, TheProviderCallsThroughTheSessionsConnection) {
  FakeServer server;
  server.reply = RpcResult::ok(parseJsonText(R"({"enabled": true})").as_object());
  // Only the remote call is replaced; the service itself comes from its provider, which shows that
  // the two are wired together.
  ProviderContainer container({overrideWithValue(orderRemoteCallProvider, server.call())});
  // Leaving out the product ids still sends the key, with an empty list.
  const auto outcome =
      runToCompletion(container.read(schedulingSlotsServiceProvider)->fetch("balcony", "s9"));
  ASSERT_TRUE(std::holds_alternative<SlotsLoaded>(outcome));
  // A reply with no slots key is accepted too.
  EXPECT_TRUE(std::get<SlotsLoaded>(outcome).enabled);
  EXPECT_EQ(boost::json::serialize(server.params),
            R"({"storeId":"s9","kind":"balcony","productIds":[]})");
}

}  // namespace
}  // namespace scheduling_test
}  // namespace pdv::test
