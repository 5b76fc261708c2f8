#pragma once
// What the operator can ask for one leg, and how it goes to the server.

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/store/store_model.h"
#include "pdv/store_status/store_leg_status.h"
#include "pdv/store_status/store_status_exception.h"

namespace pdv {

enum class StoreStatusChoice {
  closed,        // "closed", manual
  opened,        // "opened", manual
  automatic,     // mode "auto" only: the schedule decides
  autoOverride,  // "auto" with the status opposite to the schedule's now
};

std::string_view storeStatusChoiceName(StoreStatusChoice choice);
std::optional<StoreStatusChoice> storeStatusChoiceFromName(std::string_view name);
std::string_view storeLegName(StoreLeg leg);

struct StoreLegPatch {
  std::optional<std::string> status;
  std::string mode;

  // "deliveryStatus"/"deliveryStatusMode" or "balconyStatus"/
  // "balconyStatusMode"; the status key only when a status is set.
  boost::json::object payload(StoreLeg leg) const;
};

// The choice an on/off switch of a leg stands for: an automatic leg asked
// for what its schedule gives now stays automatic; one with a schedule is
// overridden until its next change; anything else becomes manual.
StoreStatusChoice choiceForSwitch(const StoreLegStatus& leg, bool wanted);

// The patch of a choice. autoOverride needs the leg's current status
// (nothing without it).
std::optional<StoreLegPatch> storeLegPatchFor(StoreStatusChoice choice,
                                              const StoreLegStatus* current);

// The parameters of the remote call "set-store-status".
boost::json::object setStoreStatusParams(StoreLeg leg, const StoreLegPatch& patch,
                                         const std::string& storeId);

// The store record of a "set-store-status" reply. Throws
// StoreStatusException: a success without a store record, or the failure's
// code and message.
StoreModel readSetStoreStatusReply(bool success, const boost::json::object& data,
                                   const std::optional<std::string>& code,
                                   const std::optional<std::string>& message);

// The operator's text for a refused change.
std::string storeStatusErrorMessage(const StoreStatusException& error);
// The operator's text for any other failure of a change.
inline constexpr const char* kStoreStatusUnexpectedFailureMessage =
    "Sem conexão com o servidor. Tente de novo.";

}  // namespace pdv
