#pragma once
// The program the README's run command starts, as a process of its own in
// a desktop session: the launcher (bin/tovalin, the application's library
// in lib/ beside it) against the stand-in server process and its demo
// store, with the run command's preparations (the companion programs
// installed under HOME, the terminal's NFC-e numbering written through the
// probe). Its standard output and error are kept in a file, so a test can
// tell what GLib, GTK and ATK complained of.

#include <gio/gio.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/support/desktop_session.h"
#include "tests/e2e/support/standin_process.h"

namespace pdv::test {

// The demo sign-in.
inline constexpr const char* kDemoEmail = "operador@demo.local";
inline constexpr const char* kDemoPassword = "demo1234";

// The stand-in server with the demo store and its fiscal demo, as the run
// command starts it.
StandinProcess startDemoServer();

class TovalinProcess {
 public:
  // Prepares HOME as the run command does and starts the program in
  // `session` against `server`. Throws when it cannot start.
  TovalinProcess(const DesktopSession& session, const StandinProcess& server);
  ~TovalinProcess();
  TovalinProcess(const TovalinProcess&) = delete;
  TovalinProcess& operator=(const TovalinProcess&) = delete;

  int pid() const { return pid_; }
  bool running() const { return process_ != nullptr && !ended_; }

  // Everything the program printed so far.
  std::string output() const;
  // Its lines where GLib's handler reported a warning or a critical of any
  // library ("Gtk-CRITICAL **", "Atk-CRITICAL **", "GLib-GObject-WARNING
  // **"…), and the framework errors its own log recorded.
  std::vector<std::string> frameworkComplaints() const;

  // Closes the window as a person does (Alt+F4, through the window
  // manager) and waits for the program to end; false when it did not end
  // by itself (it is then killed).
  bool closeAndAwaitExit(const DesktopSession& session);

 private:
  std::filesystem::path home_;
  std::filesystem::path log_;
  GSubprocess* process_ = nullptr;
  int pid_ = 0;
  bool ended_ = false;
};

}  // namespace pdv::test
