#pragma once

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "ui/dialog/dialog_button_row.h"

namespace pdv {

struct AppDialogOptions {
  std::string title;
  Gtk::Widget* content = nullptr;  // managed; required
  Gtk::Widget* actions = nullptr;  // managed; optional
  Gtk::Widget* icon = nullptr;     // managed; optional
  int maxWidth = 400;
  int maxHeight = 300;
  bool asDialog = true;
  // Run by the close button instead of closing the dialog.
  std::function<void()> onClose;
};

// The frame of every dialog: header (icon, bold title, close button), a
// divider, the content and, when given, a divider and the actions. Without
// asDialog only the content (scrollable) and the actions remain, for frames
// that embed it. A frame reads as a modal dialog named by its title;
// describeDialog (accessible_roles.h) adds its message.
class AppDialog : public Gtk::Box {
 public:
  static constexpr int kNarrowWidth = 600;

  explicit AppDialog(AppDialogOptions options);

  Gtk::Label* titleLabel() { return title_; }
  Gtk::Button* closeButton() { return close_; }

  // Asks a yes/no question over `context`'s window: true for the confirm
  // button, false for the cancel button, nothing for the close button, the
  // barrier or Escape (the last two only while barrierDismissible).
  static Task<std::optional<bool>> confirm(Gtk::Widget& context, std::string title,
                                           std::string message, std::string confirmLabel,
                                           std::string cancelLabel = "Cancelar",
                                           Gtk::Widget* icon = nullptr, bool isDangerous = false,
                                           bool barrierDismissible = true);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  // Tab order: the content, the actions, then the header's close control,
  // so the first control focused is the content's.
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  void closeRoute();

  AppDialogOptions options_;
  Gtk::Box* header_ = nullptr;
  Gtk::Label* title_ = nullptr;
  Gtk::Button* close_ = nullptr;
  Gtk::ScrolledWindow* body_ = nullptr;
  std::optional<bool> narrow_;
};

// The standard footer of form dialogs: cancel (text) and confirm (filled,
// with an icon), right-aligned 8 apart on one line, or right-aligned one
// above the other when the width cannot hold both; while loading both are
// disabled and the icon is a spinner.
class DialogActionButtons : public DialogButtonRow {
 public:
  struct Options {
    std::function<void()> onCancel;
    std::function<void()> onConfirm;
    std::string confirmLabel;
    std::string cancelLabel = "Cancelar";
    bool loading = false;
    bool destructive = false;
    std::string confirmIcon = "object-select-symbolic";
  };
  explicit DialogActionButtons(Options options);

  void setLoading(bool loading);
  Gtk::Button& cancelButton() { return cancel_; }
  Gtk::Button& confirmButton() { return confirm_; }

 private:
  Options options_;
  // Managed: the button pressed last may outlive the row, out of the
  // window, while a screen reader still reads it as the place it left.
  Gtk::Button& cancel_ = *Gtk::make_managed<Gtk::Button>();
  Gtk::Button& confirm_ = *Gtk::make_managed<Gtk::Button>();
  Gtk::Box& confirmContent_ = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Image& icon_ = *Gtk::make_managed<Gtk::Image>();
  Gtk::Spinner& spinner_ = *Gtk::make_managed<Gtk::Spinner>();
  Gtk::Label& confirmText_ = *Gtk::make_managed<Gtk::Label>();
};

}  // namespace pdv
