#pragma once
// The cancellation drawer's rules without its widgets: which reasons an
// order is offered, when the operator may confirm, and the texts shown.

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/ifood/ifood_cancellation_reason.h"
#include "core/models/order/order_model.h"
#include "pdv/workflow/cancellation_scope_resolver.h"

namespace pdv {

inline constexpr const char* kIfoodCancellationReasonsAction = "ifood-cancellation-reasons";

// How the drawer treats an order. A finished 99Food order is treated as a
// local one; a finished iFood order keeps iFood's reasons and texts.
struct CancellationChannel {
  bool ifood = false;
  bool food99 = false;

  static CancellationChannel of(const OrderModel& order);
  // The code of the reason that asks for a written note.
  std::string_view otherCode() const { return food99 ? "1080" : "99"; }
  bool isOther(const IfoodCancellationReason& reason) const {
    return reason.cancelCodeId == otherCode();
  }
};

// The store's own reasons, for every order that is neither iFood nor an
// unfinished 99Food order.
const std::vector<IfoodCancellationReason>& localCancellationReasons();

// A reason is chosen and, for the "other" reason, the trimmed note has at
// least four characters.
bool canConfirmCancellation(const CancellationChannel& channel,
                            const std::optional<IfoodCancellationReason>& selected,
                            std::string_view note);

// Characters of the note once trimmed (UTF-8 characters, not bytes).
std::size_t cancellationNoteLength(std::string_view note);

std::string cancellationSubtitle(const CancellationChannel& channel);
std::string cancellationSuccessMessage(const CancellationChannel& channel, CancellationScope scope);

// The reply's "reasons" (anything but a list reads as none); a malformed
// reason throws JsonFormatError.
std::vector<IfoodCancellationReason> readCancellationReasonsReply(const boost::json::object& data);

// The message shown when the reasons call failed.
std::string cancellationReasonsCallError(std::string_view message);

}  // namespace pdv
