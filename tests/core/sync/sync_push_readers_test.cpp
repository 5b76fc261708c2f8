/*
 * Checks the code that turns pushed JSON into events, and the rewriting of old address ids. The
 * strict readers are run on one good message and then on variants with a single fault, and a
 * shared helper reduces the thrown JsonFormatError to the name of the field it blames. The address
 * tests compare against fixed UUIDs, so a change in how ids are derived shows up at once.
 */
#include <gtest/gtest.h>

#include "base/encoding/base64.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/sync/inbox_conversation_event.h"
#include "core/sync/legacy_address_ids.h"
#include "core/sync/parse_json_list.h"
#include "core/sync/print_job_event.h"

namespace pdv {
namespace sync_push_readers_test {
namespace {

boost::json::object parse(std::string_view text) {
  return parseJsonText(text).as_object();
}

// The field named by the error of reading `json`, or "" when it reads.
template <class Reader>
std::string failingField(Reader reader, const boost::json::object& json, std::string_view prefix) {
  try {
    reader(json);
    return "";
  } catch (const JsonFormatError& e) {
    // A wrong prefix is reported without stopping here, so the text returned below is then cut at
    // the wrong place and the caller's comparison usually fails as well.
    const std::string message = e.what();
    EXPECT_TRUE(message.starts_with(prefix)) << message;
    return message.substr(prefix.size());
  }
}

TEST(InboxConversationEventTest, ReadsStrictlyAndNamesTheFailingField) {
  const auto good = parse(R"({"type":"conversation","conversation_id":"c1","state":"open",)"
                          R"("state_reason":null,"last_message_at":"2024-01-15T12:00:00Z",)"
                          R"("unread_count":2,"bot_stopped":false})");
  const auto event = InboxConversationEvent::fromJson(good);
  EXPECT_EQ(event.conversationId, "c1");
  EXPECT_FALSE(event.stateReason.has_value());
  // 1705320000 is 2024-01-15T12:00:00Z in Unix seconds, the time in the message above.
  EXPECT_EQ(event.lastMessageAt->time_since_epoch(), std::chrono::seconds(1705320000));
  EXPECT_EQ(event.unreadCount, 2);

  // An empty field means the value is accepted. A timestamp needs a zone: without one it is
  // refused, while an offset of -03:00 is fine. A count written 2.0 is not an integer, and null is
  // allowed for state_reason but not for bot_stopped.
  const struct {
    const char* key;
    const char* value;
    const char* field;
  } cases[] = {
      {"type", R"("message")", "type"},
      {"conversation_id", R"("")", "conversation_id"},
      {"state_reason", "3", "state_reason"},
      {"unread_count", "2.0", "unread_count"},
      {"last_message_at", R"("2024-01-15T12:00:00")", "last_message_at"},
      {"last_message_at", R"("2024-01-15T09:00:00-03:00")", ""},
      {"bot_muted_until", R"("amanhã")", "bot_muted_until"},
      {"bot_stopped", "null", "bot_stopped"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy, so only one key is wrong and the error can only be about
    // that key. A key that the good message lacks, such as bot_muted_until, is inserted.
    auto json = good;
    json[c.key] = parseJsonText(c.value);
    EXPECT_EQ(failingField(&InboxConversationEvent::fromJson, json, "inbox push: invalid "),
              c.field)
        << c.key << "=" << c.value;
  }
}

TEST(PrintJobEventTest, DecodesTheBase64PayloadAndLowerCasesTheBranch) {
  const std::string payload = base64Encode(std::string_view(R"({"table":7,"nome":"Mesa 7"})"));
  const auto job = PrintJobEvent::fromWire(
      parse(R"({"branch":"ABC-Def","print":"table","type":"x","data":")" + payload + "\"}"));
  EXPECT_EQ(job.branch, "abc-def");
  EXPECT_EQ(job.print, "table");
  EXPECT_EQ(job.data, (boost::json::object{{"table", 7}, {"nome", "Mesa 7"}}));

  const std::string list = base64Encode(std::string_view("[1,2]"));
  // The Base64 is valid, but it holds the byte 0xFF, which cannot occur in UTF-8. The failure
  // therefore comes after the Base64 step and must still be blamed on data.
  const std::string notUtf8 = base64Encode(std::string_view("\xff\"", 2));
  // The data field fails at several depths: an object instead of a string, text that is not
  // Base64, bytes that are not UTF-8, and valid JSON that is an array instead of an object. The
  // other rows leave out a key or give an empty print.
  const struct {
    std::string json;
    const char* field;
  } cases[] = {
      {R"({"print":"t","type":"x","data":")" + payload + "\"}", "branch"},
      {R"({"branch":"b","print":"","type":"x","data":")" + payload + "\"}", "print"},
      {R"({"branch":"b","print":"t","data":")" + payload + "\"}", "type"},
      {R"({"branch":"b","print":"t","type":"x","data":")" + list + "\"}", "data"},
      {R"({"branch":"b","print":"t","type":"x","data":"não é base64"})", "data"},
      {R"({"branch":"b","print":"t","type":"x","data":")" + notUtf8 + "\"}", "data"},
      {R"({"branch":"b","print":"t","type":"x","data":{"a":1}})", "data"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failingField(&PrintJobEvent::fromWire, parse(c.json), "print job: invalid "), c.field)
        << c.json;
  }
}

TEST(ParseJsonListTest, ReadsObjectsInOrderAndRefusesOtherElements) {
  auto id = [](const boost::json::object& o) { return std::string(o.at("id").as_string()); };
  EXPECT_EQ(parseJsonList(id, parseJsonText(R"([{"id":"a"},{"id":"b"}])").as_array()),
            (std::vector<std::string>{"a", "b"}));
  // One element that is not an object refuses the whole list; the good first element is not
  // returned on its own.
  EXPECT_THROW(parseJsonList(id, parseJsonText(R"([{"id":"a"},3])").as_array()), JsonFormatError);
}

TEST(LegacyAddressIdsTest, OnlyNonUuidIdsAreConvertedDeterministically) {
  // The customer id is part of the input: address "1" gives different UUIDs for c-9 and c-8, so
  // short ids reused by different customers do not collide.
  EXPECT_EQ(canonicalAddressId("1", "c-9"), "5ca21fca-14ca-57ac-b8e5-ea65b4949c4c");
  EXPECT_EQ(canonicalAddressId("1", "c-8"), "393540f5-699b-5609-91a0-c3a3b7a3c11b");
  // Empty ids and UUIDs in either letter case come back exactly as given, without being
  // lower-cased.
  for (const char* unchanged :
       {"", "0f8fad5b-d9cb-469f-a165-70867728950e", "0F8FAD5B-D9CB-469F-A165-70867728950E"}) {
    EXPECT_EQ(canonicalAddressId(unchanged, "c-9"), unchanged);
    EXPECT_FALSE(isLegacyAddressId(unchanged));
  }
  // Only the hyphenated form with hex digits counts as a UUID: 32 digits without hyphens, or a
  // final g, make the id a legacy one.
  EXPECT_TRUE(isLegacyAddressId("0f8fad5bd9cb469fa16570867728950e"));
  EXPECT_TRUE(isLegacyAddressId("0f8fad5b-d9cb-469f-a165-70867728950g"));
}

TEST(LegacyAddressIdsTest, RewritesOrdersAndCustomersInPlace) {
  auto order = parse(R"({"shipping_address":{"customer_address_id":"addr-legacy","street":"R"},)"
                     R"("customer":{"customer_id":"cust-1"}})");
  canonicalizeAddressIds(ResourceType::orders, order);
  EXPECT_EQ(
      order.at("shipping_address"),
      parse(R"({"customer_address_id":"ded3b07c-e84d-5055-bbfe-7eb75bd350df","street":"R"})"));

  // Without a customer_id there is nothing to derive the UUID from, so the legacy id is removed
  // and the rest of the address stays.
  auto orphan =
      parse(R"({"shipping_address":{"customer_address_id":"7","street":"R"},"customer":{}})");
  canonicalizeAddressIds(ResourceType::orders, orphan);
  EXPECT_EQ(orphan.at("shipping_address"), parse(R"({"street":"R"})"));

  // The owner here is the customer's own id, so address "1" of c-9 gets the same UUID as the
  // direct call in the earlier test. The number 3 and the address without an id pass through
  // untouched and keep their places.
  auto customer = parse(R"({"id":"c-9","addresses":[{"id":"1","zip":"01310"},)"
                        R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e"},3,{"zip":"x"}]})");
  canonicalizeAddressIds(ResourceType::customers, customer);
  EXPECT_EQ(customer.at("addresses"),
            parseJsonText(R"([{"id":"5ca21fca-14ca-57ac-b8e5-ea65b4949c4c","zip":"01310"},)"
                          R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e"},3,{"zip":"x"}])"));

  // The shape matches a customer with a legacy address, so only the resource type can keep this
  // object unchanged.
  auto product = parse(R"({"id":"c-9","addresses":[{"id":"1"}]})");
  const auto before = product;
  canonicalizeAddressIds(ResourceType::products, product);
  EXPECT_EQ(product, before);
}

}  // namespace
}  // namespace sync_push_readers_test
}  // namespace pdv
