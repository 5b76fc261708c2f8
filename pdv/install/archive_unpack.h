#pragma once
// Unpacking a companion program's release archive into its folder: every
// entry under a fresh staging folder, then a swap that keeps the installed
// program until the new one is complete.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pdv {

// An archive entry that would land outside the folder it is unpacked into.
class UnsafeArchiveEntryException : public std::runtime_error {
 public:
  explicit UnsafeArchiveEntryException(std::string entry)
      : std::runtime_error("UnsafeArchiveEntryException: entrada fora do destino: " + entry),
        entry_(std::move(entry)) {}
  const std::string& entry() const { return entry_; }

 private:
  std::string entry_;
};

// The downloaded archive's SHA-256 differs from the feed's.
class PrintClientIntegrityException : public std::runtime_error {
 public:
  PrintClientIntegrityException(std::string expected, std::string received)
      : std::runtime_error("PrintClientIntegrityException: esperado " + expected + ", recebido " +
                           received),
        expected_(std::move(expected)),
        received_(std::move(received)) {}
  const std::string& expected() const { return expected_; }
  const std::string& received() const { return received_; }

 private:
  std::string expected_;
  std::string received_;
};

// The absolute, normalised path of an archive entry under `destination`
// (backslashes read as slashes). Throws UnsafeArchiveEntryException for an
// empty name, an absolute POSIX or Windows name, or one that climbs out.
std::filesystem::path resolveEntryPath(const std::filesystem::path& destination,
                                       std::string_view entryName);

struct ArchiveUnpackLimits {
  // Zip entries announce small sizes and inflate to huge ones; the sum
  // actually written is what counts.
  std::uint64_t maxUnpackedBytes = 1024ull * 1024 * 1024;
};

// Unpacks the zip file `archive` into "<pluginDir>.staging" (removed first
// when an earlier run left it), then swaps it in: the installed folder
// becomes "<pluginDir>.old", the staging folder becomes `pluginDir`, and
// the old folder is removed; a failed swap puts the old folder back. Files
// are created without following links and get mode 0644; then `executable`
// (a name inside `pluginDir`) gets the execute bits. Throws on any failure
// with the installed program untouched and the staging folder removed.
// Blocking: run it on a worker.
void unpackArchiveAndSwap(const std::filesystem::path& archive,
                          const std::filesystem::path& pluginDir, const std::string& executable,
                          ArchiveUnpackLimits limits = {});

}  // namespace pdv
