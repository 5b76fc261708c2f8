// The inbox records: lenient readers that tolerate odd values, the few
// strict failures, the strict customer summary, vcardPhone and copies.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "core/models/inbox/customer_summary.h"
#include "core/models/inbox/inbox_conversation.h"
#include "core/models/inbox/inbox_ignored_number.h"
#include "core/models/inbox/inbox_instance.h"
#include "core/models/inbox/inbox_message.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"

namespace pdv {
namespace inbox_records_test {
namespace {

boost::json::object obj(std::string_view text) {
  return parseJsonText(text).as_object();
}

UtcTime utc(std::string_view text) {
  return UtcDateTimeConverter::fromJson(text);
}

template <class Read>
std::string failureOf(Read read) {
  try {
    read();
  } catch (const JsonFormatError& e) {
    return e.what();
  }
  return "(no failure)";
}

TEST(InboxConversationTest, ReadsEveryFieldAndRoundTrips) {
  const auto json = obj(R"({
    "id": "c1", "channel": "whatsapp", "provider": "evo", "instance_name": "loja-1",
    "store_address": "5511999990000", "chat_id": "5511@s", "store_id": "s1",
    "display_name": "Maria", "customer_phone": "5511988887777", "customer_lid": "lid-9",
    "state": "waiting", "state_reason": "human_requested",
    "bot_muted_until": "2024-05-01T13:00:00Z", "bot_stopped": true,
    "state_changed_at": "2024-05-01T12:00:00Z", "last_message_at": "2024-05-01T12:30:00.250Z",
    "last_message_preview": "Oi", "unread_count": 3, "created_at": "2024-04-01T00:00:00Z",
    "updated_at": "2024-05-01T12:30:00Z", "customer_avatar_url": "https://img/1.png"})");
  const InboxConversation c = InboxConversation::fromJson(json);
  EXPECT_EQ(c.id, "c1");
  EXPECT_EQ(c.instanceName, "loja-1");
  EXPECT_EQ(c.storeAddress, "5511999990000");
  EXPECT_EQ(c.customerLid, "lid-9");
  EXPECT_EQ(c.state, InboxConversationState::waiting);
  EXPECT_EQ(c.stateRaw, "waiting");
  EXPECT_EQ(c.stateReason, "human_requested");
  EXPECT_TRUE(c.botStopped);
  EXPECT_EQ(c.botMutedUntil, utc("2024-05-01T13:00:00Z"));
  EXPECT_EQ(c.lastMessageAt, utc("2024-05-01T12:30:00.250Z"));
  EXPECT_EQ(c.unreadCount, 3);
  EXPECT_EQ(c.customerAvatarUrl, "https://img/1.png");
  EXPECT_TRUE(c.avatarKnown);
  EXPECT_EQ(InboxConversation::fromJson(c.toJson()), c);
}

TEST(InboxConversationTest, OddValuesReadAsAbsentOrDefault) {
  struct Case {
    const char* json;
    InboxConversationState state;
    const char* stateRaw;
    std::int64_t unread;
    bool avatarKnown;
    std::optional<std::string> avatar;
  };
  using S = InboxConversationState;
  const Case cases[] = {
      {R"({"id":"c","state":"Waiting"})", S::unknown, "Waiting", 0, false, std::nullopt},
      {R"({"id":"c"})", S::unknown, "", 0, false, std::nullopt},
      {R"({"id":"c","state":7,"unread_count":2.0})", S::unknown, "", 0, false, std::nullopt},
      {R"({"id":"c","state":"closed","unread_count":"3"})", S::closed, "closed", 0, false,
       std::nullopt},
      {R"({"id":"c","customer_avatar_url":null})", S::unknown, "", 0, true, std::nullopt},
      {R"({"id":"c","customer_avatar_url":""})", S::unknown, "", 0, true, std::nullopt},
      {R"({"id":"c","customer_avatar_url":5,"unread_count":-1})", S::unknown, "", -1, true,
       std::nullopt},
      {R"({"id":"c","state":"bot","customer_avatar_url":"x"})", S::bot, "bot", 0, true, "x"},
  };
  for (const Case& c : cases) {
    const InboxConversation read = InboxConversation::fromJson(obj(c.json));
    EXPECT_EQ(read.state, c.state) << c.json;
    EXPECT_EQ(read.stateRaw, c.stateRaw) << c.json;
    EXPECT_EQ(read.unreadCount, c.unread) << c.json;
    EXPECT_EQ(read.avatarKnown, c.avatarKnown) << c.json;
    EXPECT_EQ(read.customerAvatarUrl, c.avatar) << c.json;
    EXPECT_EQ(InboxConversation::fromJson(read.toJson()), read) << c.json;
  }
  const auto wrongKinds = InboxConversation::fromJson(
      obj(R"({"id":"c","display_name":1,"store_address":"","bot_stopped":"true",
              "state_reason":false,"channel":null})"));
  EXPECT_EQ(wrongKinds.displayName, std::nullopt);
  EXPECT_EQ(wrongKinds.storeAddress, std::nullopt);
  EXPECT_FALSE(wrongKinds.botStopped);
  EXPECT_EQ(wrongKinds.stateReason, std::nullopt);
  EXPECT_EQ(wrongKinds.channel, std::nullopt);
}

// Zone-less times are UTC (whatever the terminal's zone: this runs under
// America/Sao_Paulo too); anything that is not a date text is absent.
TEST(InboxConversationTest, TimesFollowTheInboxRule) {
  const struct {
    const char* value;
    std::optional<UtcTime> expected;
  } cases[] = {
      {R"("2024-05-01T12:00:00")", utc("2024-05-01T12:00:00Z")},
      {R"("2024-05-01T12:00:00-03:00")", utc("2024-05-01T15:00:00Z")},
      {R"("2024-05-01")", utc("2024-05-01T00:00:00Z")},
      {R"("2024-05-01 09:30:15.5")", utc("2024-05-01T09:30:15.5Z")},
      {R"(1714564800)", std::nullopt},
      {R"("ontem")", std::nullopt},
      {R"("2024-02-30T10:00:00Z")", std::nullopt},
      {R"("")", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto read = InboxConversation::fromJson(
        obj(std::string(R"({"id":"c","last_message_at":)") + c.value + "}"));
    EXPECT_EQ(read.lastMessageAt, c.expected) << c.value;
  }
}

TEST(InboxRecordsTest, IdentifyingFieldsFailWithTheirMessages) {
  const struct {
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {[] { InboxConversation::fromJson(obj(R"({"state":"bot"})")); },
       "inbox conversation: invalid id"},
      {[] { InboxConversation::fromJson(obj(R"({"id":""})")); }, "inbox conversation: invalid id"},
      {[] { InboxMessage::fromJson(obj(R"({"id":12})")); }, "inbox message: invalid id"},
      {[] { InboxInstance::fromJson(obj(R"({"name":"Loja"})")); },
       "inbox instance: invalid instance"},
      {[] { InboxIgnoredNumber::fromJson(obj(R"({"id":null,"phone":"55"})")); },
       "ignored number: missing id"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf(c.read), c.message);
  }
}

TEST(InboxMessageTest, ReadsEnumerationsMediaAndDefaults) {
  const InboxMessage full = InboxMessage::fromJson(obj(R"({
    "id": "m1", "conversation_id": "c1", "direction": "out", "author": "operator",
    "operator_user_id": "u1", "kind": "image", "text": "foto",
    "media": {"provider_ref": "r", "mime": "image/png", "filename": "a.png", "duration": 2.5,
              "thumbnail": "AAA", "latitude": -23, "longitude": -46.5, "live": true,
              "display_name": "Pedro", "vcard": "TEL:1"},
    "provider_message_id": "wamid", "client_token": "tok", "status": "uncertain", "seq": 9,
    "created_at": "2024-05-01T12:00:00Z", "revoked_at": "2024-05-01T12:05:00Z"})"));
  EXPECT_EQ(full.direction, InboxDirection::outbound);
  EXPECT_EQ(full.author, InboxAuthor::operator_);
  EXPECT_EQ(full.kind, InboxMessageKind::image);
  EXPECT_EQ(full.status, InboxMessageStatus::uncertain);
  EXPECT_EQ(full.seq, 9);
  ASSERT_TRUE(full.media);
  EXPECT_EQ(full.media->duration, 2.5);
  EXPECT_EQ(full.media->latitude, -23.0);
  EXPECT_TRUE(full.media->live);
  EXPECT_EQ(full.media->contactPhone(), "1");
  EXPECT_EQ(InboxMessage::fromJson(full.toJson()), full);

  const struct {
    const char* json;
    InboxDirection direction;
    bool hasMedia;
  } cases[] = {
      {R"({"id":"m","direction":"IN"})", InboxDirection::unknown, false},
      {R"({"id":"m","direction":"inbound"})", InboxDirection::unknown, false},
      {R"({"id":"m","direction":"in","media":[]})", InboxDirection::inbound, false},
      {R"({"id":"m","media":"photo.png"})", InboxDirection::unknown, false},
      {R"({"id":"m","media":{"latitude":"x","live":1}})", InboxDirection::unknown, true},
  };
  for (const auto& c : cases) {
    const InboxMessage m = InboxMessage::fromJson(obj(c.json));
    EXPECT_EQ(m.direction, c.direction) << c.json;
    EXPECT_EQ(m.media.has_value(), c.hasMedia) << c.json;
    EXPECT_EQ(m.conversationId, "") << c.json;
    EXPECT_EQ(m.kind, InboxMessageKind::unknown) << c.json;
    if (m.media) {
      EXPECT_EQ(m.media->latitude, std::nullopt);
      EXPECT_FALSE(m.media->live);
    }
  }
  const InboxMessage odd =
      InboxMessage::fromJson(obj(R"({"id":"m","seq":1.5,"status":"SENT","author":"Bot"})"));
  EXPECT_EQ(odd.seq, std::nullopt);
  EXPECT_EQ(odd.status, InboxMessageStatus::unknown);
  EXPECT_EQ(odd.author, InboxAuthor::unknown);

  const InboxMessage failed = full.copyWith(InboxMessageStatus::failed);
  EXPECT_EQ(failed.status, InboxMessageStatus::failed);
  EXPECT_EQ(failed.copyWith(InboxMessageStatus::uncertain), full);
}

TEST(InboxInstanceTest, ActiveFlagStoreIdsAndLabel) {
  const struct {
    const char* json;
    bool active;
    std::vector<std::string> storeIds;
    const char* label;
    std::optional<bool> connected;
  } cases[] = {
      {R"({"instance":"i1"})", true, {}, "i1", std::nullopt},
      {R"({"instance":"i1","is_active":0,"name":"  Loja  "})", true, {}, "Loja", std::nullopt},
      {R"({"instance":"i1","is_active":"false","name":"   "})", true, {}, "i1", std::nullopt},
      {R"({"instance":"i1","is_active":false,"connected":true})", false, {}, "i1", true},
      {R"({"instance":"i1","store_ids":["a",3,null,"b"],"connected":"yes"})",
       true,
       {"a", "b"},
       "i1",
       std::nullopt},
      {R"({"instance":"i1","store_ids":"a"})", true, {}, "i1", std::nullopt},
  };
  for (const auto& c : cases) {
    const InboxInstance instance = InboxInstance::fromJson(obj(c.json));
    EXPECT_EQ(instance.isActive, c.active) << c.json;
    EXPECT_EQ(instance.storeIds, c.storeIds) << c.json;
    EXPECT_EQ(instance.label(), c.label) << c.json;
    EXPECT_EQ(instance.connected, c.connected) << c.json;
    EXPECT_EQ(instance.chatbotId, "") << c.json;
    EXPECT_EQ(InboxInstance::fromJson(instance.toJson()), instance) << c.json;
  }
}

TEST(InboxIgnoredNumberTest, EmptyTextsAreAbsent) {
  const InboxIgnoredNumber number = InboxIgnoredNumber::fromJson(
      obj(R"({"id":"n1","phone":"5511","lid":"","label":3,"created_at":"2024-05-01T12:00:00"})"));
  EXPECT_EQ(number.phone, "5511");
  EXPECT_EQ(number.lid, std::nullopt);
  EXPECT_EQ(number.label, std::nullopt);
  EXPECT_EQ(number.createdAt, utc("2024-05-01T12:00:00Z"));
  EXPECT_EQ(InboxIgnoredNumber::fromJson(number.toJson()), number);
}

TEST(VcardPhoneTest, FirstNonEmptyTelLine) {
  const struct {
    std::optional<std::string> vcard;
    std::optional<std::string> phone;
  } cases[] = {
      {"BEGIN:VCARD\nitem1.TEL;type=CELL:+55 11 99999-0000\nEND:VCARD", "+55 11 99999-0000"},
      {"BEGIN:VCARD\r\nFN:Ana\r\nTEL:tel:+5511\r\nEND:VCARD", "+5511"},
      {"TEL:\nEND:VCARD", std::nullopt},
      {"TEL;TYPE=HOME:  \ntel;type=cell: 1199 \n", "1199"},
      // Carriage returns alone do not end lines: this is one BEGIN line.
      {"BEGIN:VCARD\rTEL:123\rEND:VCARD", std::nullopt},
      {"NOTE:TEL:5\nX-TEL:6\nTELEX:7", std::nullopt},
      {"a.b.Tel : TEL:42", "42"},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vcardPhone(c.vcard), c.phone) << c.vcard.value_or("(none)");
  }
}

TEST(CustomerSummaryTest, ReadsNumbersDatesAndLists) {
  const CustomerSummary summary = CustomerSummary::fromJson(obj(R"({
    "orders_count": 7, "canceled_count": 1.9, "average_ticket_cents": 1234.9,
    "first_order_at": null, "last_order_at": "2024-05-01T12:00:00Z",
    "recent_orders": [{"control": "", "id": "o1", "kind": "delivery", "saleschannel": "whatsapp",
                       "status": "finished", "total_price_cents": 5000,
                       "created_at": "2024-05-01T12:00:00Z"}],
    "top_products": [{"key": "p1", "name": 5, "orders": 3}]})"));
  EXPECT_EQ(summary.ordersCount, 7);
  EXPECT_EQ(summary.canceledCount, 1);
  EXPECT_EQ(summary.averageTicketCents, 1234);
  EXPECT_EQ(summary.firstOrderAt, std::nullopt);
  EXPECT_EQ(summary.lastOrderAt, utc("2024-05-01T12:00:00Z"));
  ASSERT_EQ(summary.recentOrders.size(), 1u);
  EXPECT_EQ(summary.recentOrders[0].control, std::nullopt);
  EXPECT_EQ(summary.recentOrders[0].salesChannel, "whatsapp");
  ASSERT_EQ(summary.topProducts.size(), 1u);
  EXPECT_EQ(summary.topProducts[0].name, "");
  EXPECT_EQ(CustomerSummary::fromJson(summary.toJson()), summary);
}

TEST(CustomerSummaryTest, FailuresNameTheFirstBadKey) {
  const std::string order = R"({"id":"o1","kind":"delivery","saleschannel":"app","status":"open",)"
                            R"("total_price_cents":1,"created_at":"2024-05-01T12:00:00Z"})";
  const auto summary = [&](std::string_view fields) {
    return std::string(R"({"orders_count":1,"canceled_count":0,"recent_orders":[)") + order +
           R"(],"top_products":[])" + std::string(fields) + "}";
  };
  const struct {
    std::string json;
    const char* message;
  } cases[] = {
      {R"({"canceled_count":0,"recent_orders":[],"top_products":[]})",
       "customer summary: orders_count"},
      {R"({"orders_count":"1","canceled_count":0,"recent_orders":[],"top_products":[]})",
       "customer summary: orders_count"},
      {R"({"orders_count":1,"canceled_count":0,"top_products":[]})",
       "customer summary: recent_orders"},
      {R"({"orders_count":1,"canceled_count":0,"recent_orders":[1],"top_products":[]})",
       "customer summary: recent_orders"},
      {summary(R"(,"average_ticket_cents":"12")"), "customer summary: average_ticket_cents"},
      {summary(R"(,"average_ticket_cents":1e300)"), "customer summary: average_ticket_cents"},
      {summary(R"(,"first_order_at":"ontem")"), "customer summary: first_order_at"},
      {summary(R"(,"last_order_at":12)"), "customer summary: last_order_at"},
      {R"({"orders_count":1,"canceled_count":0,"recent_orders":[{"id":"o1","saleschannel":"x"}],)"
       R"("top_products":[]})",
       "customer summary: kind"},
      {R"({"orders_count":1,"canceled_count":0,"recent_orders":[],"top_products":[{"key":"k"}]})",
       "customer summary: orders"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf([&] { CustomerSummary::fromJson(obj(c.json)); }), c.message) << c.json;
  }
}

TEST(InboxConversationTest, CopyWithAvatarMarksTheAvatarKnown) {
  const InboxConversation plain = InboxConversation::fromJson(obj(R"({"id":"c","state":"bot"})"));
  EXPECT_EQ(plain.copyWith(), plain);
  const InboxConversation withUrl = plain.copyWith("https://img/a.png");
  EXPECT_TRUE(withUrl.avatarKnown);
  EXPECT_EQ(withUrl.customerAvatarUrl, "https://img/a.png");
  const InboxConversation cleared = withUrl.copyWith(std::nullopt);
  EXPECT_TRUE(cleared.avatarKnown);
  EXPECT_EQ(cleared.customerAvatarUrl, std::nullopt);
  EXPECT_EQ(cleared.state, InboxConversationState::bot);
}

}  // namespace
}  // namespace inbox_records_test
}  // namespace pdv
