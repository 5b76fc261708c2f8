/*
 * Sends the store's answers to iFood disputes through the server and loads the evidence images.
 * The answers share one sender, which reduces the remote result to success, message and code.
 * Image requests are merged: the first caller for a key starts a detached download, later ones
 * join its list of waiters, and all get the same result when it ends. The map of running downloads
 * is shared with the download itself, which removes its own entry.
 */
#include "pdv/workflow/ifood_dispute_service.h"

#include <spdlog/spdlog.h>

#include <boost/json.hpp>

#include "base/async/background.h"
#include "base/encoding/base64.h"
#include "core/logging/logger.h"
#include "core/sync/sync_providers.h"

namespace pdv {

namespace {

// An absent text is sent as an explicit JSON null, so the key is present either way.
boost::json::value optionalText(const std::optional<std::string>& text) {
  return text ? boost::json::value(*text) : boost::json::value(nullptr);
}

}  // namespace

// Message and code are filled only on failure; a success carries neither.
DisputeActionResult DisputeActionResult::from(const RpcResult& result) {
  if (result.success) {
    return {true, std::nullopt, std::nullopt};
  }
  return {false, result.message, result.code};
}

// Decodes the images of a reply, one entry per object and in the same order. A failed image keeps
// its entry and carries an error, so one bad image does not hide the others. It works on its
// argument alone, which lets it run in the background.
std::vector<DisputeImageEntry> decodeDisputeImages(const boost::json::array& images) {
  std::vector<DisputeImageEntry> out;
  for (const boost::json::value& value : images) {
    const boost::json::object* image = value.if_object();
    if (image == nullptr) {
      continue;
    }
    DisputeImageEntry entry;
    std::optional<std::string> decodeError;
    // A missing or null "base64" is not a decoding error: the entry simply has no bytes.
    if (const boost::json::value* base64 = image->if_contains("base64");
        base64 != nullptr && !base64->is_null()) {
      const boost::json::string* text = base64->if_string();
      if (text != nullptr) {
        entry.bytes = base64Decode(std::string_view(text->data(), text->size()));
      }
      // Reached both for a value that is not text and for text that cannot be decoded: {"base64":
      // 5} gives an entry without bytes and the error "decode".
      if (!entry.bytes) {
        decodeError = "decode";
      }
    }
    // The server's own error takes precedence over the local one, because it tells more about the
    // cause.
    if (const boost::json::value* error = image->if_contains("error");
        error != nullptr && error->is_string()) {
      entry.error = std::string(error->get_string());
    } else {
      entry.error = decodeError;
    }
    out.push_back(std::move(entry));
  }
  return out;
}

boost::json::object disputeAlternativeParams(
    const std::string& disputeId, const std::string& alternativeId,
    const std::string& alternativeType, std::optional<std::int64_t> amountCents,
    std::optional<std::int64_t> additionalTimeInMinutes,
    const std::optional<std::string>& additionalTimeReason) {
  // Only the values that are given get a key. With none of them, "metadata" is still sent, as an
  // empty object.
  boost::json::object metadata;
  if (amountCents) {
    // The amount travels as text in cents: 1250 becomes {"value": "1250", "currency": "BRL"}.
    metadata["amount"] =
        boost::json::object{{"value", std::to_string(*amountCents)}, {"currency", "BRL"}};
  }
  if (additionalTimeInMinutes) {
    metadata["additionalTimeInMinutes"] = *additionalTimeInMinutes;
  }
  if (additionalTimeReason) {
    metadata["additionalTimeReason"] = *additionalTimeReason;
  }
  return boost::json::object{{"disputeId", disputeId},
                             {"alternativeId", alternativeId},
                             {"alternativeType", alternativeType},
                             {"metadata", std::move(metadata)}};
}

// The map is held by shared pointer so that a detached download can keep it alive and clear its
// entry later.
IFoodDisputeService::IFoodDisputeService(std::shared_ptr<SyncClient> client)
    : client_(std::move(client)),
      logger_(createLogger(kIFoodDisputeServiceLoggerName)),
      inFlight_(std::make_shared<InFlight>()) {}

Task<DisputeActionResult> IFoodDisputeService::accept(std::string disputeId,
                                                      std::optional<std::string> reason,
                                                      std::optional<std::string> detailReason) {
  logger_->info("Dispute accept: {}", disputeId);
  boost::json::object params{{"disputeId", disputeId}, {"reason", optionalText(reason)}};
  // Unlike the reason, which is sent as null, a missing detail is left out altogether.
  if (detailReason) {
    params["detailReason"] = *detailReason;
  }
  return send(client_, "ifood-dispute-accept", std::move(params));
}

Task<DisputeActionResult> IFoodDisputeService::reject(std::string disputeId,
                                                      std::optional<std::string> reason) {
  logger_->info("Dispute reject: {}", disputeId);
  boost::json::object params{{"disputeId", disputeId}, {"reason", optionalText(reason)}};
  return send(client_, "ifood-dispute-reject", std::move(params));
}

Task<DisputeActionResult> IFoodDisputeService::submitAlternative(
    std::string disputeId, std::string alternativeId, std::string alternativeType,
    std::optional<std::int64_t> amountCents, std::optional<std::int64_t> additionalTimeInMinutes,
    std::optional<std::string> additionalTimeReason) {
  logger_->info("Dispute alternative: {} / {} / {}", disputeId, alternativeId, alternativeType);
  boost::json::object params =
      disputeAlternativeParams(disputeId, alternativeId, alternativeType, amountCents,
                               additionalTimeInMinutes, additionalTimeReason);
  return send(client_, "ifood-dispute-alternative", std::move(params));
}

// The client comes in by value, so the coroutine keeps it alive until the reply has arrived.
Task<DisputeActionResult> IFoodDisputeService::send(std::shared_ptr<SyncClient> client,
                                                    std::string action,
                                                    boost::json::object params) {
  Task<RpcResult> sending =
      client->sendRpcRequest(std::move(action), std::move(params), kMarketplaceCallTimeout);
  RpcResult result = co_await sending;
  co_return DisputeActionResult::from(result);
}

Task<DisputeImagesResult> IFoodDisputeService::fetchImages(std::string disputeId,
                                                           std::vector<std::string> urls) {
  // Without URLs the answer is an empty result at once, with no remote call.
  if (urls.empty()) {
    return ready(DisputeImagesResult{});
  }
  // Same dispute and same URLs in the same order: the same download.
  std::string key = disputeId + "::";
  // Dispute "d1" with URLs "a" and "b" gives the key "d1::a|b"; the same URLs in reverse order
  // make another key and a second download.
  for (std::size_t i = 0; i < urls.size(); ++i) {
    key += (i == 0 ? "" : "|") + urls[i];
  }
  Completer<DisputeImagesResult> waiter;
  // The task is taken before the completer is moved into a waiter list, because the moved-from
  // completer can no longer supply it.
  Task<DisputeImagesResult> result = waiter.task();
  if (auto it = inFlight_->find(key); it != inFlight_->end()) {
    logger_->debug("Dispute images fetch dedup: {}", disputeId);
    // Joining the list is enough: the running download completes this waiter together with the
    // others.
    it->second->waiters.push_back(std::move(waiter));
    return result;
  }
  logger_->info("Dispute images: {} ({} URLs)", disputeId, urls.size());
  auto pending = std::make_shared<Pending>();
  pending->waiters.push_back(std::move(waiter));
  // The entry must be in place before the download starts, since the download finds its waiters
  // through it. Started first, a download that ended at once would find no entry, and the caller
  // would wait forever. The key is copied here because it is moved only on the next line.
  inFlight_->emplace(key, std::move(pending));
  download(client_, logger_, inFlight_, std::move(key), std::move(disputeId), std::move(urls))
      .detach();
  return result;
}

// Runs one download and hands its result to the waiters. Client, logger and map arrive as shared
// pointers, so the coroutine holds them until it ends, whatever becomes of the service.
Task<void> IFoodDisputeService::download(std::shared_ptr<SyncClient> client,
                                         std::shared_ptr<spdlog::logger> logger,
                                         std::shared_ptr<InFlight> inFlight, std::string key,
                                         std::string disputeId, std::vector<std::string> urls) {
  DisputeImagesResult result;
  try {
    Task<DisputeImagesResult> fetching =
        doFetchImages(std::move(client), std::move(disputeId), std::move(urls));
    result = co_await fetching;
  } catch (const std::exception& e) {
    logger->error("Failed to fetch dispute images: {}", e.what());
    result = DisputeImagesResult{{}, "Falha ao carregar evidências"};
  }
  // A later request downloads again.
  std::shared_ptr<Pending> pending;
  if (auto it = inFlight->find(key); it != inFlight->end()) {
    // The list is taken out and the entry erased before any waiter is completed, so a waiter that
    // asks again at once starts a new download instead of joining a finished one.
    pending = std::move(it->second);
    inFlight->erase(it);
  }
  if (pending) {
    for (Completer<DisputeImagesResult>& waiter : pending->waiters) {
      // Each waiter gets the same result, errors included.
      waiter.complete(result);
    }
  }
}

// Asks the server for the images and decodes them. A refused call returns the server's message;
// exceptions are left to download.
Task<DisputeImagesResult> IFoodDisputeService::doFetchImages(std::shared_ptr<SyncClient> client,
                                                             std::string disputeId,
                                                             std::vector<std::string> urls) {
  boost::json::array list;
  for (std::string& url : urls) {
    list.emplace_back(std::move(url));
  }
  boost::json::object params{{"disputeId", disputeId}, {"urls", std::move(list)}};
  Task<RpcResult> sending =
      client->sendRpcRequest("ifood-dispute-images", std::move(params), kMarketplaceCallTimeout);
  RpcResult reply = co_await sending;
  if (!reply.success) {
    co_return DisputeImagesResult{{}, reply.message};
  }
  const boost::json::value* images = reply.data.if_contains("images");
  // A successful reply without an image list means no evidence, not an error.
  if (images == nullptr || !images->is_array()) {
    co_return DisputeImagesResult{};
  }
  boost::json::array objects;
  for (const boost::json::value& image : images->get_array()) {
    // Items that are not objects are dropped here, so the background step receives usable entries
    // only.
    if (image.is_object()) {
      objects.push_back(image);
    }
  }
  // Decoding may be heavy, so it is handed to the background. The array is moved in, which leaves
  // the task working on data of its own.
  Task<std::vector<DisputeImageEntry>> decoding =
      runInBackground(&decodeDisputeImages, std::move(objects));
  std::vector<DisputeImageEntry> decoded = co_await decoding;
  co_return DisputeImagesResult{std::move(decoded), std::nullopt};
}

const Provider<std::shared_ptr<IFoodDisputeService>> ifoodDisputeServiceProvider{
    "ifoodDisputeServiceProvider",
    [](Ref& ref) { return std::make_shared<IFoodDisputeService>(ref.watch(syncClientProvider)); }};

}  // namespace pdv
