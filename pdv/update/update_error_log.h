#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

// update-errors.log in the data directory: every failure of the update flow
// and the post-mortem notes, as "[<local time>] [<kind>] <text>" followed by
// a line "---". A file over 204800 bytes is emptied before the next entry.
// Nothing is written while the data directory is not established, and
// writing never fails (a problem is logged as a warning).
class UpdateErrorLog {
 public:
  static constexpr std::uintmax_t kMaxBytes = 204800;

  UpdateErrorLog() = delete;

  // "<type name>: <text>" of the error under `kind` ("download",
  // "integrity", "install", "unknown").
  static void write(std::exception_ptr error, std::string_view kind);
  // The text under "install-postmortem".
  static void note(std::string_view text);
  static std::optional<std::filesystem::path> filePath();

  // The readable type name and text of an error ("UpdateIntegrityException",
  // "SHA-256 mismatch…"); "unknown" for a value that is no std::exception.
  static std::string typeName(std::exception_ptr error);
  static std::string text(std::exception_ptr error);

  // The local time as ISO-8601 without a zone designator, to milliseconds.
  static std::string localTimestamp();

 private:
  static void append(std::string_view kind, std::string_view text);
};

}  // namespace pdv
