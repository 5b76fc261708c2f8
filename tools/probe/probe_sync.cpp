/*
 * Registers probe entries that run the sync layer's parsing, event building, addressing and timing
 * rules on plain arguments and hand the result back as JSON or simple values. The lambdas capture
 * nothing and take their arguments by value, so they hold no state between calls. Frames and
 * events go through the fromJson and fromWire readers, then come out through toJson or through an
 * object built here that shows absent optional fields as null. Entries that cannot work without a
 * valid resource key turn it into a type through one shared helper that fails on an unknown key.
 */
#include <boost/json.hpp>

#include "core/models/json/utc_date_time_converter.h"
#include "core/models/printer/printer_config.h"
#include "core/sync/inbox_conversation_event.h"
#include "core/sync/legacy_address_ids.h"
#include "core/sync/print_job_event.h"
#include "core/sync/print_store_rules.h"
#include "core/sync/resource_type.h"
#include "core/sync/server_time_tracker.h"
#include "core/sync/sync_address.h"
#include "core/sync/sync_event.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

// Both branches are spelled as a JSON value because a string and nullptr have no common type for
// the conditional operator. An empty string stays "" and only an absent one becomes null.
boost::json::value optionalText(const std::optional<std::string>& text) {
  return text ? boost::json::value(*text) : boost::json::value(nullptr);
}

boost::json::value optionalTime(const std::optional<UtcTime>& time) {
  return time ? boost::json::value(UtcDateTimeConverter::toJson(*time)) : nullptr;
}

// Every field of a read frame, absent ones as null.
boost::json::object describeEvent(const SyncEvent& event) {
  // Data that is present but holds JSON null prints the same as absent data, so this output cannot
  // tell the two apart. The type and requiresConfirmation have no absent state here and are
  // printed as read.
  return boost::json::object{
      {"type", event.type.wire()},
      {"action", optionalText(event.action)},
      {"resource", event.resource ? boost::json::value(event.resource->jsonKey()) : nullptr},
      {"data", event.data ? *event.data : boost::json::value(nullptr)},
      {"cursor", optionalText(event.cursor)},
      {"eventId", optionalText(event.eventId)},
      {"streamId", optionalText(event.streamId)},
      {"message", optionalText(event.message)},
      {"requiresConfirmation", event.requiresConfirmation},
      {"timestamp", optionalTime(event.timestamp)},
  };
}

// Throws on an unknown key, so callers get a plain value and have no empty optional to check
// before they build an event or change a record.
ResourceType resourceFromKey(const std::string& key) {
  const auto type = ResourceType::fromJsonKey(key);
  if (!type) {
    throw UsageError("unknown resource key: " + key);
  }
  return *type;
}

}  // namespace

void registerSyncEntries(ProbeRegistry& registry) {
  registry.addFunction("ResourceType.displayNameFromKey",
                       [](std::string key) { return ResourceType::displayNameFromKey(key); });
  // An unknown key gives an empty result here, not the UsageError of resourceFromKey, so a caller
  // can ask whether a key exists. The name is copied into a string that the result owns.
  registry.addFunction("ResourceType.fromJsonKey", [](std::string key) {
    const auto type = ResourceType::fromJsonKey(key);
    return type ? std::optional<std::string>(std::string(type->name())) : std::nullopt;
  });
  // The keys go into an array because their order is part of the answer; sorting them or using an
  // object would lose it.
  registry.addFunction("ResourceType.pullableInOrder", [] {
    boost::json::array keys;
    for (ResourceType type : ResourceType::pullableInOrder()) {
      keys.emplace_back(type.jsonKey());
    }
    return boost::json::value(std::move(keys));
  });
  registry.addFunction("EventType.fromString", [](std::string text) {
    const auto type = EventType::fromString(text);
    return type ? std::optional<std::string>(std::string(type->name())) : std::nullopt;
  });

  registry.addFunction("SyncEvent.fromJson", [](boost::json::object json) {
    return describeEvent(SyncEvent::fromJson(json));
  });
  // Reads the frame and writes it again, so a field the reader does not keep cannot reappear in
  // the output.
  registry.addFunction("SyncEvent.toJson",
                       [](boost::json::object json) { return SyncEvent::fromJson(json).toJson(); });
  registry.addFunction("SyncEvent.syncStart", [] { return SyncEvent::syncStart().toJson(); });
  registry.addFunction(
      "SyncEvent.syncPull", [](std::optional<std::string> cursor, std::string key) {
        // The cursor is moved while only the key is read, so the order in which the arguments are
        // evaluated does not matter.
        return SyncEvent::syncPull(std::move(cursor), resourceFromKey(key)).toJson();
      });
  registry.addFunction("SyncEvent.syncPush", [](boost::json::value data, std::string eventId,
                                                std::string key) {
    return SyncEvent::syncPush(std::move(data), std::move(eventId), resourceFromKey(key)).toJson();
  });
  registry.addFunction(
      "SyncEvent.syncConfirm", [](std::string eventId, std::optional<std::string> streamId) {
        return SyncEvent::syncConfirm(std::move(eventId), std::move(streamId)).toJson();
      });
  registry.addFunction("SyncEvent.syncComplete", [] { return SyncEvent::syncComplete().toJson(); });
  registry.addFunction("SyncEvent.ping", [] { return SyncEvent::ping().toJson(); });

  registry.addFunction("syncSocketAddress", [](std::string wsUrl, std::string deviceId, bool replay,
                                               bool inbox, std::optional<std::string> printStore) {
    return syncSocketAddress(wsUrl, deviceId, replay, inbox, printStore);
  });
  // Milliseconds after `attempt` failures with the jitter factor given.
  registry.addFunction("reconnectDelay", [](std::int64_t attempt, double jitter) {
    // The attempt is clamped before the cast because a 64-bit count may not fit an int: 5000000000
    // becomes 1000 and -3 becomes 0.
    return static_cast<std::int64_t>(
        reconnectDelay(static_cast<int>(std::clamp<std::int64_t>(attempt, 0, 1000)), jitter)
            .count());
  });
  // The offset (ms) learned from a server time read against a device time.
  registry.addFunction("ServerTimeTracker.learnedOffset", [](UtcTime server, UtcTime device) {
    // Positive when the server is ahead of the device: server 12:00:10 against device 12:00:00
    // gives 10 seconds, or 10000 if that counts as significant.
    const auto difference = server - device;
    // The two comparisons cover both directions, and a difference exactly at the threshold counts.
    // Anything smaller is reported as 0. The comparison is made here; only the threshold comes
    // from ServerTimeTracker.
    const bool significant = difference >= ServerTimeTracker::kSignificantDifference ||
                             -difference >= ServerTimeTracker::kSignificantDifference;
    return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         significant ? difference : difference.zero())
                                         .count());
  });

  registry.addFunction("isLegacyAddressId", [](std::string id) { return isLegacyAddressId(id); });
  registry.addFunction("canonicalAddressId", [](std::string addressId, std::string customerId) {
    return canonicalAddressId(addressId, customerId);
  });
  registry.addFunction("canonicalizeAddressIds", [](std::string key, boost::json::object record) {
    // The record is changed in place. It is the lambda's own copy, so it has to be returned for
    // the change to be seen, and an unknown key throws before the record is touched.
    canonicalizeAddressIds(resourceFromKey(key), record);
    return record;
  });

  registry.addFunction("InboxConversationEvent.fromJson", [](boost::json::object json) {
    const auto e = InboxConversationEvent::fromJson(json);
    return boost::json::object{{"conversationId", e.conversationId},
                               {"state", e.state},
                               {"stateReason", optionalText(e.stateReason)},
                               {"storeId", optionalText(e.storeId)},
                               {"lastMessageAt", optionalTime(e.lastMessageAt)},
                               {"lastMessagePreview", optionalText(e.lastMessagePreview)},
                               {"unreadCount", e.unreadCount},
                               {"botMutedUntil", optionalTime(e.botMutedUntil)},
                               {"botStopped", e.botStopped}};
  });
  registry.addFunction("PrintJobEvent.fromWire", [](boost::json::object json) {
    const auto e = PrintJobEvent::fromWire(json);
    return boost::json::object{{"branch", e.branch}, {"print", e.print}, {"data", e.data}};
  });

  registry.addFunction("printerServesStore", [](boost::json::object config, std::string storeId) {
    return printerServesStore(PrinterConfig::fromJson(config), storeId);
  });
  registry.addFunction("isCanonicalStoreId",
                       [](std::string storeId) { return isCanonicalStoreId(storeId); });
}

}  // namespace pdv::probe
