#pragma once
// A POSIX file descriptor owned by one object, and the loops every writer
// of one needs.

#include <cstddef>
#include <filesystem>
#include <utility>

namespace pdv {

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      reset(other.release());
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1);
  // Closes now; throws std::filesystem::filesystem_error naming `path`.
  void close(const std::filesystem::path& path);

 private:
  int fd_;
};

// Writes all `size` bytes (retrying short writes and EINTR); throws
// std::filesystem::filesystem_error naming `path`.
void writeAllToFd(int fd, const void* data, std::size_t size, const std::filesystem::path& path);

// Throws std::filesystem::filesystem_error for `what` on `path` with errno
// value `error`.
[[noreturn]] void throwFileError(const char* what, const std::filesystem::path& path, int error);

}  // namespace pdv
