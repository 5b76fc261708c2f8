/*
 * Drives a child process that inspects another program, given by its pid, and turns its answers
 * into readings, places and test failures. Commands go out as single lines on its standard input;
 * answers come back as lines that lineRead gathers in lines_ while the main loop runs, each read
 * asking for the next. read, await and awaitGone share that one list: each clears it, sends its
 * command and pumps the loop until the matching line arrives. They must therefore run one after
 * another, never nested.
 */
#include "tests/e2e/support/screen_reader.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/support/desktop_session.h"
#include "tests/support/build_paths.h"
#include "tests/support/main_loop_pump.h"

namespace pdv::test {

bool isIconDerivedEnglishName(const std::string& name) {
  // What GTK names an image (and a button showing only one) after its icon,
  // its mnemonics left out, and the names the window frame's buttons take.
  static const std::set<std::string> english{"Add",        "Remove",     "Close",
                                             "Minimize",   "Maximize",   "Restore",
                                             "Descending", "Ascending",  "Forward",
                                             "Back",       "Go Back",    "Go Forward",
                                             "Refresh",    "Search",     "Find",
                                             "Clear",      "Edit Clear", "Delete",
                                             "Edit",       "Copy",       "Cut",
                                             "Paste",      "Undo",       "Redo",
                                             "Save",       "Save As",    "Open",
                                             "New",        "Print",      "Print Preview",
                                             "Properties", "Quit",       "Help",
                                             "Home",       "Up",         "Down",
                                             "First",      "Last",       "Top",
                                             "Bottom",     "Next",       "Previous",
                                             "Play",       "Pause",      "Stop",
                                             "Record",     "Rewind",     "Information",
                                             "Warning",    "Error",      "Question",
                                             "Zoom In",    "Zoom Out",   "Normal Size",
                                             "Best Fit",   "Fullscreen", "Leave Fullscreen",
                                             "Select All", "Jump to",    "Execute",
                                             "Network",    "Hard Disk",  "Revert",
                                             "Apply",      "Cancel",     "Dismiss",
                                             "Menu",       "More",       "Settings",
                                             "Preferences"};
  // The whole name must match, capitals included: "Zoom In" is found, "Zoom in" is not.
  return english.contains(name);
}

// A child that cannot be started becomes a test failure instead of an exception, and ended_ makes
// later commands fail at once in send.
ScreenReader::ScreenReader(int pid, const std::map<std::string, std::string>& session) {
  try {
    process_ =
        startChild({screenReaderWalkProgram(), std::to_string(pid)}, childEnvironment(session), {},
                   static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDIN_PIPE |
                                                 G_SUBPROCESS_FLAGS_STDOUT_PIPE));
  } catch (const std::exception& error) {
    ADD_FAILURE() << error.what();
    ended_ = true;
    return;
  }
  // The subprocess owns its pipe, so a reference is taken here for the destructor to release.
  commands_ = G_OUTPUT_STREAM(g_object_ref(g_subprocess_get_stdin_pipe(process_)));
  answers_ = g_data_input_stream_new(g_subprocess_get_stdout_pipe(process_));
  cancellable_ = g_cancellable_new();
  // Starts the chain of reads; without it no answer would ever reach lines_.
  readNextLine();
}

// The order matters: close the input, wait for the end of the output, cancel what is still
// pending, reap the process, and only then drop the streams.
ScreenReader::~ScreenReader() {
  if (commands_ != nullptr) {
    g_output_stream_close(commands_, nullptr, nullptr);
    g_clear_object(&commands_);
  }
  if (process_ != nullptr) {
    // The end of its input ends the reader; it is awaited so no reader is
    // left behind.
    pumpUntil([this] { return ended_; });
    // Matters when the wait above ran out: the pending read then finishes as cancelled. After a
    // normal end no read is pending.
    g_cancellable_cancel(cancellable_);
    g_subprocess_wait(process_, nullptr, nullptr);
    g_clear_object(&process_);
  }
  // A read still pending holds the reader until it is cancelled.
  pumpPending();
  g_clear_object(&answers_);
  g_clear_object(&cancellable_);
}

// One read is pending at a time. It carries a bare `this`, so the object must outlive it or cancel
// it.
void ScreenReader::readNextLine() {
  g_data_input_stream_read_line_async(answers_, G_PRIORITY_DEFAULT, cancellable_,
                                      &ScreenReader::lineRead, this);
}

void ScreenReader::lineRead(GObject* source, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  char* line = g_data_input_stream_read_line_finish_utf8(G_DATA_INPUT_STREAM(source), result,
                                                         nullptr, &error);
  // Checked before `data` is touched, because the owner may already be destroyed by the time a
  // cancelled read reports back.
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    g_clear_error(&error);
    return;  // the reader is gone with its owner
  }
  g_clear_error(&error);
  auto* self = static_cast<ScreenReader*>(data);
  // No line means the end of the output or a failed read; either way no further read is started,
  // and waits in awaitLine give up.
  if (line == nullptr) {
    self->ended_ = true;
    return;
  }
  self->lines_.emplace_back(line);
  g_free(line);
  self->readNextLine();
}

// Writes one command and blocks until the pipe has taken it. False, with a test failure recorded,
// when there is no reader or the write fails; callers then have no answer to wait for.
bool ScreenReader::send(const std::string& command) {
  if (process_ == nullptr || ended_) {
    ADD_FAILURE() << "no screen reader for " << command;
    return false;
  }
  const std::string line = command + "\n";
  GError* error = nullptr;
  if (!g_output_stream_write_all(commands_, line.data(), line.size(), nullptr, nullptr, &error) ||
      !g_output_stream_flush(commands_, nullptr, &error)) {
    ADD_FAILURE() << "the screen reader takes no command: " << error->message;
    g_clear_error(&error);
    return false;
  }
  return true;
}

// Index of the first gathered line that begins with `start`, or none when the wait runs out or the
// reader ends first.
std::optional<std::size_t> ScreenReader::awaitLine(const std::string& start) {
  // Kept outside the poll so each one goes on where the last stopped: after three lines without a
  // match, only newer ones are compared.
  std::size_t at = 0;
  const bool answered = pumpUntil([&] {
    for (; at < lines_.size(); ++at) {
      if (lines_[at].rfind(start, 0) == 0) {
        return true;
      }
    }
    // Asked after the lines are searched, so an answer that came just before the reader ended
    // still counts.
    return ended_;
  });
  if (!answered || at >= lines_.size()) {
    return std::nullopt;
  }
  return at;
}

// Asks for a walk and sorts the lines that come before its closing line into names and placeless
// objects. On failure the reading comes back empty.
ScreenReader::Reading ScreenReader::read(const std::string& label) {
  Reading reading;
  lines_.clear();
  if (!send("walk " + label)) {
    return reading;
  }
  // The space at the end keeps a label from matching a longer one: "walked login " does not begin
  // "walked login2 ".
  const std::string done = "walked " + label + " ";
  const std::optional<std::size_t> end = awaitLine(done);
  if (!end) {
    ADD_FAILURE() << "the screen reader did not finish reading " << label
                  << (ended_ ? " (it ended)" : "");
    return reading;
  }
  // The rest of the closing line holds the two counts: "walked login 120 35" gives 120 objects and
  // 35 events.
  std::istringstream counts(lines_[*end].substr(done.size()));
  counts >> reading.objects >> reading.events;
  for (std::size_t i = 0; i < *end; ++i) {
    std::vector<std::string> fields;
    std::istringstream line(lines_[i]);
    for (std::string field; std::getline(line, field, '\t');) {
      fields.push_back(field);
    }
    // Short lines are filled up with empty fields, so the four references below are valid; it must
    // come before they are bound.
    fields.resize(4);
    const std::string& kind = fields[0];
    const std::string& role = fields[1];
    const std::string& name = fields[2];
    const std::string& within = fields[3];
    if (kind == "placeless") {
      reading.placeless.push_back(role + ": \"" + name + "\" in \"" + within + "\"");
      continue;
    }
    if (kind != "name" || name.empty()) {
      continue;
    }
    reading.names.push_back(role + ": " + name);
    // englishNames_ grows over successive readings, which is why each entry carries its label.
    if (isIconDerivedEnglishName(name)) {
      englishNames_.push_back(label + ": " + role + " \"" + name + "\" in \"" + within + "\"");
    }
  }
  lines_.clear();
  return reading;
}

// Waits until the reader reports such an object and returns the place it gives; none, with a test
// failure, otherwise.
std::optional<ScreenReader::Place> ScreenReader::await(const std::string& role,
                                                       const std::string& name) {
  lines_.clear();
  if (!send("await " + role + "\t" + name)) {
    return std::nullopt;
  }
  // The closing tab makes the name match in full: "Save" is not taken for "Save As".
  const std::optional<std::size_t> found = awaitLine("found " + role + "\t" + name + "\t");
  if (!found) {
    ADD_FAILURE() << "the program shows no " << role << " \"" << name << "\""
                  << (ended_ ? " (the reader ended)" : "");
    return std::nullopt;
  }
  Place place;
  // What follows the matched start is four numbers: "10 20 80 30" is x 10, y 20, width 80, height
  // 30.
  std::istringstream numbers(lines_[*found].substr(("found " + role + "\t" + name + "\t").size()));
  numbers >> place.x >> place.y >> place.width >> place.height;
  lines_.clear();
  return place;
}

bool ScreenReader::awaitGone(const std::string& role, const std::string& name) {
  lines_.clear();
  if (!send("gone " + role + "\t" + name)) {
    return false;
  }
  // The test is whether there is an index, not its value, so an answer on the first line, index 0,
  // counts.
  if (!awaitLine("gone " + role + "\t" + name)) {
    ADD_FAILURE() << "the program still shows the " << role << " \"" << name << "\""
                  << (ended_ ? " (the reader ended)" : "");
    return false;
  }
  lines_.clear();
  return true;
}

}  // namespace pdv::test
