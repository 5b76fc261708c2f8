#pragma once
// Small pieces the shared dialogs are built from: labels in the type scale,
// tinted boxes, icons, the clipboard and the toasts, and the root every
// dialog hangs its frame on.

#include <gtkmm.h>

#include <any>
#include <initializer_list>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "core/theme/app_palette.h"
#include "ui/dialog/app_dialog.h"
#include "ui/toast/toast_notifier.h"

namespace pdv {

// A managed label with the given CSS classes; wraps and aligns left.
Gtk::Label* makeLabel(const std::string& text, std::initializer_list<const char*> classes = {});
// A managed icon of `pixels` in `colour` (the text colour when none).
Gtk::Image* makeIcon(const std::string& iconName, int pixels,
                     std::optional<Argb> colour = std::nullopt);
// A managed button; `style` is "pdv-filled", "pdv-outlined" or "pdv-text".
Gtk::Button* makeButton(const std::string& label, const std::string& style,
                        const std::string& iconName = {});
// Gives `widget` its own style rules (`css` is the body of one rule).
void styleWidget(Gtk::Widget& widget, const std::string& css);
// The rules shared by the dialogs (field errors, text colours), installed
// once on the default screen.
void installDialogStyles();

void copyToClipboard(const std::string& text);

ToastNotifier& toastsOf(ProviderContainer& container);

class DialogRoot;

// True while the dialog still exists and is still in its overlay host. GTK
// may keep a closed dialog's widgets alive a while (the window holds its
// last focus widget), so being alive is not enough.
class DialogGuard {
 public:
  DialogGuard(AliveToken::Guard alive, const DialogRoot* root)
      : alive_(std::move(alive)), root_(root) {}
  bool alive() const;

 private:
  AliveToken::Guard alive_;
  const DialogRoot* root_;
};

// The widget the overlay host holds for one dialog: the frame of the
// current step inside, and an alive token that dies with it, so a wait that
// ends after the dialog was closed can tell and touch nothing.
class DialogRoot : public Gtk::Box {
 public:
  explicit DialogRoot(ProviderContainer& container);

  AppDialog* frame() { return frame_; }
  // Replaces the frame (a step of a multi-step dialog).
  void setFrame(AppDialog* frame);
  // Closes the dialog with `value` (nothing: no answer).
  void closeWith(std::optional<std::any> value = std::nullopt);
  DialogGuard guard() const { return DialogGuard(alive_.guard(), this); }
  // Inside its overlay host.
  bool isOpen() const;

 protected:
  ProviderContainer& container_;

 private:
  AppDialog* frame_ = nullptr;
  AliveToken alive_;
};

}  // namespace pdv
