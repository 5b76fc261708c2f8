/*
 * Closes and hands over an owned descriptor, and writes whole buffers to one, turning a failed
 * system call into a filesystem_error that carries the path and errno.
 */
#include "core/store/unique_fd.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace pdv {

void throwFileError(const char* what, const std::filesystem::path& path, int error) {
  throw std::filesystem::filesystem_error(what, path,
                                          std::error_code(error, std::generic_category()));
}

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = fd;
}

void UniqueFd::close(const std::filesystem::path& path) {
  // release() empties the object before the system call, so after a failed close the destructor
  // finds -1 and does not close the same number twice.
  if (::close(release()) != 0) {
    throwFileError("cannot close file", path, errno);
  }
}

void writeAllToFd(int fd, const void* data, std::size_t size, const std::filesystem::path& path) {
  const auto* bytes = static_cast<const char*>(data);
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, bytes + written, size - written);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      throwFileError("cannot write file", path, errno);
    }
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace pdv
