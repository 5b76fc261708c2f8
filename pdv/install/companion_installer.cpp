#include "pdv/install/companion_installer.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "base/async/background.h"
#include "base/crypto/sha256_hasher.h"
#include "core/exceptions/network_exception.h"
#include "core/logging/logger.h"
#include "core/store/unique_fd.h"
#include "pdv/install/companion_install_errors.h"
#include "pdv/update/unsafe_update_address.h"
#include "pdv/update/update_address.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

HttpRequest companionGet(const std::string& url) {
  HttpRequest request;
  request.url = url;
  request.timeout = CompanionInstaller::kHeaderLimit;
  return request;
}

// The archive while it arrives: a private file beside the program folder,
// removed when the install is over whatever became of it.
class ArchiveDownloadFile {
 public:
  explicit ArchiveDownloadFile(const fs::path& folder) {
    fs::create_directories(folder);
    std::string pattern = (folder / ".companion-download.XXXXXX").string();
    fd_.reset(::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd_.get() < 0) {
      throwFileError("cannot create the download file", folder, errno);
    }
    path_ = pattern;
  }
  ArchiveDownloadFile(const ArchiveDownloadFile&) = delete;
  ArchiveDownloadFile& operator=(const ArchiveDownloadFile&) = delete;
  ~ArchiveDownloadFile() { ::unlink(path_.c_str()); }

  const fs::path& path() const { return path_; }
  void write(const Bytes& chunk) { writeAllToFd(fd_.get(), chunk.data(), chunk.size(), path_); }
  void close() { fd_.close(path_); }

 private:
  fs::path path_;
  UniqueFd fd_;
};

void requireSafeCompanionAddress(const std::string& url, const char* what) {
  if (!isAllowedUpdateAddress(url)) {
    throw UnsafeUpdateAddress(what);
  }
}

void unpackCompanionArchive(fs::path archive, fs::path pluginDir, std::string executable) {
  unpackArchiveAndSwap(archive, pluginDir, executable);
}

}  // namespace

CompanionInstallTexts CompanionInstallTexts::printClient() {
  return {
      .fetchingFeed = "PrintClientConsole install: fetching appcast ",
      .feedFailed = "PrintClientConsole appcast resolution failed",
      .noDigest = "PrintClientConsole appcast has no sha256 — refusing install",
      .downloading = "PrintClientConsole install: downloading ",
      .downloadFailed = "PrintClientConsole download failed",
      .digestMismatch = "PrintClientConsole checksum mismatch",
      .digestMismatchText = "Checksum invalido: o download nao corresponde ao manifesto",
      .extractionFailed = "PrintClientConsole extraction failed",
      .complete = "PrintClientConsole install complete",
  };
}

CompanionInstallTexts CompanionInstallTexts::fiscalCli() {
  return {
      .fetchingFeed = "FiscalCli install: buscando appcast ",
      .feedFailed = "FiscalCli: appcast não resolveu",
      .noDigest = "FiscalCli: appcast sem sha256 — instalação recusada",
      .downloading = "FiscalCli install: baixando ",
      .downloadFailed = "FiscalCli: download falhou",
      .digestMismatch = "FiscalCli: checksum não confere",
      .digestMismatchText = "Checksum inválido: o download não corresponde ao manifesto",
      .extractionFailed = "FiscalCli: extração falhou",
      .complete = "FiscalCli install: concluída",
  };
}

CompanionInstaller::CompanionInstaller(std::shared_ptr<HttpStreamClient> http,
                                       CompanionInstallTarget target, const std::string& loggerName)
    : http_(std::move(http)), target_(std::move(target)), logger_(createLogger(loggerName)) {}

Task<PrintClientRelease> CompanionInstaller::latestRelease() {
  const std::string address = target_.feedUrl;
  requireSafeCompanionAddress(address, "release feed");
  std::shared_ptr<HttpStreamClient> http = http_;
  HttpRequest request = companionGet(address);
  Task<std::unique_ptr<HttpResponseStream>> opening = http->open(std::move(request));
  std::unique_ptr<HttpResponseStream> response = co_await std::move(opening);
  requireSafeCompanionAddress(response->finalUrl(), "redirected release feed");
  if (response->status() != 200) {
    throw ReleaseFeedError("HTTP " + std::to_string(response->status()) + " em " + address,
                           response->status());
  }
  std::string text;
  for (;;) {
    std::optional<Bytes> chunk = co_await response->readChunk(kStallLimit);
    if (!chunk) {
      break;
    }
    text.append(chunk->begin(), chunk->end());
    if (text.size() > kMaxFeedBytes) {
      throw ReleaseFeedError("appcast grande demais em " + address);
    }
  }
  co_return PrintClientRelease::parse(text, address);
}

Task<void> CompanionInstaller::install(std::function<void(const InstallProgress&)> onEvent,
                                       AliveToken::Guard guard) {
  const CompanionInstallTexts& texts = target_.texts;
  std::shared_ptr<HttpStreamClient> http = http_;
  std::shared_ptr<spdlog::logger> log = logger_;

  // 1. The feed.
  log->info("{}{}", texts.fetchingFeed, target_.feedUrl);
  PrintClientRelease release;
  try {
    release = co_await guarded(latestRelease(), guard);
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    // The operator reads the cause; the address and status are for support.
    log->warn("{}: {}", texts.feedFailed, error.what());
    onEvent(
        InstallError{"Falha ao resolver URL: " + companionFailureReason(std::current_exception())});
    co_return;
  }
  if (!release.sha256) {
    log->warn("{}", texts.noDigest);
    onEvent(InstallError{"Manifesto sem checksum"});
    co_return;
  }

  // 2. The archive, hashed as it arrives.
  fs::path pluginDir;
  std::optional<ArchiveDownloadFile> file;
  std::string received;
  try {
    pluginDir = target_.pluginDir();
    log->info("{}{}", texts.downloading, release.url);
    requireSafeCompanionAddress(release.url, "release archive");
    HttpRequest request = companionGet(release.url);
    Task<std::unique_ptr<HttpResponseStream>> opening = http->open(std::move(request));
    std::unique_ptr<HttpResponseStream> response = co_await guarded(std::move(opening), guard);
    requireSafeCompanionAddress(response->finalUrl(), "redirected release archive");
    if (response->status() != 200) {
      log->warn("{}: HTTP {} ao baixar {}", texts.downloadFailed, response->status(), release.url);
      onEvent(InstallError{"Falha no download: " + companionStatusReason(response->status())});
      co_return;
    }
    const std::optional<std::int64_t> total = response->contentLength();
    if (total && *total > kMaxArchiveBytes) {
      throw CompanionArchiveTooLarge("arquivo grande demais (" + std::to_string(*total) +
                                     " bytes)");
    }
    file.emplace(pluginDir.parent_path());
    Sha256Hasher hasher;
    std::int64_t count = 0;
    for (;;) {
      std::optional<Bytes> chunk = co_await guarded(response->readChunk(kStallLimit), guard);
      if (!chunk) {
        break;
      }
      count += static_cast<std::int64_t>(chunk->size());
      if (count > kMaxArchiveBytes) {
        throw CompanionArchiveTooLarge("arquivo grande demais");
      }
      file->write(*chunk);
      hasher.update(*chunk);
      onEvent(InstallDownloading{count, total});
    }
    file->close();
    received = hasher.finishHex();
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    log->warn("{}: {}", texts.downloadFailed, error.what());
    onEvent(InstallError{"Falha no download: " + companionFailureReason(std::current_exception())});
    co_return;
  }

  // 3. Nothing is unpacked unless it is the archive the feed names.
  if (received != *release.sha256) {
    log->warn("{}: {}", texts.digestMismatch,
              PrintClientIntegrityException(*release.sha256, received).what());
    onEvent(InstallError{texts.digestMismatchText});
    co_return;
  }

  // 4. Unpack and swap.
  onEvent(InstallExtracting{});
  try {
    Task<void> unpacking =
        runInBackground(&unpackCompanionArchive, file->path(), pluginDir, target_.executable);
    co_await guarded(std::move(unpacking), guard);
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    log->warn("{}: {}", texts.extractionFailed, error.what());
    onEvent(
        InstallError{"Falha ao extrair: " + companionExtractionReason(std::current_exception())});
    co_return;
  }
  log->info("{}", texts.complete);
  onEvent(InstallDone{});
}

}  // namespace pdv
