#pragma once
// Runs the built pdv-probe with stdin, and collects its exit status and both
// output streams.

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/build_paths.h"

namespace pdv::test {

struct ProbeOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

// A fresh probe process per call.
inline ProbeOutcome runProbeProcess(const std::vector<std::string>& args,
                                    const std::string& input = "") {
  std::vector<const char*> argv{pdv::test::probeProgram()};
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
    ADD_FAILURE() << "cannot start " << pdv::test::probeProgram() << ": " << error->message;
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

// One probe started as a fork server for the whole test program: each call
// is answered by a forked child that runs exactly as a fresh probe with this
// process's environment and folder would (see tools/probe/fork_server.h),
// without paying the sanitizers' start and exit again.
class ProbeForkServer {
 public:
  static ProbeForkServer& shared() {
    // Lives until the program ends; the server ends when its input closes.
    static ProbeForkServer* server = new ProbeForkServer();
    return *server;
  }

  ProbeOutcome call(const std::vector<std::string>& args, const std::string& input) {
    ProbeOutcome outcome;
    if (process_ == nullptr && !start()) {
      return outcome;
    }
    gchar* folder = g_get_current_dir();
    bool sent = writeField(folder) && writeField(input) && writeList(args);
    g_free(folder);
    std::vector<std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
      environment.emplace_back(*entry);
    }
    sent = sent && writeList(environment) && g_output_stream_flush(requests_, nullptr, nullptr);
    std::string status;
    if (!sent || !readField(status) || !readField(outcome.out) || !readField(outcome.err)) {
      ADD_FAILURE() << "the probe's fork server stopped answering";
      stop();
      return outcome;
    }
    outcome.status = std::stoi(status);
    return outcome;
  }

 private:
  ProbeForkServer() = default;

  bool start() {
    // A write to a server that has died must fail, not end this program.
    std::signal(SIGPIPE, SIG_IGN);
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(static_cast<GSubprocessFlags>(
        G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE));
    g_subprocess_launcher_setenv(launcher, "PDV_PROBE_FORK_SERVER", "1", TRUE);
    GError* error = nullptr;
    process_ = g_subprocess_launcher_spawn(launcher, &error, pdv::test::probeProgram(), nullptr);
    g_object_unref(launcher);
    if (process_ == nullptr) {
      ADD_FAILURE() << "cannot start " << pdv::test::probeProgram() << ": " << error->message;
      g_error_free(error);
      return false;
    }
    requests_ = g_subprocess_get_stdin_pipe(process_);
    answers_ = g_subprocess_get_stdout_pipe(process_);
    return true;
  }

  void stop() {
    if (process_ != nullptr) {
      g_subprocess_force_exit(process_);
      g_subprocess_wait(process_, nullptr, nullptr);
      g_clear_object(&process_);
    }
    requests_ = nullptr;
    answers_ = nullptr;
  }

  bool writeField(std::string_view field) {
    unsigned char header[8];
    std::uint64_t size = field.size();
    for (unsigned char& byte : header) {
      byte = static_cast<unsigned char>(size & 0xff);
      size >>= 8;
    }
    return g_output_stream_write_all(requests_, header, sizeof header, nullptr, nullptr, nullptr) &&
           g_output_stream_write_all(requests_, field.data(), field.size(), nullptr, nullptr,
                                     nullptr);
  }

  bool writeList(const std::vector<std::string>& items) {
    if (!writeField(std::to_string(items.size()))) {
      return false;
    }
    for (const std::string& item : items) {
      if (!writeField(item)) {
        return false;
      }
    }
    return true;
  }

  bool readField(std::string& field) {
    unsigned char header[8];
    gsize got = 0;
    if (!g_input_stream_read_all(answers_, header, sizeof header, &got, nullptr, nullptr) ||
        got != sizeof header) {
      return false;
    }
    std::uint64_t size = 0;
    for (int i = 7; i >= 0; --i) {
      size = (size << 8) | header[i];
    }
    field.assign(static_cast<std::size_t>(size), '\0');
    return g_input_stream_read_all(answers_, field.data(), field.size(), &got, nullptr, nullptr) &&
           got == field.size();
  }

  GSubprocess* process_ = nullptr;
  GOutputStream* requests_ = nullptr;
  GInputStream* answers_ = nullptr;
};

// The probe's answer to `pdv-probe ARGS...` with `input` on its stdin.
inline ProbeOutcome runProbeChild(const std::vector<std::string>& args,
                                  const std::string& input = "") {
  return ProbeForkServer::shared().call(args, input);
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
