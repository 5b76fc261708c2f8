/*
 * Follows a sync queue item through its life: built by create, moved between states by the queue
 * or the operator, written to JSON and read back. Small helpers supply fixed inputs, so results
 * can be compared as exact JSON text. The state changes run as a table that reads the same failed
 * item afresh for each event and compares the whole written object. The last tests give the reader
 * broken documents and check the kind of error as well as its message: ArgumentError for a bad
 * status, JsonFormatError for the other keys.
 */
#include "core/models/sync/sync_queue_item.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "base/crypto/uuid.h"
#include "base/time/virtual_time.h"
#include "core/models/json/argument_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/sync/server_clock.h"

namespace pdv {
namespace sync_queue_item_test {
namespace {

using namespace std::chrono_literals;

UtcTime at(const char* text) {
  return UtcDateTimeConverter::fromJson(text);
}

boost::json::object parse(const char* text) {
  return parseJsonText(text).as_object();
}

// With the time fixed here, the generated id is the only part of the item that changes between
// calls. Tests that compare text must therefore leave the id out.
SyncQueueItem newItem(const char* resource = "orders") {
  return SyncQueueItem::create(
      {.data = R"({"id":"o1"})", .eventId = "evt-1", .resource = resource, .tenantId = "t1"},
      at("2024-03-01T15:00:00Z"));
}

TEST(SyncQueueItemTest, PriorityComesFromTheResourceByExactName) {
  struct Case {
    const char* resource;
    std::int64_t priority;
  };
  // The match has no trimming, case folding or partial names: "Orders" and "orders " get 0
  // although "orders" gets 100, and "customers" gets 0 although "store-customers" gets 50. An
  // unknown or empty resource is still accepted and ends up with priority 0.
  const Case cases[] = {
      {"orders", 100},         {"cashiers", 90}, {"cashier-movements", 80},
      {"store-customers", 50}, {"customers", 0}, {"fiscal-documents", 0},
      {"Orders", 0},           {"orders ", 0},   {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(newItem(c.resource).priority, c.priority) << c.resource;
  }
}

TEST(SyncQueueItemTest, CreateBuildsAPendingItemStampedWithTheGivenTime) {
  const SyncQueueItem item = newItem("cashiers");
  // The id is random, so the text is checked in two pieces around it: the 7 characters that open
  // the id value, then everything from tenantId to the end.
  EXPECT_EQ(toJsonText(item.toJson()).substr(0, 7), R"({"id":")");
  // The data field is a string that happens to contain JSON, so its quotes appear escaped. A new
  // item writes no lastAttemptAt, lastError or failedAt key at all, not even as null.
  const std::string expectedTail =
      R"("tenantId":"t1","resource":"cashiers","data":"{\"id\":\"o1\"}","eventId":"evt-1",)"
      R"("retryCount":0,"createdAt":"2024-03-01T15:00:00.000Z","priority":90,"status":"pending"})";
  const std::string text = toJsonText(item.toJson());
  EXPECT_EQ(text.substr(text.size() - expectedTail.size()), expectedTail);
  EXPECT_TRUE(item.createdAt.isUtc());
}

TEST(SyncQueueItemTest, CreateGivesEachItemANewVersion4Uuid) {
  std::set<std::string> ids;
  for (int i = 0; i < 64; ++i) {
    const std::string id = newItem().id;
    const auto bytes = parseUuid(id);
    // This has to be an ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(bytes.has_value()) << id;
    EXPECT_EQ(formatUuid(*bytes), id) << "canonical lower-case form";
    // In a UUID the high four bits of byte 6 hold the version and the top two bits of byte 8 hold
    // the variant, binary 10. A byte 8 of 0xa3, for example, gives 0xa3 >> 6 = 2.
    EXPECT_EQ((*bytes)[6] >> 4, 4) << id;
    EXPECT_EQ((*bytes)[8] >> 6, 2) << id;
    ids.insert(id);
  }
  // The set drops duplicates, so a size of 64 after 64 inserts proves that no id came twice.
  EXPECT_EQ(ids.size(), 64u);
}

TEST(SyncQueueItemTest, CreateUsesTheDeviceClockNotTheServerCorrectedOne) {
  // The guard must stay alive until create has run. With the server clock 30 days ahead, an item
  // stamped from it would land far beyond the later device reading and fail the upper bound.
  const ScopedServerClockSource serverAhead(
      [] { return deviceNowUtc() + std::chrono::hours(24 * 30); });
  // The real clock gives no exact value to expect, so the stamp is held between two readings taken
  // just before and just after create.
  const UtcTime before = deviceNowUtc();
  const SyncQueueItem item =
      SyncQueueItem::create({.data = "{}", .eventId = "e", .resource = "orders", .tenantId = "t"});
  const UtcTime after = deviceNowUtc();
  EXPECT_GE(item.createdAt.toUtc(), before);
  EXPECT_LE(item.createdAt.toUtc(), after);
  EXPECT_TRUE(item.createdAt.isUtc());
}

TEST(SyncQueueItemTest, CreateReadsAnInjectedDeviceClock) {
  VirtualTime clock;
  clock.advance(std::chrono::milliseconds(1500));
  const SyncQueueItem item = SyncQueueItem::create(
      {.data = "{}", .eventId = "e", .resource = "orders", .tenantId = "t"}, clock);
  // The virtual clock starts at 2024-01-15T12:00:00Z, so advancing it by 1500 ms gives
  // 12:00:01.500. The milliseconds must survive into the stamp.
  EXPECT_EQ(item.createdAt.toIso(), "2024-01-15T12:00:01.500Z");
}

// Each event of the queue, from a failed item that has a bit of everything,
// and the JSON of the item afterwards.
TEST(SyncQueueItemTest, TransitionTable) {
  const char* start = R"({"id":"i","tenantId":"t","resource":"orders","data":"{}","eventId":"e",
    "retryCount":5,"createdAt":"2024-03-01T15:00:00.000Z","lastAttemptAt":"2024-03-01T15:10:00.000Z",
    "lastError":"timeout","priority":100,"status":"failed","failedAt":"2024-03-01T15:10:00.000Z"})";
  // These fields identify the event and carry its payload. No transition may alter them, so every
  // case shares this head.
  const std::string head =
      R"({"id":"i","tenantId":"t","resource":"orders","data":"{}","eventId":"e",)";
  // Later than each time in the start item, so the expected text shows which stamps an event moved
  // and which it left at 15:00 or 15:10.
  const UtcTime now = at("2024-03-01T16:00:00Z");

  struct Case {
    const char* event;
    std::function<void(SyncQueueItem&)> apply;
    const char* expectedTail;
  };
  // A key absent from a tail means the event cleared that field. The periodic retry takes
  // retryCount from 5 to 4, drops failedAt and keeps lastError; the operator retry sets the count
  // to 0 and drops both. A failed attempt without an error keeps the earlier "timeout", and a
  // failed attempt never changes the status by itself.
  const Case cases[] = {
      {"attempt fails with an error",
       [&](SyncQueueItem& i) { i.recordFailedAttempt("not_connected", now); },
       R"("retryCount":6,"createdAt":"2024-03-01T15:00:00.000Z","lastAttemptAt":"2024-03-01T16:00:00.000Z",)"
       R"("lastError":"not_connected","priority":100,"status":"failed","failedAt":"2024-03-01T15:10:00.000Z"})"},
      {"attempt fails without an error",
       [&](SyncQueueItem& i) { i.recordFailedAttempt(std::nullopt, now); },
       R"("retryCount":6,"createdAt":"2024-03-01T15:00:00.000Z","lastAttemptAt":"2024-03-01T16:00:00.000Z",)"
       R"("lastError":"timeout","priority":100,"status":"failed","failedAt":"2024-03-01T15:10:00.000Z"})"},
      {"queue gives up", [&](SyncQueueItem& i) { i.markFailed(now); },
       R"("retryCount":5,"createdAt":"2024-03-01T15:00:00.000Z","lastAttemptAt":"2024-03-01T15:10:00.000Z",)"
       R"("lastError":"timeout","priority":100,"status":"failed","failedAt":"2024-03-01T16:00:00.000Z"})"},
      {"server confirms", [&](SyncQueueItem& i) { i.markSynced(now); },
       R"("retryCount":5,"createdAt":"2024-03-01T15:00:00.000Z","lastAttemptAt":"2024-03-01T15:10:00.000Z",)"
       R"("lastError":"timeout","priority":100,"status":"synced","failedAt":"2024-03-01T15:10:00.000Z",)"
       R"("syncedAt":"2024-03-01T16:00:00.000Z"})"},
      {"periodic retry", [](SyncQueueItem& i) { i.retryPeriodically(); },
       R"("retryCount":4,"createdAt":"2024-03-01T15:00:00.000Z","lastAttemptAt":"2024-03-01T15:10:00.000Z",)"
       R"("lastError":"timeout","priority":100,"status":"pending"})"},
      {"operator retry", [](SyncQueueItem& i) { i.retryByOperator(); },
       R"("retryCount":0,"createdAt":"2024-03-01T15:00:00.000Z","lastAttemptAt":"2024-03-01T15:10:00.000Z",)"
       R"("priority":100,"status":"pending"})"},
      {"operator resolves", [&](SyncQueueItem& i) { i.resolve("pedido lançado no caixa", now); },
       R"("retryCount":5,"createdAt":"2024-03-01T15:00:00.000Z","lastAttemptAt":"2024-03-01T15:10:00.000Z",)"
       R"("lastError":"timeout","priority":100,"status":"resolved","failedAt":"2024-03-01T15:10:00.000Z",)"
       R"("resolvedBy":"usuário","resolvedAt":"2024-03-01T16:00:00.000Z","resolutionNote":"pedido lançado no caixa"})"},
      {"operator resolves without a note", [&](SyncQueueItem& i) { i.resolve(std::nullopt, now); },
       R"("retryCount":5,"createdAt":"2024-03-01T15:00:00.000Z","lastAttemptAt":"2024-03-01T15:10:00.000Z",)"
       R"("lastError":"timeout","priority":100,"status":"resolved","failedAt":"2024-03-01T15:10:00.000Z",)"
       R"("resolvedBy":"usuário","resolvedAt":"2024-03-01T16:00:00.000Z"})"},
      {"operator discards", [](SyncQueueItem& i) { i.discard(); },
       R"("retryCount":5,"createdAt":"2024-03-01T15:00:00.000Z","lastAttemptAt":"2024-03-01T15:10:00.000Z",)"
       R"("lastError":"timeout","priority":100,"status":"discarded","failedAt":"2024-03-01T15:10:00.000Z"})"},
  };
  for (const Case& c : cases) {
    // Events change the item in place, so each case needs its own copy read from the start text.
    SyncQueueItem item = SyncQueueItem::fromJson(parse(start));
    c.apply(item);
    const boost::json::object written = item.toJson();
    EXPECT_EQ(toJsonText(written), head + c.expectedTail) << c.event;
    // The queue rewrites the file after each change: it must read back as is.
    EXPECT_EQ(toJsonText(SyncQueueItem::fromJson(written).toJson()), toJsonText(written))
        << c.event;
  }
}

TEST(SyncQueueItemTest, ZoneLessCreatedAtStaysZoneLess) {
  const SyncQueueItem item = SyncQueueItem::fromJson(parse(
      R"({"id":"i","tenantId":"t","resource":"orders","data":"{}","eventId":"e","retryCount":0,
          "createdAt":"2024-03-01T12:00:00","priority":100,"status":"pending"})"));
  EXPECT_FALSE(item.createdAt.isUtc());
  // Writing adds the milliseconds but no Z. Adding one would turn a time without a zone into a
  // different statement about the instant.
  EXPECT_EQ(item.toJson().at("createdAt").as_string(), "2024-03-01T12:00:00.000");
  EXPECT_EQ(item.createdAt.toUtc(), UtcDateTimeConverter::fromJson("2024-03-01T12:00:00"));
}

TEST(SyncQueueItemTest, StatusOutsideTheFiveWireStringsFailsTheReader) {
  const std::string supported = "pending, synced, failed, resolved, discarded";
  struct Case {
    const char* status;  // JSON text, or nullptr for a missing key
    std::string message;
  };
  // A present but unsupported value is quoted in the message, even the number 2, while null and a
  // missing key share the other message. Matching is case sensitive, so "PENDING" is refused.
  const Case cases[] = {
      {R"("PENDING")", "`PENDING` is not one of the supported values: " + supported},
      {R"("draft")", "`draft` is not one of the supported values: " + supported},
      {R"("")", "`` is not one of the supported values: " + supported},
      {"2", "`2` is not one of the supported values: " + supported},
      {"null", "A value must be provided. Supported values: " + supported},
      {nullptr, "A value must be provided. Supported values: " + supported},
  };
  for (const Case& c : cases) {
    // The object is left open here so that the status key can be appended or omitted before the
    // closing brace is added.
    std::string text = R"({"id":"i","tenantId":"t","resource":"orders","data":"{}","eventId":"e",)"
                       R"("retryCount":0,"createdAt":"2024-03-01T15:00:00Z","priority":100)";
    if (c.status != nullptr) {
      text += std::string(R"(,"status":)") + c.status;
    }
    text += "}";
    try {
      SyncQueueItem::fromJson(parse(text.c_str()));
      // Reached only when fromJson returns without throwing, which would otherwise let the case
      // pass unnoticed.
      ADD_FAILURE() << "read status " << (c.status ? c.status : "(missing)");
    } catch (const ArgumentError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(SyncQueueItemTest, RequiredKeysMustBePresentAndOfTheirType) {
  // Valid as it stands, so once a single key is spoiled the error can only come from that key.
  const char* base = R"({"id":"i","tenantId":"t","resource":"orders","data":"{}","eventId":"e",
    "retryCount":0,"createdAt":"2024-03-01T15:00:00Z","priority":100,"status":"pending"})";
  struct Case {
    const char* key;
    boost::json::value replacement;  // null: the key is removed
  };
  // lastError and failedAt are optional and absent from the base, yet a value of the wrong type is
  // still refused. Nothing is converted: the text "2" is no retryCount and a number is no
  // createdAt.
  const Case cases[] = {
      {"id", nullptr},
      {"tenantId", 7},
      {"data", boost::json::object{{"id", "o1"}}},  // data is text, not a nested object
      {"eventId", nullptr},
      {"retryCount", "2"},
      {"priority", nullptr},
      {"createdAt", "ontem"},
      {"createdAt", 1709305200000},
      {"lastError", false},
      {"failedAt", "never"},
  };
  for (const Case& c : cases) {
    boost::json::object json = parse(base);
    if (c.replacement.is_null()) {
      json.erase(c.key);
    } else {
      json[c.key] = c.replacement;
    }
    try {
      SyncQueueItem::fromJson(json);
      ADD_FAILURE() << "read with bad " << c.key;
    } catch (const JsonFormatError& e) {
      // The message only has to name the key in double quotes, such as "retryCount"; the rest of
      // its wording is free.
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.key + "\""), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace sync_queue_item_test
}  // namespace pdv
