/*
 * Reads an inbox conversation from JSON, writes it back, and makes copies with another avatar URL.
 * Only the id can make reading fail; the other values fall back to absent or a default. Two
 * details are kept so that writing loses nothing: the state's original text beside its enum value,
 * and whether the avatar key was present at all.
 */
#include "core/models/inbox/inbox_conversation.h"

#include "core/models/inbox/inbox_fields.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/record_writer.h"

namespace pdv {

namespace f = inbox_fields;

InboxConversation InboxConversation::fromJson(const boost::json::object& json) {
  InboxConversation out;
  // The id is checked before the rest is read, and an empty one is refused like a missing one. It
  // may be moved from only after the test has shown that it holds a value.
  auto id = f::nonEmptyText(json, "id");
  if (!id) {
    throw JsonFormatError("inbox conversation: invalid id");
  }
  out.id = std::move(*id);
  out.channel = f::text(json, "channel");
  out.provider = f::text(json, "provider");
  out.instanceName = f::text(json, "instance_name");
  out.storeAddress = f::nonEmptyText(json, "store_address");
  out.chatId = f::text(json, "chat_id");
  out.storeId = f::text(json, "store_id");
  out.displayName = f::text(json, "display_name");
  out.customerPhone = f::text(json, "customer_phone");
  out.customerLid = f::text(json, "customer_lid");
  // The state is kept in two forms: the raw text is what gets written back, and the enum is for
  // the code to branch on. A text the enum has no value for thus still goes out as it came in.
  out.stateRaw = f::text(json, "state").value_or("");
  out.state = inboxConversationStateFromWire(f::text(json, "state"));
  out.stateReason = f::text(json, "state_reason");
  out.botMutedUntil = f::time(json, "bot_muted_until");
  out.botStopped = f::trueOnly(json, "bot_stopped");
  out.stateChangedAt = f::time(json, "state_changed_at");
  out.lastMessageAt = f::time(json, "last_message_at");
  out.lastMessagePreview = f::text(json, "last_message_preview");
  out.unreadCount = f::integer(json, "unread_count").value_or(0);
  out.createdAt = f::time(json, "created_at");
  out.updatedAt = f::time(json, "updated_at");
  out.customerAvatarUrl = f::nonEmptyText(json, "customer_avatar_url");
  // Presence is tested on the key, not the value. A null or an empty string sets this flag with no
  // URL, meaning the contact has no picture, while a missing key says nothing about it.
  out.avatarKnown = json.contains("customer_avatar_url");
  return out;
}

boost::json::object InboxConversation::toJson() const {
  boost::json::object out = RecordWriter()
                                .text("id", id)
                                .text("channel", channel)
                                .text("provider", provider)
                                .text("instance_name", instanceName)
                                .text("store_address", storeAddress)
                                .text("chat_id", chatId)
                                .text("store_id", storeId)
                                .text("display_name", displayName)
                                .text("customer_phone", customerPhone)
                                .text("customer_lid", customerLid)
                                .text("state", stateRaw)
                                .text("state_reason", stateReason)
                                .dateTime("bot_muted_until", botMutedUntil)
                                .boolean("bot_stopped", botStopped)
                                .dateTime("state_changed_at", stateChangedAt)
                                .dateTime("last_message_at", lastMessageAt)
                                .text("last_message_preview", lastMessagePreview)
                                .integer("unread_count", unreadCount)
                                .dateTime("created_at", createdAt)
                                .dateTime("updated_at", updatedAt)
                                .take();
  // The key is added by hand because its presence carries meaning. A known but absent avatar goes
  // out as null, and an unknown one is left out; writing null for both would make the unknown one
  // read back as known. An avatar received as an empty string is also written as null.
  if (avatarKnown) {
    out["customer_avatar_url"] =
        customerAvatarUrl ? boost::json::value(*customerAvatarUrl) : boost::json::value(nullptr);
  }
  return out;
}

InboxConversation InboxConversation::copyWith(std::optional<std::string> customerAvatarUrl) const {
  // Copying the whole record first carries every other member along, including ones added later.
  // The parameter hides the member of the same name, so the new value is set through the copy.
  // Passing std::nullopt clears the URL, whereas a call without arguments picks the overload that
  // changes nothing.
  InboxConversation copy = *this;
  copy.customerAvatarUrl = std::move(customerAvatarUrl);
  copy.avatarKnown = true;
  return copy;
}

}  // namespace pdv
