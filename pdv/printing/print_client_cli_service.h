#pragma once
// The companion print client as the application starts it: one process per
// job, the job's type and its JSON payload (Base64) on the command line, and
// nothing read back but the exit code, or one line of output for the
// version and update queries. Every run has a time limit after which the
// process is killed and reaped.

#include <boost/json/object.hpp>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "pdv/printing/program_run.h"

namespace spdlog {
class logger;
}

namespace pdv {

// The answer of "--check-update".
struct CheckUpdateResult {
  std::string current;
  std::optional<std::string> latest;
  bool updateAvailable = false;

  friend bool operator==(const CheckUpdateResult&, const CheckUpdateResult&) = default;
};

// The answer in the standard output of "--check-update": its last line,
// trimmed, that reads "{…}"; none without one. Throws for an answer that is
// not one (a JSON format error, or a runtime error naming the field).
std::optional<CheckUpdateResult> readCheckUpdateOutput(std::string_view standardOutput);

// A job's payload does not fit in one command-line argument.
class PrintPayloadTooLarge : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The temporary file a job's payload is handed over in; removed when the
// object goes, whatever became of the run.
class PrintPayloadFile {
 public:
  explicit PrintPayloadFile(std::filesystem::path path) : path_(std::move(path)) {}
  PrintPayloadFile(PrintPayloadFile&& other) noexcept : path_(std::move(other.path_)) {
    other.path_.clear();
  }
  PrintPayloadFile& operator=(PrintPayloadFile&&) = delete;
  PrintPayloadFile(const PrintPayloadFile&) = delete;
  PrintPayloadFile& operator=(const PrintPayloadFile&) = delete;
  ~PrintPayloadFile();

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct PrintJobArgs {
  std::vector<std::string> args;
  std::optional<PrintPayloadFile> file;
};

// How one job run ended.
struct PrintJobRun {
  enum class Status {
    missing,   // no print client installed; nothing started
    failed,    // could not be started or handed over (logged)
    timedOut,  // killed when its time limit passed
    exited,
  };
  Status status = Status::missing;
  std::optional<int> exitCode;

  bool ran() const { return status == Status::exited; }
  bool succeeded() const { return ran() && exitCode == 0; }
};

class PrintClientCliService {
 public:
  // Order copies, the cash-register report and cash movements.
  static constexpr std::chrono::milliseconds kJobLimit{60'000};
  // Table bills and jobs sent from phones.
  static constexpr std::chrono::milliseconds kShortJobLimit{30'000};
  // "--version" and "--check-update".
  static constexpr std::chrono::milliseconds kQueryLimit{15'000};
  // Linux refuses a single argument of 128 KiB or more (MAX_ARG_STRLEN,
  // the terminating NUL included).
  static constexpr std::size_t kMaxArgumentBytes = 128 * 1024 - 1;

  // Without a scheduler the time limits run on GLib's clock.
  explicit PrintClientCliService(std::shared_ptr<Scheduler> scheduler = nullptr);
  virtual ~PrintClientCliService() = default;

  // The print client's program exists. Never fails.
  virtual Task<bool> isInstalled();

  // True when the print client ran to its end, whatever its exit code.
  Task<bool> printJob(boost::json::object payload, std::string type);
  // True only when it ran and exited with 0.
  Task<bool> printJobSucceeded(boost::json::object payload, std::string type,
                               std::chrono::milliseconds timeout = kJobLimit);
  // A "table" job under the short limit: its exit code, or none when the
  // print client is missing, failed or timed out.
  Task<std::optional<int>> printJobExitCode(boost::json::object payload);

  // The common run behind the three above; never fails.
  virtual Task<PrintJobRun> runJob(std::string type, boost::json::object payload,
                                   std::chrono::milliseconds limit);

  virtual Task<std::optional<std::string>> getVersion();
  virtual Task<std::optional<CheckUpdateResult>> checkUpdate();

  // "--type", type, "--data", Base64 of the payload's UTF-8 JSON; a "table"
  // payload goes into a private temporary file passed with "--data-file".
  // Throws std::invalid_argument for an empty type or one that reads as an
  // option, PrintPayloadTooLarge when the data does not fit in one
  // argument, and std::system_error when the file cannot be written.
  static PrintJobArgs buildJobArgs(std::string_view type, const boost::json::object& payload);

 private:
  std::shared_ptr<Scheduler> scheduler();
  std::optional<std::filesystem::path> resolveExecutable() const;
  // "--version" or "--check-update" under the query limit; none (logged)
  // when missing, failed or timed out.
  Task<std::optional<ProgramOutput>> runQuery(std::string flag);

  std::shared_ptr<Scheduler> scheduler_;
  std::shared_ptr<spdlog::logger> logger_;
};

// One service for the container's life.
extern const Provider<std::shared_ptr<PrintClientCliService>> printClientCliServiceProvider;

// Disposed when nothing watches it, so the next watcher detects afresh.
extern const FutureProvider<bool> printClientInstalledProvider;

}  // namespace pdv
