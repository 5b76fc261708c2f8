// The print client's release archive, unpacked over an installed program,
// checked against what its entry names allow.

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_scratch.h"
#include "fuzz/pdv_fuzz_entries.h"
#include "pdv/install/archive_unpack.h"

namespace pdv::fuzz {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kArchiveProgram = "PrintClientConsole";
constexpr std::string_view kInstalledBytes = "installed";

struct ZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

// Zips the entries the lines describe into `file`; false when nothing could
// be written.
bool zipEntryLines(std::string_view lines, const fs::path& file) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    return false;
  }
  // libzip reads the buffers when the archive is closed.
  std::vector<std::string> contents;
  contents.reserve(64);
  while (!lines.empty() && contents.size() < 64) {
    const std::size_t newline = lines.find('\n');
    std::string_view line = lines.substr(0, newline);
    lines.remove_prefix(newline == std::string_view::npos ? lines.size() : newline + 1);
    const bool link = line.starts_with('@');
    if (link) {
      line.remove_prefix(1);
    }
    const std::size_t tab = line.find('\t');
    const std::string name(line.substr(0, tab));
    if (!link && tab == std::string_view::npos) {
      zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_GUESS);
      continue;
    }
    contents.emplace_back(tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1));
    zip_source_t* source =
        zip_source_buffer(archive, contents.back().data(), contents.back().size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
      zip_source_free(source);
    } else if (link) {
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                       ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    return false;
  }
  return true;
}

// Where an entry name may land, worked out on its own terms: its parts
// under the destination with "." and empty parts dropped and ".." taking
// the part before it back.
struct EntryPlace {
  std::string path;  // relative to the destination; empty for itself
  bool folder = false;
  bool mustRefuse = false;  // absolute, or climbs out
  bool mayRefuse = false;   // a drive letter, which the unpacker refuses too
};

EntryPlace entryPlaceOf(std::string_view name) {
  EntryPlace place;
  std::string text(name);
  std::replace(text.begin(), text.end(), '\\', '/');
  place.folder = text.ends_with('/');
  place.mustRefuse = text.empty() || text.front() == '/';
  place.mayRefuse = name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) != 0 &&
                    name[1] == ':';
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t slash = std::min(text.find('/', at), text.size());
    const std::string part = text.substr(at, slash - at);
    at = slash + 1;
    if (part.empty() || part == ".") {
      continue;
    }
    if (part != "..") {
      parts.push_back(part);
    } else if (parts.empty()) {
      place.mustRefuse = true;
    } else {
      parts.pop_back();
    }
  }
  for (const std::string& part : parts) {
    place.path += (place.path.empty() ? "" : "/") + part;
  }
  return place;
}

struct ArchiveExpectation {
  bool opens = false;
  bool mustRefuse = false;
  bool mayRefuse = false;
  std::map<std::string, std::string> files;  // path → content of its last entry
};

std::string entryBytes(zip_t* archive, zip_uint64_t index) {
  zip_file_t* entry = zip_fopen_index(archive, index, 0);
  if (entry == nullptr) {
    return {};
  }
  std::string out;
  char buffer[8192];
  zip_int64_t n = 0;
  while ((n = zip_fread(entry, buffer, sizeof buffer)) > 0) {
    out.append(buffer, static_cast<std::size_t>(n));
  }
  zip_fclose(entry);
  return out;
}

ArchiveExpectation expectationOf(const fs::path& file) {
  ArchiveExpectation out;
  int error = 0;
  ZipHandle archive(zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    return out;
  }
  out.opens = true;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* name = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
    if (name == nullptr) {
      out.mayRefuse = true;
      continue;
    }
    const EntryPlace place = entryPlaceOf(name);
    out.mustRefuse = out.mustRefuse || place.mustRefuse;
    out.mayRefuse = out.mayRefuse || place.mayRefuse;
    if (!place.mustRefuse && !place.folder && !place.path.empty()) {
      out.files[place.path] = entryBytes(archive.get(), index);
    }
  }
  return out;
}

// The program's folder holds exactly the archive's files, none a link.
void expectUnpacked(const fs::path& plugin, const ArchiveExpectation& expected) {
  std::set<std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(plugin)) {
    if (entry.is_symlink()) {
      broken("an unpacked archive holds a link", entry.path().string());
    }
    if (entry.is_regular_file()) {
      written.insert(entry.path().lexically_relative(plugin).generic_string());
    }
  }
  for (const std::string& path : written) {
    if (!expected.files.contains(path)) {
      broken("a file no entry names was unpacked", path);
    }
  }
  for (const auto& [path, bytes] : expected.files) {
    if (!written.contains(path) || readScratchFile(plugin / path) != bytes) {
      broken("an entry of the archive was not unpacked as it is", path);
    }
  }
}

// Nothing beside the program's folder changed: the folder outside stays
// empty, and the links planted at the staging and old folders' names were
// removed, never followed.
void expectNothingBeside(const fs::path& root) {
  if (!fs::is_empty(root / "outside")) {
    broken("an archive wrote outside the program's folder",
           fs::directory_iterator(root / "outside")->path().string());
  }
  for (const auto& entry : fs::directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    const bool plantedLink = name == "plugin.old" && entry.is_symlink();
    if (name != "plugin" && name != "outside" && !plantedLink) {
      broken("an unpack left something beside the program's folder", name);
    }
  }
}

}  // namespace

void unpackArchive(std::string_view input) {
  const fs::path root = freshFolder("archive");
  const fs::path archive = root / "download.zip";
  if (input.starts_with("PK")) {
    writeScratchFile(archive, input);
  } else if (!zipEntryLines(input, archive)) {
    return;
  }
  const fs::path plugin = root / "plugin";
  fs::create_directories(plugin);
  fs::create_directories(root / "outside");
  writeScratchFile(plugin / kArchiveProgram, kInstalledBytes);
  fs::create_directory_symlink(root / "outside", root / "plugin.staging");
  fs::create_directory_symlink(root / "outside", root / "plugin.old");
  const ArchiveExpectation expected = expectationOf(archive);

  bool unpacked = false;
  try {
    unpackArchiveAndSwap(archive, plugin, std::string(kArchiveProgram),
                         ArchiveUnpackLimits{.maxUnpackedBytes = 4 * 1024 * 1024});
    unpacked = true;
  } catch (const std::logic_error&) {
    throw;
  } catch (const std::exception&) {
  }
  fs::remove(archive);
  if (unpacked && (expected.mustRefuse || !expected.opens)) {
    broken("an archive with an absolute entry, one that climbs out or no index was unpacked",
           std::string(input.substr(0, 512)));
  }
  if (unpacked && !expected.mayRefuse) {
    expectUnpacked(plugin, expected);
  } else if (!unpacked) {
    const bool untouched = std::distance(fs::directory_iterator(plugin), fs::directory_iterator()) ==
                               1 &&
                           readScratchFile(plugin / kArchiveProgram) == kInstalledBytes;
    if (!untouched) {
      broken("a refused archive changed the installed program", std::string(input.substr(0, 512)));
    }
  }
  expectNothingBeside(root);
}

}  // namespace pdv::fuzz
