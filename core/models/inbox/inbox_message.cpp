/*
 * Converts a message between JSON and the struct, and makes copies with another status. Enum
 * fields pass through the wire-name tables in both directions, and the medium is handed to
 * InboxMedia. Only a bad id stops the reading; unrecognised enum text becomes `unknown`.
 */
#include "core/models/inbox/inbox_message.h"

#include "core/models/inbox/inbox_fields.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/record_writer.h"

namespace pdv {

namespace f = inbox_fields;

namespace {

// wireName gives an empty view for `unknown`. Turning it into an absent value keeps "" from being
// handed to the writer as if it were a real name.
std::optional<std::string> wireText(std::string_view name) {
  return name.empty() ? std::nullopt : std::optional<std::string>(name);
}

}  // namespace

InboxMessage InboxMessage::fromJson(const boost::json::object& json) {
  InboxMessage out;
  auto id = f::nonEmptyText(json, "id");
  // nonEmptyText has already dropped an empty id, so this one check covers missing, non-string and
  // empty.
  if (!id) {
    throw JsonFormatError("inbox message: invalid id");
  }
  out.id = std::move(*id);
  out.conversationId = f::text(json, "conversation_id").value_or("");
  out.direction = inboxDirectionFromWire(f::text(json, "direction"));
  out.author = inboxAuthorFromWire(f::text(json, "author"));
  out.operatorUserId = f::text(json, "operator_user_id");
  out.kind = inboxMessageKindFromWire(f::text(json, "kind"));
  out.text = f::text(json, "text");
  // An object without any known key still gives a medium, with its fields absent. Null or any
  // other type leaves `media` itself absent.
  if (const auto* media = json.if_contains("media"); media != nullptr && media->is_object()) {
    out.media = InboxMedia::fromJson(media->get_object());
  }
  out.providerMessageId = f::text(json, "provider_message_id");
  out.clientToken = f::text(json, "client_token");
  // The original text is not kept: a status outside the table becomes `unknown`, and toJson then
  // has no name to write for it.
  out.status = inboxMessageStatusFromWire(f::text(json, "status"));
  out.seq = f::integer(json, "seq");
  out.createdAt = f::time(json, "created_at");
  out.revokedAt = f::time(json, "revoked_at");
  return out;
}

boost::json::object InboxMessage::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("conversation_id", conversationId)
      .text("direction", wireText(wireName(direction)))
      .text("author", wireText(wireName(author)))
      .text("operator_user_id", operatorUserId)
      .text("kind", wireText(wireName(kind)))
      .text("text", text)
      .record("media", media)
      .text("provider_message_id", providerMessageId)
      .text("client_token", clientToken)
      .text("status", wireText(wireName(status)))
      .integer("seq", seq)
      .dateTime("created_at", createdAt)
      .dateTime("revoked_at", revokedAt)
      .take();
}

// This message stays unchanged; the copy keeps the id, the client token and the rest, so it can
// still be matched with the original.
InboxMessage InboxMessage::copyWith(InboxMessageStatus newStatus) const {
  InboxMessage copy = *this;
  copy.status = newStatus;
  return copy;
}

}  // namespace pdv
