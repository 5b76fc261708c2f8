#pragma once
// What the checkout of a saved marketplace order shows about the
// marketplace: the iFood delivery codes, courier fee, scheduling window and
// dispute; the 99Food codes, delivery type, estimates, completion, the
// customer's delivery-code check and the banner's warnings and timers.

#include <date/tz.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/order/order_model.h"
#include "core/utils/utc_time.h"

namespace pdv {

// --- iFood ---------------------------------------------------------------------

// Which of the three iFood sections the checkout places for the order.
bool showsDisputeBanner(const OrderModel& order);
bool showsIfoodSchedulingSection(const OrderModel& order);
// The column of marketplace sections is shown at all (saved orders only).
bool showsMarketplaceSections(const OrderModel& order);

// percentOf(freight price, courier payout bps); 0 without a courier.
std::int64_t ifoodCourierFeeCents(const OrderModel& order);

struct IfoodScheduleTimes {
  std::optional<UtcTime> start;
  std::optional<UtcTime> end;
  std::optional<UtcTime> release;
  friend bool operator==(const IfoodScheduleTimes&, const IfoodScheduleTimes&) = default;
};
// The order's own scheduling block first, field by field, then the iFood
// schedule (its preparation start as the release).
IfoodScheduleTimes ifoodScheduleTimes(const OrderModel& order);
// "sex, 05 de dez (19:00 - 19:30)", by the start's local date.
std::string ifoodDeliveryWindowText(UtcTime start, UtcTime end, const date::time_zone* zone);
// The red strip's text, only for an open or scheduled order with a release.
std::optional<std::string> ifoodPreparationNotice(const OrderModel& order,
                                                  const date::time_zone* zone);

struct DisputeBannerLook {
  bool open = false;  // warning look; otherwise answered (info look)
  std::string text;
  friend bool operator==(const DisputeBannerLook&, const DisputeBannerLook&) = default;
};
std::optional<DisputeBannerLook> disputeBannerLook(const OrderModel& order);

// --- 99Food --------------------------------------------------------------------

std::string food99CancelStatusMessage(std::int64_t cancelStatus);

inline constexpr const char* kFood99CompletedCode = "food99_completed";
inline constexpr const char* kFood99PartialCancelCode = "food99_partial_cancel";

// Some history entry carries the marketplace's completion code.
bool food99Completed(const OrderModel& order);
// Own delivery, not completed at the marketplace, status delivery or finished.
bool food99CanVerifyCode(const OrderModel& order);
// The marketplace waits for the customer's code: the order is finished.
bool food99AwaitingCustomerCode(const OrderModel& order);

inline constexpr std::size_t kFood99CodeLength = 4;
// What the code input keeps of typed text: its digits, at most four.
std::string food99CodeInput(std::string_view typed);
// The message under the input for a failed check's code (empty: no code).
std::string food99CodeError(std::string_view failureCode);

enum class Food99RowKind {
  title,      // "Pedido 99 #12", bold
  copy,       // a copy row (emphasised: the courier's code on a violet tint)
  text,       // a plain line
  muted,      // a small muted line
  completed,  // "Concluído na 99" with a green check
};

struct Food99Row {
  Food99Row() = default;
  Food99Row(Food99RowKind rowKind, std::string rowText, std::string value = {},
            std::string toastText = {}, bool emphasise = false)
      : kind(rowKind),
        text(std::move(rowText)),
        copyValue(std::move(value)),
        toast(std::move(toastText)),
        emphasised(emphasise) {}

  Food99RowKind kind = Food99RowKind::text;
  std::string text;
  std::string copyValue;  // copy rows: what goes on the clipboard
  std::string toast;      // copy rows: the success toast
  bool emphasised = false;
  friend bool operator==(const Food99Row&, const Food99Row&) = default;
};
// The section's rows in order (without the code row); empty without a
// 99Food block.
std::vector<Food99Row> food99SectionRows(const OrderModel& order, const date::time_zone* zone);
const char* food99RowKindName(Food99RowKind kind);

// How long a canceling order may wait for the marketplace before the banner
// says the cancellation is stuck.
inline constexpr std::chrono::seconds kFood99CancelStuckAfter{300};
inline constexpr std::chrono::seconds kFood99BannerRefresh{30};
inline constexpr std::chrono::milliseconds kFood99ExpiryMargin{50};
// The longest one-shot wait the banner arms: a far deadline is reached by
// arming again (and by the 30 s refresh meanwhile), never by a timeout GLib
// could not hold.
inline constexpr std::chrono::hours kFood99LongestExpiryWait{24};

// The banner's warnings in order (without the open request's strip).
std::vector<std::string> food99BannerMessages(const OrderModel& order, UtcTime now);
// The customer's cancellation request is still answerable at `now`.
bool food99CancelApplyOpenAt(const OrderModel& order, UtcTime now);
// The one-shot wait that hides the request's strip right after its
// deadline: time left plus 50 ms, at most a day; none without a request or
// once the deadline passed.
std::optional<std::chrono::milliseconds> food99ExpiryWait(const OrderModel& order, UtcTime now);
// The 30 s refresh is useful: the order is canceling or a request is open.
bool food99BannerRefreshes(const OrderModel& order, UtcTime now);

}  // namespace pdv
