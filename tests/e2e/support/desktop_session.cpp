#include "tests/e2e/support/desktop_session.h"

#include <sys/prctl.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "tests/support/build_paths.h"
#include "tests/support/main_loop_pump.h"

namespace pdv::test {

namespace {

// A child outlives a test that ends without its destructors (a crash, a
// hang guard) and would keep the display, the bus or ctest's output pipe:
// it ends with the process that started it.
void endWithStarter(gpointer) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

// Runs `argv` to its end; its standard output, or nullopt when it failed.
std::optional<std::string> runToEnd(const std::vector<std::string>& argv,
                                    const std::vector<std::string>& environment) {
  GSubprocess* child = startChild(argv, environment, {},
                                  static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                                                G_SUBPROCESS_FLAGS_STDERR_SILENCE));
  char* out = nullptr;
  GError* error = nullptr;
  const bool communicated =
      g_subprocess_communicate_utf8(child, nullptr, nullptr, &out, nullptr, &error);
  g_clear_error(&error);
  const bool ok =
      communicated && g_subprocess_get_if_exited(child) && g_subprocess_get_exit_status(child) == 0;
  std::string text = out != nullptr ? out : "";
  g_free(out);
  g_object_unref(child);
  if (!ok) {
    return std::nullopt;
  }
  return text;
}

std::string required(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') {
    throw std::runtime_error(std::string("no ") + variable + " for the desktop session");
  }
  return value;
}

}  // namespace

std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& changes) {
  gchar** environment = g_get_environ();
  for (const auto& [name, value] : changes) {
    environment = value.empty() ? g_environ_unsetenv(environment, name.c_str())
                                : g_environ_setenv(environment, name.c_str(), value.c_str(), TRUE);
  }
  std::vector<std::string> entries;
  for (gchar** entry = environment; *entry != nullptr; ++entry) {
    entries.emplace_back(*entry);
  }
  g_strfreev(environment);
  return entries;
}

GSubprocess* startChild(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment,
                        const std::filesystem::path& output, GSubprocessFlags flags) {
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(flags);
  std::vector<const char*> env;
  for (const std::string& entry : environment) {
    env.push_back(entry.c_str());
  }
  env.push_back(nullptr);
  g_subprocess_launcher_set_environ(launcher, const_cast<gchar**>(env.data()));
  g_subprocess_launcher_set_child_setup(launcher, endWithStarter, nullptr, nullptr);
  if (!output.empty()) {
    g_subprocess_launcher_set_flags(
        launcher, static_cast<GSubprocessFlags>(flags | G_SUBPROCESS_FLAGS_STDERR_MERGE));
    g_subprocess_launcher_set_stdout_file_path(launcher, output.c_str());
  }
  std::vector<const char*> args;
  for (const std::string& arg : argv) {
    args.push_back(arg.c_str());
  }
  args.push_back(nullptr);
  GError* error = nullptr;
  GSubprocess* child = g_subprocess_launcher_spawnv(launcher, args.data(), &error);
  g_object_unref(launcher);
  if (child == nullptr) {
    const std::string message = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error(argv.front() + " did not start: " + message);
  }
  return child;
}

void endChild(GSubprocess*& child) {
  if (child == nullptr) {
    return;
  }
  g_subprocess_send_signal(child, SIGTERM);
  g_subprocess_wait(child, nullptr, nullptr);
  g_clear_object(&child);
}

DesktopSession::DesktopSession(const std::filesystem::path& home) : home_(home) {
  const std::filesystem::path runtime = home_ / "run";
  std::filesystem::create_directories(runtime);
  ::chmod(runtime.c_str(), 0700);
  // Only the C locales come with the machine: the Portuguese one is built
  // from glibc's sources into the session's own folder.
  const std::filesystem::path locales = home_ / "locale";
  std::filesystem::create_directories(locales);
  if (!runToEnd({"localedef", "-i", "pt_BR", "-f", "UTF-8", (locales / "pt_BR.UTF-8").string()},
                childEnvironment({}))) {
    throw std::runtime_error("localedef could not build pt_BR.UTF-8");
  }
  variables_ = {{"HOME", home_.string()},
                {"XDG_CONFIG_HOME", (home_ / ".config").string()},
                {"XDG_DATA_HOME", (home_ / ".local" / "share").string()},
                {"XDG_CACHE_HOME", (home_ / ".cache").string()},
                {"XDG_RUNTIME_DIR", runtime.string()},
                {"DISPLAY", required("DISPLAY")},
                {"LOCPATH", locales.string()},
                {"LANG", "pt_BR.UTF-8"},
                {"LANGUAGE", "pt_BR:pt"},
                {"LC_ALL", ""},
                {"LC_MESSAGES", ""},
                // A session of its own: neither the caller's bus nor an
                // accessibility bus it may name.
                {"DBUS_SESSION_BUS_ADDRESS", ""},
                {"AT_SPI_BUS_ADDRESS", ""},
                {"GSETTINGS_BACKEND", ""}};
  startWindowManager();
  startBus();
  const std::vector<std::string> environment = childEnvironment(variables_);
  if (!runToEnd(
          {"gsettings", "set", "org.gnome.desktop.interface", "toolkit-accessibility", "true"},
          environment)) {
    throw std::runtime_error("gsettings could not switch the toolkits' accessibility on");
  }
  startKeyring();
}

DesktopSession::~DesktopSession() {
  endChild(keyring_);
  // The accessibility bus launcher ends with the session bus it serves, and
  // takes the accessibility bus and its registry with it.
  endChild(bus_);
  endChild(windowManager_);
}

std::map<std::string, std::string> DesktopSession::variablesWith(
    const std::map<std::string, std::string>& more) const {
  std::map<std::string, std::string> all = variables_;
  for (const auto& [name, value] : more) {
    all[name] = value;
  }
  return all;
}

const std::string& DesktopSession::display() const {
  return variables_.at("DISPLAY");
}

void DesktopSession::startWindowManager() {
  const std::vector<std::string> environment = childEnvironment(variables_);
  windowManager_ = startChild({"openbox", "--sm-disable"}, environment, home_ / "openbox.log");
  const bool managing = pumpUntil([&] {
    const std::optional<std::string> root =
        runToEnd({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, environment);
    return root && root->find("window id") != std::string::npos;
  });
  if (!managing) {
    throw std::runtime_error("openbox did not take the display");
  }
}

void DesktopSession::startBus() {
  bus_ = startChild({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"},
                    childEnvironment(variables_), {}, G_SUBPROCESS_FLAGS_STDOUT_PIPE);
  GDataInputStream* lines = g_data_input_stream_new(g_subprocess_get_stdout_pipe(bus_));
  GError* error = nullptr;
  char* line = g_data_input_stream_read_line_utf8(lines, nullptr, nullptr, &error);
  g_object_unref(lines);
  g_clear_error(&error);
  if (line == nullptr) {
    throw std::runtime_error("dbus-daemon printed no address");
  }
  variables_["DBUS_SESSION_BUS_ADDRESS"] = line;
  g_free(line);
}

void DesktopSession::startKeyring() {
  // Unlocked with an empty password read from its input, as the run
  // script's keyring is; it owns the secret service's name once ready.
  keyring_ = startChild(
      {"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
      childEnvironment(variables_), home_ / "keyring.log", G_SUBPROCESS_FLAGS_STDIN_PIPE);
  GOutputStream* input = g_subprocess_get_stdin_pipe(keyring_);
  // Without a password line it makes no login keyring, and the program's
  // first secret would raise the keyring's own prompt for one.
  g_output_stream_write_all(input, "\n", 1, nullptr, nullptr, nullptr);
  g_output_stream_close(input, nullptr, nullptr);
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      variables_.at("DBUS_SESSION_BUS_ADDRESS").c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (bus == nullptr) {
    const std::string message = error != nullptr ? error->message : "";
    g_clear_error(&error);
    throw std::runtime_error("the session bus takes no connection: " + message);
  }
  bool owned = false;
  const guint watch = g_bus_watch_name_on_connection(
      bus, "org.freedesktop.secrets", G_BUS_NAME_WATCHER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, gpointer flag) {
        *static_cast<bool*>(flag) = true;
      },
      nullptr, &owned, nullptr);
  const bool ready = pumpUntil([&] { return owned; });
  g_bus_unwatch_name(watch);
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  if (!ready) {
    throw std::runtime_error("the keyring did not take the secret service's name");
  }
}

void DesktopSession::pressKey(const std::string& key) const {
  if (!runToEnd({"xdotool", "key", "--clearmodifiers", key}, childEnvironment(variables_))) {
    throw std::runtime_error("xdotool could not press " + key);
  }
}

void DesktopSession::typeText(const std::string& text) const {
  // One character a key event, as a person types: xdotool types each
  // character of its argument with its own press and release.
  if (!runToEnd({"xdotool", "type", "--delay", "0", text}, childEnvironment(variables_))) {
    throw std::runtime_error("xdotool could not type");
  }
}

void DesktopSession::clickAt(int x, int y) const {
  if (!runToEnd(
          {"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"},
          childEnvironment(variables_))) {
    throw std::runtime_error("xdotool could not click");
  }
}

void DesktopSession::screenshot(const std::string& name) const {
  const std::filesystem::path folder = binaryDir() / "artifacts";
  std::filesystem::create_directories(folder);
  // A screenshot that cannot be taken leaves the run as it is: it only
  // shows what the test decided on.
  (void)runToEnd({"import", "-window", "root", (folder / (name + ".png")).string()},
                 childEnvironment(variables_));
}

}  // namespace pdv::test
