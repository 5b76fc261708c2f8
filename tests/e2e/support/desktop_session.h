#pragma once
// The desktop session a person's program runs in, on this process's X
// display and under its (temporary) HOME: a window manager, a private D-Bus
// session whose daemon has the session's HOME, XDG folders, display and
// Portuguese locale in its own environment (so every service it starts by
// activation, dconf and the accessibility bus with its registry among them,
// keeps its files there and speaks Portuguese), the toolkits' accessibility
// switched on in that session's settings, and an unlocked keyring of its
// own for the program's secrets. Everything it starts ends with it, or with
// the process that started it.

#include <gio/gio.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pdv::test {

// The environment a child gets: this process's, with `changes` set over it
// (an empty value unsets the variable).
std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& changes);

// Starts `argv` with `environment`; its standard output and error go to
// `output` (made anew), or nowhere when it is empty. The child ends with
// this process. Throws when it cannot start.
GSubprocess* startChild(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment,
                        const std::filesystem::path& output = {},
                        GSubprocessFlags flags = G_SUBPROCESS_FLAGS_NONE);

// SIGTERM, then waits for the child's end; nothing when it has ended.
void endChild(GSubprocess*& child);

class DesktopSession {
 public:
  // Builds the session under `home` (the process's HOME). Throws when a part
  // of it does not come up.
  explicit DesktopSession(const std::filesystem::path& home);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // The variables a program started in this session gets over this
  // process's environment.
  const std::map<std::string, std::string>& variables() const { return variables_; }
  // Those variables with `more` over them.
  std::map<std::string, std::string> variablesWith(
      const std::map<std::string, std::string>& more) const;
  const std::string& display() const;

  // Sends one key (an X keysym name: "Tab", "Return", "shift+Tab") to the
  // focused window as the keyboard does: a real press and release through
  // the X server's test extension, nothing else typed with it.
  void pressKey(const std::string& key) const;
  // Types `text` one character at a time, each its own key event.
  void typeText(const std::string& text) const;
  // A press of the pointer's first button at (x, y) of the screen.
  void clickAt(int x, int y) const;
  // The whole screen as build/artifacts/<name>.png, for the reader of a
  // failure and of the run (what the operator would have seen).
  void screenshot(const std::string& name) const;

 private:
  void startWindowManager();
  void startBus();
  void startKeyring();

  std::filesystem::path home_;
  std::map<std::string, std::string> variables_;
  GSubprocess* windowManager_ = nullptr;
  GSubprocess* bus_ = nullptr;
  GSubprocess* keyring_ = nullptr;
};

}  // namespace pdv::test
