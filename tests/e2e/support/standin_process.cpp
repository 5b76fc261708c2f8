#include "tests/e2e/support/standin_process.h"

#include <sys/prctl.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "tests/support/build_paths.h"

namespace pdv::test {

namespace {

// A server outlives a scenario child that ends without its destructors
// (killed, or ended by its hang guard) and keeps the child's output pipe
// open, so the parent would wait on that pipe for ever: the server ends
// with the process that started it.
void endWithParent(gpointer) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

}  // namespace

StandinProcess::StandinProcess(const std::string& token, const std::string& demoPassword,
                               const StandinProcessOptions& options) {
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE);
  g_subprocess_launcher_setenv(launcher, "STANDIN_DEMO_PASSWORD", demoPassword.c_str(), TRUE);
  g_subprocess_launcher_set_child_setup(launcher, endWithParent, nullptr, nullptr);
  // argv holds bare pointers, so the numbers are kept in named strings that live until the spawn.
  const std::string port = std::to_string(options.port);
  std::vector<const char*> argv{pdv::test::standinServerProgram(),
                                "--demo",
                                "--port",
                                port.c_str(),
                                "--token",
                                token.c_str()};
  if (!options.pushLog.empty()) {
    argv.push_back("--push-log");
    argv.push_back(options.pushLog.c_str());
  }
  if (!options.inboxLog.empty()) {
    argv.push_back("--inbox-log");
    argv.push_back(options.inboxLog.c_str());
  }
  const std::string phoneDelay = std::to_string(options.courierPhoneDelaySeconds);
  argv.push_back("--courier-phone-delay");
  argv.push_back(phoneDelay.c_str());
  // The spawn call finds the end of the arguments by this null.
  argv.push_back(nullptr);
  GError* error = nullptr;
  process_ = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
  g_object_unref(launcher);
  if (process_ == nullptr) {
    std::string message = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("standin-server did not start: " + message);
  }
  GDataInputStream* lines = g_data_input_stream_new(g_subprocess_get_stdout_pipe(process_));
  char* line = g_data_input_stream_read_line_utf8(lines, nullptr, nullptr, &error);
  g_object_unref(lines);
  if (line == nullptr) {
    g_clear_error(&error);
    // The destructor does not run for a constructor that throws, so the child is ended here.
    stop();
    throw std::runtime_error("standin-server printed no address");
  }
  baseUrl_ = line;
  g_free(line);
}

int StandinProcess::port() const {
  // The scheme has a colon too, so the last one is taken: a base URL ending in ":8080" gives 8080.
  const auto colon = baseUrl_.rfind(':');
  return colon == std::string::npos ? 0 : std::atoi(baseUrl_.c_str() + colon + 1);
}

std::string StandinProcess::processId() const {
  const char* id = process_ != nullptr ? g_subprocess_get_identifier(process_) : nullptr;
  return id != nullptr ? id : "";
}

StandinProcess::~StandinProcess() {
  stop();
}

void StandinProcess::stop() {
  if (process_ == nullptr) {
    return;
  }
  g_subprocess_send_signal(process_, SIGTERM);
  // Returning only after the exit lets a successor take the same port.
  g_subprocess_wait(process_, nullptr, nullptr);
  g_clear_object(&process_);
}

ChildRun runDemoScenario(const std::string& name, const std::string& token,
                         const std::string& password) {
  // As a local, the server is up before the child scenario starts and ends after it has returned.
  StandinProcess server(token, password);
  return runScenario(name,
                     {{"PDV_API_BASE_URL", server.baseUrl()}, {"PDV_E2E_PASSWORD", password}});
}

}  // namespace pdv::test
