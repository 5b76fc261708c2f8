#pragma once
// The inbox's feed of the shell's inbox alert service: the settings' switch
// and sound, the list's conversation states, and the realtime pushes while
// this terminal takes part in the inbox. Also what the shell keeps alive
// for a session.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/providers/providers.h"
#include "pdv/alerts/alert_sound_catalog.h"
#include "pdv/alerts/inbox_alert_service.h"
#include "pdv/inbox/inbox_events.h"

namespace pdv {

// The sound whose file is `id`; otherwise the list's fallback for
// "cristal.mp3" (that sound, else the default alert sound, else the first);
// none for an empty list.
std::optional<AudioNotificationOption> resolveInboxSoundOption(
    const std::vector<AudioNotificationOption>& options, std::string_view id);

// The asset the service plays: the resolved option's asset once the sound
// list has loaded with at least one sound; "assets/sounds/" and the id
// while it loads, after it failed or when it is empty.
std::string inboxAlertSoundAsset(const std::vector<AudioNotificationOption>* sounds,
                                 std::string_view id);

// The pushes the alert service hears: the sync engine's inbox events while
// the terminal has opted in, nothing otherwise.
extern const Provider<InboxEventFeed> inboxAlertPushesProvider;

// Called by inboxAlertServiceProvider's build: settings, sound list,
// seeding and pushes, each for the life of that build.
void bindInboxAlertFeed(Ref& ref, const std::shared_ptr<InboxAlertService>& service);

// For the session shell: the list state and the alert service, each kept
// alive while a session with a resolved store is active.
ProviderSubscription keepInboxList(ProviderContainer& container);
ProviderSubscription keepInboxAlerts(ProviderContainer& container);

}  // namespace pdv
