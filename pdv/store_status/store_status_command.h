#pragma once
// The operator's changes of a leg's open/closed status.

#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/store/store_model.h"
#include "pdv/store_status/store_leg_status.h"
#include "pdv/store_status/store_status_choice.h"

namespace pdv {

struct StoreStatusCommandState {
  std::optional<StoreLeg> changingLeg;
  std::optional<std::string> errorMessage;

  friend bool operator==(const StoreStatusCommandState&, const StoreStatusCommandState&) = default;
};

// Where the command puts the store record the server answered with: the
// local store repository (an upsert that never replaces a newer record)
// followed by a change notice for the stores resource.
class StoreStatusRecordSink {
 public:
  virtual ~StoreStatusRecordSink() = default;
  virtual Task<void> storeFromServer(StoreModel store) = 0;
};

// Must be bound by the local data store; a change is not sent without it.
extern const Provider<std::shared_ptr<StoreStatusRecordSink>> storeStatusRecordSinkProvider;

inline constexpr const char* kStoreStatusLoggerName = "StoreStatus";

class StoreStatusCommand : public Notifier<StoreStatusCommandState> {
 public:
  // Does nothing without an active store id (or, for autoOverride, without
  // a status view). Never fails: every failure ends in errorMessage.
  Task<void> apply(StoreLeg leg, StoreStatusChoice choice);
  // Delivery, then balcony unless delivery ended in an error.
  Task<void> applyBoth(StoreStatusChoice choice);
  // Keeps the leg being changed.
  void clearError();

 protected:
  StoreStatusCommandState build(Ref&) override { return {}; }

 private:
  // apply's work; false when the change ended in an error message.
  Task<bool> change(StoreLeg leg, StoreStatusChoice choice);
};

extern const NotifierProvider<StoreStatusCommand> storeStatusCommandProvider;

}  // namespace pdv
