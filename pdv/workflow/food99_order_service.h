#pragma once
// The terminal's answers to 99Food, relayed by the server: the answer to a
// customer's cancellation request and the check of the delivery code.

#include <memory>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/sync/rpc_result.h"
#include "core/sync/sync_client.h"

namespace spdlog {
class logger;
}

namespace pdv {

class Food99OrderService {
 public:
  explicit Food99OrderService(std::shared_ptr<SyncClient> client);

  // The remote call's result as it came; never fails.
  Task<RpcResult> answerCancelApply(bool agree, std::string orderId);
  // The code is a secret between the courier and the customer: it goes to
  // the server and nowhere else (never into the log).
  Task<RpcResult> verifyDeliveryCode(std::string code, std::string orderId);

 private:
  std::shared_ptr<SyncClient> client_;
  std::shared_ptr<spdlog::logger> logger_;
};

inline constexpr const char* kFood99OrderServiceLoggerName = "Food99OrderService";

// Rebuilt with every new sync client.
extern const Provider<std::shared_ptr<Food99OrderService>> food99OrderServiceProvider;

}  // namespace pdv
