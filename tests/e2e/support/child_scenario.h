#pragma once
// Every run of the application is its own process, as on a real terminal:
// the test starts this test program again with one scenario selected
// (PDV_E2E_SCENARIO), and that child runs the application in-process and
// drives it. A scenario that ends the way the application ends (the orderly
// exit) leaves the child with the application's exit status; the parent
// reads the status, the child's output and the files left under HOME.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pdv::test {

struct ChildRun {
  bool exited = false;  // ended by exit(), not by a signal
  int status = -1;      // exit status when exited
  std::string output;   // standard output and error, merged
  // CLOCK_MONOTONIC when the child ended, in milliseconds.
  std::int64_t endedAtMs = 0;

  bool reached(const std::string& stepText) const;
  // The monotonic time the child printed with "[e2e] <stepText> at <ms>".
  std::optional<std::int64_t> stepTime(const std::string& stepText) const;
};

// How long a scenario's child may run before it calls itself hung: far
// above what any scenario needs, even sanitized on a machine busy with other
// work (a whole morning of the store's day included). Never a measure of
// speed.
inline constexpr std::chrono::seconds kScenarioHangGuard{1200};

// Runs scenario `name` in a child process with `env` added to this
// process's environment. The child kills itself after `limit`.
ChildRun runScenario(const std::string& name, const std::map<std::string, std::string>& env,
                     std::chrono::seconds limit = kScenarioHangGuard);

// Registers the scenarios of this child (when PDV_E2E_SCENARIO names one of
// them) as the test case E2eScenario.<name>.
void registerScenario(const std::string& name, std::function<void()> body);

// A variable the parent handed the child (`env` of runScenario); empty when
// it is not set.
std::string fromParent(const char* variable);

// The comma-separated values of such a variable, empty ones left out.
std::vector<std::string> listFromParent(const char* variable);

// CLOCK_MONOTONIC in milliseconds (shared by parent and child).
std::int64_t monotonicMs();

}  // namespace pdv::test
