#pragma once
// Runs an outside program directly (an argument list, never a shell) and
// collects what it printed, under a time limit.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/time/scheduler.h"

namespace pdv {

// The program could not be started (missing, not executable, an argument
// the kernel refuses).
class ProgramStartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ProgramOutput {
  // None when the time limit passed; minus the signal number when the
  // program was ended by a signal it did not get from us.
  std::optional<int> exitCode;
  // Decoded as UTF-8, malformed sequences replaced. Each keeps at most the
  // first and the last kOutputKeep bytes (or as the run's options say) of
  // a longer output.
  std::string standardOutput;
  std::string standardError;
  // Why the standard input given could not be written whole (the program
  // ended or closed it without reading it all); none when it was.
  std::optional<std::string> inputError;

  bool timedOut() const { return !exitCode.has_value(); }
};

inline constexpr std::size_t kOutputKeep = 64 * 1024;

// Variables set on top of the inherited environment.
using ProgramEnvironment = std::vector<std::pair<std::string, std::string>>;

struct ProgramRunOptions {
  ProgramEnvironment environment{};
  // Empty: the application's own.
  std::filesystem::path workingDirectory{};
  // Written while the outputs are read, then closed; none gives the program
  // an empty input. A program that ends without reading it is no harm to
  // the application (SIGPIPE is ignored from the first such run on).
  std::optional<std::string> standardInput{};
  // Bytes kept of the start and of the end of each output; 0 reads the
  // output to its end and keeps nothing.
  std::size_t keepStandardOutput = kOutputKeep;
  std::size_t keepStandardError = kOutputKeep;
};

// Starts argv[0] (looked up on PATH when it holds no "/") with the
// arguments in the application's working directory and environment (plus
// `extra`), standard input empty, and reads both outputs while it
// runs. When `limit` passes first the program gets SIGTERM, and SIGKILL
// after a short grace; the task finishes only once the process has been
// reaped, so no hung program outlives its run. Throws ProgramStartError.
Task<ProgramOutput> runProgram(std::vector<std::string> argv, std::chrono::milliseconds limit,
                               std::shared_ptr<Scheduler> scheduler, ProgramEnvironment extra = {});
// The same with a working directory, an input and the capture sizes.
Task<ProgramOutput> runProgram(std::vector<std::string> argv, std::chrono::milliseconds limit,
                               std::shared_ptr<Scheduler> scheduler, ProgramRunOptions options);

// At most `limit` bytes of `text`, cut at a character boundary, with "…"
// when something was left out: what a log line may quote of an output.
std::string clipForLog(const std::string& text, std::size_t limit = 2048);

}  // namespace pdv
