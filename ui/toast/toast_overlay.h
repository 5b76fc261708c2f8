#pragma once

#include <gtkmm.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "ui/toast/toast_notifier.h"

namespace pdv {

class ToastNotification;

// What the toast stack must leave uncovered: the signed-in frame's
// navigation rail with its icons at the bottom, a page's footer. While such
// a widget is on screen the stack stands to its right or above it; the
// overlay host asks for the place each time it lays the stack out.
class ToastClearance {
 public:
  ToastClearance() = default;
  ~ToastClearance();
  ToastClearance(const ToastClearance&) = delete;
  ToastClearance& operator=(const ToastClearance&) = delete;

  // The stack stands right of `widget` (a rail along the left edge).
  void keepRightOf(Gtk::Widget& widget);
  // The stack stands above `widget` (a bar along the bottom) where the two
  // would overlap.
  void keepAbove(Gtk::Widget& widget);

  // The stack's allocation in `host` for a stack of the given size
  // (margins included): the bottom-left corner, past the widgets above.
  Gdk::Rectangle place(Gtk::Widget& host, int width, int height) const;

 private:
  struct Kept {
    GObject* widget;
    bool beside;
  };
  void keep(Gtk::Widget& widget, bool beside);
  static void forget(gpointer self, GObject* gone);

  std::vector<Kept> kept_;
};

// One per container, for its window's toast stack.
inline const Provider<std::shared_ptr<ToastClearance>> toastClearanceProvider{
    "toastClearanceProvider", [](Ref&) { return std::make_shared<ToastClearance>(); }};

// The toast stack: a column of cards 24 from the bottom-left corner (past
// what ToastClearance keeps uncovered), oldest at the top, following
// toastProvider. It only covers its cards, so pointer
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
// calls onDismiss once it has left. Assistive technology reads it as a
// notification of the whole message, presented as it appears.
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
