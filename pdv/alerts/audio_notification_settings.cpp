/*
 * Keeps the operator's alert sound settings, applies them to the order notification service and
 * plays previews. The notifier starts with defaults, merges in the stored values a little later
 * and writes each change back. A listener provider joins the settings with the sound list, which
 * is read in the background, and passes the switch and the chosen asset to the service. The
 * previewer has its own player, apart from the service's.
 */
#include "pdv/alerts/audio_notification_settings.h"

#include <exception>
#include <functional>
#include <stdexcept>

#include "base/async/background.h"
#include "base/error_text.h"
#include "core/app/asset_directory.h"
#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/store/preference_keys.h"
#include "pdv/alerts/alert_providers.h"

namespace pdv {

// An argument left empty keeps the present value: copyWith(false) changes only the switch, and
// copyWith(std::nullopt, "a.mp3") only the sound. The object itself is not changed.
AudioNotificationSettings AudioNotificationSettings::copyWith(
    std::optional<bool> nextEnabled, std::optional<std::string> nextOptionId) const {
  AudioNotificationSettings next = *this;
  if (nextEnabled) {
    next.enabled = *nextEnabled;
  }
  if (nextOptionId) {
    next.optionId = std::move(*nextOptionId);
  }
  return next;
}

const FutureProvider<std::vector<AudioNotificationOption>> audioNotificationOptionsProvider{
    "audioNotificationOptionsProvider", [](Ref ref) -> Task<std::vector<AudioNotificationOption>> {
      const std::filesystem::path folder = ref.watch(assetDirectoryProvider);
      // The disk is read away from the event loop. A failed read or parse reaches the listeners as
      // an error value of this provider.
      Task<std::vector<AudioNotificationOption>> reading =
          runInBackground(&AlertSoundCatalog::load, folder);
      co_return co_await reading;
    }};

AudioNotificationSettings AudioNotificationSettingsNotifier::build(Ref& ref) {
  // Preferences are optional here: without a bound service the notifier still works, for the
  // running session only.
  try {
    preferences_ = ref.read(preferencesServiceProvider);
  } catch (const ProviderNotOverriddenError&) {
    // Left null: the defaults stay and nothing is stored.
  }
  // The defaults are returned straight away and the stored values follow through setState, so
  // listeners may see two states at the start.
  load(preferences_).detach();
  return AudioNotificationSettings{};
}

Task<void> AudioNotificationSettingsNotifier::load(
    std::shared_ptr<PreferencesService> preferences) {
  // The state may only change once build() has returned.
  co_await guarded(yieldToLoop(), aliveGuard());
  try {
    // Thrown only to reach the handler below, so a missing store is logged and treated like an
    // unreadable one.
    if (!preferences) {
      throw std::runtime_error("no preferences store");
    }
    const PreferencesStore& stored = preferences->store();
    AudioNotificationSettings read;
    // A setting never stored falls back to its own default, independently of the other: sounds on,
    // and the catalogue's default file.
    read.enabled = stored.get(PreferenceKeys::kAudioNotificationEnabled).value_or(true);
    read.optionId = stored.get(PreferenceKeys::kAudioNotificationOptionId)
                        .value_or(std::string(AlertSoundCatalog::kDefaultFile));
    // What the operator chose meanwhile is newer than what was stored.
    const AudioNotificationSettings& now = state();
    // Merges field by field. If the operator switched sounds off during loading while the store
    // holds true and "b.mp3", the result is off with "b.mp3".
    setState(
        read.copyWith(enabledChanged_ ? std::optional<bool>(now.enabled) : std::nullopt,
                      optionChanged_ ? std::optional<std::string>(now.optionId) : std::nullopt));
  } catch (const std::exception& error) {
    createLogger("AudioNotification")
        ->warn("Alert sound settings unreadable; keeping the defaults: {}", error.what());
  }
  // Reached after a successful read and after a logged failure alike, so `loaded_` means that
  // loading is over, not that stored values were found.
  loaded_.complete();
}

// Runs the write at once. Without preferences it returns quietly and the change lasts for the
// session. A failure is logged and thrown on, because the setters rely on the exception to undo
// their change.
void AudioNotificationSettingsNotifier::store(const char* what,
                                              const std::function<void(PreferencesStore&)>& write) {
  if (!preferences_) {
    return;
  }
  try {
    write(preferences_->store());
  } catch (const std::exception& error) {
    createLogger("AudioNotification")->warn("Could not store {}: {}", what, error.what());
    throw;
  }
}

// The new value shows at once and is stored afterwards. If storing fails, the old value returns
// and the caller gets the exception.
void AudioNotificationSettingsNotifier::setEnabled(bool enabled) {
  const AudioNotificationSettings previous = state();
  // Set before the state changes, so a load still under way does not put the stored value over
  // this choice.
  enabledChanged_ = true;
  setState(state().copyWith(enabled));
  try {
    store("the alert sound switch", [enabled](PreferencesStore& preferences) {
      preferences.setBool(PreferenceKeys::kAudioNotificationEnabled.name, enabled);
    });
  } catch (...) {
    // Only this field goes back, on top of the present state, so a sound chosen in the meantime is
    // kept.
    setState(state().copyWith(previous.enabled));
    throw;
  }
}

// Follows the same steps as setEnabled. The name is not checked against the sound list here; an
// unknown one is replaced when the settings are applied.
void AudioNotificationSettingsNotifier::setOptionId(std::string file) {
  const AudioNotificationSettings previous = state();
  optionChanged_ = true;
  setState(state().copyWith(std::nullopt, file));
  try {
    // Capturing `file` by reference is sound because store runs the callback before it returns.
    store("the alert sound", [&file](PreferencesStore& preferences) {
      preferences.setString(PreferenceKeys::kAudioNotificationOptionId.name, file);
    });
  } catch (...) {
    setState(state().copyWith(std::nullopt, previous.optionId));
    throw;
  }
}

const NotifierProvider<AudioNotificationSettingsNotifier> audioNotificationSettingsProvider{
    "audioNotificationSettingsProvider"};

namespace {

// The newest settings and sound list, applied together whenever either
// changes.
struct AudioNotificationApplier {
  std::shared_ptr<OrderNotificationService> service;
  AudioNotificationSettings settings;
  std::optional<std::vector<AudioNotificationOption>> options;

  // The switch is passed on even while the list is missing. The sound has to wait, since only the
  // list can turn the option's name into an asset.
  void apply() const {
    service->setEnabled(settings.enabled).detach();
    if (!options) {
      return;
    }
    // A chosen file no longer in the list gives the default sound, or else the first one. An empty
    // list gives nothing, and the service's sound is left as it was.
    if (const auto option = resolveAudioNotificationOption(*options, settings.optionId)) {
      service->setSoundAsset(option->asset).detach();
    }
  }
};

}  // namespace

const Provider<bool> audioNotificationServiceListenerProvider{
    "audioNotificationServiceListenerProvider", [](Ref& ref) {
      // Shared by both listeners, so whichever fires finds the latest value from the other one.
      auto applier = std::make_shared<AudioNotificationApplier>();
      applier->service = ref.watch(orderNotificationServiceProvider);
      // Supplies the starting value, so that the list listener can apply proper settings before
      // the first change of them arrives.
      applier->settings = ref.read(audioNotificationSettingsProvider);
      ref.listen(
          audioNotificationSettingsProvider,
          [applier](const AudioNotificationSettings& settings) {
            applier->settings = settings;
            applier->apply();
          },
          false);
      ref.listen(
          audioNotificationOptionsProvider,
          [applier](const AsyncValue<std::vector<AudioNotificationOption>>& options) {
            // Error and value are tested separately, not as alternatives. On an error without a
            // value the options received earlier remain in use.
            if (options.hasError()) {
              createLogger("AudioNotification")
                  ->warn("Alert sound list unreadable; the current sound stays: {}",
                         options.errorMessage());
            }
            if (options.hasValue()) {
              applier->options = options.value();
            }
            // Also runs when there is neither a value nor an error, so the switch takes effect
            // without waiting for the list.
            applier->apply();
          },
          true);
      // The value carries no information; the provider is there for the listeners it sets up.
      return true;
    }};

AudioNotificationPreviewer::AudioNotificationPreviewer(AlertAudioPlayerFactory playerFactory)
    : player_(std::move(playerFactory)) {}

// A preview is a convenience, so a failure to play is logged and does not reach the caller. After
// dispose it returns without touching the player.
Task<void> AudioNotificationPreviewer::preview(std::string asset) {
  if (disposed_) {
    co_return;
  }
  try {
    Task<void> playing = player_.play(std::move(asset));
    co_await playing;
  } catch (const TaskCancelled&) {
    // Cancellation is passed on ahead of the general handler, so it is neither logged as a failed
    // preview nor swallowed.
    throw;
  } catch (const std::exception& error) {
    createLogger("AudioNotification")->warn("Audio preview failed: {}", error.what());
  }
}

Task<void> AudioNotificationPreviewer::dispose() {
  // Set before the player is released, so a preview requested while the release is still running
  // does nothing.
  disposed_ = true;
  try {
    Task<void> releasing = player_.dispose();
    co_await releasing;
  } catch (const std::exception& error) {
    createLogger("AudioNotification")->warn("Audio preview player not released: {}", error.what());
  }
}

const Provider<std::shared_ptr<AudioNotificationPreviewer>> audioNotificationPreviewerProvider{
    "audioNotificationPreviewerProvider",
    [](Ref& ref) {
      auto previewer =
          std::make_shared<AudioNotificationPreviewer>(ref.watch(alertAudioPlayerFactoryProvider));
      // The callback's own share keeps the previewer alive until the provider lets go of it, which
      // autoDispose ties to its last user.
      ref.onDispose([previewer] { previewer->dispose().detach(); });
      return previewer;
    },
    ProviderOptions{.autoDispose = true}};

}  // namespace pdv
