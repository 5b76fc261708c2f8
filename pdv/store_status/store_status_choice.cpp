/*
 * Translates an operator's choice for a leg into the server's fields and the server's reply into a
 * store record or an exception. A switch position becomes a choice in choiceForSwitch,
 * storeLegPatchFor makes the patch, and setStoreStatusParams flattens it beside the store id.
 * readSetStoreStatusReply handles the answer, and storeStatusErrorMessage words a refusal for the
 * operator.
 */
#include "pdv/store_status/store_status_choice.h"

namespace pdv {

std::string_view storeStatusChoiceName(StoreStatusChoice choice) {
  switch (choice) {
    case StoreStatusChoice::closed:
      return "closed";
    case StoreStatusChoice::opened:
      return "opened";
    case StoreStatusChoice::automatic:
      return "auto";
    case StoreStatusChoice::autoOverride:
      break;
  }
  return "autoOverride";
}

// Compares with the names storeStatusChoiceName gives, so both directions agree. A new choice must
// also join this list to be found.
std::optional<StoreStatusChoice> storeStatusChoiceFromName(std::string_view name) {
  for (const auto choice : {StoreStatusChoice::closed, StoreStatusChoice::opened,
                            StoreStatusChoice::automatic, StoreStatusChoice::autoOverride}) {
    if (storeStatusChoiceName(choice) == name) {
      return choice;
    }
  }
  return std::nullopt;
}

std::string_view storeLegName(StoreLeg leg) {
  return leg == StoreLeg::delivery ? "delivery" : "balcony";
}

boost::json::object StoreLegPatch::payload(StoreLeg leg) const {
  const std::string prefix(storeLegName(leg));
  boost::json::object out;
  if (status) {
    out[prefix + "Status"] = *status;
  }
  out[prefix + "StatusMode"] = mode;
  return out;
}

// During a shift, an automatic leg switched on stays automatic and one switched off becomes
// autoOverride. With no shift today and no next change, switching on gives a manual "opened".
StoreStatusChoice choiceForSwitch(const StoreLegStatus& leg, bool wanted) {
  if (leg.isAuto && wanted == leg.withinShift) {
    return StoreStatusChoice::automatic;
  }
  // nextChange also covers a leg whose hours lie only on other days, where todayShifts is empty.
  if (leg.isAuto && (!leg.todayShifts.empty() || leg.nextChange)) {
    return StoreStatusChoice::autoOverride;
  }
  return wanted ? StoreStatusChoice::opened : StoreStatusChoice::closed;
}

std::optional<StoreLegPatch> storeLegPatchFor(StoreStatusChoice choice,
                                              const StoreLegStatus* current) {
  switch (choice) {
    case StoreStatusChoice::closed:
      return StoreLegPatch{"closed", "manual"};
    case StoreStatusChoice::opened:
      return StoreLegPatch{"opened", "manual"};
    case StoreStatusChoice::automatic:
      return StoreLegPatch{std::nullopt, "auto"};
    case StoreStatusChoice::autoOverride:
      break;
  }
  if (current == nullptr) {
    return std::nullopt;
  }
  // The opposite is taken from the schedule, not from the leg's current open flag: within a shift
  // this sends "closed" even if the leg is already closed.
  return StoreLegPatch{current->withinShift ? "closed" : "opened", "auto"};
}

boost::json::object setStoreStatusParams(StoreLeg leg, const StoreLegPatch& patch,
                                         const std::string& storeId) {
  boost::json::object params;
  params["storeId"] = storeId;
  for (const auto& entry : patch.payload(leg)) {
    params[entry.key()] = entry.value();
  }
  return params;
}

StoreModel readSetStoreStatusReply(bool success, const boost::json::object& data,
                                   const std::optional<std::string>& code,
                                   const std::optional<std::string>& message) {
  // A missing and an empty message both get the fallback text, so the exception has a message in
  // either case.
  if (!success) {
    throw StoreStatusException(
        code, message && !message->empty() ? *message : "Store status update failed");
  }
  if (data.empty()) {
    throw StoreStatusException(std::nullopt, "Store status response had no store");
  }
  return StoreModel::fromJson(data);
}

std::string storeStatusErrorMessage(const StoreStatusException& error) {
  // An error without a code equals neither text and falls through to the general message.
  if (error.code() == "forbidden") {
    return "Você não tem permissão para mudar o status da loja.";
  }
  if (error.code() == "not_connected") {
    return "Sem conexão com o servidor. Reconecte para mudar o status.";
  }
  return "Não foi possível atualizar o status da loja.";
}

}  // namespace pdv
