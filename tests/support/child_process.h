#pragma once
// This test binary run again as a child process with one test selected and
// extra environment, for tests that kill a writer or starve it of disk.

#include <sys/types.h>

#include <map>
#include <string>

namespace pdv::test {

struct ChildRun {
  bool exited = false;  // false: ended by a signal
  int exitCode = -1;
  int signal = 0;
  std::string output;  // stdout and stderr together (runSelfToEnd only)
};

// Starts this binary with `--gtest_filter=<filter>`, outside any gtest
// sharding, with `env` added to the current environment. The child is not
// reaped by GLib: killAndReap() ends it.
pid_t spawnSelf(const std::string& filter, const std::map<std::string, std::string>& env);

// SIGKILL, then waits for the child and tells how it ended.
ChildRun killAndReap(pid_t child);

// Runs this binary as above and waits for it, capturing its output.
ChildRun runSelfToEnd(const std::string& filter, const std::map<std::string, std::string>& env);

}  // namespace pdv::test
