/*
 * Converts sync frames between JSON and SyncEvent, checking inbound frames field by field and
 * writing outbound ones according to their action. Reading ends in the overload that consumes its
 * object; writing goes from the builders at the end through toJson() to text. The two directions
 * do not mirror each other: a frame that is read and written again loses the fields its type or
 * action does not carry.
 */
#include "core/sync/sync_event.h"

#include <utility>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/sync/optional_wire_text.h"

namespace pdv {

namespace {

std::optional<std::string> optionalText(const boost::json::object& json, std::string_view key) {
  return optionalWireText(json, key, "SyncEvent");
}

// Renders the offending "type" for the error text: a missing key gives "null", a string appears
// without quotes and anything else as JSON, so {"type":7} ends in "Unknown event type: 7".
std::string describeType(const boost::json::value* value) {
  if (value == nullptr) {
    return "null";
  }
  if (value->is_string()) {
    return std::string(value->get_string());
  }
  return toJsonText(*value);
}

}  // namespace

SyncEvent SyncEvent::fromJson(const boost::json::object& json) {
  // The copy is a temporary, so the call picks the consuming overload instead of calling itself
  // again, and the caller's object stays as it was.
  return fromJson(boost::json::object(json));
}

SyncEvent SyncEvent::fromJson(boost::json::object&& json) {
  const auto* typeValue = json.if_contains("type");
  std::optional<EventType> type;
  if (typeValue != nullptr && typeValue->is_string()) {
    type = EventType::fromString(typeValue->get_string());
  }
  if (!type) {
    throw JsonFormatError("Unknown event type: " + describeType(typeValue));
  }
  SyncEvent event;
  event.type = *type;
  event.action = optionalText(json, "action");
  if (auto key = optionalText(json, "resource")) {
    event.resource = ResourceType::fromJsonKey(*key);
  }
  // JSON null counts as no data. Only this one member is moved out, so the reads of the other keys
  // below still find their values.
  if (auto* data = json.if_contains("data"); data != nullptr && !data->is_null()) {
    event.data = std::move(*data);
  }
  event.cursor = optionalText(json, "cursor");
  event.eventId = optionalText(json, "eventId");
  event.streamId = optionalText(json, "streamId");
  event.message = optionalText(json, "message");
  if (const auto* confirm = json.if_contains("requiresConfirmation");
      confirm != nullptr && !confirm->is_null()) {
    if (!confirm->is_bool()) {
      throw JsonFormatError("SyncEvent: \"requiresConfirmation\" must be a boolean");
    }
    event.requiresConfirmation = confirm->get_bool();
  }
  if (const auto* stamp = json.if_contains("timestamp"); stamp != nullptr && !stamp->is_null()) {
    if (!stamp->is_string()) {
      throw JsonFormatError("SyncEvent: \"timestamp\" must be a text");
    }
    // Only a text that cannot be read is forgiven; a timestamp of another JSON type has already
    // thrown above.
    try {
      event.timestamp = UtcDateTimeConverter::fromJson(stamp->get_string());
    } catch (const JsonFormatError&) {
      // An unreadable clock reading teaches nothing; the frame still counts.
    }
  }
  return event;
}

boost::json::object SyncEvent::toJson() const {
  boost::json::object json;
  json["type"] = type.wire();
  if (action) {
    json["action"] = *action;
  }
  if (type != EventType::sync) {
    return json;
  }
  if (resource) {
    json["resource"] = resource->jsonKey();
  }
  // A cursor leaves only with a pull, and data only with a push or data frame; on other actions
  // these fields are left out even when set.
  if (action && *action == "pull") {
    if (cursor) {
      json["cursor"] = *cursor;
    }
  } else if (action && (*action == "push" || *action == "data")) {
    if (data) {
      json["data"] = *data;
    }
  }
  if (eventId) {
    json["eventId"] = *eventId;
  }
  if (streamId) {
    json["streamId"] = *streamId;
  }
  if (message) {
    json["message"] = *message;
  }
  return json;
}

std::string SyncEvent::toJsonString() const {
  return toJsonText(toJson());
}

SyncEvent SyncEvent::syncStart() {
  return SyncEvent{.type = EventType::sync, .action = "start"};
}

// Without a cursor the written frame has no "cursor" key at all, rather than a null one, because
// toJson() skips empty optionals. The designated initializers must follow the order of the fields
// in SyncEvent.
SyncEvent SyncEvent::syncPull(std::optional<std::string> cursor, ResourceType resource) {
  return SyncEvent{
      .type = EventType::sync, .action = "pull", .resource = resource, .cursor = std::move(cursor)};
}

SyncEvent SyncEvent::syncPush(boost::json::value data, std::string eventId, ResourceType resource) {
  return SyncEvent{.type = EventType::sync,
                   .action = "push",
                   .resource = resource,
                   .data = std::move(data),
                   .eventId = std::move(eventId)};
}

SyncEvent SyncEvent::syncConfirm(std::string eventId, std::optional<std::string> streamId) {
  return SyncEvent{.type = EventType::sync,
                   .action = "confirm",
                   .eventId = std::move(eventId),
                   .streamId = std::move(streamId)};
}

SyncEvent SyncEvent::syncComplete() {
  return SyncEvent{.type = EventType::sync, .action = "complete"};
}

SyncEvent SyncEvent::ping() {
  return SyncEvent{.type = EventType::ping};
}

std::string SyncEvent::toString() const {
  auto orNull = [](const std::optional<std::string>& text) { return text ? *text : "null"; };
  return "SyncEvent(type: " + std::string(type.wire()) + ", action: " + orNull(action) +
         ", resource: " + (resource ? std::string(resource->jsonKey()) : "null") +
         ", eventId: " + orNull(eventId) + ")";
}

}  // namespace pdv
