#pragma once
// Puts the store record the server answered a status change with into the
// local store repository and announces it, so the status view (which reads
// the active store's record) follows at once.

#include <memory>

#include "core/data/data_change_notifier.h"
#include "core/repositories/store_repository.h"
#include "pdv/store_status/store_status_command.h"

namespace pdv {

class RepositoryStoreStatusRecordSink : public StoreStatusRecordSink {
 public:
  RepositoryStoreStatusRecordSink(std::shared_ptr<StoreRepository> stores,
                                  std::shared_ptr<DataChangeNotifier> changes)
      : stores_(std::move(stores)), changes_(std::move(changes)) {}

  // The sync-style upsert: a local record with a later updated_at stays.
  Task<void> storeFromServer(StoreModel store) override;

 private:
  std::shared_ptr<StoreRepository> stores_;
  std::shared_ptr<DataChangeNotifier> changes_;
};

}  // namespace pdv
