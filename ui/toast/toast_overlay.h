#pragma once

#include <gtkmm.h>

#include <map>
#include <memory>
#include <string>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "ui/toast/toast_notifier.h"

namespace pdv {

class ToastNotification;

// The toast stack: a column of cards 24 from the bottom-left corner, oldest
// at the top, following toastProvider. It only covers its cards, so pointer
// events beside them reach what lies beneath. The overlay host keeps it
// above pages, dialogs and side panels.
class ToastOverlay : public Gtk::Box {
 public:
  static constexpr int kWidth = 360;
  static constexpr int kMargin = 24;
  static constexpr int kGap = 8;
  static constexpr int kAnimationMs = 250;

  ToastOverlay(ProviderContainer& container, Scheduler& scheduler);
  ~ToastOverlay() override;

  // The cards on screen, oldest first (for tests and accessibility).
  std::vector<ToastNotification*> cards() const;

 private:
  void sync(const std::vector<ToastData>& toasts);

  ProviderContainer& container_;
  Scheduler& scheduler_;
  std::map<std::string, std::unique_ptr<ToastNotification>> cards_;
  ProviderSubscription subscription_;
  AliveToken alive_;
};

// One card: the kind's colour, the message (three lines at most) and a close
// control. It slides in, leaves by itself after the toast's duration and
// calls onDismiss once it has left.
class ToastNotification : public Gtk::Revealer {
 public:
  ToastNotification(ToastData toast, Scheduler& scheduler, std::function<void()> onDismiss);
  ~ToastNotification() override;

  const ToastData& toast() const { return toast_; }
  Gtk::Label& messageLabel() { return message_; }
  Gtk::Button& closeButton() { return close_; }
  // Starts leaving (the close control does the same).
  void leave();
  bool leaving() const { return leaving_; }

 private:
  void onRevealedChanged();

  ToastData toast_;
  std::function<void()> onDismiss_;
  Gtk::Box card_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label message_;
  Gtk::Button close_;
  Gtk::Image closeIcon_;
  Timer timer_;
  bool leaving_ = false;
  bool dismissed_ = false;
};

}  // namespace pdv
