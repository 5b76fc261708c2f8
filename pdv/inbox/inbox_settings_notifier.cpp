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
  preferences_ = preferences;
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
      normalizeInboxMediaRetention(store.get(PreferenceKeys::kInboxMediaRetentionDays));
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

std::int64_t normalizeInboxMediaRetention(std::optional<std::int64_t> days) {
  if (days && (*days == 7 || *days == 15 || *days == 30 || *days == 90)) {
    return *days;
  }
  return kDefaultMediaRetentionDays;
}

template <class Field, class Write>
Task<void> InboxSettingsNotifier::change(Field InboxSettings::*field, Field value, Write write) {
  const Field previous = state().*field;
  InboxSettings next = state();
  next.*field = value;
  setState(std::move(next));
  try {
    if (!preferences_) {
      throw std::runtime_error("no preferences store");
    }
    write(preferences_->store());
  } catch (const std::exception& error) {
    createLogger("Inbox")->warn("Inbox setting not saved: {}", error.what());
    if (mounted() && state().*field == value) {
      InboxSettings restored = state();
      restored.*field = previous;
      setState(std::move(restored));
    }
    throw;
  }
  co_return;
}

Task<void> InboxSettingsNotifier::setEnabled(bool enabled) {
  return change(&InboxSettings::enabled, enabled, [enabled](PreferencesStore& store) {
    store.setBool(PreferenceKeys::kInboxEnabled.name, enabled);
  });
}

Task<void> InboxSettingsNotifier::setSoundOptionId(std::string id) {
  return change(&InboxSettings::soundOptionId, id, [id](PreferencesStore& store) {
    store.setString(PreferenceKeys::kInboxSoundOptionId.name, id);
  });
}

Task<void> InboxSettingsNotifier::setMediaRetentionDays(std::int64_t days) {
  const std::int64_t normalized = normalizeInboxMediaRetention(days);
  return change(&InboxSettings::mediaRetentionDays, normalized,
                [normalized](PreferencesStore& store) {
                  store.setInt(PreferenceKeys::kInboxMediaRetentionDays.name, normalized);
                });
}

const NotifierProvider<InboxSettingsNotifier> inboxSettingsProvider{"inboxSettingsProvider"};

const Provider<bool> inboxEnabledProvider{
    "inboxEnabledProvider", [](Ref& ref) { return ref.watch(inboxSettingsProvider).enabled; }};

}  // namespace pdv
