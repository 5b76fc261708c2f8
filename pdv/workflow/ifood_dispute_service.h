#pragma once
// The answers to an iFood dispute and the download of its evidence images,
// each a remote call the server relays to iFood. Nothing here fails: every
// transport or server failure becomes part of the result.

#include <boost/json/object.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/sync/sync_client.h"
#include "pdv/workflow/marketplace_results.h"

namespace spdlog {
class logger;
}

namespace pdv {

// The server waits on the marketplace, so these calls get more time than
// the default remote call.
inline constexpr std::chrono::seconds kMarketplaceCallTimeout{60};

class IFoodDisputeService {
 public:
  explicit IFoodDisputeService(std::shared_ptr<SyncClient> client);

  Task<DisputeActionResult> accept(std::string disputeId, std::optional<std::string> reason,
                                   std::optional<std::string> detailReason = std::nullopt);
  Task<DisputeActionResult> reject(std::string disputeId, std::optional<std::string> reason);
  Task<DisputeActionResult> submitAlternative(
      std::string disputeId, std::string alternativeId, std::string alternativeType,
      std::optional<std::int64_t> amountCents = std::nullopt,
      std::optional<std::int64_t> additionalTimeInMinutes = std::nullopt,
      std::optional<std::string> additionalTimeReason = std::nullopt);

  // Identical requests (same dispute, same URLs in the same order) made
  // while one is in flight share its remote call and its result.
  Task<DisputeImagesResult> fetchImages(std::string disputeId, std::vector<std::string> urls);

  // Number of downloads in flight (for tests and diagnostics).
  std::size_t inFlightCount() const { return inFlight_->size(); }

 private:
  struct Pending {
    std::vector<Completer<DisputeImagesResult>> waiters;
  };
  using InFlight = std::unordered_map<std::string, std::shared_ptr<Pending>>;

  static Task<DisputeActionResult> send(std::shared_ptr<SyncClient> client, std::string action,
                                        boost::json::object params);
  static Task<void> download(std::shared_ptr<SyncClient> client,
                             std::shared_ptr<spdlog::logger> logger,
                             std::shared_ptr<InFlight> inFlight, std::string key,
                             std::string disputeId, std::vector<std::string> urls);
  static Task<DisputeImagesResult> doFetchImages(std::shared_ptr<SyncClient> client,
                                                 std::string disputeId,
                                                 std::vector<std::string> urls);

  std::shared_ptr<SyncClient> client_;
  std::shared_ptr<spdlog::logger> logger_;
  std::shared_ptr<InFlight> inFlight_;
};

inline constexpr const char* kIFoodDisputeServiceLoggerName = "IFoodDisputeService";

// The parameters of "ifood-dispute-alternative": the amount as decimal text
// in BRL, the extra time and its reason, each only when given (an empty
// metadata object when none is).
boost::json::object disputeAlternativeParams(
    const std::string& disputeId, const std::string& alternativeId,
    const std::string& alternativeType, std::optional<std::int64_t> amountCents,
    std::optional<std::int64_t> additionalTimeInMinutes,
    const std::optional<std::string>& additionalTimeReason);

// Decodes the evidence objects of a reply (pure; runs on a worker).
std::vector<DisputeImageEntry> decodeDisputeImages(const boost::json::array& images);

// Rebuilt with every new sync client.
extern const Provider<std::shared_ptr<IFoodDisputeService>> ifoodDisputeServiceProvider;

}  // namespace pdv
