#pragma once
// The fiscal records still owed to the server: whether all went, whether
// notes wait as they should or failed, the oldest note's deadline, one tile
// per record, a retry and a report for support. It follows the backlog
// while it is open and has no answer.

#include <gtkmm.h>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "pdv/ports/fiscal_transmission_health.h"
#include "pdv/widgets/dialogs/dialog_parts.h"

namespace pdv {

class FiscalPendingDialog : public DialogRoot {
 public:
  static Task<void> show(Gtk::Widget& context, ProviderContainer& container);

  explicit FiscalPendingDialog(ProviderContainer& container);

  void retryNow();
  void copyReport();

 private:
  static Task<void> retry(FiscalPendingDialog* self, DialogGuard guard);
  void rebuild();
  UtcTime now() const;

  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  ProviderSubscription watch_;
};

// Binds the chrome's fiscal indicator to this dialog.
Override fiscalPendingDialogLauncherOverride();

}  // namespace pdv
