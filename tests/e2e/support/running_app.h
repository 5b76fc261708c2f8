#pragma once
// The real application in this process, as the launcher would start it:
// runPdvApp builds its root screen into a view inside a real window, with
// in-process stand-ins for the launcher's plug-ins (the window manager acts
// on that window; the secret service keeps its entries in a file under HOME
// so they outlive the process, like the desktop's). The test drives it the
// way an operator would: it types into entries, presses keys and buttons,
// and watches the routed location.

#include <gtkmm.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "tests/support/main_loop_pump.h"
#include "ui/channels/channel_registry.h"

namespace pdv {
class PdvApp;
}

namespace pdv::test {

class RunningApp {
 public:
  // Starts the application and waits until it has drawn its first frame and
  // the window is shown; `overrides` go after the application's own. The
  // window and the application live until the process ends, as under the
  // launcher: the scenario ends with the application's own exit.
  explicit RunningApp(std::vector<Override> overrides = {});
  RunningApp(const RunningApp&) = delete;
  RunningApp& operator=(const RunningApp&) = delete;

  PdvApp& root();
  ProviderContainer& container();
  Gtk::Window& window() { return window_; }
  // The router's current location ("/login", "/dashboard", …).
  std::string location();

  // Runs the main loop until `done` holds; false after `limit`, a hang
  // guard (see kHangGuard).
  bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kHangGuard);
  bool waitForLocation(const std::string& path, std::chrono::milliseconds limit = kHangGuard);
  // Lets what is in flight finish, the X server catch up and a frame be
  // drawn (see settleGtk).
  void settle();
  // Settles frame after frame until nothing on screen is on its way: no
  // stack between two children (a page, a crossfade), no revealer opening
  // or closing (a toast, a banner), no side drawer sliding, no gate screen
  // fading in, no board card pulsing or shaking, and no catalog card's
  // scale nor view's scroll position moving from one frame to the next.
  // What moves for as long as it is shown (a spinner, a mascot) is not
  // waited for. False after `limit`, a hang guard, with what still moved
  // reported.
  bool awaitStill(std::chrono::milliseconds limit = kHangGuard);
  // Runs the loop until every product picture on screen has come from the
  // server (none shows its placeholder); false after `limit`, a hang guard.
  bool awaitPictures(std::chrono::milliseconds limit = kHangGuard);

  // The first mapped widget of type W in the window (overlays included).
  template <class W>
  W* shown() {
    W* found = nullptr;
    visit(window_, [&found](Gtk::Widget& widget) {
      if (found == nullptr && widget.get_mapped()) {
        found = dynamic_cast<W*>(&widget);
      }
    });
    return found;
  }
  // The first mapped button whose own text (or a label inside it) is `text`.
  Gtk::Button* buttonWithText(const std::string& text);
  // Every mapped label's text, in tree order.
  std::vector<std::string> shownTexts();

  // Key presses into the focused widget of the window, one per character,
  // through GTK's own key handling (input method included). The forms that
  // take a widget focus it first; the others type wherever the focus is.
  void type(Gtk::Entry& entry, const std::string& text);
  void type(const std::string& text);
  void pressKey(Gtk::Widget& focus, guint keyval);
  void pressKey(guint keyval);
  void clearEntry(Gtk::Entry& entry);
  // The widget that has the window's keyboard focus, if any.
  Gtk::Widget* focus();

  // Draws the window into build/artifacts/<name>.png once it is still
  // (awaitStill) and returns the path.
  std::filesystem::path screenshot(const std::string& name);

  // The desktop's close request (window button, Alt+F4), as the window
  // manager plug-in reports it.
  void requestClose();
  bool hiddenByApp() const { return hiddenByApp_; }

  static void visit(Gtk::Widget& root, const std::function<void(Gtk::Widget&)>& fn);

 private:
  void installChannels();

  // gtkmm keeps its wrappers under quarks it registers once: the window
  // and the view below are the first wrappers of the process, built before
  // the application's own start registers them.
  bool gtkmmReady_ = (Gtk::Main::init_gtkmm_internals(), true);
  Gtk::Window& window_ = *new Gtk::Window();
  Gtk::EventBox& view_ = *Gtk::make_managed<Gtk::EventBox>();
  std::shared_ptr<LocalChannelRegistry> channels_ = std::make_shared<LocalChannelRegistry>();
  bool firstFrame_ = false;
  bool hiddenByApp_ = false;
};

// Prints one progress line ("[e2e] …") on standard output at once, so the
// parent test sees how far a child got even when it ends abruptly.
void step(const std::string& text);

// The status the server last confirmed for an order, as the queue's synced
// items tell it (empty while none).
std::string syncedOrderStatus(RunningApp& app, const std::string& orderId);

// The status of the order in the terminal's own store (empty while it holds
// no such order).
std::string storedOrderStatus(RunningApp& app, const std::string& orderId);

// Puts the fake print client where the program looks for its print
// companion under `home`; returns that folder (its calls.jsonl records what
// was printed).
std::filesystem::path installFakePrintClient(const std::filesystem::path& home);

}  // namespace pdv::test
