/*
 * Checks how sync events turn into JSON text and back, without a server or a clock. Events built
 * by the factories are compared with their exact text, frames as a server would send them are read
 * with fromJson(), and terminal frames go through both directions. The last test draws the line
 * between bad values that are read as absent and those that raise a JsonFormatError.
 */
#include "core/sync/sync_event.h"

#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"

namespace pdv {
namespace sync_event_test {
namespace {

// The text must hold a JSON object at its top level, since a frame is read from an object.
boost::json::object parse(std::string_view text) {
  return parseJsonText(text).as_object();
}

TEST(SyncEventTest, FactoriesWriteExactlyTheCatalogFrames) {
  const struct {
    SyncEvent event;
    const char* json;
  } cases[] = {
      {SyncEvent::syncStart(), R"({"type":"sync","action":"start"})"},
      {SyncEvent::syncPull(std::nullopt, ResourceType::orders),
       R"({"type":"sync","action":"pull","resource":"orders"})"},
      {SyncEvent::syncPull("c-9", ResourceType::cashierMovements),
       R"({"type":"sync","action":"pull","resource":"cashier-movements","cursor":"c-9"})"},
      {SyncEvent::syncPush(boost::json::array{boost::json::object{{"id", "p"}}}, "ev",
                           ResourceType::prints),
       R"({"type":"sync","action":"push","resource":"print","data":[{"id":"p"}],"eventId":"ev"})"},
      {SyncEvent::syncConfirm("ev", std::nullopt),
       R"({"type":"sync","action":"confirm","eventId":"ev"})"},
      {SyncEvent::syncConfirm("ev", "st"),
       R"({"type":"sync","action":"confirm","eventId":"ev","streamId":"st"})"},
      {SyncEvent::syncComplete(), R"({"type":"sync","action":"complete"})"},
      {SyncEvent::ping(), R"({"type":"ping"})"},
  };
  for (const auto& c : cases) {
    // Compared as text, so the order of the keys counts as well, and an absent optional must leave
    // its key out instead of writing null.
    EXPECT_EQ(c.event.toJsonString(), c.json);
  }
}

TEST(SyncEventTest, WritingLeavesOutWhatOnlyTheServerSends) {
  // The input fills nearly every field, so whatever is missing from the output was left out on
  // purpose by the writer.
  SyncEvent event = SyncEvent::fromJson(
      parse(R"({"type":"sync","action":"confirm","resource":"orders","cursor":"x","data":[1],)"
            R"("requiresConfirmation":true,"timestamp":"2024-01-15T12:00:00Z","eventId":"e"})"));
  // Confirm frames carry neither cursor nor data; flags and time never go out.
  EXPECT_EQ(event.toJsonString(),
            R"({"type":"sync","action":"confirm","resource":"orders","eventId":"e"})");
  // A ping with extra fields still writes only its type and action.
  event.type = EventType::ping;
  // The action is still confirm because only the type was changed after reading. An event from
  // SyncEvent::ping() has no action and writes the type alone.
  EXPECT_EQ(event.toJsonString(), R"({"type":"ping","action":"confirm"})");
}

TEST(SyncEventTest, ReadsServerFramesAndRoundTripsTerminalFrames) {
  const SyncEvent data = SyncEvent::fromJson(parse(
      R"({"type":"sync","action":"data","resource":"print","data":{"id":1},"eventId":"e",)"
      R"("streamId":"s","requiresConfirmation":true,"timestamp":"2024-01-15T12:00:00.250Z"})"));
  EXPECT_TRUE(data.isSyncData());
  EXPECT_FALSE(data.isSyncEnd());
  // The wire key is the singular "print" although the constant is called prints.
  EXPECT_EQ(data.resource, ResourceType::prints);
  EXPECT_EQ(*data.data, (boost::json::object{{"id", 1}}));
  EXPECT_TRUE(data.requiresConfirmation);
  ASSERT_TRUE(data.timestamp.has_value());
  // 12:00:00 UTC on that day is 1705320000 s after the epoch; the .250 adds 250000 microseconds.
  EXPECT_EQ(data.timestamp->time_since_epoch(), std::chrono::microseconds(1705320000250000));
  EXPECT_EQ(data.toString(), "SyncEvent(type: sync, action: data, resource: print, eventId: e)");

  for (const auto& frame : {SyncEvent::syncPull("c", ResourceType::tenants),
                            SyncEvent::syncPush(boost::json::array{}, "e", ResourceType::orders),
                            SyncEvent::syncConfirm("e", "s"), SyncEvent::ping()}) {
    // Equality of the events, not of their text, shows that reading restores the fields the writer
    // put out.
    EXPECT_EQ(SyncEvent::fromJson(frame.toJson()), frame) << frame.toJsonString();
  }
}

TEST(SyncEventTest, UnknownResourcesAndBadTimestampsAreSoftButTypesAreStrict) {
  const SyncEvent unknown = SyncEvent::fromJson(
      parse(R"({"type":"sync","action":"end","resource":"prints","timestamp":"ontem"})"));
  // "prints" is not the wire key, so the resource is read as absent. "ontem" is a string but no
  // date, so the time is absent too. A timestamp of another JSON type, such as 17 below, is
  // refused.
  EXPECT_FALSE(unknown.resource.has_value());
  EXPECT_FALSE(unknown.timestamp.has_value());
  EXPECT_TRUE(unknown.isSyncEnd());
  EXPECT_EQ(unknown.toString(),
            "SyncEvent(type: sync, action: end, resource: null, eventId: null)");

  // A null message means that only the type of the exception is checked, not its wording.
  const struct {
    const char* json;
    const char* message;
  } bad[] = {
      {R"({"action":"data"})", "Unknown event type: null"},
      {R"({"type":"SYNC"})", "Unknown event type: SYNC"},
      {R"({"type":3})", "Unknown event type: 3"},
      {R"({"type":"sync","eventId":5})", nullptr},
      {R"({"type":"sync","requiresConfirmation":"yes"})", nullptr},
      {R"({"type":"sync","timestamp":17})", nullptr},
  };
  for (const auto& c : bad) {
    try {
      SyncEvent::fromJson(parse(c.json));
      // Reached only when fromJson() accepted the text. An exception of another type is not caught
      // here and fails the test by itself.
      ADD_FAILURE() << c.json;
    } catch (const JsonFormatError& e) {
      if (c.message != nullptr) {
        EXPECT_STREQ(e.what(), c.message);
      }
    }
  }
}

}  // namespace
}  // namespace sync_event_test
}  // namespace pdv
