#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "core/store/preferences_service.h"
#include "pdv/async/load_completion.h"
#include "pdv/inbox/inbox_settings.h"

namespace pdv {

// Starts with the defaults (inbox off) and loads the stored settings on the
// next loop iteration; an unreadable store keeps the defaults.
class InboxSettingsNotifier : public Notifier<InboxSettings> {
 public:
  InboxSettings build(Ref& ref) override;

  // Finishes when the load ended, also after a failure.
  Task<void> loaded() { return loaded_.wait(); }
  bool isLoaded() const { return loaded_.isDone(); }

  // Each shows the change at once and then stores it. A write that fails
  // puts the setting back (unless another change came in meanwhile), logs
  // it and fails the call, so the screen never keeps a value that was not
  // saved.
  Task<void> setEnabled(bool enabled);
  Task<void> setSoundOptionId(std::string id);
  // Days outside 7, 15, 30 and 90 become 30.
  Task<void> setMediaRetentionDays(std::int64_t days);

 protected:
  // The stored settings; absent keys give the inbox on, the "cristal.mp3"
  // sound and 30 days of media. Throws when the store cannot be read.
  virtual Task<InboxSettings> readStored(std::shared_ptr<PreferencesService> preferences);

 private:
  Task<void> load(std::shared_ptr<PreferencesService> preferences);
  template <class Field, class Write>
  Task<void> change(Field InboxSettings::*field, Field value, Write write);

  std::shared_ptr<PreferencesService> preferences_;
  LoadCompletion loaded_;
};

// The stored retention as the janitor uses it: 7, 15, 30 or 90 days; any
// other value, or none, is 30.
std::int64_t normalizeInboxMediaRetention(std::optional<std::int64_t> days);

extern const NotifierProvider<InboxSettingsNotifier> inboxSettingsProvider;

// The settings' enabled flag, the one switch of the inbox section: the
// sidebar shows its entry and the router opens /inbox exactly while it is
// on. Equal values publish nothing, so watchers only hear real switches.
extern const Provider<bool> inboxEnabledProvider;

}  // namespace pdv
