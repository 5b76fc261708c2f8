#include "pdv/install/archive_unpack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <system_error>
#include <vector>

#include "core/logging/logger.h"
#include "core/store/unique_fd.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

fs::path withoutTrailingSeparator(fs::path path) {
  if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
    return path.parent_path();
  }
  return path;
}

struct ZipArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipEntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::unique_ptr<zip_t, ZipArchiveCloser> openZip(const fs::path& archive) {
  int error = 0;
  zip_t* opened = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (opened == nullptr) {
    zip_error_t details;
    zip_error_init_with_code(&details, error);
    const std::string text = zip_error_strerror(&details);
    zip_error_fini(&details);
    throw std::runtime_error("arquivo zip inválido: " + text);
  }
  return std::unique_ptr<zip_t, ZipArchiveCloser>(opened);
}

void writeEntry(zip_t* archive, zip_uint64_t index, const fs::path& target, std::uint64_t& written,
                const ArchiveUnpackLimits& limits) {
  std::unique_ptr<zip_file_t, ZipEntryCloser> entry(zip_fopen_index(archive, index, 0));
  if (!entry) {
    throw std::runtime_error(std::string("entrada ilegível: ") + zip_strerror(archive));
  }
  // The staging folder is new and holds no links of ours; O_NOFOLLOW keeps
  // it that way should anything else appear there.
  UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (fd.get() < 0) {
    throwFileError("cannot create file", target, errno);
  }
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (n < 0) {
      throw std::runtime_error(std::string("entrada corrompida: ") +
                               zip_file_strerror(entry.get()));
    }
    if (n == 0) {
      break;
    }
    written += static_cast<std::uint64_t>(n);
    if (written > limits.maxUnpackedBytes) {
      throw std::runtime_error("arquivo descompactado grande demais");
    }
    writeAllToFd(fd.get(), buffer.data(), static_cast<std::size_t>(n), target);
  }
  fd.close(target);
}

void unpackInto(const fs::path& archivePath, const fs::path& staging,
                const ArchiveUnpackLimits& limits) {
  auto archive = openZip(archivePath);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  std::uint64_t written = 0;
  const fs::path stagingItself = withoutTrailingSeparator(fs::absolute(staging).lexically_normal());
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
    if (raw == nullptr) {
      throw std::runtime_error(std::string("entrada sem nome: ") + zip_strerror(archive.get()));
    }
    const std::string name(raw);
    const fs::path target = resolveEntryPath(staging, name);
    if (target == stagingItself) {
      continue;
    }
    if (name.back() == '/' || name.back() == '\\') {
      fs::create_directories(target);
      continue;
    }
    fs::create_directories(target.parent_path());
    writeEntry(archive.get(), index, target, written, limits);
  }
}

void swapIn(const fs::path& staging, const fs::path& pluginDir, const fs::path& old) {
  fs::remove_all(old);
  const bool hadProgram = fs::exists(pluginDir);
  if (hadProgram) {
    fs::rename(pluginDir, old);
  }
  std::error_code renamed;
  fs::rename(staging, pluginDir, renamed);
  if (renamed) {
    if (hadProgram) {
      std::error_code back;
      fs::rename(old, pluginDir, back);
    }
    throw fs::filesystem_error("cannot put the new program in place", staging, pluginDir, renamed);
  }
}

}  // namespace

fs::path resolveEntryPath(const fs::path& destination, std::string_view entryName) {
  std::string name(entryName);
  std::replace(name.begin(), name.end(), '\\', '/');
  const bool windowsAbsolute =
      entryName.starts_with("\\\\") ||
      (entryName.size() >= 2 && std::isalpha(static_cast<unsigned char>(entryName[0])) != 0 &&
       entryName[1] == ':');
  if (name.empty() || name.front() == '/' || windowsAbsolute) {
    throw UnsafeArchiveEntryException(std::string(entryName));
  }
  const fs::path base = withoutTrailingSeparator(fs::absolute(destination).lexically_normal());
  const fs::path target = withoutTrailingSeparator((base / name).lexically_normal());
  const auto [baseEnd, targetAt] =
      std::mismatch(base.begin(), base.end(), target.begin(), target.end());
  if (baseEnd != base.end()) {
    throw UnsafeArchiveEntryException(std::string(entryName));
  }
  return target;
}

void unpackArchiveAndSwap(const fs::path& archive, const fs::path& pluginDir,
                          const std::string& executable, ArchiveUnpackLimits limits) {
  const fs::path staging = fs::path(pluginDir) += ".staging";
  const fs::path old = fs::path(pluginDir) += ".old";
  fs::create_directories(pluginDir.parent_path());
  fs::remove_all(staging);
  fs::create_directory(staging);
  try {
    unpackInto(archive, staging, limits);
    swapIn(staging, pluginDir, old);
  } catch (...) {
    std::error_code cleanup;
    fs::remove_all(staging, cleanup);
    if (cleanup) {
      createLogger("CompanionInstall")->warn("Staging cleanup failed: {}", cleanup.message());
    }
    throw;
  }
  std::error_code leftover;
  fs::remove_all(old, leftover);
  if (leftover) {
    createLogger("CompanionInstall")
        ->warn("Previous version not removed ({}): {}", old.string(), leftover.message());
  }
  const fs::path program = pluginDir / executable;
  struct stat info {};
  if (::stat(program.c_str(), &info) != 0 ||
      ::chmod(program.c_str(), (info.st_mode & 07777) | S_IXUSR | S_IXGRP | S_IXOTH) != 0) {
    createLogger("CompanionInstall")
        ->warn("Cannot mark {} executable: {}", program.string(),
               std::error_code(errno, std::generic_category()).message());
  }
}

}  // namespace pdv
