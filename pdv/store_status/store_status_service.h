#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/store/store_model.h"
#include "core/sync/sync_client.h"
#include "pdv/store_status/store_leg_status.h"
#include "pdv/store_status/store_status_choice.h"

namespace pdv {

inline constexpr const char* kSetStoreStatusAction = "set-store-status";

// Changes the open/closed status of one leg of a store on the server.
class StoreStatusService {
 public:
  static constexpr std::chrono::seconds kTimeout{12};

  explicit StoreStatusService(std::shared_ptr<SyncClient> client) : client_(std::move(client)) {}

  // The store record as the server has it after the change. Fails with
  // StoreStatusException when the server refuses, the call times out or
  // there is no connection (the sync client's codes), or the answer carries
  // no store; with JsonFormatError when the store record cannot be read.
  Task<StoreModel> setLegStatus(StoreLeg leg, StoreLegPatch patch, std::string storeId);

 private:
  std::shared_ptr<SyncClient> client_;
};

// Rebuilt with every new sync client.
extern const Provider<std::shared_ptr<StoreStatusService>> storeStatusServiceProvider;

}  // namespace pdv
