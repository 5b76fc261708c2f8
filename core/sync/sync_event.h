#pragma once
// One frame of the sync conversation, as both sides read and write it.

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <optional>
#include <string>

#include "core/sync/resource_type.h"
#include "core/sync/shared_json.h"
#include "core/utils/utc_time.h"

namespace pdv {

struct SyncEvent {
  EventType type = EventType::sync;
  std::optional<std::string> action{};
  std::optional<ResourceType> resource{};
  SharedJson data{};
  std::optional<std::string> cursor{};
  std::optional<std::string> eventId{};
  std::optional<std::string> streamId{};
  std::optional<std::string> message{};
  bool requiresConfirmation = false;
  std::optional<UtcTime> timestamp{};

  // Throws JsonFormatError for an unknown "type" ("Unknown event type: …")
  // or a text field holding another JSON type. An unknown resource key reads
  // as no resource; an unreadable timestamp as none.
  static SyncEvent fromJson(const boost::json::object& json);
  // The same, taking the frame's "data" over instead of copying it: a data
  // frame of a full pull holds hundreds of records.
  static SyncEvent fromJson(boost::json::object&& json);
  // Only what travels from the terminal: `requiresConfirmation` and
  // `timestamp` are never written, and a frame other than "sync" stops after
  // its action ({"type":"ping"} is the whole clock request).
  boost::json::object toJson() const;
  std::string toJsonString() const;

  // Frames the terminal sends.
  static SyncEvent syncStart();
  static SyncEvent syncPull(std::optional<std::string> cursor, ResourceType resource);
  static SyncEvent syncPush(boost::json::value data, std::string eventId, ResourceType resource);
  static SyncEvent syncConfirm(std::string eventId, std::optional<std::string> streamId);
  static SyncEvent syncComplete();
  // The clock request.
  static SyncEvent ping();

  bool isSyncData() const { return isSync("data"); }
  bool isSyncEnd() const { return isSync("end"); }
  bool isSyncConfirm() const { return isSync("confirm"); }
  bool isSyncReady() const { return isSync("ready"); }
  bool isSyncResync() const { return isSync("resync"); }
  bool isSyncError() const { return isSync("error"); }

  // "SyncEvent(type: sync, action: pull, resource: orders, eventId: null)".
  std::string toString() const;

  friend bool operator==(const SyncEvent&, const SyncEvent&) = default;

 private:
  bool isSync(std::string_view wanted) const {
    return type == EventType::sync && action && *action == wanted;
  }
};

}  // namespace pdv
