/*
 * Prepares HOME, starts the program as a child process with its output going to a log file, and
 * follows it until it ends. An asynchronous wait sets ended_, which happens only while the main
 * loop is pumped; the closing paths therefore pump until it turns true. The log stays readable
 * after the exit, so complaints can be collected then too.
 */
#include "tests/e2e/support/tovalin_process.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/support/fiscal_steps.h"
#include "tests/e2e/support/running_app.h"
#include "tests/support/build_paths.h"
#include "tests/support/main_loop_pump.h"

namespace pdv::test {

namespace {

// PDV_RUNTIME_DIR, when set, takes the place of the build's own bin directory.
std::filesystem::path runtimeDir() {
  const char* dir = std::getenv("PDV_RUNTIME_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : binaryDir() / "bin";
}

// A file that cannot be opened reads as empty text, so a log not yet written yields no complaints.
std::string readWhole(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> linesWith(const std::string& text,
                                   const std::vector<std::string>& markers) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    for (const std::string& marker : markers) {
      if (line.find(marker) != std::string::npos) {
        found.push_back(line);
        // A line that holds two of the markers is listed once.
        break;
      }
    }
  }
  return found;
}

// The run command's preparation: the terminal that has no NFC-e numbering
// gets series 1 from number 1, through the application's own preferences.
void writeFiscalNumbering(const std::map<std::string, std::string>& variables) {
  GSubprocess* probe =
      startChild({probeProgram(), "fiscal-numbering", "1", "1"}, childEnvironment(variables), {},
                 static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_SILENCE |
                                               G_SUBPROCESS_FLAGS_STDERR_SILENCE));
  const bool written =
      g_subprocess_wait_check(probe, nullptr, nullptr) && g_subprocess_get_exit_status(probe) == 0;
  g_object_unref(probe);
  if (!written) {
    throw std::runtime_error("pdv-probe could not write the terminal's NFC-e numbering");
  }
}

}  // namespace

StandinProcess startDemoServer() {
  return startFiscalServer("demo-token", kDemoPassword, {});
}

// log_ is built from home_, which the class declares first and so initialises first. The companion
// programs and the numbering are in place before the program starts, and a failure to write the
// numbering throws before there is a program to end.
TovalinProcess::TovalinProcess(const DesktopSession& session, const StandinProcess& server)
    : home_(session.variables().at("HOME")), log_(home_ / "tovalin.log") {
  installFakePrintClient(home_);
  installFakeFiscalSigner(home_);
  writeFiscalNumbering(session.variables());
  const std::map<std::string, std::string> variables = session.variablesWith({
      {"PDV_API_BASE_URL", server.baseUrl()},
      {"PDV_VIACEP_BASE_URL", server.baseUrl() + "/viacep"},
      // The test runs keep the bridge off; a desktop session has it on.
      {"NO_AT_BRIDGE", ""},
      // No sound card here: the alerts play into nothing.
      {"PDV_AUDIO_SINK", "fakesink"},
  });
  process_ = startChild({(runtimeDir() / "tovalin").string()}, childEnvironment(variables), log_);
  pid_ = std::atoi(g_subprocess_get_identifier(process_));
  // The callback keeps a bare pointer to this object, so the object must not go before the
  // callback has run.
  g_subprocess_wait_async(
      process_, nullptr,
      [](GObject*, GAsyncResult*, gpointer self) {
        static_cast<TovalinProcess*>(self)->ended_ = true;
      },
      this);
}

TovalinProcess::~TovalinProcess() {
  if (process_ == nullptr) {
    return;
  }
  if (!ended_) {
    g_subprocess_force_exit(process_);
    // Killing alone is not enough: pumping here lets the pending callback reach ended_ while the
    // object still exists.
    pumpUntil([this] { return ended_; });
  }
  g_clear_object(&process_);
}

std::string TovalinProcess::output() const {
  return readWhole(log_);
}

std::vector<std::string> TovalinProcess::frameworkComplaints() const {
  std::vector<std::string> complaints =
      linesWith(output(), {"CRITICAL **", "WARNING **", "UI framework error"});
  // The program's own log lies under the session's HOME; the prefix tells its entries from lines
  // of the captured output.
  for (const std::string& entry : linesWith(
           readWhole(home_ / ".config" / "Corvel" / "app-log.jsonl"), {"UI framework error"})) {
    complaints.push_back("app-log.jsonl: " + entry);
  }
  return complaints;
}

bool TovalinProcess::closeAndAwaitExit(const DesktopSession& session) {
  if (ended_) {
    return true;
  }
  session.pressKey("alt+F4");
  // The result is kept before any kill, so a program that had to be forced still gives false
  // although ended_ is true by then.
  const bool ended = pumpUntil([this] { return ended_; });
  if (!ended) {
    g_subprocess_force_exit(process_);
    pumpUntil([this] { return ended_; });
  }
  return ended;
}

}  // namespace pdv::test
