#pragma once
// A manager's PIN, checked by the server for one permission before an
// operation goes on. Failed checks are shown in the dialog, which stays open
// for another try.

#include <gtkmm.h>

#include <optional>
#include <string>

#include "base/async/task.h"
#include "pdv/widgets/dialogs/dialog_parts.h"

namespace pdv {

class PinConfirmationDialog : public DialogRoot {
 public:
  // Modal (the barrier does not close it). True only when the server
  // authorised the PIN for `permissionKey`.
  static Task<bool> show(Gtk::Widget& context, ProviderContainer& container, std::string message,
                         std::string permissionKey);

  PinConfirmationDialog(ProviderContainer& container, std::string message,
                        std::string permissionKey);

  void submit();

  Gtk::Entry& pinEntry() { return entry_; }
  Gtk::Label& errorLabel() { return error_; }
  DialogActionButtons& actions() { return *actions_; }
  bool checking() const { return checking_; }

 private:
  static Task<void> check(PinConfirmationDialog* self, DialogGuard guard, std::string pin);
  void setError(const std::optional<std::string>& text);
  void setChecking(bool checking);

  std::string permissionKey_;
  Gtk::Entry entry_;
  Gtk::Label error_;
  DialogActionButtons* actions_ = nullptr;
  bool checking_ = false;
};

}  // namespace pdv
