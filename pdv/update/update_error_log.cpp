/*
 * Turns a captured exception into a type name and a message and appends them to a size-limited
 * text file. write() and note() prepare the body, and append() adds the time, the kind and the
 * separator line. No state is held between calls: the path, the file size and the descriptor are
 * obtained anew for each entry.
 */
#include "pdv/update/update_error_log.h"

#include <cxxabi.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "core/app/app_paths.h"
#include "core/logging/logger.h"
#include "core/store/atomic_file.h"
#include "core/store/unique_fd.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

std::string demangled(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be released with free, not delete.
  // If it fails, the mangled name is used as it is.
  std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && readable ? readable.get() : mangled;
  // "pdv::UpdateIntegrityException" reads as the type it is.
  if (name.starts_with("pdv::")) {
    name.erase(0, 5);
  }
  return name;
}

}  // namespace

std::string UpdateErrorLog::typeName(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // Since e is a reference to a polymorphic type, typeid yields the class that was actually
    // thrown, not std::exception.
    return demangled(typeid(e).name());
  } catch (...) {
    return "unknown";
  }
}

std::string UpdateErrorLog::text(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

std::string UpdateErrorLog::localTimestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  // Uses the same instant as the seconds above, so the two parts belong together. The remainder is
  // padded to three digits: 1234007 milliseconds leave 7, written as ".007".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(millis));
  return std::string(text) + fraction;
}

std::optional<fs::path> UpdateErrorLog::filePath() {
  const auto dir = AppPaths::cachedDataDir();
  if (!dir) {
    return std::nullopt;
  }
  return *dir / "update-errors.log";
}

// The trailing newline matters here and in note(): append() adds "---" directly after the text,
// and the separator would otherwise end up on the message's last line.
void UpdateErrorLog::write(std::exception_ptr error, std::string_view kind) {
  append(kind, typeName(error) + ": " + text(error) + "\n");
}

void UpdateErrorLog::note(std::string_view text) {
  append("install-postmortem", std::string(text) + "\n");
}

void UpdateErrorLog::append(std::string_view kind, std::string_view text) {
  try {
    const auto file = filePath();
    if (!file) {
      return;
    }
    std::error_code error;
    const std::uintmax_t size = fs::file_size(*file, error);
    // A size that cannot be read, as for a file that does not exist yet, counts as not too large.
    // The check comes before the entry is added, so a file of exactly 204800 bytes still grows by
    // one more entry and is emptied on the call after that.
    const bool tooLarge = !error && size > kMaxBytes;
    // Never through a link planted at the log's name, and never emptying
    // what such a link names.
    UniqueFd fd(
        openOwnFile(*file, tooLarge ? OwnFileContents::empty : OwnFileContents::keep, true));
    std::string entry = "[" + localTimestamp() + "] [";
    entry.append(kind).append("] ").append(text).append("---\n");
    writeAllToFd(fd.get(), entry.data(), entry.size(), *file);
    fd.close(*file);
  } catch (const std::exception& e) {
    createLogger("Update")->warn("Could not write the update error log: {}", e.what());
  }
}

}  // namespace pdv
