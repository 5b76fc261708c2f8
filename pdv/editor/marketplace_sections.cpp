/*
 * Turns one order into what the checkout shows about its marketplace: which sections appear, the
 * texts and rows inside them, and the waits that keep them current. Nothing is stored between
 * calls; time-dependent functions take the current moment as an argument, so a caller has to ask
 * again as time passes. On the iFood side, the merged schedule feeds the preparation notice. On
 * the 99Food side, the status history decides completion, which in turn ends the code check and
 * adds the closing row. A missing optional block yields false, zero, nothing or an empty list.
 */
#include "pdv/editor/marketplace_sections.h"

#include <algorithm>
#include <array>

#include "core/constants/enums.h"
#include "core/utils/currency_utils.h"
#include "core/utils/marketplace_rows.h"
#include "core/utils/money.h"
#include "pdv/display/date_time_display.h"
#include "pdv/input/phone_display.h"

namespace pdv {

namespace {

bool hasText(const std::optional<std::string>& text) {
  // An empty string counts as missing: it adds no row, and as a dispute status it means not
  // answered yet.
  return text && !text->empty();
}

std::optional<UtcTime> setTime(UtcTime time) {
  // A scheduling block read without the field holds the epoch.
  return time == UtcTime{} ? std::nullopt : std::optional<UtcTime>(time);
}

OrderStatusValue statusOf(const OrderModel& order) {
  return OrderStatusValue::fromString(order.statusCurrent);
}

}  // namespace

bool showsDisputeBanner(const OrderModel& order) {
  return order.ifood && order.ifood->handshake;
}

bool showsIfoodSchedulingSection(const OrderModel& order) {
  // Either source is enough, because ifoodScheduleTimes can fill its fields from both.
  return order.scheduling || (order.ifood && order.ifood->schedule);
}

bool showsMarketplaceSections(const OrderModel& order) {
  return !order.id.empty() && (showsDisputeBanner(order) || showsIfoodSchedulingSection(order) ||
                               order.isIfoodDelivery() || order.isFood99Channel());
}

std::int64_t ifoodCourierFeeCents(const OrderModel& order) {
  if (!order.courier) {
    return 0;
  }
  // A missing freight or payout percentage goes into percentOf as 0.
  const std::int64_t freight = order.freight ? order.freight->priceCents : 0;
  return percentOf(freight, order.courier->payoutPercentBps.value_or(0));
}

IfoodScheduleTimes ifoodScheduleTimes(const OrderModel& order) {
  IfoodScheduleTimes out;
  // setTime turns an epoch value into nothing, which leaves that field open for the iFood schedule
  // below. With a start of 19:00 but an epoch end, the start stays 19:00 and the end comes from
  // the iFood schedule.
  if (order.scheduling) {
    out.start = setTime(order.scheduling->deliveryStartAt);
    out.end = setTime(order.scheduling->deliveryEndAt);
    out.release = setTime(order.scheduling->releaseAt);
  }
  if (order.ifood && order.ifood->schedule) {
    const OrderSchedule& schedule = *order.ifood->schedule;
    if (!out.start) {
      out.start = schedule.deliveryStartAt;
    }
    if (!out.end) {
      out.end = schedule.deliveryEndAt;
    }
    if (!out.release) {
      out.release = schedule.preparationStartAt;
    }
  }
  return out;
}

std::string ifoodDeliveryWindowText(UtcTime start, UtcTime end, const date::time_zone* zone) {
  static constexpr std::array<const char*, 7> kWeekdays{"dom", "seg", "ter", "qua",
                                                        "qui", "sex", "sáb"};
  static constexpr std::array<const char*, 12> kMonths{"jan", "fev", "mar", "abr", "mai", "jun",
                                                       "jul", "ago", "set", "out", "nov", "dez"};
  // The calendar day is taken after conversion to the zone: a start of 01:30 UTC on the 6th, in a
  // zone three hours behind, is 22:30 on the 5th, so the text names the 5th. Flooring the UTC time
  // would name the wrong day.
  const auto local = date::make_zoned(zone, start).get_local_time();
  const auto days = date::floor<date::days>(local);
  const date::year_month_day ymd{days};
  const date::weekday weekday{days};
  const unsigned day = static_cast<unsigned>(ymd.day());
  // c_encoding counts from 0 for Sunday, so kWeekdays has to begin with "dom"; months count from
  // 1, hence the minus one below.
  std::string text = kWeekdays.at(weekday.c_encoding());
  text += ", ";
  text += (day < 10 ? "0" : "") + std::to_string(day);
  text += " de ";
  text += kMonths.at(static_cast<unsigned>(ymd.month()) - 1);
  // Only the start's date is written: a window from 23:30 to 00:30 still shows a single day.
  text += " (" + DateTimeDisplayExtensions::localTime(start, zone) + " - " +
          DateTimeDisplayExtensions::localTime(end, zone) + ")";
  return text;
}

std::optional<std::string> ifoodPreparationNotice(const OrderModel& order,
                                                  const date::time_zone* zone) {
  const OrderStatusValue status = statusOf(order);
  // In any other status the notice disappears, even if the times are still set.
  if (status != OrderStatusValue::open && status != OrderStatusValue::scheduled) {
    return std::nullopt;
  }
  const IfoodScheduleTimes times = ifoodScheduleTimes(order);
  // The start is required although the text uses only the release, so an order with a release
  // alone gets no notice.
  if (!times.start || !times.release) {
    return std::nullopt;
  }
  return "A preparação deste pedido deve começar dia " +
         DateTimeDisplayExtensions::localDateShort(*times.release, zone) + " às " +
         DateTimeDisplayExtensions::localTime(*times.release, zone);
}

std::optional<DisputeBannerLook> disputeBannerLook(const OrderModel& order) {
  if (!showsDisputeBanner(order)) {
    return std::nullopt;
  }
  // This dereference relies on showsDisputeBanner having checked both ifood and handshake.
  const std::optional<std::string>& status = order.ifood->handshake->status;
  // Without a status the request is still unanswered, the only case that sets open.
  if (!hasText(status)) {
    return DisputeBannerLook{true, "Cancelamento solicitado pelo cliente"};
  }
  if (*status == OrderHandshake::kAccepted) {
    return DisputeBannerLook{false, "Disputa aceita"};
  }
  if (*status == OrderHandshake::kRejected) {
    return DisputeBannerLook{false, "Disputa rejeitada"};
  }
  if (*status == OrderHandshake::kAlternativeReplied) {
    return DisputeBannerLook{false, "Alternativa enviada"};
  }
  // A status that matches none of the known ones still counts as answered.
  return DisputeBannerLook{false, "Disputa respondida"};
}

std::string food99CancelStatusMessage(std::int64_t cancelStatus) {
  // Tested before the switch, whose default would otherwise give these codes the general text: 944
  // names a delivery problem, while 947 matches nothing and ends as "Cancelado pela 99".
  if (cancelStatus >= 941 && cancelStatus <= 946) {
    return "Cancelado pela 99: problema na entrega";
  }
  switch (cancelStatus) {
    case 901:
      return "Cancelado pelo cliente";
    case 902:
    case 903:
      return "Cancelado pela 99: cliente não pagou/não retirou";
    case 921:
      return "Cancelado pela loja";
    case 922:
      return "Cancelado pela 99: a loja não aceitou em 5 minutos";
    case 923:
      return "Cancelado: loja offline";
    case 961:
      return "Cancelado pelo suporte da 99";
    case 971:
      return "Cancelado pelo antifraude da 99";
    case 981:
      return "Cancelado pelo sistema da 99";
    default:
      return "Cancelado pela 99";
  }
}

namespace {

bool historyHasCode(const OrderModel& order, std::string_view code) {
  if (!order.statusHistory) {
    return false;
  }
  // The whole history is searched, not just the latest entry, so a code keeps counting after later
  // status changes.
  return std::any_of(order.statusHistory->begin(), order.statusHistory->end(),
                     [code](const StatusHistory& entry) { return entry.code == code; });
}

}  // namespace

bool food99Completed(const OrderModel& order) {
  return historyHasCode(order, kFood99CompletedCode);
}

bool food99CanVerifyCode(const OrderModel& order) {
  // Completion recorded in the history overrides the status: a finished order with the completion
  // code no longer takes a customer code.
  if (!order.food99 || food99Completed(order) ||
      order.food99->deliveryType != OrderFood99::kDeliveryByStore) {
    return false;
  }
  const OrderStatusValue status = statusOf(order);
  return status == OrderStatusValue::delivery || status == OrderStatusValue::finished;
}

bool food99AwaitingCustomerCode(const OrderModel& order) {
  return statusOf(order) == OrderStatusValue::finished;
}

std::string food99CodeInput(std::string_view typed) {
  std::string digits;
  for (char c : typed) {
    // Admits ASCII digits only, and the size test drops the fifth and later ones: "12a-345"
    // becomes "1234". The result may also be shorter than four digits, so a caller can't take a
    // full code for granted.
    if (c >= '0' && c <= '9' && digits.size() < kFood99CodeLength) {
      digits.push_back(c);
    }
  }
  return digits;
}

std::string food99CodeError(std::string_view failureCode) {
  // The exact code has to come before the prefix test below, which it would also match; swapped, a
  // wrong code would get the general refusal text.
  if (failureCode == "food99_errno_12040") {
    return "Código incorreto. Confira com o cliente.";
  }
  if (failureCode == "food99_already_completed") {
    return "Este pedido já foi concluído na 99.";
  }
  if (failureCode.starts_with("food99_errno_")) {
    return "A 99 recusou o código. Tente de novo.";
  }
  return "Não foi possível validar o código. Tente de novo.";
}

std::vector<Food99Row> food99SectionRows(const OrderModel& order, const date::time_zone* zone) {
  std::vector<Food99Row> rows;
  if (!order.food99) {
    return rows;
  }
  const OrderFood99& f = *order.food99;
  // The shown text and the clipboard value are passed separately, so labels and formatting stay
  // out of what is copied.
  auto copy = [&rows](std::string text, std::string value, std::string toast,
                      bool emphasised = false) {
    rows.push_back(Food99Row{Food99RowKind::copy, std::move(text), std::move(value),
                             std::move(toast), emphasised});
  };
  if (f.orderIndex) {
    rows.push_back({Food99RowKind::title, "Pedido 99 #" + std::to_string(*f.orderIndex)});
  }
  copy("Nº 99: " + f.food99OrderId, f.food99OrderId, "Número copiado");
  if (auto label = MarketplaceRows::food99DeliveryTypeLabel(f.deliveryType)) {
    rows.push_back({Food99RowKind::text, *label});
  }
  if (hasText(f.locator)) {
    copy("Localizador: " + *f.locator, *f.locator, "Localizador copiado");
  }
  if (hasText(f.virtualPhone)) {
    std::string text = "Telefone do cliente: " + displayPhone(*f.virtualPhone);
    // The locator doubles as the extension to dial after the virtual number. It appears in the
    // text, but the clipboard gets the stored number alone.
    if (hasText(f.locator)) {
      text += " ramal " + *f.locator;
    }
    copy(std::move(text), *f.virtualPhone, "Telefone copiado");
  }
  // This code is handed to the marketplace's own courier, so it also needs that delivery type; the
  // takeaway code below is shown whenever it has text.
  if (f.deliveryType == OrderFood99::kDeliveryByMarketplace && hasText(f.handoverCode)) {
    copy("Código para o entregador da 99: " + *f.handoverCode, *f.handoverCode, "Código copiado",
         true);
  }
  if (hasText(f.takeawayCode)) {
    copy("Código de retirada: " + *f.takeawayCode, *f.takeawayCode, "Código copiado");
  }
  // Zero and negative amounts add no row. A value above zero also proves that the optional holds
  // one for the dereference.
  if (f.changeForCents.value_or(0) > 0) {
    rows.push_back({Food99RowKind::text, "Troco para " + CurrencyUtils::format(*f.changeForCents)});
  }
  if (f.expectedCookEta) {
    rows.push_back({Food99RowKind::muted, "Preparo até " + DateTimeDisplayExtensions::localTime(
                                                               *f.expectedCookEta, zone)});
  }
  if (f.expectedArrivedEta) {
    rows.push_back(
        {Food99RowKind::muted,
         "Chegada prevista " + DateTimeDisplayExtensions::localTime(*f.expectedArrivedEta, zone)});
  }
  if (food99Completed(order)) {
    rows.push_back({Food99RowKind::completed, "Concluído na 99"});
  }
  return rows;
}

const char* food99RowKindName(Food99RowKind kind) {
  switch (kind) {
    case Food99RowKind::title:
      return "title";
    case Food99RowKind::copy:
      return "copy";
    case Food99RowKind::text:
      return "text";
    case Food99RowKind::muted:
      return "muted";
    // Leaves the switch and shares the final return, which also covers a value outside the enum,
    // so every path returns a string.
    case Food99RowKind::completed:
      break;
  }
  return "completed";
}

namespace {

bool food99CancelStuck(const OrderModel& order, UtcTime now) {
  if (statusOf(order) != OrderStatusValue::canceling || !order.statusHistory) {
    return false;
  }
  // The wait counts from the newest canceling entry, so a repeated cancellation starts it again.
  // With entries at 10:00 and 10:04, the order is stuck only after 10:09. The maximum is searched
  // for, so the order of the list doesn't matter.
  std::optional<UtcTime> latest;
  for (const StatusHistory& entry : *order.statusHistory) {
    if (OrderStatusValue::fromString(entry.status) == OrderStatusValue::canceling &&
        (!latest || entry.createdAt > *latest)) {
      latest = entry.createdAt;
    }
  }
  // Without a canceling entry there is no start to measure from, so the order isn't called stuck.
  // The comparison is strict: exactly 300 seconds isn't enough.
  return latest && now - *latest > kFood99CancelStuckAfter;
}

}  // namespace

// The checks are independent, so several messages can appear together; only the last two exclude
// each other, as they need different statuses.
std::vector<std::string> food99BannerMessages(const OrderModel& order, UtcTime now) {
  std::vector<std::string> messages;
  if (!order.food99) {
    return messages;
  }
  if (order.food99->cancelStatus) {
    messages.push_back(food99CancelStatusMessage(*order.food99->cancelStatus));
  }
  if (historyHasCode(order, kFood99PartialCancelCode)) {
    messages.emplace_back("A 99 cancelou parte deste pedido: confira no app da 99");
  }
  // A failed confirmation matters only while the order is open; in other statuses the stored
  // failure time is ignored.
  if (order.food99->confirmFailedAt && statusOf(order) == OrderStatusValue::open) {
    messages.emplace_back("A 99 não aceitou a confirmação: aceite de novo ou cancele");
  }
  if (food99CancelStuck(order, now)) {
    messages.emplace_back(
        "A 99 ainda não confirmou o cancelamento. Se não mudar, cancele no app da 99.");
  }
  return messages;
}

bool food99CancelApplyOpenAt(const OrderModel& order, UtcTime now) {
  return order.food99 && order.food99->cancelApply && order.food99->cancelApply->isOpenAt(now);
}

std::optional<std::chrono::milliseconds> food99ExpiryWait(const OrderModel& order, UtcTime now) {
  if (!order.food99 || !order.food99->cancelApply) {
    return std::nullopt;
  }
  const UtcTime deadline = order.food99->cancelApply->expiresAt;
  // A deadline equal to now still gets a wait: nothing left plus the margin, 50 ms.
  if (deadline < now) {
    return std::nullopt;
  }
  // Rounding up keeps the wait from ending before the deadline, and the margin puts its end just
  // after. With 1,500 ms left the wait is 1,550 ms; with 30 hours left it is cut to 24 hours, and
  // the caller has to ask again then.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
  const auto longest =
      std::chrono::duration_cast<std::chrono::milliseconds>(kFood99LongestExpiryWait);
  return std::min(left + kFood99ExpiryMargin, longest);
}

bool food99BannerRefreshes(const OrderModel& order, UtcTime now) {
  // Both cases change with time alone: a canceling order can become stuck and an open request can
  // expire while the order itself stays the same.
  return statusOf(order) == OrderStatusValue::canceling || food99CancelApplyOpenAt(order, now);
}

}  // namespace pdv
