#pragma once
// Checks a manager PIN with the server ("pin-verify"). A PIN can only be
// checked online; every outcome is a value, never an exception.

#include <memory>
#include <string>
#include <string_view>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "pdv/workflow/workflow_connection.h"

namespace spdlog {
class logger;
}

namespace pdv {

enum class PinCheckResult { authorized, invalid, locked, offline, failed };

std::string_view pinCheckResultName(PinCheckResult result);

class PinVerificationService {
 public:
  explicit PinVerificationService(WorkflowConnection connection);

  // `role` is the permission key the PIN must unlock; the PIN is sent as
  // given (the dialog trims it).
  Task<PinCheckResult> verify(std::string pin, std::string role);

 private:
  WorkflowConnection connection_;
  std::shared_ptr<spdlog::logger> logger_;
};

extern const Provider<std::shared_ptr<PinVerificationService>> pinVerificationServiceProvider;

}  // namespace pdv
