/*
 * Builds the error for an adjustment kind that matches no member; a missing or null kind shows as
 * "null" in the message.
 */
#include "core/models/courier_service/courier_enums.h"

#include "core/models/courier_service/courier_json_reader.h"

namespace pdv {

void SettlementAdjustmentKindTraits::failUnknown(const boost::json::value* json) {
  throw CourierFormatError("Unknown adjustment kind \"" + jsonValueText(json) + "\"");
}

}  // namespace pdv
