#include "core/store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace pdv {

namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& path, int error) {
  throw std::filesystem::filesystem_error(what, path,
                                          std::error_code(error, std::generic_category()));
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

}  // namespace

void syncDirectory(const std::filesystem::path& dir) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) {
    fail("cannot open directory", dir, errno);
  }
  if (::fsync(fd.get()) != 0) {
    fail("cannot flush directory", dir, errno);
  }
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  writeFileAtomically(path, contents, nullptr);
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         const std::function<void(const std::filesystem::path&)>& beforeRename) {
  writeFileAtomically(path, contents, AtomicWriteOptions{.beforeRename = beforeRename});
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         const AtomicWriteOptions& options) {
  std::filesystem::path tmp = path;
  int opened = -1;
  if (options.uniqueTemporary) {
    std::string pattern =
        (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    opened = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (opened < 0) {
      fail("cannot create file", pattern, errno);
    }
    tmp = pattern;
  } else {
    tmp += ".tmp";
    opened = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (opened < 0) {
      fail("cannot create file", tmp, errno);
    }
  }
  const auto& beforeRename = options.beforeRename;
  try {
    Fd fd(opened);
    // A file left from an earlier run may carry a wider mode.
    if (::fchmod(fd.get(), 0600) != 0) {
      fail("cannot set file mode", tmp, errno);
    }
    std::size_t written = 0;
    while (written < contents.size()) {
      const ssize_t n = ::write(fd.get(), contents.data() + written, contents.size() - written);
      if (n < 0) {
        if (errno == EINTR) {
          continue;
        }
        fail("cannot write file", tmp, errno);
      }
      written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) {
      fail("cannot flush file", tmp, errno);
    }
    if (::close(fd.release()) != 0) {
      fail("cannot close file", tmp, errno);
    }
    if (beforeRename) {
      beforeRename(tmp);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
      fail("cannot replace file", path, errno);
    }
  } catch (...) {
    ::unlink(tmp.c_str());
    throw;
  }
  const auto parent = path.parent_path();
  syncDirectory(parent.empty() ? std::filesystem::path(".") : parent);
}

}  // namespace pdv
