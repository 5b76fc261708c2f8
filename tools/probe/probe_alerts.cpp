// The order alerts' pure rules: which sound of the list an alert plays.

#include <boost/json.hpp>

#include "pdv/alerts/alert_sound_catalog.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// The list as notifications.json holds it: [{"file":…, "name":…}, …].
std::vector<AudioNotificationOption> soundOptionsArgument(const json::value& value) {
  return AlertSoundCatalog::parse(json::serialize(value));
}

json::value soundOptionJson(const std::optional<AudioNotificationOption>& option) {
  if (!option) {
    return nullptr;
  }
  return json::object{{"file", option->file}, {"name", option->name}, {"asset", option->asset}};
}

}  // namespace

void registerAlertEntries(ProbeRegistry& registry) {
  registry.addFunction("resolveAudioNotificationOption", [](json::value options,
                                                            std::string optionId) {
    return soundOptionJson(resolveAudioNotificationOption(soundOptionsArgument(options), optionId));
  });
}

}  // namespace pdv::probe
