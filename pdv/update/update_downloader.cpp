/*
 * Fetches a program image over HTTP into a partial file and hands back a path only after the
 * file's SHA-256 has matched the manifest. download() drives the rest in a fixed order: check the
 * address, try a finished file, pick a resume offset, open the response, append chunks, hash,
 * rename. The partial file's length on disk is the only resume state, so a broken transfer can go
 * on in a later call. Each opened response has its final address checked before its status is
 * looked at or its body read.
 */
#include "pdv/update/update_downloader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>

#include "base/crypto/file_digest.h"
#include "core/exceptions/network_exception.h"
#include "core/logging/logger.h"
#include "core/store/atomic_file.h"
#include "pdv/update/unsafe_update_address.h"
#include "pdv/update/update_address.h"
#include "pdv/update/update_integrity_exception.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

// The partial file while bytes arrive. Closing explicitly reports a failed
// final write; the destructor closes quietly on the failure paths, keeping
// what was written for the next attempt.
class PartialFile {
 public:
  // Never through a link planted at the partial file's name.
  PartialFile(const fs::path& path, bool append) : path_(path) {
    const int fd =
        openOwnFile(path, append ? OwnFileContents::keep : OwnFileContents::empty, append);
    file_ = ::fdopen(fd, append ? "ab" : "wb");
    // A throwing constructor means the destructor never runs, so the descriptor has to be closed
    // here. That close may overwrite errno, which failure() still needs, hence the saved copy.
    if (file_ == nullptr) {
      const int error = errno;
      ::close(fd);
      errno = error;
      throw failure("cannot open the partial download");
    }
  }
  ~PartialFile() {
    if (file_ != nullptr) {
      std::fclose(file_);
    }
  }
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  void write(const Bytes& chunk) {
    if (std::fwrite(chunk.data(), 1, chunk.size(), file_) != chunk.size()) {
      throw failure("cannot write the partial download");
    }
  }

  void close() {
    // Giving up the pointer first keeps the destructor from closing the stream a second time when
    // this method throws. Both the flush and the close can report lost bytes; the flush error came
    // first, so its errno wins over whatever fclose leaves behind.
    std::FILE* file = std::exchange(file_, nullptr);
    const bool flushed = std::fflush(file) == 0;
    const int savedErrno = errno;
    if (std::fclose(file) != 0 || !flushed) {
      errno = flushed ? errno : savedErrno;
      throw failure("cannot finish the partial download");
    }
  }

 private:
  // Reads errno at the moment of the call, so nothing that could change errno may run between the
  // failing operation and this.
  fs::filesystem_error failure(const char* what) const {
    return fs::filesystem_error(what, path_, std::error_code(errno, std::generic_category()));
  }

  fs::path path_;
  std::FILE* file_ = nullptr;
};

bool isAccepted(int status) {
  return status == 200 || status == 206;
}

HttpRequest imageRequest(const std::string& url, std::optional<std::int64_t> from) {
  HttpRequest request;
  request.url = url;
  request.timeout = UpdateDownloader::kHeaderLimit;
  // An open-ended range: 400 bytes on disk give "bytes=400-", which asks for everything from the
  // 401st byte on.
  if (from) {
    request.headers.emplace_back("Range", "bytes=" + std::to_string(*from) + "-");
  }
  return request;
}

// A redirect may not lead away from https.
void requireSafeOrigin(const HttpResponseStream& response) {
  if (!isAllowedUpdateAddress(response.finalUrl())) {
    throw UnsafeUpdateAddress("redirected program image");
  }
}

// The body of a refused answer is read only to free the connection: one that
// breaks off early is no failure of its own.
Task<void> discardBody(HttpResponseStream& response) {
  for (;;) {
    std::optional<Bytes> chunk;
    try {
      chunk = co_await response.readChunk(UpdateDownloader::kStallLimit);
    } catch (const NetworkException&) {
      co_return;
    }
    if (!chunk) {
      co_return;
    }
  }
}

// Only a partial file of our own is continued: a link at its name (or
// another name of some file) is no download of ours.
std::optional<std::int64_t> partialLength(const fs::path& partial) {
  std::error_code error;
  // symlink_status looks at the name itself instead of following a link. The error test stands
  // last so that it also covers a failed link count; each failure means there is nothing to
  // continue.
  if (!fs::is_regular_file(fs::symlink_status(partial, error)) ||
      fs::hard_link_count(partial, error) != 1 || error) {
    return std::nullopt;
  }
  const auto size = fs::file_size(partial, error);
  return error ? std::nullopt : std::optional<std::int64_t>(static_cast<std::int64_t>(size));
}

// The errors that download() answers with another file name; a rename that fails for some other
// reason is passed on to the caller.
bool isAccessRefusal(const std::error_code& code) {
  return code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
         code == std::errc::read_only_file_system || code == std::errc::text_file_busy ||
         code == std::errc::device_or_resource_busy;
}

std::string statusFailure(int status) {
  return "Update download failed with status " + std::to_string(status);
}

}  // namespace

UpdateDownloader::UpdateDownloader(std::shared_ptr<HttpStreamClient> http,
                                   std::function<fs::path()> updatesFolder)
    : http_(std::move(http)), updatesFolder_(std::move(updatesFolder)) {}

void UpdateDownloader::close() {
  http_->close();
}

Task<fs::path> UpdateDownloader::download(UpdateManifest manifest, ProgressCallback onProgress) {
  const auto log = createLogger("Update");
  // Members are read only before the first co_await; from there on the coroutine works with this
  // copy, which shares the client that close() acts on.
  std::shared_ptr<HttpStreamClient> http = http_;
  if (!isAllowedUpdateAddress(manifest.url)) {
    throw UnsafeUpdateAddress("program image");
  }
  const fs::path folder = updatesFolder_();
  fs::create_directories(folder);
  const std::string name = updateFileName(manifest.url, manifest.version);
  const fs::path target = folder / name;
  const fs::path partial = fs::path(target) += ".partial";

  std::error_code ignored;
  if (fs::exists(target, ignored)) {
    std::optional<std::string> existing;
    try {
      existing = co_await sha256OfFile(target);
    } catch (const std::exception&) {
      log->warn("Existing download unreadable; downloading again");
    }
    // An unreadable file or one with another digest falls through to a fresh download and is
    // replaced only after the new image has been verified.
    if (existing && *existing == manifest.sha256) {
      co_return target;
    }
  }

  std::int64_t offset = partialLength(partial).value_or(0);
  // With sizeBytes 1000, a partial file of 400 bytes is resumed, while one of 1000 or more is
  // fetched anew because no bytes are left to ask for. Without a known size, one byte is enough to
  // try.
  bool resume = offset >= 1 && (!manifest.sizeBytes || offset < *manifest.sizeBytes);

  HttpRequest first = imageRequest(manifest.url, resume ? std::optional(offset) : std::nullopt);
  std::unique_ptr<HttpResponseStream> response = co_await http->open(std::move(first));
  requireSafeOrigin(*response);
  if (!isAccepted(response->status())) {
    co_await discardBody(*response);
    fs::remove(partial, ignored);
    // A refusal of a plain request is final. A refused range request may only mean that the offset
    // no longer fits the server's file, so the image is requested once more from the start.
    if (!resume) {
      throw NetworkException(NetworkException::Kind::httpProtocol,
                             statusFailure(response->status()));
    }
    resume = false;
    // Lets go of the refused response before the second request is opened.
    response.reset();
    HttpRequest again = imageRequest(manifest.url, std::nullopt);
    response = co_await http->open(std::move(again));
    requireSafeOrigin(*response);
    if (!isAccepted(response->status())) {
      throw NetworkException(NetworkException::Kind::httpProtocol,
                             statusFailure(response->status()));
    }
  }
  // Only a 206 to our own range continues the file; anything else starts it
  // over, whatever lies in the partial file.
  const bool append = resume && response->status() == 206;
  // A 200 carries the whole image, so counting restarts at zero along with the emptied file;
  // keeping the old offset would inflate both progress and total.
  if (!append) {
    offset = 0;
  }
  std::optional<std::int64_t> total = manifest.sizeBytes;
  if (const auto length = response->contentLength()) {
    // The length of a 206 covers only the remaining part: offset 400 plus a length of 600 gives a
    // total of 1000.
    total = offset + *length;
  }

  {
    // The block ends the file's life before hashing starts. If readChunk() throws, the destructor
    // leaves the bytes received so far on disk, where the next call finds them through
    // partialLength().
    PartialFile file(partial, append);
    std::int64_t received = offset;
    while (true) {
      std::optional<Bytes> chunk = co_await response->readChunk(kStallLimit);
      if (!chunk) {
        break;
      }
      file.write(*chunk);
      received += static_cast<std::int64_t>(chunk->size());
      if (onProgress) {
        onProgress(DownloadProgress{received, total});
      }
    }
    file.close();
  }
  response.reset();

  // Hashes the whole file, not just the bytes of this run, so a resumed part that belongs to a
  // different image is noticed too. The file is then deleted, since resuming from it would fail
  // the same way again.
  const std::string digest = co_await sha256OfFile(partial);
  if (digest != manifest.sha256) {
    fs::remove(partial, ignored);
    throw UpdateIntegrityException();
  }

  fs::path finalFile = target;
  try {
    fs::remove(target);
    fs::rename(partial, target);
  } catch (const fs::filesystem_error& error) {
    if (!isAccessRefusal(error.code())) {
      throw;
    }
    log->warn("Update target locked; using a sibling file");
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // The time prefix gives a name apart from the locked target, such as "1700000000000-" followed
    // by the usual name. This rename is outside the try block, so its failure reaches the caller.
    finalFile = folder / (std::to_string(millis) + "-" + name);
    fs::rename(partial, finalFile);
  }
  // Executable only now that the digest matched.
  fs::permissions(finalFile, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add);
  co_return finalFile;
}

}  // namespace pdv
