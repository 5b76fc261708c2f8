#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>

namespace pdv {

class Clock;

// Failures of the sign-in, appended to login-errors.log in the data
// directory so support can read them even when the application no longer
// starts. Never disturbs its caller; does nothing before the data directory
// exists. The file is emptied first once it grows beyond 200 KiB.
class LoginErrorLog {
 public:
  static constexpr const char* kFileName = "login-errors.log";
  static constexpr std::uintmax_t kMaxBytes = 204800;

  LoginErrorLog() = delete;

  // Appends "[<local ISO-8601 time>] <Type>: <text>", the stack trace (may
  // be empty) and "---".
  static void write(const std::exception_ptr& error, std::string_view stackTrace,
                    const Clock& clock);
  static void write(const std::exception_ptr& error, std::string_view stackTrace = {});

  // Nothing before the data directory exists.
  static std::optional<std::filesystem::path> filePath();
};

}  // namespace pdv
