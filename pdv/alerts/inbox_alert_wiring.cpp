#include "pdv/alerts/inbox_alert_wiring.h"

#include "core/sync/sync_providers.h"
#include "pdv/alerts/alert_providers.h"
#include "pdv/alerts/audio_notification_settings.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/inbox/inbox_settings_notifier.h"

namespace pdv {

std::optional<AudioNotificationOption> resolveInboxSoundOption(
    const std::vector<AudioNotificationOption>& options, std::string_view id) {
  for (const AudioNotificationOption& option : options) {
    if (option.file == id) {
      return option;
    }
  }
  return resolveAudioNotificationOption(options, "cristal.mp3");
}

std::string inboxAlertSoundAsset(const std::vector<AudioNotificationOption>* sounds,
                                 std::string_view id) {
  if (sounds != nullptr && !sounds->empty()) {
    if (auto option = resolveInboxSoundOption(*sounds, id)) {
      return option->asset;
    }
  }
  return AlertSoundCatalog::assetOf(id);
}

const Provider<InboxEventFeed> inboxAlertPushesProvider{
    "inboxAlertPushesProvider",
    [](Ref& ref) -> InboxEventFeed {
      if (ref.watch(syncInboxOptInProvider)) {
        return ref.watch(inboxEventsProvider);
      }
      return [](std::function<void(const InboxConversationEvent&)>) { return Subscription(); };
    },
    {.autoDispose = true}};

void bindInboxAlertFeed(Ref& ref, const std::shared_ptr<InboxAlertService>& service) {
  std::weak_ptr<InboxAlertService> weak = service;
  ProviderContainer& container = ref.container();

  // The sound follows whichever of the settings and the sound list changed
  // last.
  auto apply = [weak, &container] {
    auto alive = weak.lock();
    if (!alive) {
      return;
    }
    const InboxSettings& settings = container.read(inboxSettingsProvider);
    alive->setEnabled(settings.enabled);
    const AsyncValue<std::vector<AudioNotificationOption>> sounds =
        container.read(audioNotificationOptionsProvider);
    const auto& list = sounds.valueIfAny();
    alive->soundAsset =
        inboxAlertSoundAsset(list && !sounds.hasError() ? &*list : nullptr, settings.soundOptionId);
  };
  ref.listen(
      inboxSettingsProvider, [apply](const InboxSettings&) { apply(); }, true);
  ref.listen(
      audioNotificationOptionsProvider,
      [apply](const AsyncValue<std::vector<AudioNotificationOption>>&) { apply(); }, false);

  // Conversations the list already holds make no sound: each new load
  // seeds their states, and a list state built afresh starts over.
  auto lastVersion = std::make_shared<std::optional<std::int64_t>>();
  ref.listen(
      inboxControllerProvider,
      [weak, lastVersion](const InboxState& list) {
        auto alive = weak.lock();
        if (!alive) {
          return;
        }
        const std::optional<std::int64_t> previous = *lastVersion;
        *lastVersion = list.version;
        if (list.version != 0 && previous != list.version) {
          std::vector<InboxAlertConversation> states;
          states.reserve(list.conversations.size());
          for (const auto& [id, conversation] : list.conversations) {
            states.push_back(InboxAlertConversation{.id = id, .state = conversation.stateRaw});
          }
          alive->seed(states);
        } else if (list.version == 0 && (!previous || *previous != 0)) {
          alive->reset();
        }
      },
      true);

  auto pushes = std::make_shared<Subscription>();
  ref.listen(
      inboxAlertPushesProvider,
      [weak, pushes](const InboxEventFeed& feed) {
        pushes->cancel();
        *pushes = feed([weak](const InboxConversationEvent& event) {
          if (auto alive = weak.lock()) {
            alive->onPush(event.conversationId, event.state, event.storeId);
          }
        });
      },
      true);
  ref.onDispose([pushes] { pushes->cancel(); });
}

ProviderSubscription keepInboxList(ProviderContainer& container) {
  return container.listen(inboxControllerProvider, [](const InboxState&) {});
}

ProviderSubscription keepInboxAlerts(ProviderContainer& container) {
  return container.listen(inboxAlertServiceProvider,
                          [](const std::shared_ptr<InboxAlertService>&) {});
}

}  // namespace pdv
