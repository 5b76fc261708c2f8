// The inbox's state rules: the list view, merging the list replies,
// applying a push, message order, summary freshness, the alert sound choice
// and the media retention.
#include <date/tz.h>

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/models/inbox/inbox_conversation.h"
#include "core/models/inbox/inbox_fields.h"
#include "core/models/inbox/inbox_message.h"
#include "core/sync/inbox_conversation_event.h"
#include "core/utils/local_time_zone.h"
#include "pdv/alerts/inbox_alert_wiring.h"
#include "pdv/inbox/customer_summary_store.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/inbox/inbox_thread.h"
#include "pdv/inbox/inbox_view.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_inbox_options.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// Reads a JSON array into models, in order and with duplicates kept. T needs a static fromJson
// that takes a JSON object. An empty array gives an empty vector, while a single item that is not
// an object fails the whole call; the error names the records through what, as in "expected a list
// of messages".
template <class T>
std::vector<T> inboxStateRecords(const json::value& list, const char* what) {
  if (!list.is_array()) {
    throw UsageError(std::string("expected a list of ") + what);
  }
  std::vector<T> out;
  for (const auto& item : list.get_array()) {
    if (!item.is_object()) {
      throw UsageError(std::string("expected a list of ") + what);
    }
    out.push_back(T::fromJson(item.get_object()));
  }
  return out;
}

// Reduces a list to its ids in the same order, so a result shows which conversations are in a tab
// and how they are sorted without repeating their contents.
json::array inboxStateIds(const std::vector<InboxConversation>& conversations) {
  json::array ids;
  for (const auto& conversation : conversations) {
    ids.push_back(json::string(conversation.id));
  }
  return ids;
}

// A missing name selects the local zone. The pointer is borrowed, and an unknown name ends in a
// UsageError, not in a null pointer.
const date::time_zone* inboxStateZone(const std::optional<std::string>& zone) {
  if (!zone) {
    return &localTimeZone();
  }
  try {
    return date::locate_zone(*zone);
  } catch (const std::exception&) {
    throw UsageError("unknown time zone " + *zone);
  }
}

// Checks the kind before get_object, then leaves the fields to probeInboxNumberOption, so option
// parsing stays in one place.
InboxNumberOption inboxStateOption(const json::value& value) {
  if (!value.is_object()) {
    throw UsageError("expected a list of number options");
  }
  return probeInboxNumberOption(value.get_object());
}

}  // namespace

void registerInboxStateEntries(ProbeRegistry& registry) {
  // Options as {"key", "label", "phone", "instances"}; the tabs as id lists.
  registry.addFunction(
      "InboxView.of",
      [](json::value conversations, std::optional<std::string> selectedKey, UtcTime now,
         std::optional<json::value> options, std::optional<std::string> activeStoreId,
         std::optional<std::string> zone) {
        // The view takes its conversations keyed by id. The map is ordered by that key, so the
        // order of the given list does not reach the view.
        std::map<std::string, InboxConversation> byId;
        for (auto& conversation :
             inboxStateRecords<InboxConversation>(conversations, "conversations")) {
          // With a repeated id the later record replaces the earlier one: two entries with id "a"
          // leave only the second.
          byId.insert_or_assign(conversation.id, conversation);
        }
        std::vector<InboxNumberOption> numberOptions;
        // Left-out options give an empty list, whereas a value that is present but not an array is
        // refused.
        if (options) {
          if (!options->is_array()) {
            throw UsageError("expected a list of number options");
          }
          for (const auto& option : options->get_array()) {
            numberOptions.push_back(inboxStateOption(option));
          }
        }
        // The zone is resolved once and used twice, for the current day and inside the view. Both
        // have to agree, or conversations would be compared with a day from another zone.
        const date::time_zone* tz = inboxStateZone(zone);
        const InboxView view = InboxView::of(byId, selectedKey, inboxLocalDay(now, tz),
                                             std::move(numberOptions), activeStoreId, tz);
        return json::value(
            json::object{{"waiting", inboxStateIds(view.waiting)},
                         {"progress", inboxStateIds(view.progress)},
                         {"resolved", inboxStateIds(view.resolved)},
                         {"waitingCount", view.waitingCount},
                         {"selectedNumber", view.selectedNumber ? json::value(*view.selectedNumber)
                                                                : json::value(nullptr)},
                         {"showNumberFilter", view.showNumberFilter()}});
      });
  // The selected key may be null but needs its place, because now follows it. Options, active
  // store and zone can be dropped from the end.
  registry.setRequiredArity("InboxView.of", 3);

  registry.addFunction("InboxController._merge", [](json::value waiting, json::value all) {
    json::array out;
    // The merged lists come back as pairs of id and conversation. Only the conversations are
    // written, in the order the merge result yields them.
    for (const auto& [id, conversation] :
         mergeInboxLists(inboxStateRecords<InboxConversation>(waiting, "conversations"),
                         inboxStateRecords<InboxConversation>(all, "conversations"))) {
      out.push_back(conversation.toJson());
    }
    return json::value(std::move(out));
  });

  // Returns the whole conversation after the event, so a caller can also check the fields the
  // event should leave alone.
  registry.addFunction("InboxController._applyEvent",
                       [](json::object conversation, json::object event, UtcTime now) {
                         return applyInboxEvent(InboxConversation::fromJson(conversation),
                                                InboxConversationEvent::fromJson(event), now)
                             .toJson();
                       });

  registry.addFunction("ThreadController._chronological", [](json::value messages) {
    std::vector<InboxMessage> sorted = inboxStateRecords<InboxMessage>(messages, "messages");
    // The stable sort keeps messages that inboxChronological ranks as equal in the order they were
    // given. With a plain sort their order would be unspecified and the id list could differ
    // between standard libraries.
    std::stable_sort(sorted.begin(), sorted.end(), inboxChronological);
    json::array ids;
    for (const auto& message : sorted) {
      ids.push_back(json::string(message.id));
    }
    return json::value(std::move(ids));
  });

  // The entry as {"status": "loading"|"ready"|"failed", "fetchedAt": time}.
  registry.addFunction("CustomerSummaryEntry.isFresh", [](json::object entry, UtcTime now) {
    CustomerSummaryEntry read;
    const std::string status = inbox_fields::text(entry, "status").value_or("");
    // Only "ready" and "failed" are recognised; a missing or other status, such as "done", becomes
    // loading.
    read.status = status == "ready"    ? CustomerSummaryStatus::ready
                  : status == "failed" ? CustomerSummaryStatus::failed
                                       : CustomerSummaryStatus::loading;
    // An absent key and an explicit null are treated alike: fetchedAt keeps the value a new entry
    // starts with. The pointer test must come before is_null, as if_contains gives a null pointer
    // for an absent key.
    if (const auto* fetched = entry.if_contains("fetchedAt"); fetched && !fetched->is_null()) {
      read.fetchedAt = argumentAs<UtcTime>(*fetched, 1);
    }
    return read.isFresh(now);
  });

  // Sounds as {"file", "name", "asset"}.
  registry.addFunction("resolveInboxSoundOption", [](json::value sounds, std::string id) {
    if (!sounds.is_array()) {
      throw UsageError("expected a list of sounds");
    }
    std::vector<AudioNotificationOption> options;
    for (const auto& sound : sounds.get_array()) {
      if (!sound.is_object()) {
        throw UsageError("expected a list of sounds");
      }
      const json::object& object = sound.get_object();
      // A field that inbox_fields::text does not yield becomes an empty text, so an incomplete
      // sound stays in the list and does not fail the call.
      options.push_back(
          AudioNotificationOption{.file = inbox_fields::text(object, "file").value_or(""),
                                  .name = inbox_fields::text(object, "name").value_or(""),
                                  .asset = inbox_fields::text(object, "asset").value_or("")});
    }
    const auto option = resolveInboxSoundOption(options, id);
    // Both branches are wrapped in json::value because the conditional needs one common type; no
    // matching option gives null.
    return option ? json::value(json::object{
                        {"file", option->file}, {"name", option->name}, {"asset", option->asset}})
                  : json::value(nullptr);
  });

  // The days may be null, and that is passed on unchanged, so the rule itself decides what an
  // unset retention becomes.
  registry.addFunction(
      "InboxSettingsNotifier._normalizeRetention",
      [](std::optional<std::int64_t> days) { return normalizeInboxMediaRetention(days); });
}

}  // namespace pdv::probe
