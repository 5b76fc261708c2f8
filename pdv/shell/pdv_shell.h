#pragma once

#include <gtkmm.h>

#include <memory>

#include "base/async/subscription.h"
#include "base/providers/providers.h"
#include "pdv/bindings/session_shell.h"

namespace pdv {

// What the shell's session keeps running for the application: the
// listeners alive while an operator is signed in with a resolved store
// (order alerts, print jobs from phones, alert sounds, companion updates,
// the inbox with its alerts and media janitor) and the session's resets.
SessionShellHooks pdvSessionShellHooks();

// The invisible host around everything the router shows: it follows the
// operator's session (restore, sync connection, resets, orderly exit) through
// its SessionShell, and forwards the window's close requests and the
// application's lifecycle to it. It shows its child unchanged.
class PdvShell : public Gtk::Bin {
 public:
  PdvShell(ProviderContainer& container, Gtk::Widget& child);
  ~PdvShell() override;

  // Nothing when the container binds no session (screen tests of the bare
  // frame).
  SessionShell* session() { return session_.get(); }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  bool onWindowState(GdkEventWindowState* event);

  ProviderContainer& container_;
  std::unique_ptr<SessionShell> session_;
  Subscription closeRequests_;
  sigc::connection windowState_;
};

}  // namespace pdv
