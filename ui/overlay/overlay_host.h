#pragma once

#include <gtkmm.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/async/task.h"
#include "ui/toast/toast_overlay.h"
#include "ui/widgets/announcer.h"

namespace pdv {

struct DialogOptions {
  // A click on the dimmed barrier or Escape closes the dialog with no value.
  bool barrierDismissible = true;
  // Escape alone; none: a side panel closes on Escape (also one that only
  // closes through its own controls otherwise), a dialog as
  // barrierDismissible.
  std::optional<bool> escapeDismissible;
  // Run when the dialog closes, before it leaves the screen (an exit
  // animation); it calls `removed` once it is over. Meanwhile the dialog no
  // longer counts as open and closing it again does nothing; the awaited
  // value completes after the removal.
  std::function<void(Gtk::Widget& layer, std::function<void()> removed)> beforeRemove;
  // A dialog opened from inside a side panel: it stands with the panels,
  // above the one it was opened from, instead of beneath them.
  bool abovePanels = false;
};

// The one overlay at the root of the window. Bottom to top: the pages, the
// modal barrier with the dialogs, the right-hand side panels (and the dialogs
// opened from them), the toasts.
// Dialogs and panels are awaited: the task ends with the value they were
// closed with, or nothing.
// They are modal for the keyboard and assistive technology too: each reads
// as a dialog named by its title, takes the focus when it opens, keeps it
// while it is the topmost (Tab and Shift+Tab go round its controls, nothing
// beneath can take it) and gives it back to the control that had it before
// when it closes, however it closes.
class OverlayHost : public Gtk::Overlay {
 public:
  using Result = std::optional<std::any>;

  OverlayHost(ProviderContainer& container, Scheduler& scheduler);
  // A host inside a dialog (a popup with panels of its own): the toasts stay
  // with the window's host.
  OverlayHost();
  ~OverlayHost() override;

  // The host holding `widget`, or null.
  static OverlayHost* of(Gtk::Widget& widget);

  void setPages(Gtk::Widget& pages);

  // `dialog` is a managed widget; the host owns it from here on.
  Task<Result> showDialog(Gtk::Widget* dialog, DialogOptions options = {});
  // A panel standing at the right edge over a dimmed barrier.
  Task<Result> showSidePanel(Gtk::Widget* panel, DialogOptions options = {});

  // Closes the dialog or panel that holds `inside` with `value` (nothing: no
  // answer). False when `inside` is in none.
  bool close(Gtk::Widget& inside, Result value = std::nullopt);
  // Closes the topmost dialog or panel.
  bool closeTop(Result value = std::nullopt);
  // The dimmed barrier beneath the dialog or panel that holds `inside`, also
  // while it runs its exit; null when `inside` is in none. Openers restyle
  // it, fade it with their panel or hear its clicks first.
  Gtk::Widget* barrierOf(Gtk::Widget& inside) const;

  std::size_t openCount() const { return routes_.size(); }
  Gtk::Widget* topmost() const;
  // Hosts inside a dialog or panel of this one (a popup with its own
  // panels) answer Escape and Enter first.
  static OverlayHost* nestedOpenHost(Gtk::Widget& root);
  // `button` is the main action of the dialog or panel it is shown in:
  // Enter in one of its text fields presses it, when it can be pressed. A
  // field with an Enter of its own (an "activate" handler) keeps it.
  static void markMainAction(Gtk::Button& button);
  // The window's host only.
  ToastOverlay& toasts() { return *toasts_; }
  // The window's host only; null in a host inside a dialog.
  Announcer* announcer() { return announcer_.get(); }

 private:
  struct Route;

  Task<Result> open(Gtk::Widget* content, DialogOptions options, bool sidePanel);
  // The route whose content is `inside` or holds it; with `leavingToo` also
  // one running its exit.
  std::shared_ptr<Route> routeHolding(Gtk::Widget& inside, bool leavingToo) const;
  void finish(Route& route, Result value);
  void discardLayer(Route& route);
  void keepLastPlace(Route& route);
  void releaseLastPlace();
  void restack();
  bool onKeyPress(GdkEventKey* event);
  bool pressMainAction(Gtk::Widget& content, GdkEventKey* event);
  bool pressCloseControl(Gtk::Widget& content);
  bool cycleFocus(Gtk::Widget& content, bool backward);
  void onFocusSet(Gtk::Widget* focus);
  void focusOpened(Route& route);
  void giveFocusBack(Route& closed);
  Route* topRoute() const;
  void attachToWindow();

  std::vector<std::shared_ptr<Route>> routes_;
  // Closed routes still running their exit; completed with the host.
  std::vector<std::shared_ptr<Route>> leaving_;
  // The last control focused in the dialog closed last, out of the window
  // (see keepLastPlace), owned by the host alone.
  Gtk::Widget* lastPlace_ = nullptr;
  std::unique_ptr<ToastOverlay> toasts_;
  std::unique_ptr<Announcer> announcer_;
  std::shared_ptr<ToastClearance> toastClearance_;
  sigc::connection keyConnection_;
  sigc::connection focusConnection_;
  // Set while the host itself moves the focus (no second guess of it).
  bool movingFocus_ = false;
};

}  // namespace pdv
