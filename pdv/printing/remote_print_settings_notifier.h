#pragma once

#include "base/providers/providers.h"
#include "pdv/async/load_completion.h"

namespace pdv {

// Whether this computer takes print jobs sent from the store's phones.
// Off unless the operator switched it on here; a value that cannot be read
// keeps it off.
class RemotePrintSettingsNotifier : public Notifier<bool> {
 public:
  bool build(Ref& ref) override;

  // Finishes when the first read of the preference ended, also after a
  // failure.
  Task<void> loaded() { return loaded_.wait(); }
  bool isLoaded() const { return loaded_.isDone(); }

 private:
  LoadCompletion loaded_;
};

extern const NotifierProvider<RemotePrintSettingsNotifier> remotePrintEnabledProvider;

}  // namespace pdv
