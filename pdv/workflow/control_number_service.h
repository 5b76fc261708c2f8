#pragma once
// Control numbers of new orders: the store's server sequence ("next-control")
// when the store uses it and the connection is up, otherwise a provisional
// number minted here. Provisional numbers are not checked against other
// orders and can repeat.

#include <memory>
#include <optional>
#include <random>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/store/store_config.h"
#include "pdv/workflow/workflow_connection.h"

namespace spdlog {
class logger;
}

namespace pdv {

struct ControlAllocation {
  std::string control;
  bool fromServer = false;

  friend bool operator==(const ControlAllocation&, const ControlAllocation&) = default;
};

class ControlNumberService {
 public:
  static constexpr int kLocalMin = 1000;
  static constexpr int kLocalMax = 9999;

  explicit ControlNumberService(WorkflowConnection connection);

  // Never fails.
  Task<ControlAllocation> allocate(std::optional<StoreConfig> config, std::string storeId);

  // Whether the configuration asks for the server sequence.
  static bool usesServerSequence(const std::optional<StoreConfig>& config);

 private:
  std::string mintLocal();

  WorkflowConnection connection_;
  std::shared_ptr<spdlog::logger> logger_;
  std::mt19937 random_;
};

extern const Provider<std::shared_ptr<ControlNumberService>> controlNumberServiceProvider;

}  // namespace pdv
