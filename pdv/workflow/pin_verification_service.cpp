/*
 * Sends the PIN and role to the server and reduces the reply to one PinCheckResult. A missing
 * connection ends the check before anything is sent; otherwise a successful reply is judged by its
 * two flags and a failed one by its error code.
 */
#include "pdv/workflow/pin_verification_service.h"

#include <spdlog/spdlog.h>

#include <boost/json.hpp>

#include "core/logging/logger.h"
#include "core/sync/rpc_result.h"

namespace pdv {

std::string_view pinCheckResultName(PinCheckResult result) {
  switch (result) {
    case PinCheckResult::authorized:
      return "authorized";
    case PinCheckResult::invalid:
      return "invalid";
    case PinCheckResult::locked:
      return "locked";
    case PinCheckResult::offline:
      return "offline";
    case PinCheckResult::failed:
      break;
  }
  return "failed";
}

PinVerificationService::PinVerificationService(WorkflowConnection connection)
    : connection_(std::move(connection)), logger_(createLogger("pin_verification")) {}

// Both strings are taken by value so they live in the coroutine frame across the wait; role is
// still read by the log line afterwards.
Task<PinCheckResult> PinVerificationService::verify(std::string pin, std::string role) {
  if (!connection_.isConnected()) {
    co_return PinCheckResult::offline;
  }
  boost::json::object params;
  params["role"] = role;
  params["pin"] = pin;
  // The service may be replaced while the call waits; keep what it needs.
  std::shared_ptr<spdlog::logger> logger = logger_;
  Task<RpcResult> call = connection_.call("pin-verify", std::move(params), std::chrono::seconds(5));
  const RpcResult result = co_await std::move(call);
  if (result.success) {
    const boost::json::value* required = result.data.if_contains("required");
    const boost::json::value* valid = result.data.if_contains("valid");
    const bool isRequired = required != nullptr && required->is_bool() && required->get_bool();
    const bool isValid = valid != nullptr && valid->is_bool() && valid->get_bool();
    // A wrong PIN matters only where one is required: required=true with valid=false gives
    // invalid, required=false with valid=false gives authorized.
    co_return isRequired && !isValid ? PinCheckResult::invalid : PinCheckResult::authorized;
  }
  if (result.code == "pin_locked") {
    co_return PinCheckResult::locked;
  }
  // The connection can drop after the first check, so this late loss also reports offline and
  // skips the warning below.
  if (result.code == RpcResult::kNotConnected) {
    co_return PinCheckResult::offline;
  }
  logger->warn("PIN check for {} failed: {}", role, result.code);
  co_return PinCheckResult::failed;
}

const Provider<std::shared_ptr<PinVerificationService>> pinVerificationServiceProvider{
    "pinVerificationServiceProvider", [](Ref& ref) {
      return std::make_shared<PinVerificationService>(ref.watch(workflowConnectionProvider));
    }};

}  // namespace pdv
