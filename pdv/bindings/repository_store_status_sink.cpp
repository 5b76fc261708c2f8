/*
 * Saves the server's store record first and announces it second, so listeners that reread find it.
 */
#include "pdv/bindings/repository_store_status_sink.h"

namespace pdv {

Task<void> RepositoryStoreStatusRecordSink::storeFromServer(StoreModel store) {
  stores_->saveAllFromSyncWithUpsert({std::make_shared<StoreModel>(std::move(store))});
  changes_->notify(ResourceType::stores);
  return ready();
}

}  // namespace pdv
