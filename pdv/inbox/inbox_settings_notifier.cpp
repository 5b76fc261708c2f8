#include "pdv/inbox/inbox_settings_notifier.h"

#include <exception>
#include <stdexcept>

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/store/preference_keys.h"

namespace pdv {

namespace {

constexpr std::int64_t kDefaultMediaRetentionDays = 30;

}  // namespace

InboxSettings InboxSettingsNotifier::build(Ref& ref) {
  std::shared_ptr<PreferencesService> preferences;
  try {
    preferences = ref.read(preferencesServiceProvider);
  } catch (const ProviderNotOverriddenError&) {
    // Left null: the load fails and the defaults stay.
  }
  load(std::move(preferences)).detach();
  return InboxSettings{};
}

Task<InboxSettings> InboxSettingsNotifier::readStored(
    std::shared_ptr<PreferencesService> preferences) {
  if (!preferences) {
    throw std::runtime_error("no preferences store");
  }
  const PreferencesStore& store = preferences->store();
  InboxSettings stored;
  stored.enabled = store.get(PreferenceKeys::kInboxEnabled).value_or(true);
  stored.soundOptionId = store.get(PreferenceKeys::kInboxSoundOptionId).value_or("cristal.mp3");
  stored.mediaRetentionDays =
      store.get(PreferenceKeys::kInboxMediaRetentionDays).value_or(kDefaultMediaRetentionDays);
  co_return stored;
}

Task<void> InboxSettingsNotifier::load(std::shared_ptr<PreferencesService> preferences) {
  // The state may only change once build() has returned.
  co_await guarded(yieldToLoop(), aliveGuard());
  try {
    Task<InboxSettings> read = readStored(std::move(preferences));
    InboxSettings stored = co_await guarded(std::move(read), aliveGuard());
    setState(std::move(stored));
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    createLogger("Inbox")->warn("Inbox settings unreadable; keeping the defaults: {}",
                                error.what());
  }
  loaded_.complete();
}

const NotifierProvider<InboxSettingsNotifier> inboxSettingsProvider{"inboxSettingsProvider"};

const Provider<bool> inboxEnabledProvider{
    "inboxEnabledProvider", [](Ref& ref) { return ref.watch(inboxSettingsProvider).enabled; }};

}  // namespace pdv
