/*
 * Replaces whole files by way of a temporary file, and opens files for writing in place without
 * writing through links. The replacing functions all end in writeFileAtomicallyFrom, which creates
 * the temporary beside the target, lets a producer fill it, flushes and closes it, renames it over
 * the target and flushes the directory. That order is what makes the result survive a crash.
 * Failures are thrown with the path and the errno value.
 */
#include "core/store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <boost/json/serializer.hpp>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "core/logging/logger.h"
#include "core/store/unique_fd.h"

namespace pdv {

namespace {

// O_EXCL makes the open fail with EEXIST when anything bears the name, links included.
int openNewTemporary(const std::filesystem::path& tmp) {
  return ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// The temporary file, created afresh: never opened through a link, since a
// link planted at its name would send the bytes (or a truncation) to the
// file it points at. A link there is refused and left for inspection; a
// file left by an earlier run (or another name of some file) is unlinked
// first, which leaves whatever else it names untouched.
int createTemporary(const std::filesystem::path& tmp) {
  int opened = openNewTemporary(tmp);
  if (opened < 0 && errno == EEXIST) {
    struct stat found {};
    // lstat looks at the name itself; stat would follow the link and never report one.
    if (::lstat(tmp.c_str(), &found) == 0 && S_ISLNK(found.st_mode)) {
      createLogger("AtomicFile")
          ->error("Not written: a symbolic link stands where the temporary file {} goes",
                  tmp.string());
      throwFileError("temporary file is a symbolic link", tmp, ELOOP);
    }
    // ENOENT is fine: the name vanished in the meantime, which is the state wanted.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
      throwFileError("cannot remove stale file", tmp, errno);
    }
    // Tried once more only; if the name has reappeared, O_EXCL fails again and the error is thrown
    // below.
    opened = openNewTemporary(tmp);
  }
  if (opened < 0) {
    throwFileError("cannot create file", tmp, errno);
  }
  return opened;
}

[[noreturn]] void refuseLink(const std::filesystem::path& path) {
  createLogger("AtomicFile")
      ->error("Not written: a symbolic link stands where the file {} goes", path.string());
  throwFileError("file is a symbolic link", path, ELOOP);
}

// A link count of 1 means this is the file's only name; a second hard link makes it 2, and writing
// would then change the other name's contents too.
bool isOwnFile(const struct stat& found) {
  return S_ISREG(found.st_mode) && found.st_nlink == 1;
}

}  // namespace

int openOwnFile(const std::filesystem::path& path, OwnFileContents contents, bool append) {
  struct stat found {};
  // A failed lstat is not reported here: usually the file does not exist yet, and for other causes
  // the open below gives the error.
  if (::lstat(path.c_str(), &found) == 0) {
    if (S_ISLNK(found.st_mode)) {
      refuseLink(path);
    }
    // Another name of some file (or a pipe, a device): this name goes, the
    // other stays as it is.
    if (!isOwnFile(found) && ::unlink(path.c_str()) != 0 && errno != ENOENT) {
      throwFileError("cannot remove file", path, errno);
    }
  }
  // O_TRUNC is left out on purpose of order: the file may be emptied only after fstat has shown
  // that it has no other name.
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : 0);
  UniqueFd fd(::open(path.c_str(), flags, 0600));
  if (fd.get() < 0) {
    // With O_NOFOLLOW, a link that appeared after lstat shows up as ELOOP.
    if (errno == ELOOP) {
      refuseLink(path);
    }
    throwFileError("cannot open file", path, errno);
  }
  // A name planted between the look and the open is never written through.
  if (::fstat(fd.get(), &found) != 0) {
    throwFileError("cannot read file status", path, errno);
  }
  // Checked on the descriptor, so the answer concerns the very file that was opened, whatever the
  // name refers to by now.
  if (!isOwnFile(found)) {
    createLogger("AtomicFile")
        ->error("Not written: {} became another name of some file while it was opened",
                path.string());
    throwFileError("file has other names", path, EEXIST);
  }
  if (contents == OwnFileContents::empty && ::ftruncate(fd.get(), 0) != 0) {
    throwFileError("cannot empty file", path, errno);
  }
  // The caller owns the descriptor from here and must close it; on the throwing paths above
  // UniqueFd closes it.
  return fd.release();
}

void syncDirectory(const std::filesystem::path& dir) {
  UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) {
    throwFileError("cannot open directory", dir, errno);
  }
  if (::fsync(fd.get()) != 0) {
    throwFileError("cannot flush directory", dir, errno);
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
  // The view is captured without copying the text, which holds because the producer runs before
  // this call returns.
  writeFileAtomicallyFrom(
      path, [contents](const FileChunkSink& put) { put(contents); }, options);
}

void writeJsonFileAtomically(const std::filesystem::path& path, const boost::json::object& document,
                             const AtomicWriteOptions& options) {
  writeFileAtomicallyFrom(
      path,
      [&document](const FileChunkSink& put) {
        boost::json::serializer encoder;
        encoder.reset(&document);
        // Reused for each piece of at most 65536 bytes, so the sink must be done with a piece when
        // it returns; the one used here writes it out at once.
        std::array<char, 64 * 1024> buffer;
        while (!encoder.done()) {
          put(encoder.read(buffer.data(), buffer.size()));
        }
      },
      options);
}

void writeFileAtomicallyFrom(const std::filesystem::path& path,
                             const std::function<void(const FileChunkSink&)>& produce,
                             const AtomicWriteOptions& options) {
  std::filesystem::path tmp = path;
  int opened = -1;
  if (options.uniqueTemporary) {
    // For "/a/b.json" the pattern is "/a/.b.json.XXXXXX". Staying in the same folder keeps the
    // later rename within one file system.
    std::string pattern =
        (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    opened = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (opened < 0) {
      throwFileError("cannot create file", pattern, errno);
    }
    // mkostemp has overwritten the X's in place, so only now does the pattern hold the real name.
    tmp = pattern;
  } else {
    tmp += options.temporarySuffix;
    opened = createTemporary(tmp);
  }
  const auto& beforeRename = options.beforeRename;
  try {
    UniqueFd fd(opened);
    // A file left from an earlier run may carry a wider mode.
    if (::fchmod(fd.get(), 0600) != 0) {
      throwFileError("cannot set file mode", tmp, errno);
    }
    produce([&fd, &tmp](std::string_view piece) {
      writeAllToFd(fd.get(), piece.data(), piece.size(), tmp);
    });
    // Must come before the rename; otherwise a crash could leave the new name on disk pointing at
    // contents that never got there.
    if (::fsync(fd.get()) != 0) {
      throwFileError("cannot flush file", tmp, errno);
    }
    fd.close(tmp);
    // An exception from the hook ends in the handler below: the temporary is removed and the
    // target keeps its old contents.
    if (beforeRename) {
      beforeRename(tmp);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
      throwFileError("cannot replace file", path, errno);
    }
  } catch (...) {
    ::unlink(tmp.c_str());
    throw;
  }
  const auto parent = path.parent_path();
  // A bare file name has an empty parent path, which cannot be opened, so "." stands in for it.
  syncDirectory(parent.empty() ? std::filesystem::path(".") : parent);
}

}  // namespace pdv
