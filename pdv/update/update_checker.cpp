#include "pdv/update/update_checker.h"

#include "core/models/json/json_text.h"
#include "pdv/update/unsafe_update_address.h"
#include "pdv/update/update_address.h"

namespace pdv {

UpdateChecker::UpdateChecker(std::shared_ptr<HttpClient> http, std::string staticFilesUrl,
                             std::shared_ptr<Clock> clock)
    : http_(std::move(http)),
      staticFilesUrl_(std::move(staticFilesUrl)),
      clock_(std::move(clock)) {}

std::string UpdateChecker::manifestUrl(const std::string& staticFilesUrl,
                                       std::int64_t epochMillis) {
  return staticFilesUrl + "/corvel-pdv" + "/" + "linux" +
         "/manifest.json?t=" + std::to_string(epochMillis);
}

Task<std::optional<UpdateManifest>> UpdateChecker::check() {
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(clock_->nowUtc().time_since_epoch())
          .count();
  HttpRequest request;
  request.url = manifestUrl(staticFilesUrl_, millis);
  if (!isAllowedUpdateAddress(request.url)) {
    throw UnsafeUpdateAddress("manifest");
  }
  request.headers = {{"Accept", "application/json"}};
  request.timeout = kTimeout;
  std::shared_ptr<HttpClient> http = http_;
  HttpResponse response = co_await http->send(std::move(request));
  if (response.status != 200) {
    co_return std::nullopt;
  }
  // The body is read as UTF-8 whatever the response declares.
  const boost::json::value body = parseJsonText(response.body);
  if (!body.is_object()) {
    co_return std::nullopt;
  }
  UpdateManifest manifest = UpdateManifest::fromJson(body.get_object());
  if (!isAllowedUpdateAddress(manifest.url)) {
    throw UnsafeUpdateAddress("program image");
  }
  co_return manifest;
}

}  // namespace pdv
