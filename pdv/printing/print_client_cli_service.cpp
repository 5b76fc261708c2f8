/*
 * Runs the print client as a separate process for print jobs and for its version and update
 * queries. A job passes through runJob, which finds the program, has buildJobArgs encode the
 * payload, awaits the process under a time limit and turns the outcome into a PrintJobRun. The
 * public print methods differ in the limit they set and in how they read that result. Queries
 * share runQuery and then interpret the standard output. Failures to start, time limits and
 * unreadable answers are logged and returned as values, not thrown to the caller.
 */
#include "pdv/printing/print_client_cli_service.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <system_error>

#include "base/crypto/secure_random.h"
#include "base/encoding/base64.h"
#include "base/error_text.h"
#include "base/time/glib_scheduler.h"
#include "core/logging/logger.h"
#include "core/models/json/json_text.h"
#include "core/providers/time_providers.h"
#include "core/utils/text_utils.h"
#include "pdv/printing/print_client_paths.h"
#include "pdv/printing/program_run.h"

namespace pdv {

namespace {

// Blank lines are kept as empty strings, and empty text gives one empty line, so the caller has to
// skip them.
std::vector<std::string> outputLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(trimUnicodeSpace(std::string_view(text).substr(
        start, end == std::string::npos ? std::string::npos : end - start)));
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  return lines;
}

// Joins four random bytes, highest first: 1, 2, 3, 4 become 0x01020304, or 16909060. The casts
// come before the shifts because a byte promotes to int, where a high byte moved by 24 bits would
// reach the sign bit.
std::uint32_t randomPayloadFileNumber() {
  std::uint8_t bytes[4];
  fillSecureRandom(bytes);
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// A new file of our own in the temporary folder: never one that was there
// (a planted file or link), readable by nobody else.
PrintPayloadFile writePayloadFile(const std::string& data) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  // The loop has no end condition of its own; it leaves by returning the file or by throwing. Each
  // round takes a new time and random number, hence a new name.
  for (int attempt = 0;; ++attempt) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const std::filesystem::path path =
        folder / ("corvel-print-" + std::to_string(micros) + "-" +
                  std::to_string(randomPayloadFileNumber()) + ".b64");
    // O_EXCL makes creation fail when the name exists, even as a dangling link. O_CLOEXEC keeps
    // the descriptor out of programs started later, and 0600 limits access to the owner.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      // A taken name is retried for attempts 0 to 7, so the ninth collision throws. Other errors
      // throw at once, since a new name would not cure a full disk or a missing permission.
      if (errno == EEXIST && attempt < 8) {
        continue;
      }
      throw std::system_error(errno, std::generic_category(),
                              "Cannot create the print payload file in " + folder.string());
    }
    // Ownership starts once the file is known to be ours. Taken earlier, a name collision would
    // delete someone else's file; from here on, a throw removes the partly written one.
    PrintPayloadFile file(path);
    std::size_t written = 0;
    while (written < data.size()) {
      // write may accept fewer bytes than asked, so each call resumes from the count already
      // written.
      const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
      // A signal arrived before anything was written, so the same range is tried again.
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n < 0) {
        // Saved first, because close may overwrite errno and the exception would then report the
        // wrong cause.
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(),
                                "Cannot write the print payload file");
      }
      written += static_cast<std::size_t>(n);
    }
    // Some file systems report a delayed write error at close, so success is not assumed before
    // it. The descriptor is not closed a second time on failure.
    if (::close(fd) != 0) {
      throw std::system_error(errno, std::generic_category(),
                              "Cannot write the print payload file");
    }
    return file;
  }
}

}  // namespace

// A moved-from object has an empty path and deletes nothing, so the file goes with its last owner.
// The error_code form keeps a failed removal from throwing out of the destructor.
PrintPayloadFile::~PrintPayloadFile() {
  if (!path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
}

PrintClientCliService::PrintClientCliService(std::shared_ptr<Scheduler> scheduler)
    : scheduler_(std::move(scheduler)), logger_(createLogger("PrintClientCli")) {}

// The GLib clock is created on first use and then kept, so a service that never starts a process
// does not need one.
std::shared_ptr<Scheduler> PrintClientCliService::scheduler() {
  if (!scheduler_) {
    scheduler_ = std::make_shared<GlibScheduler>();
  }
  return scheduler_;
}

// The disk is asked on each call, so an install or removal shows up without a new service.
std::optional<std::filesystem::path> PrintClientCliService::resolveExecutable() const {
  try {
    std::filesystem::path binary = PrintClientPaths::binaryPath();
    // With an error code, a missing or unreachable path simply answers false; the catch below is
    // for binaryPath(), which throws when no home folder is found.
    std::error_code ec;
    if (std::filesystem::is_regular_file(binary, ec)) {
      return binary;
    }
  } catch (const std::exception& error) {
    logger_->debug("No home folder for the print client: {}", error.what());
  }
  return std::nullopt;
}

// Starts no process: a regular file at the expected path is enough, which does not prove that it
// can run.
Task<bool> PrintClientCliService::isInstalled() {
  return ready(resolveExecutable().has_value());
}

PrintJobArgs PrintClientCliService::buildJobArgs(std::string_view type,
                                                 const boost::json::object& payload) {
  // This comes before the payload is encoded or written, so a rejected type leaves no temporary
  // file behind.
  if (type.empty() || type.front() == '-') {
    throw std::invalid_argument("not a print job type");
  }
  const std::string json = toJsonText(payload);
  std::string data = base64Encode(ByteView(json));
  // The file route avoids the argument limit, so the size test below does not apply to tables.
  if (type == "table") {
    PrintPayloadFile file = writePayloadFile(data);
    PrintJobArgs built{.args = {"--type", "table", "--data-file", file.path().string()},
                       .file = std::nullopt};
    // The arguments must copy the path before this move, which empties it in the local object.
    // That object's destructor then leaves the file alone, and the returned one keeps it for the
    // run.
    built.file.emplace(std::move(file));
    return built;
  }
  // Base64 turns 3 bytes into 4 characters, so the limit of 131,071 is reached early: with
  // padding, 98,301 bytes of JSON give 131,068 characters, and one byte more no longer fits.
  if (data.size() > kMaxArgumentBytes) {
    throw PrintPayloadTooLarge("the payload takes " + std::to_string(data.size()) +
                               " bytes, more than the " + std::to_string(kMaxArgumentBytes) +
                               " one command-line argument can hold");
  }
  return PrintJobArgs{.args = {"--type", std::string(type), "--data", std::move(data)},
                      .file = std::nullopt};
}

Task<PrintJobRun> PrintClientCliService::runJob(std::string type, boost::json::object payload,
                                                std::chrono::milliseconds limit) {
  const std::optional<std::filesystem::path> binary = resolveExecutable();
  if (!binary) {
    logger_->info("PrintClientConsole not found; skipping print ({})", type);
    co_return PrintJobRun{.status = PrintJobRun::Status::missing, .exitCode = std::nullopt};
  }
  // Holds the payload file until the run is over, however it ends.
  std::optional<PrintJobArgs> built;
  ProgramOutput output;
  try {
    // Built inside the try so that a bad type or an unwritable file ends as a failed run, not as
    // an exception from the coroutine.
    built.emplace(buildJobArgs(type, payload));
    std::vector<std::string> argv{binary->string()};
    argv.insert(argv.end(), built->args.begin(), built->args.end());
    Task<ProgramOutput> running = runProgram(std::move(argv), limit, scheduler());
    output = co_await std::move(running);
  } catch (const PrintPayloadTooLarge& error) {
    // Caught ahead of the general handler, which would also match this type, so that an oversized
    // payload is logged as an error and not as a warning.
    logger_->error("PrintClientConsole print {} not started: {}", type, error.what());
    co_return PrintJobRun{.status = PrintJobRun::Status::failed, .exitCode = std::nullopt};
  } catch (const std::exception& error) {
    logger_->warn("PrintClientConsole print {} failed: {}", type, error.what());
    co_return PrintJobRun{.status = PrintJobRun::Status::failed, .exitCode = std::nullopt};
  }
  if (output.timedOut()) {
    logger_->warn("PrintClientConsole print {} timed out", type);
    co_return PrintJobRun{.status = PrintJobRun::Status::timedOut, .exitCode = std::nullopt};
  }
  const std::string said = clipForLog(output.standardOutput + output.standardError);
  // The exit code is dereferenced only after the time-out case has returned.
  if (*output.exitCode != 0) {
    logger_->warn("PrintClientConsole print {} exited with {}: {}", type, *output.exitCode, said);
  } else if (!said.empty()) {
    logger_->info("PrintClientConsole {} -> {}", type, said);
  }
  // A non-zero code still counts as exited; callers choose between ran() and succeeded().
  co_return PrintJobRun{.status = PrintJobRun::Status::exited, .exitCode = output.exitCode};
}

Task<bool> PrintClientCliService::printJob(boost::json::object payload, std::string type) {
  const PrintJobRun run = co_await runJob(std::move(type), std::move(payload), kJobLimit);
  // An exit code of 3 gives true here and false from printJobSucceeded.
  co_return run.ran();
}

Task<bool> PrintClientCliService::printJobSucceeded(boost::json::object payload, std::string type,
                                                    std::chrono::milliseconds timeout) {
  const PrintJobRun run = co_await runJob(std::move(type), std::move(payload), timeout);
  co_return run.succeeded();
}

Task<std::optional<int>> PrintClientCliService::printJobExitCode(boost::json::object payload) {
  Task<PrintJobRun> running = runJob("table", std::move(payload), kShortJobLimit);
  const PrintJobRun run = co_await std::move(running);
  co_return run.ran() ? run.exitCode : std::nullopt;
}

// A finished run is returned whatever its exit code, so both callers test the code before trusting
// the output.
Task<std::optional<ProgramOutput>> PrintClientCliService::runQuery(std::string flag) {
  const std::optional<std::filesystem::path> binary = resolveExecutable();
  if (!binary) {
    co_return std::nullopt;
  }
  ProgramOutput output;
  try {
    std::vector<std::string> argv{binary->string(), flag};
    Task<ProgramOutput> running = runProgram(std::move(argv), kQueryLimit, scheduler());
    output = co_await std::move(running);
  } catch (const std::exception& error) {
    logger_->warn("PrintClientConsole {} failed: {}", flag, error.what());
    co_return std::nullopt;
  }
  if (output.timedOut()) {
    logger_->warn("PrintClientConsole {} timed out", flag);
    co_return std::nullopt;
  }
  co_return output;
}

Task<std::optional<std::string>> PrintClientCliService::getVersion() {
  Task<std::optional<ProgramOutput>> asking = runQuery("--version");
  const std::optional<ProgramOutput> output = co_await std::move(asking);
  if (!output || *output->exitCode != 0) {
    co_return std::nullopt;
  }
  // Takes the first line with text, so leading blank lines do matter neither to the result nor to
  // its trimming.
  for (std::string& line : outputLines(output->standardOutput)) {
    if (!line.empty()) {
      co_return std::move(line);
    }
  }
  co_return std::nullopt;
}

Task<std::optional<CheckUpdateResult>> PrintClientCliService::checkUpdate() {
  Task<std::optional<ProgramOutput>> asking = runQuery("--check-update");
  const std::optional<ProgramOutput> output = co_await std::move(asking);
  if (!output) {
    co_return std::nullopt;
  }
  if (*output->exitCode != 0) {
    logger_->warn("PrintClientConsole --check-update exited {}: {}", *output->exitCode,
                  clipForLog(output->standardOutput + output->standardError));
    co_return std::nullopt;
  }
  try {
    // Output without a JSON line gives none quietly, while a malformed answer throws and is logged
    // below.
    co_return readCheckUpdateOutput(output->standardOutput);
  } catch (const std::exception& error) {
    logger_->warn("PrintClientConsole --check-update failed: {}", error.what());
    co_return std::nullopt;
  }
}

const Provider<std::shared_ptr<PrintClientCliService>> printClientCliServiceProvider{
    "printClientCliServiceProvider",
    [](Ref& ref) { return std::make_shared<PrintClientCliService>(ref.read(schedulerProvider)); }};

namespace {

Task<bool> detectPrintClient(Ref ref) {
  auto service = ref.read(printClientCliServiceProvider);
  co_return co_await service->isInstalled();
}

}  // namespace

const FutureProvider<bool> printClientInstalledProvider{
    "printClientInstalledProvider", &detectPrintClient, ProviderOptions{.autoDispose = true}};

}  // namespace pdv
