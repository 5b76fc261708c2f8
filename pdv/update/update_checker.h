#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/time/clock.h"
#include "core/net/http_client.h"
#include "pdv/update/update_manifest.h"

namespace pdv {

// Fetches "<static files>/corvel-pdv/linux/manifest.json". Nothing is caught:
// time-out, network, JSON and manifest errors reach the caller, and so does
// UnsafeUpdateAddress for a server or image address that is not https.
class UpdateChecker {
 public:
  static constexpr std::chrono::seconds kTimeout{15};

  UpdateChecker(std::shared_ptr<HttpClient> http, std::string staticFilesUrl,
                std::shared_ptr<Clock> clock);

  // The manifest, or nothing for a status other than 200 or a body that is
  // not a JSON object.
  Task<std::optional<UpdateManifest>> check();

  // The address of one check at `epochMillis`.
  static std::string manifestUrl(const std::string& staticFilesUrl, std::int64_t epochMillis);

 private:
  std::shared_ptr<HttpClient> http_;
  std::string staticFilesUrl_;
  std::shared_ptr<Clock> clock_;
};

}  // namespace pdv
