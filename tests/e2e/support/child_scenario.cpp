/*
 * Runs an end-to-end scenario in a child process of the same test binary, so that a scenario may
 * end in the application's own exit without taking the parent along. runScenario starts the child
 * with the scenario's name and time limit in its environment; there registerScenario finds its
 * name and registers the one test that the filter selects. The child reports through its output,
 * where lines marked "[e2e]" name the steps reached, and through its exit status. ChildRun carries
 * both back for the parent to query.
 */
#include "tests/e2e/support/child_scenario.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace pdv::test {

namespace {

// Set by runScenario and read by registerScenario: its presence is what makes a process a scenario
// child.
constexpr const char* kScenarioVariable = "PDV_E2E_SCENARIO";
constexpr const char* kLimitVariable = "PDV_E2E_LIMIT_SECONDS";

// Runs the body and then ends the process itself. Status 1 means the body returned with a failure,
// 2 that it returned without one but also without the application exiting, and 3 that the time
// limit passed.
class ScenarioTest : public ::testing::Test {
 public:
  explicit ScenarioTest(std::function<void()> body) : body_(std::move(body)) {}

  void TestBody() override {
    // A hung scenario ends here rather than holding the parent forever, and
    // says so: a bare SIGALRM would leave its output without a reason.
    std::signal(SIGALRM, [](int) {
      // Only write and _Exit are used, as both may be called from a signal handler. The message
      // leaves out its terminating NUL.
      static constexpr char kSaid[] = "\n[e2e] hang guard: the scenario ran past its limit\n";
      [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
      std::_Exit(3);
    });
    const char* limit = std::getenv(kLimitVariable);
    // Armed before GTK starts, so a hang while opening the display is covered too. alarm(0) sets
    // no alarm, so the limit has to be at least one second.
    alarm(static_cast<unsigned>(limit != nullptr ? std::atoi(limit)
                                                 : static_cast<int>(kScenarioHangGuard.count())));
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
    // Animations stay on, as on a desktop: the sync screen's celebration is
    // part of the road.
    body_();
    // A scenario that got here did not end in the application's exit: it
    // failed (gtest has printed why). The application is still running, so
    // the process ends now rather than unwinding it.
    std::fflush(stdout);
    // _Exit does not flush stdio, and stdout into a pipe is buffered, so without these flushes
    // gtest's messages could be lost.
    std::fflush(stderr);
    std::_Exit(HasFailure() ? 1 : 2);
  }

 private:
  std::function<void()> body_;
};

}  // namespace

// An unset variable and an empty one both come back as an empty string.
std::string fromParent(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr ? value : "";
}

// Empty items are dropped, so "a,,b" gives "a" and "b"; spaces are kept.
std::vector<std::string> listFromParent(const char* variable) {
  std::vector<std::string> values;
  std::stringstream in(fromParent(variable));
  for (std::string value; std::getline(in, value, ',');) {
    if (!value.empty()) {
      values.push_back(value);
    }
  }
  return values;
}

// The monotonic clock is shared by all processes on the machine, so times taken in the child and
// in the parent can be compared. 12 s and 345678901 ns give 12345.
std::int64_t monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Matches by prefix: asking for "paid" also finds "[e2e] paid twice".
bool ChildRun::reached(const std::string& stepText) const {
  return output.find("[e2e] " + stepText) != std::string::npos;
}

// Takes the first match and reads the digits after " at ", stopping at the first other character.
std::optional<std::int64_t> ChildRun::stepTime(const std::string& stepText) const {
  const std::string marker = "[e2e] " + stepText + " at ";
  const auto at = output.find(marker);
  if (at == std::string::npos) {
    return std::nullopt;
  }
  return std::strtoll(output.c_str() + at + marker.size(), nullptr, 10);
}

ChildRun runScenario(const std::string& name, const std::map<std::string, std::string>& env,
                     std::chrono::seconds limit) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // Merging stderr into stdout keeps the hang guard's message in the captured output, in sequence
  // with the steps.
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(static_cast<GSubprocessFlags>(
      G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_MERGE));
  // The child runs its one test whole, whatever shard the parent is.
  for (const char* sharding :
       {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"}) {
    g_subprocess_launcher_unsetenv(launcher, sharding);
  }
  for (const auto& [key, value] : env) {
    g_subprocess_launcher_setenv(launcher, key.c_str(), value.c_str(), TRUE);
  }
  // Set after the caller's variables and with overwrite on, so an entry in env cannot replace the
  // name or the limit.
  g_subprocess_launcher_setenv(launcher, kScenarioVariable, name.c_str(), TRUE);
  g_subprocess_launcher_setenv(launcher, kLimitVariable, std::to_string(limit.count()).c_str(),
                               TRUE);
  const std::string filter = "--gtest_filter=E2eScenario." + name;
  GError* error = nullptr;
  GSubprocess* process =
      g_subprocess_launcher_spawn(launcher, &error, self.c_str(), filter.c_str(), nullptr);
  g_object_unref(launcher);
  if (process == nullptr) {
    std::string message = error->message;
    g_clear_error(&error);
    throw std::runtime_error("scenario child did not start: " + message);
  }
  GBytes* out = nullptr;
  // Blocks until the child closes its output and ends. The parent has no timeout of its own; the
  // child's alarm bounds the wait.
  const bool communicated =
      g_subprocess_communicate(process, nullptr, nullptr, &out, nullptr, &error);
  ChildRun run;
  run.endedAtMs = monotonicMs();
  if (!communicated) {
    run.output = std::string("reading the child failed: ") + error->message;
    g_clear_error(&error);
    // The exit queries below are valid only for a process that has ended, so it is waited for here
    // as well.
    g_subprocess_wait(process, nullptr, nullptr);
  }
  if (out != nullptr) {
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(out, &size));
    run.output.append(data, size);
    g_bytes_unref(out);
  }
  run.exited = g_subprocess_get_if_exited(process);
  // A child killed by a signal has no exit status, hence -1.
  run.status = run.exited ? g_subprocess_get_exit_status(process) : -1;
  g_object_unref(process);
  return run;
}

// Has to be called before gtest runs its tests. Outside a scenario child it registers nothing, so
// an ordinary run does not execute the bodies directly.
void registerScenario(const std::string& name, std::function<void()> body) {
  const char* selected = std::getenv(kScenarioVariable);
  if (selected == nullptr || name != selected) {
    return;
  }
  ::testing::RegisterTest("E2eScenario", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [body]() -> ::testing::Test* { return new ScenarioTest(body); });
}

}  // namespace pdv::test
