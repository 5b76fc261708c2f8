#pragma once
// The rules of the iFood dispute drawer: its texts by dispute and
// alternative type, when an answer may be sent, the names of the disputed
// items, the evidence URLs, and the local record of a sent answer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/order/order_model.h"

namespace pdv {

enum class DisputeChoice { accept, alternative, reject };

// The operator's input, as the drawer holds it.
struct DisputeForm {
  std::optional<DisputeChoice> choice;
  std::optional<std::string> acceptReason;
  std::string acceptDetails;
  std::string amountText;  // reais with two decimals
  std::optional<std::int64_t> minutes;
  std::optional<std::string> delayReason;
  std::string rejectReason;
};

// What an answer sends; `action` is the remote call's name.
struct DisputeAnswer {
  std::string action;  // "ifood-dispute-accept", "-alternative" or "-reject"
  std::string disputeId;
  std::optional<std::string> reason;
  std::optional<std::string> detailReason;
  std::string alternativeId;
  std::string alternativeType;
  std::optional<std::int64_t> amountCents;
  std::optional<std::int64_t> additionalTimeInMinutes;
  std::optional<std::string> additionalTimeReason;
  std::string localStatus;  // "ACCEPTED", "ALTERNATIVE_REPLIED", "REJECTED"
  std::string successText;
};

inline constexpr std::size_t kDisputeRejectReasonMaxChars = 500;

const OrderHandshake* orderDispute(const OrderModel& order);
std::string disputeHeaderTitle(const OrderModel& order);
std::string disputeSubtitle(std::string_view type);
std::string disputeResolvedText(std::string_view status);
// Expired on its flag or a deadline before `now`; never without a deadline.
bool disputeExpired(const OrderHandshake& dispute, UtcTime now);

const HandshakeAlternative* disputeAlternative(const OrderHandshake& dispute);
std::string disputeAltType(const OrderHandshake& dispute);
std::int64_t disputeMaxAmountCents(const OrderHandshake& dispute);
bool disputeMonetaryAlt(const OrderHandshake& dispute);
bool disputeDelayAlt(const OrderHandshake& dispute);

std::string disputeAcceptTitle(const OrderHandshake& dispute);
std::string disputeAcceptSubtitle(std::string_view type);
std::string disputeAlternativeTitle(std::string_view altType);
std::string disputeAlternativeSubtitle(std::string_view altType);
std::string disputeRejectTitle(const OrderHandshake& dispute);

// Digits only, read as cents; 0 when none or too long.
std::int64_t disputeParseCents(std::string_view text);
bool disputeCanSubmit(const OrderHandshake& dispute, const DisputeForm& form);
// Nothing without a choice, or for an alternative of an unknown type.
std::optional<DisputeAnswer> disputeAnswer(const OrderHandshake& dispute, const DisputeForm& form);

std::optional<std::string> disputeItemName(const OrderModel& order,
                                           const std::optional<std::string>& uniqueId);
std::optional<std::string> disputeGarnishName(const OrderModel& order,
                                              const HandshakeGarnish& garnish);
// The evidences' non-empty URLs, in order.
std::vector<std::string> disputeEvidenceUrls(const OrderHandshake& dispute);

// Records a sent answer in the local copy: the order as stored now (not the
// one the drawer was opened with, which may be older than a change the
// server sent meanwhile) gets the dispute status and nothing else; its
// updated_at is kept, so the server's next version still wins. Nothing is
// queued. False when the order or its dispute is no longer stored.
bool persistDisputeStatus(ProviderContainer& container, const std::string& orderId,
                          const std::string& status);

}  // namespace pdv
