#pragma once

#include <memory>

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

 protected:
  // The stored settings; absent keys give the inbox on, the "cristal.mp3"
  // sound and 30 days of media. Throws when the store cannot be read.
  virtual Task<InboxSettings> readStored(std::shared_ptr<PreferencesService> preferences);

 private:
  Task<void> load(std::shared_ptr<PreferencesService> preferences);

  LoadCompletion loaded_;
};

extern const NotifierProvider<InboxSettingsNotifier> inboxSettingsProvider;

// The settings' enabled flag, the one switch of the inbox section: the
// sidebar shows its entry and the router opens /inbox exactly while it is
// on. Equal values publish nothing, so watchers only hear real switches.
extern const Provider<bool> inboxEnabledProvider;

}  // namespace pdv
