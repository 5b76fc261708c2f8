#pragma once

#include "base/providers/providers.h"
#include "pdv/async/load_completion.h"
#include "pdv/ports/print_dispatcher.h"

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

  // Shows the new value at once, then stores it; a failed write reaches the
  // caller and the value shown stays.
  void setEnabled(bool enabled);

 private:
  LoadCompletion loaded_;
};

extern const NotifierProvider<RemotePrintSettingsNotifier> remotePrintEnabledProvider;

// How the operator is asked before a saved order's tickets print, and
// whether at all. Read once; the order settings invalidate them after
// writing a new value.
extern const FutureProvider<PrintPromptMode> printPromptModeProvider;
extern const FutureProvider<bool> askToPrintAfterOrderProvider;

}  // namespace pdv
