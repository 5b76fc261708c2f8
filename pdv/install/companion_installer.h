#pragma once
// Installs a companion program from its release feed: reads the feed,
// downloads the archive it names to a private temporary file while hashing
// it, refuses it unless its SHA-256 is the feed's, unpacks it beside the
// installed program and swaps it in. The print client's installer is one;
// the fiscal signer's is the same with its own feed, folder and texts.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "core/net/http_stream_client.h"
#include "pdv/install/archive_unpack.h"
#include "pdv/install/companion_release.h"
#include "pdv/install/install_progress.h"

namespace spdlog {
class logger;
}

namespace pdv {

// What the installer logs and tells the operator; each program words its own.
struct CompanionInstallTexts {
  std::string fetchingFeed;        // info, followed by the feed address
  std::string feedFailed;          // warning
  std::string noDigest;            // warning
  std::string downloading;         // info, followed by the archive address
  std::string downloadFailed;      // warning
  std::string digestMismatch;      // warning
  std::string digestMismatchText;  // the operator's message
  std::string extractionFailed;    // warning
  std::string complete;            // info

  static CompanionInstallTexts printClient();
  static CompanionInstallTexts fiscalCli();
};

struct CompanionInstallTarget {
  std::string feedUrl;  // placeholders already replaced
  // Asked at each install (it reads HOME).
  std::function<std::filesystem::path()> pluginDir;
  std::string executable;  // a name inside the folder
  CompanionInstallTexts texts;
};

class CompanionInstaller {
 public:
  // Until the answer's headers arrive (connecting included), and without a
  // byte of the body.
  static constexpr std::chrono::seconds kHeaderLimit{30};
  static constexpr std::chrono::seconds kStallLimit{60};
  static constexpr std::int64_t kMaxArchiveBytes = 256LL * 1024 * 1024;
  static constexpr std::size_t kMaxFeedBytes = 1024 * 1024;

  CompanionInstaller(std::shared_ptr<HttpStreamClient> http, CompanionInstallTarget target,
                     const std::string& loggerName);

  const CompanionInstallTarget& target() const { return target_; }

  // The feed's release. Throws ReleaseFeedError ("HTTP <status> em <feed>"
  // with the status, or no enclosure), UnsafeUpdateAddress, NetworkException.
  Task<PrintClientRelease> latestRelease();

  // Reports each step to `onEvent`; never fails: a failure is the last
  // event, an InstallError whose message says in Portuguese what failed
  // (companion_install_errors.h); the technical detail is logged. Stops
  // where it is, without touching the installed program, once `guard` is
  // no longer alive.
  Task<void> install(std::function<void(const InstallProgress&)> onEvent, AliveToken::Guard guard);

 private:
  std::shared_ptr<HttpStreamClient> http_;
  CompanionInstallTarget target_;
  std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace pdv
