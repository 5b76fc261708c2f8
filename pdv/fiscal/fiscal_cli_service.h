#pragma once
// The fiscal signer as the application starts it: the program in its own
// folder (also its working directory), an argument list and never a shell.
// A note to sign goes in on standard input (it carries the store's
// certificate and its password, so it is never put on the command line,
// logged or written to a file); the reply is the last line of standard
// output that starts with "{". Every run has a time limit after which the
// process is killed and reaped. Failures are values, never exceptions.

#include <boost/json/object.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/scheduler.h"

namespace spdlog {
class logger;
}

namespace pdv {

enum class FiscalCliHealth {
  ok,           // "--health" exited with 0
  failing,      // it ran and exited with another code
  unreachable,  // it could not be started or did not finish in time
  missing,      // no program installed
};

struct FiscalCliStatus {
  FiscalCliHealth health = FiscalCliHealth::missing;
  std::optional<std::string> version{};
  // What "--health" printed, trimmed; none when nothing.
  std::optional<std::string> detail{};

  friend bool operator==(const FiscalCliStatus&, const FiscalCliStatus&) = default;
};

class FiscalCliService {
 public:
  // Writing the request, reading the reply and the exit, together.
  static constexpr std::chrono::milliseconds kEmitLimit{30'000};
  // "--health" and "--version".
  static constexpr std::chrono::milliseconds kCheckLimit{10'000};
  // Of a signing run's standard output, the first and the last this many
  // bytes are kept: far more than any signed note takes.
  static constexpr std::size_t kReplyKeep = 8 * 1024 * 1024;

  explicit FiscalCliService(std::shared_ptr<Scheduler> scheduler);
  virtual ~FiscalCliService() = default;

  // The program's file exists (false without a home).
  virtual bool isInstalled() const;

  // Signs one note: "--type" "nfce", the request's JSON text on standard
  // input. The reply object whatever the exit code, or none (not installed,
  // failed to start, input refused, time limit, no reply line).
  virtual Task<std::optional<boost::json::object>> emit(boost::json::object request);

  // The last line, trimmed, that starts with "{", when it is a JSON object;
  // earlier lines never count.
  static std::optional<boost::json::object> parseReply(std::string_view text);

  virtual Task<FiscalCliStatus> check();
  // "--version" trimmed; none when missing, failed or empty.
  virtual Task<std::optional<std::string>> version();

 private:
  struct CliRun {
    int exitCode = 0;
    std::string output{};  // standard output, then standard error
  };
  // A short command under kCheckLimit; none (logged) when it failed.
  Task<std::optional<CliRun>> runShort(std::vector<std::string> args);

  std::shared_ptr<Scheduler> scheduler_;
  std::shared_ptr<spdlog::logger> logger_;
};

extern const Provider<std::shared_ptr<FiscalCliService>> fiscalCliServiceProvider;

// The checks run again whenever it is read after an invalidation or after
// nothing watched it.
extern const FutureProvider<FiscalCliStatus> fiscalCliStatusProvider;

}  // namespace pdv
