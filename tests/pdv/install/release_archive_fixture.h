#pragma once
// Release archives for the companion installers' tests: a zip built with
// the library the installer reads it with, and files read back whole.

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/crypto/file_digest.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::test {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// A zip archive of the entries (a name ending in "/" is a folder), written
// to "archive.zip" in `scratch` and returned as bytes.
inline std::string zipOf(const std::filesystem::path& scratch, const ZipEntries& entries) {
  const std::filesystem::path file = scratch / "archive.zip";
  std::filesystem::remove(file);
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    throw std::runtime_error("zip_open failed");
  }
  for (const auto& [name, body] : entries) {
    if (name.ends_with("/")) {
      zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    zip_source_t* source = zip_source_buffer(archive, body.data(), body.size(), 0);
    if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
      zip_source_free(source);
      throw std::runtime_error("zip_file_add failed for " + name);
    }
  }
  if (zip_close(archive) != 0) {
    throw std::runtime_error("zip_close failed");
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline std::string readWholeText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A companion program's release feed and archive on the stand-in's static
// files.
class ReleasePublisher {
 public:
  ReleasePublisher(standin::StandinServer& server, std::filesystem::path scratch,
                   std::string feedPath, std::string archivePath, std::string version)
      : server_(server),
        scratch_(std::move(scratch)),
        feedPath_(std::move(feedPath)),
        archivePath_(std::move(archivePath)),
        version_(std::move(version)) {
    std::filesystem::create_directories(scratch_);
  }

  const std::string& feedPath() const { return feedPath_; }
  const std::string& archivePath() const { return archivePath_; }
  std::string feedUrl() const { return server_.baseUrl() + "/static" + feedPath_; }
  std::string archiveUrl() const { return server_.baseUrl() + "/static" + archivePath_; }

  // The archive of the entries, and a feed naming it with `digest` (its
  // own SHA-256 when none is given; an empty one leaves the attribute out).
  // The archive's bytes.
  std::string publish(const ZipEntries& entries, std::optional<std::string> digest = {}) {
    const std::string zip = zipOf(scratch_, entries);
    server_.staticFiles().put(archivePath_, zip, "application/zip");
    publishFeedNaming(zip, digest.value_or(sha256OfBytes(zip)));
    return zip;
  }
  // A feed naming the archive `zip` with `digest`, attributes under `prefix`.
  void publishFeedNaming(const std::string& zip, const std::string& digest,
                         const std::string& prefix = "sparkle:") {
    publishFeed("<rss><channel><item><title>" + version_ + "</title><enclosure url=\"" +
                archiveUrl() + "\" " + prefix + "version=\"" + version_ + "\"" +
                (digest.empty() ? std::string() : " " + prefix + "sha256=\"" + digest + "\"") +
                " length=\"" + std::to_string(zip.size()) + "\"/></item></channel></rss>");
  }
  void publishFeed(const std::string& feed) {
    server_.staticFiles().put(feedPath_, feed, "application/xml");
  }

  int requestsOf(const std::string& path) const {
    const auto& requests = server_.staticFiles().requests();
    return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                          [&](const auto& r) { return r.path == path; }));
  }

 private:
  standin::StandinServer& server_;
  std::filesystem::path scratch_;
  std::string feedPath_;
  std::string archivePath_;
  std::string version_;
};

// The names in a folder, sorted.
inline std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace pdv::test
