#pragma once
// The operator's choice of the new-order alert sound: the list of sounds,
// the stored choice, applying both to the alert service, and the preview
// of the settings card.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/store/preferences_service.h"
#include "pdv/alerts/alert_audio_player.h"
#include "pdv/alerts/alert_sound_catalog.h"
#include "pdv/alerts/inbox_alert_service.h"
#include "pdv/async/load_completion.h"

namespace pdv {

struct AudioNotificationSettings {
  bool enabled = true;
  std::string optionId{AlertSoundCatalog::kDefaultFile};

  AudioNotificationSettings copyWith(std::optional<bool> enabled,
                                     std::optional<std::string> optionId = std::nullopt) const;
  bool operator==(const AudioNotificationSettings&) const = default;
};

// The sound list, read once from the asset folder; an error when it cannot
// be read or an entry is malformed.
extern const FutureProvider<std::vector<AudioNotificationOption>> audioNotificationOptionsProvider;

// Starts with the defaults and reads the stored choice on the next loop
// iteration. A setting the operator changed before that read finished is
// kept: the stored value of that field is older than the operator's.
class AudioNotificationSettingsNotifier : public Notifier<AudioNotificationSettings> {
 public:
  AudioNotificationSettings build(Ref& ref) override;

  // Publish first, then store; a failed write is logged, the previous value
  // is published again and the error reaches the caller.
  void setEnabled(bool enabled);
  void setOptionId(std::string file);

  // Finishes when the stored settings were read (or could not be).
  Task<void> loaded() { return loaded_.wait(); }

 private:
  Task<void> load(std::shared_ptr<PreferencesService> preferences);
  void store(const char* what, const std::function<void(PreferencesStore&)>& write);

  std::shared_ptr<PreferencesService> preferences_;
  bool enabledChanged_ = false;
  bool optionChanged_ = false;
  LoadCompletion loaded_;
};

extern const NotifierProvider<AudioNotificationSettingsNotifier> audioNotificationSettingsProvider;

// Reading it starts applying the settings and the sound list to the alert
// service; a new alert service restarts it. The session keeps it alive.
extern const Provider<bool> audioNotificationServiceListenerProvider;

// Plays one sound at a time for the settings card, on a player of its own
// (made on first use, the same stop-load-play player as the inbox's sound).
class AudioNotificationPreviewer {
 public:
  explicit AudioNotificationPreviewer(AlertAudioPlayerFactory playerFactory);

  // Stops what this previewer plays, loads the asset and plays it once.
  // Never fails: trouble is logged as "Audio preview failed".
  Task<void> preview(std::string asset);
  Task<void> dispose();

 private:
  AudioInboxAlertPlayer player_;
  bool disposed_ = false;
};

// Disposed (with its player) once no screen uses it.
extern const Provider<std::shared_ptr<AudioNotificationPreviewer>>
    audioNotificationPreviewerProvider;

}  // namespace pdv
