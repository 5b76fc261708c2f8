/*
 * Reads one conversation push into a typed event through StrictFields, checking its type before
 * the other fields.
 */
#include "core/sync/inbox_conversation_event.h"

#include "core/sync/strict_fields.h"

namespace pdv {

using detail::StrictFields;

InboxConversationEvent InboxConversationEvent::fromJson(const boost::json::object& json) {
  const StrictFields f(json, "inbox push: invalid ");
  const auto* kind = json.if_contains("type");
  // A missing type, a non-text one and another kind all fail alike, under the key "type".
  if (kind == nullptr || !kind->is_string() || kind->get_string() != "conversation") {
    f.fail("type");
  }
  InboxConversationEvent event;
  // Fields are read in this order, so with both state and unread_count wrong the error names
  // state.
  event.conversationId = f.nonEmptyText("conversation_id");
  event.state = f.nonEmptyText("state");
  event.stateReason = f.optText("state_reason");
  event.storeId = f.optText("store_id");
  event.lastMessageAt = f.optZonedTime("last_message_at");
  event.lastMessagePreview = f.optText("last_message_preview");
  event.unreadCount = f.integer("unread_count");
  event.botMutedUntil = f.optZonedTime("bot_muted_until");
  event.botStopped = f.boolean("bot_stopped");
  return event;
}

}  // namespace pdv
