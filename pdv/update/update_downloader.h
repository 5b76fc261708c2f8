#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "base/async/task.h"
#include "core/net/http_stream_client.h"
#include "pdv/update/download_progress.h"
#include "pdv/update/update_manifest.h"

namespace pdv {

// Brings a release's program image into the updates folder: reuses a
// finished file whose digest matches, resumes a partial one with a range
// request, verifies the SHA-256 and only then renames the file into place
// and makes it executable.
//
// The file name is a plain segment checked by updateFileName(), never a
// path taken from the address; the address must be https (or loopback).
// Failures are thrown: NetworkException (time-out, socket, TLS, or
// httpProtocol "Update download failed with status N"),
// UpdateIntegrityException after deleting the partial file,
// UnsafeUpdateAddress, and file-system errors unchanged.
class UpdateDownloader {
 public:
  static constexpr std::chrono::seconds kHeaderLimit{30};
  static constexpr std::chrono::seconds kStallLimit{60};

  using ProgressCallback = std::function<void(DownloadProgress)>;

  // `updatesFolder` is asked on every download (it is created when missing).
  UpdateDownloader(std::shared_ptr<HttpStreamClient> http,
                   std::function<std::filesystem::path()> updatesFolder);

  Task<std::filesystem::path> download(UpdateManifest manifest, ProgressCallback onProgress);

  // Aborts a download in flight.
  void close();

 private:
  std::shared_ptr<HttpStreamClient> http_;
  std::function<std::filesystem::path()> updatesFolder_;
};

}  // namespace pdv
