/*
 * Packs companion programs into zip archives held in memory and publishes each one with an appcast
 * feed that describes it. For each program given, the file is read, zipped and stored as a static
 * file, then the feed is built from that archive's address, version, size and SHA-256. A failure
 * while reading or zipping throws std::runtime_error before anything of that program is published.
 * The zip code follows libzip's reference counting, where a source or archive must be released
 * differently depending on which step failed.
 */
#include "tools/standin-server/demo_release_feeds.h"

#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "base/crypto/file_digest.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

namespace {

// Drops one reference; the source itself goes away when the last one is dropped.
struct ZipSourceRelease {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using OwnedZipSource = std::unique_ptr<zip_source_t, ZipSourceRelease>;

// The message is copied first because its text belongs to the error, which zip_error_fini
// releases.
[[noreturn]] void zipFailure(const std::string& what, zip_error_t* error) {
  const std::string detail = zip_error_strerror(error);
  zip_error_fini(error);
  throw std::runtime_error(what + ": " + detail);
}

std::string readProgram(const std::filesystem::path& program) {
  std::ifstream in(program, std::ios::binary);
  if (!in) {
    throw std::runtime_error("companion program not found: " + program.string());
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the archive of `feedPath` is published: beside its feed.
std::string archivePathBeside(const std::string& feedPath, const std::string& name,
                              const std::string& version) {
  // For example "/apps/feed.xml", "Tool" and "1.2" give "/apps/Tool-1.2.zip". Without a slash,
  // npos + 1 wraps to 0 and the prefix is empty.
  return feedPath.substr(0, feedPath.rfind('/') + 1) + name + "-" + version + ".zip";
}

void publishOne(StandinServer& server, const std::filesystem::path& program,
                const std::string& feedPath, const std::string& entryName,
                const std::string& version) {
  const std::string archive = zipProgram(program, entryName);
  const std::string archivePath = archivePathBeside(feedPath, entryName, version);
  // "/static" belongs to the public address only; the static files are keyed without it.
  const std::string archiveUrl = server.baseUrl() + "/static" + archivePath;
  // The archive goes in before its feed, so the feed never names a file that is not there yet.
  server.staticFiles().put(archivePath, archive, "application/zip");
  server.staticFiles().put(feedPath, demoAppcast(archiveUrl, version, archive), "application/xml");
}

}  // namespace

std::string zipProgram(const std::filesystem::path& program, const std::string& entryName) {
  // Must stay alive until zip_close: the entry's source points into these bytes without copying
  // them, and they are read when the archive is written.
  const std::string bytes = readProgram(program);
  zip_error_t error;
  zip_error_init(&error);
  OwnedZipSource memory(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!memory) {
    zipFailure("zip buffer", &error);
  }
  // The archive closes its source; the buffer must outlive it to be read.
  zip_source_keep(memory.get());
  zip_t* archive = zip_open_from_source(memory.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(memory.get());  // the reference taken above
    zipFailure("zip open", &error);
  }
  zip_source_t* entry = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  // zip_file_add takes over the entry source only when it succeeds, so on failure it is still ours
  // to free.
  if (entry == nullptr ||
      zip_file_add(archive, entryName.c_str(), entry, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
    if (entry != nullptr) {
      zip_source_free(entry);
    }
    const std::string detail = zip_strerror(archive);
    zip_discard(archive);
    throw std::runtime_error("zip add " + entryName + ": " + detail);
  }
  if (zip_close(archive) != 0) {
    // The text belongs to the archive, so it is copied before zip_discard. A failed zip_close
    // leaves the archive open, hence the discard.
    const std::string detail = zip_strerror(archive);
    zip_discard(archive);
    throw std::runtime_error("zip close: " + detail);
  }
  zip_error_fini(&error);

  std::string zipped;
  zip_stat_t info;
  zip_stat_init(&info);
  // The size counts only if its valid bit is set. Opening comes last, so a failure here leaves no
  // open source to close.
  if (zip_source_stat(memory.get(), &info) != 0 || (info.valid & ZIP_STAT_SIZE) == 0 ||
      zip_source_open(memory.get()) != 0) {
    throw std::runtime_error("zip read back failed");
  }
  zipped.resize(static_cast<std::size_t>(info.size));
  const zip_int64_t read = zip_source_read(memory.get(), zipped.data(), info.size);
  zip_source_close(memory.get());
  // The sign is checked before the cast, which would turn -1 into a huge number; a short read is a
  // failure too.
  if (read < 0 || static_cast<zip_uint64_t>(read) != info.size) {
    throw std::runtime_error("zip read back failed");
  }
  return zipped;
}

// The length and digest are taken from the archive passed in, so it must be the very bytes served
// at the address.
std::string demoAppcast(const std::string& archiveUrl, const std::string& version,
                        const std::string& archive) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\">\n<channel>\n"
         "<item>\n<title>" +
         version + "</title>\n<enclosure url=\"" + archiveUrl + "\" sparkle:version=\"" + version +
         "\" sparkle:sha256=\"" + sha256OfBytes(archive) + "\" length=\"" +
         std::to_string(archive.size()) +
         "\" type=\"application/octet-stream\"/>\n</item>\n</channel>\n</rss>\n";
}

// A program that is not set is skipped, and its feed is not published.
void publishDemoReleaseFeeds(StandinServer& server, const DemoCompanionPrograms& programs) {
  if (programs.printClient) {
    publishOne(server, *programs.printClient, kDemoPrintClientFeed, "PrintClientConsole",
               kDemoPrintClientVersion);
  }
  if (programs.fiscalCli) {
    publishOne(server, *programs.fiscalCli, kDemoFiscalCliFeed, "FiscalCli", kDemoFiscalCliVersion);
  }
}

}  // namespace pdv::standin
