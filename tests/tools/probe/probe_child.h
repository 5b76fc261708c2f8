#pragma once
// Runs the built pdv-probe as a real child process with stdin, and collects
// its exit status and both output streams.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pdv::test {

struct ProbeOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

inline ProbeOutcome runProbeChild(const std::vector<std::string>& args,
                                  const std::string& input = "") {
  std::vector<const char*> argv{PDV_PROBE_PATH};
  for (const auto& a : args) {
    argv.push_back(a.c_str());
  }
  argv.push_back(nullptr);
  GError* error = nullptr;
  GSubprocess* process = g_subprocess_newv(
      argv.data(),
      static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                    G_SUBPROCESS_FLAGS_STDERR_PIPE),
      &error);
  ProbeOutcome outcome;
  if (process == nullptr) {
    ADD_FAILURE() << "cannot start " << PDV_PROBE_PATH << ": " << error->message;
    g_error_free(error);
    return outcome;
  }
  char* out = nullptr;
  char* err = nullptr;
  if (!g_subprocess_communicate_utf8(process, input.c_str(), nullptr, &out, &err, &error)) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
  } else {
    outcome.status = g_subprocess_get_exit_status(process);
    outcome.out = out != nullptr ? out : "";
    outcome.err = err != nullptr ? err : "";
  }
  g_free(out);
  g_free(err);
  g_object_unref(process);
  return outcome;
}

// Runs each case's arguments through the probe (the trace names its second
// argument, the rule) and expects a clean exit printing the case's output.
template <class Cases>
void expectProbeCalls(const Cases& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const ProbeOutcome r = runProbeChild(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
}

}  // namespace pdv::test
