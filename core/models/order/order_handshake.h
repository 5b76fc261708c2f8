#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/order/handshake_alternative.h"
#include "core/models/order/handshake_evidence.h"
#include "core/models/order/handshake_garnish.h"
#include "core/models/order/handshake_item.h"
#include "core/utils/utc_time.h"

namespace pdv {

// Where an iFood dispute stands, from its status and deadline.
enum class HandshakeState {
  open,      // unanswered and not past its deadline (or without one)
  expired,   // unanswered and past its deadline: no answer may be sent any more
  answered,  // a non-empty status: the store's answer or one given elsewhere
};

// A customer dispute ("handshake") of an iFood order. The terminal only ever
// changes `status`, after an answer it sent succeeded.
struct OrderHandshake {
  static constexpr const char* kAccepted = "ACCEPTED";
  static constexpr const char* kRejected = "REJECTED";
  static constexpr const char* kAlternativeReplied = "ALTERNATIVE_REPLIED";

  std::optional<std::string> disputeId;
  std::optional<std::string> action;
  std::optional<std::string> message;  // shown as "Mensagem do cliente"
  std::optional<UtcTime> expiresAt;
  // "AFTER_DELIVERY", "AFTER_DELIVERY_PARTIALLY", "DELAY"; anything else is a
  // cancellation request.
  std::optional<std::string> type;
  std::optional<std::string> timeoutAction;
  std::optional<std::string> status;
  std::optional<std::vector<std::string>> acceptCancellationReasons;
  std::optional<std::string> selectedAlternativeId;
  std::optional<std::string> selectedType;
  std::optional<std::int64_t> selectedAmountCents;  // plain integer, not tolerant
  std::optional<std::vector<HandshakeAlternative>> alternatives;
  std::optional<std::vector<HandshakeEvidence>> evidences;
  std::optional<std::vector<HandshakeItem>> items;
  std::optional<std::vector<HandshakeGarnish>> garnishItems;

  static OrderHandshake fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  bool isAnswered() const { return status && !status->empty(); }
  // A deadline equal to `now` has passed.
  HandshakeState state(UtcTime now) const;
};

}  // namespace pdv
