/*
 * Registers the texts and small decisions of the settings page and its cards as rules the probe
 * can call. Each lambda receives arguments already converted from JSON, asks one settings function
 * and returns a text or a JSON value. Lists go through the two helpers below, since the registry
 * converts neither vectors nor bare JSON arrays. Times are passed in as arguments, so no lambda
 * here reads the clock.
 */
#include <boost/json.hpp>

#include "pdv/settings/settings_card_texts.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

// Keeps the order of the input, which is the order of the cards within a column.
boost::json::array cardNames(const std::vector<SettingsCardKind>& kinds) {
  boost::json::array out;
  for (SettingsCardKind kind : kinds) {
    out.emplace_back(settingsCardName(kind));
  }
  return out;
}

boost::json::array textList(const std::vector<std::string>& texts) {
  boost::json::array out;
  for (const std::string& text : texts) {
    out.emplace_back(text);
  }
  return out;
}

}  // namespace

void registerSettingsPageEntries(ProbeRegistry& registry) {
  registry.addFunction("SettingsPage.layout",
                       [](std::int64_t width, bool fiscal, bool developer) -> boost::json::value {
                         // The width arrives as a 64-bit integer and is narrowed to int, so it is
                         // expected to fit one.
                         const SettingsPageLayout layout =
                             settingsPageLayout(static_cast<int>(width), fiscal, developer);
                         return boost::json::object{{"twoColumns", layout.twoColumns},
                                                    {"left", cardNames(layout.left)},
                                                    {"right", cardNames(layout.right)}};
                       });
  registry.addFunction("SyncCard._connectionSubtitle", [](bool online, std::optional<UtcTime> last,
                                                          std::int64_t pending, UtcTime now) {
    return syncConnectionSubtitle(online, last, pending, now);
  });
  registry.addFunction(
      "SyncCard.pendingBanner", [](std::int64_t pending, bool failed) -> boost::json::value {
        const auto banner = syncPendingBanner(pending, failed);
        // No banner prints as null, which callers can tell from a banner with empty texts.
        if (!banner) {
          return nullptr;
        }
        return boost::json::object{{"title", banner->title}, {"text", banner->text}};
      });
  registry.addFunction("SyncCard.forceResyncQuestion",
                       [](std::int64_t unsent) { return forceResyncQuestion(unsent); });
  registry.addFunction("LocalDataCard._confirmMessage",
                       [](std::int64_t pending) { return localDataConfirmMessage(pending); });
  registry.addFunction("DeveloperCard.queueSubtitle",
                       [](std::int64_t pending) { return developerQueueSubtitle(pending); });
  registry.addFunction("OrderPreferencesCard.dayStartHours",
                       [] { return boost::json::value(textList(dayStartHourLabels())); });
  registry.addFunction("OrderPreferencesCard.dayStartHourEntry",
                       [](std::int64_t hour) { return dayStartHourEntry(hour); });
  registry.addFunction("OrderPreferencesCard.toggleHold",
                       [](boost::json::value list, std::string id) {
                         // The list is unpacked by hand because argumentAs has no vector
                         // conversion. A value that is not an array, or an element that is not a
                         // string, ends in the Boost.JSON exception of as_array or as_string
                         // instead of a UsageError.
                         std::vector<std::string> ids;
                         for (const boost::json::value& each : list.as_array()) {
                           ids.emplace_back(each.as_string());
                         }
                         return boost::json::value(textList(toggleHoldId(ids, id)));
                       });
  registry.addFunction("OrderPreferencesCard.printPromptChoice", [](std::string mode) {
    // An unknown mode name is not an error but falls back to allCopies. The reply carries the mode
    // of the choice that was found, so a caller can see which one was used.
    const PrintPromptChoice& choice =
        printPromptChoice(printPromptModeFromName(mode).value_or(PrintPromptMode::allCopies));
    return boost::json::value(boost::json::object{{"mode", printPromptModeName(choice.mode)},
                                                  {"label", choice.label},
                                                  {"description", choice.description}});
  });
  registry.addFunction("soundEntryLabel",
                       [](std::string name, std::string file, std::string defaultFile) {
                         return soundEntryLabel(name, file, defaultFile);
                       });
  registry.addFunction("InboxSettingsCard.clearResult",
                       [](std::int64_t freed) { return inboxClearResultText(freed); });
  registry.addFunction("AboutCard._buildSubtitle", [] { return aboutVersionLine(); });
}

}  // namespace pdv::probe
