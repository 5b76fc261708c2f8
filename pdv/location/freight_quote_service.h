#pragma once

#include <memory>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/sync/sync_client.h"
#include "pdv/location/freight_quote.h"

namespace pdv {

// Asks the server for the price and time of a delivery fee at a point.
class FreightQuoteService {
 public:
  explicit FreightQuoteService(std::shared_ptr<SyncClient> client) : client_(std::move(client)) {}

  // Never fails: a refused or unanswered call is FreightQuoteFailed, a
  // success without a quote FreightNotCovered. Only an unreadable reply is
  // logged; the transport's own failures are not.
  Task<FreightQuoteOutcome> quote(std::string freightId, double lat, double lng);

 private:
  std::shared_ptr<SyncClient> client_;
};

inline constexpr const char* kFreightQuoteLoggerName = "FreightQuote";

// Rebuilt with every new sync client.
extern const Provider<std::shared_ptr<FreightQuoteService>> freightQuoteServiceProvider;

}  // namespace pdv
