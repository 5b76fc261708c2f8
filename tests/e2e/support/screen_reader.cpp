#include "tests/e2e/support/screen_reader.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/support/running_app.h"
#include "tests/support/build_paths.h"

namespace pdv::test {

namespace {

// Neither the bus nor the reader may outlive the process that started it
// (a scenario child ended by its hang guard): they would keep its output
// pipe open and the parent waiting.
void endWithStarter(gpointer) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

}  // namespace

bool isIconDerivedEnglishName(const std::string& name) {
  // What GTK names an image (and a button showing only one) after its icon,
  // its mnemonics left out, and the names the window frame's buttons take.
  static const std::set<std::string> english{
      "Add",        "Remove",       "Close",       "Minimize",    "Maximize",
      "Restore",    "Descending",   "Ascending",   "Forward",     "Back",
      "Go Back",    "Go Forward",   "Refresh",     "Search",      "Find",
      "Clear",      "Edit Clear",   "Delete",      "Edit",        "Copy",
      "Cut",        "Paste",        "Undo",        "Redo",        "Save",
      "Save As",    "Open",         "New",         "Print",       "Print Preview",
      "Properties", "Quit",         "Help",        "Home",        "Up",
      "Down",       "First",        "Last",        "Top",         "Bottom",
      "Next",       "Previous",     "Play",        "Pause",       "Stop",
      "Record",     "Rewind",       "Information", "Warning",     "Error",
      "Question",   "Zoom In",      "Zoom Out",    "Normal Size", "Best Fit",
      "Fullscreen", "Leave Fullscreen", "Select All", "Jump to",  "Execute",
      "Network",    "Hard Disk",    "Revert",      "Apply",       "Cancel",
      "Dismiss",    "Menu",         "More",        "Settings",    "Preferences"};
  return english.contains(name);
}

PrivateSessionBus::PrivateSessionBus() {
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE);
  g_subprocess_launcher_set_child_setup(launcher, endWithStarter, nullptr, nullptr);
  GError* error = nullptr;
  daemon_ = g_subprocess_launcher_spawn(launcher, &error, "dbus-daemon", "--session", "--nofork",
                                        "--nopidfile", "--print-address=1", nullptr);
  g_object_unref(launcher);
  if (daemon_ == nullptr) {
    std::string message = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("dbus-daemon did not start: " + message);
  }
  GDataInputStream* lines = g_data_input_stream_new(g_subprocess_get_stdout_pipe(daemon_));
  char* line = g_data_input_stream_read_line_utf8(lines, nullptr, nullptr, &error);
  g_object_unref(lines);
  if (line == nullptr) {
    g_clear_error(&error);
    throw std::runtime_error("dbus-daemon printed no address");
  }
  address_ = line;
  g_free(line);
}

PrivateSessionBus::~PrivateSessionBus() {
  if (daemon_ == nullptr) {
    return;
  }
  // The bus launcher ends with the session bus it serves, and takes the
  // accessibility bus and its registry with it.
  g_subprocess_send_signal(daemon_, SIGTERM);
  g_subprocess_wait(daemon_, nullptr, nullptr);
  g_clear_object(&daemon_);
}

std::map<std::string, std::string> PrivateSessionBus::childEnvironment() const {
  // The test runs keep the bridge off (NO_AT_BRIDGE=1); a desktop session
  // has it on. GTK loads the bridge itself, which finds the accessibility
  // bus through the session bus.
  return {{"DBUS_SESSION_BUS_ADDRESS", address_}, {"NO_AT_BRIDGE", "0"}};
}

ScreenReader::ScreenReader() {
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(
      static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE));
  g_subprocess_launcher_set_child_setup(launcher, endWithStarter, nullptr, nullptr);
  const std::string pid = std::to_string(::getpid());
  GError* error = nullptr;
  process_ =
      g_subprocess_launcher_spawn(launcher, &error, screenReaderWalkProgram(), pid.c_str(), nullptr);
  g_object_unref(launcher);
  if (process_ == nullptr) {
    ADD_FAILURE() << "screen-reader-walk did not start: "
                  << (error != nullptr ? error->message : "");
    g_clear_error(&error);
    ended_ = true;
    return;
  }
  commands_ = G_OUTPUT_STREAM(g_object_ref(g_subprocess_get_stdin_pipe(process_)));
  answers_ = g_data_input_stream_new(g_subprocess_get_stdout_pipe(process_));
  cancellable_ = g_cancellable_new();
  readNextLine();
}

ScreenReader::~ScreenReader() {
  if (commands_ != nullptr) {
    g_output_stream_close(commands_, nullptr, nullptr);
    g_clear_object(&commands_);
  }
  if (process_ != nullptr) {
    // The end of its input ends the reader; it is awaited so no reader is
    // left behind.
    pumpUntil([this] { return ended_; });
    g_cancellable_cancel(cancellable_);
    g_subprocess_wait(process_, nullptr, nullptr);
    g_clear_object(&process_);
  }
  // A read still pending holds the reader until it is cancelled.
  pumpPending();
  g_clear_object(&answers_);
  g_clear_object(&cancellable_);
}

void ScreenReader::readNextLine() {
  g_data_input_stream_read_line_async(answers_, G_PRIORITY_DEFAULT, cancellable_,
                                      &ScreenReader::lineRead, this);
}

void ScreenReader::lineRead(GObject* source, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  char* line =
      g_data_input_stream_read_line_finish_utf8(G_DATA_INPUT_STREAM(source), result, nullptr, &error);
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    g_clear_error(&error);
    return;  // the reader is gone with its owner
  }
  g_clear_error(&error);
  auto* self = static_cast<ScreenReader*>(data);
  if (line == nullptr) {
    self->ended_ = true;
    return;
  }
  self->lines_.emplace_back(line);
  g_free(line);
  self->readNextLine();
}

ScreenReader::Reading ScreenReader::read(RunningApp& app, const std::string& label) {
  Reading reading;
  if (process_ == nullptr || ended_) {
    ADD_FAILURE() << "no screen reader to read " << label;
    return reading;
  }
  // What was in flight reaches the screen (and the bridge) first.
  app.settle();
  const std::string command = "walk " + label + "\n";
  GError* error = nullptr;
  if (!g_output_stream_write_all(commands_, command.data(), command.size(), nullptr, nullptr,
                                 &error) ||
      !g_output_stream_flush(commands_, nullptr, &error)) {
    ADD_FAILURE() << "the screen reader takes no command: " << error->message;
    g_clear_error(&error);
    return reading;
  }
  const std::string done = "walked " + label + " ";
  lines_.clear();
  const std::size_t from = 0;
  const bool answered = app.waitUntil([&] {
    for (std::size_t i = from; i < lines_.size(); ++i) {
      if (lines_[i].rfind(done, 0) == 0) {
        return true;
      }
    }
    return ended_;
  });
  if (!answered) {
    ADD_FAILURE() << "the screen reader did not finish reading " << label;
    return reading;
  }
  for (std::size_t i = from; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    if (line.rfind(done, 0) == 0) {
      std::istringstream counts(line.substr(done.size()));
      counts >> reading.objects >> reading.events;
      break;
    }
    if (line.rfind("name\t", 0) != 0) {
      continue;
    }
    const std::size_t tab = line.find('\t', 5);
    if (tab == std::string::npos) {
      continue;
    }
    const std::string role = line.substr(5, tab - 5);
    const std::size_t within = line.find('\t', tab + 1);
    const std::string name = line.substr(tab + 1, within == std::string::npos ? std::string::npos
                                                                               : within - tab - 1);
    const std::string context = within == std::string::npos ? "" : line.substr(within + 1);
    if (name.empty()) {
      continue;
    }
    reading.names.push_back(role + ": " + name);
    if (isIconDerivedEnglishName(name)) {
      englishNames_.push_back(label + ": " + role + " \"" + name + "\" in \"" + context + "\"");
    }
  }
  lines_.clear();
  if (ended_ && reading.objects == 0) {
    ADD_FAILURE() << "the screen reader ended before reading " << label
                  << " (is the program on the accessibility bus?)";
  }
  return reading;
}

}  // namespace pdv::test
