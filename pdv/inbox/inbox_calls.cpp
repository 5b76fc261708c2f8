/*
 * Checks the shape of each reply before its records are built. List replies go through one helper
 * that insists on an array, and a start reply must hold both of its objects. The find and link
 * replies accept missing values as a normal negative answer.
 */
#include "pdv/inbox/inbox_calls.h"

#include "core/sync/parse_json_list.h"

namespace pdv {

namespace {

// The reference points into data and is valid only while that object lives. A missing key and a
// value of another type both throw; an empty array passes.
const boost::json::array& listOf(const boost::json::object& data, std::string_view key) {
  const auto* value = data.if_contains(key);
  if (value == nullptr || !value->is_array()) {
    throw JsonFormatError("invalid body: " + std::string(key));
  }
  return value->get_array();
}

}  // namespace

std::vector<InboxInstance> readInboxInstancesReply(const boost::json::object& data) {
  return parseJsonList(&InboxInstance::fromJson, listOf(data, "instances"));
}

std::vector<InboxConversation> readInboxConversationsReply(const boost::json::object& data) {
  return parseJsonList(&InboxConversation::fromJson, listOf(data, "conversations"));
}

InboxMessagePage readInboxMessagesReply(const boost::json::object& data) {
  InboxMessagePage page;
  page.messages = parseJsonList(&InboxMessage::fromJson, listOf(data, "messages"));
  // Null or any other non-string ends the paging instead of throwing.
  if (const auto* next = data.if_contains("next_before"); next != nullptr && next->is_string()) {
    page.nextBefore = std::string(next->get_string());
  }
  return page;
}

InboxStarted readInboxStartReply(const boost::json::object& data) {
  const auto* conversation = data.if_contains("conversation");
  const auto* message = data.if_contains("message");
  // Both parts are checked before either is read.
  if (conversation == nullptr || !conversation->is_object() || message == nullptr ||
      !message->is_object()) {
    throw JsonFormatError("inbox start: invalid body");
  }
  return InboxStarted{InboxConversation::fromJson(conversation->get_object()),
                      InboxMessage::fromJson(message->get_object())};
}

std::optional<InboxConversation> readInboxFindReply(const boost::json::object& data) {
  const auto* conversation = data.if_contains("conversation");
  // No conversation is a valid answer, while a value of another type is a malformed reply.
  if (conversation == nullptr || conversation->is_null()) {
    return std::nullopt;
  }
  if (!conversation->is_object()) {
    throw JsonFormatError("inbox find: invalid body");
  }
  return InboxConversation::fromJson(conversation->get_object());
}

bool readInboxLinkOrderReply(const boost::json::object& data) {
  const auto* linked = data.if_contains("linked");
  // The number 1 or the text "true" gives false, without throwing.
  return linked != nullptr && linked->is_bool() && linked->get_bool();
}

std::vector<InboxIgnoredNumber> readInboxIgnoredListReply(const boost::json::object& data) {
  return parseJsonList(&InboxIgnoredNumber::fromJson, listOf(data, "numbers"));
}

}  // namespace pdv
