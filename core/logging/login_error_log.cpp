#include "core/logging/login_error_log.h"

#include <cxxabi.h>
#include <date/tz.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>
#include <typeinfo>

#include "base/time/clock.h"
#include "base/time/system_clock.h"
#include "core/app/app_paths.h"
#include "core/exceptions/app_exception.h"
#include "core/logging/logger.h"
#include "core/store/atomic_file.h"

namespace pdv {

namespace {

std::string demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> out(
      abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
  std::string text = status == 0 && out ? out.get() : name;
  // "pdv::DatabaseException" reads as the type's own name.
  if (text.starts_with("pdv::")) {
    text = text.substr(5);
  }
  return text;
}

// "Type: text", without repeating a type name the text already starts with.
std::string describe(const std::exception_ptr& error) {
  if (!error) {
    return "UnknownError: no error";
  }
  try {
    std::rethrow_exception(error);
  } catch (const AppException& e) {
    return e.toString();
  } catch (const std::exception& e) {
    const std::string type = demangle(typeid(e).name());
    std::string text = e.what();
    if (text.starts_with(type + ": ")) {
      return text;
    }
    return type + ": " + text;
  } catch (...) {
    return "UnknownError: unrecognised exception";
  }
}

std::string localIsoTime(const Clock& clock) {
  const auto now = std::chrono::floor<std::chrono::milliseconds>(clock.nowUtc());
  const date::zoned_time local(clock.localZone(), now);
  return date::format("%FT%T", local.get_local_time());
}

void appendAll(int fd, const std::string& text, const std::filesystem::path& path) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw std::filesystem::filesystem_error("cannot append", path,
                                              std::error_code(errno, std::generic_category()));
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::optional<std::filesystem::path> LoginErrorLog::filePath() {
  const auto dir = AppPaths::cachedDataDir();
  if (!dir) {
    return std::nullopt;
  }
  return *dir / kFileName;
}

void LoginErrorLog::write(const std::exception_ptr& error, std::string_view stackTrace) {
  static const SystemClock clock;
  write(error, stackTrace, clock);
}

void LoginErrorLog::write(const std::exception_ptr& error, std::string_view stackTrace,
                          const Clock& clock) {
  const auto path = filePath();
  if (!path) {
    return;
  }
  try {
    std::error_code ec;
    const auto size = std::filesystem::file_size(*path, ec);
    const bool tooLarge = !ec && size > kMaxBytes;
    // Never through a link planted at the log's name.
    const int fd =
        openOwnFile(*path, tooLarge ? OwnFileContents::empty : OwnFileContents::keep, true);
    std::string record = "[" + localIsoTime(clock) + "] " + describe(error) + "\n";
    record += stackTrace;
    record += "\n---\n";
    try {
      appendAll(fd, record, *path);
    } catch (...) {
      ::close(fd);
      throw;
    }
    ::close(fd);
  } catch (const std::exception& e) {
    createLogger("LoginErrorLog")->warn("Could not write the login error log: {}", e.what());
  }
}

}  // namespace pdv
