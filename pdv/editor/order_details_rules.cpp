/*
 * Turns a saved order's status, times and flags into the Portuguese texts and control states of
 * its details bar. No clock is read here: callers pass `now` and the time zone, so equal inputs
 * give equal results. Elapsed time takes two steps, clamped seconds first and their wording
 * second, while the creation text compares calendar dates instead. The fiscal and cancel rules map
 * a status to a ready-made control, and the history helpers label statuses and sort a copy of the
 * order's entries.
 */
#include "pdv/editor/order_details_rules.h"

#include <algorithm>

#include "pdv/display/date_time_display.h"

namespace pdv {

namespace {

// The date is cut from local time, not UTC: 01:30 UTC in a zone three hours behind is 22:30 of the
// day before, and that earlier date is returned.
date::year_month_day detailsLocalDate(UtcTime time, const date::time_zone* zone) {
  const auto local = date::make_zoned(zone, time).get_local_time();
  return date::year_month_day{date::floor<date::days>(local)};
}

}  // namespace

std::chrono::seconds orderDetailsElapsed(UtcTime createdAt, UtcTime now) {
  if (now <= createdAt) {
    return std::chrono::seconds(0);
  }
  return std::chrono::floor<std::chrono::seconds>(now - createdAt);
}

// 65 minutes give hours 1 and rest 5, so "1h 5min"; 120 leave rest 0 and give "2h". Hours are not
// turned into days, so 1500 minutes read "25h".
std::string orderDetailsElapsedText(std::chrono::seconds elapsed) {
  const std::int64_t minutes = std::chrono::floor<std::chrono::minutes>(elapsed).count();
  if (minutes < 1) {
    return "agora";
  }
  if (minutes < 60) {
    return std::to_string(minutes) + " min";
  }
  const std::int64_t hours = minutes / 60;
  const std::int64_t rest = minutes - hours * 60;
  if (rest == 0) {
    return std::to_string(hours) + "h";
  }
  return std::to_string(hours) + "h " + std::to_string(rest) + "min";
}

std::string orderCreatedAtText(UtcTime createdAt, UtcTime now, const date::time_zone* zone) {
  // sys_days turns a year-month-day into a day count, so the subtraction works across month ends.
  // An order created at 23:50 and read at 00:10 gives 1, "Ontem", though 20 minutes passed; a
  // creation date after today gives a negative count and falls to the short date.
  const auto created = date::sys_days{detailsLocalDate(createdAt, zone)};
  const auto today = date::sys_days{detailsLocalDate(now, zone)};
  const auto days = (today - created).count();
  std::string day;
  if (days == 0) {
    day = "Hoje";
  } else if (days == 1) {
    day = "Ontem";
  } else {
    day = DateTimeDisplayExtensions::localDateShort(createdAt, zone);
  }
  return day + " " + DateTimeDisplayExtensions::localTime(createdAt, zone);
}

// A refusal wins over a note in label, tooltip and look. Either one enables the control whatever
// the status, so a canceled order with a note still reads "Ver NFC-e".
FiscalControl fiscalControlFor(OrderStatusValue status, bool hasNote, bool refused) {
  FiscalControl out;
  out.enabled = status == OrderStatusValue::finished || hasNote || refused;
  out.label = refused ? "NFC-e rejeitada" : hasNote ? "Ver NFC-e" : "Emitir NFC-e";
  if (!out.enabled) {
    out.tooltip = "Disponível após finalizar";
  } else if (refused) {
    out.tooltip = "A SEFAZ recusou a nota deste pedido — abra para ver o motivo";
  } else {
    out.tooltip = out.label;
  }
  out.look = refused       ? FiscalControlLook::refused
             : out.enabled ? FiscalControlLook::enabled
                           : FiscalControlLook::disabled;
  return out;
}

std::optional<CancelControl> cancelControlFor(OrderStatusValue status) {
  switch (status) {
    case OrderStatusValue::canceled:
    case OrderStatusValue::refused:
    case OrderStatusValue::refunded:
      return std::nullopt;
    case OrderStatusValue::newItems:
      return CancelControl{CancelControlKind::rejectItems, "Rejeitar", "Rejeitar Itens"};
    case OrderStatusValue::open:
      return CancelControl{CancelControlKind::refuse, "Recusar", "Recusar Pedido"};
    // Any status not named above, canceling and finished included, gets the plain cancel control.
    default:
      return CancelControl{CancelControlKind::cancel, "Cancelar", "Cancelar Pedido"};
  }
}

const char* cancelControlKindName(CancelControlKind kind) {
  switch (kind) {
    case CancelControlKind::rejectItems:
      return "rejectItems";
    case CancelControlKind::refuse:
      return "refuse";
    case CancelControlKind::cancel:
      break;
  }
  return "cancel";
}

const std::vector<PrintMenuEntry>& printMenuEntries() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<PrintMenuEntry> entries{
      {"Pedido", {PrintType::order}},
      {"Ordem de Produção", {PrintType::production}},
      {"Todas", {PrintType::order, PrintType::production}},
  };
  return entries;
}

std::string conversationTooltip(bool usesInbox) {
  return usesInbox ? "Abrir conversa do WhatsApp" : "Abrir no WhatsApp deste computador";
}

std::string historyStatusLabel(std::string_view status) {
  switch (OrderStatusValue::fromString(status)) {
    case OrderStatusValue::processing:
      return "Preparando";
    case OrderStatusValue::refused:
      return "Recusado";
    case OrderStatusValue::refunded:
      return "Estornado";
    case OrderStatusValue::paid:
      return "Pago";
    case OrderStatusValue::open:
      return "Novo";
    case OrderStatusValue::scheduled:
      return "Agendado";
    case OrderStatusValue::pending:
      return "Pendente";
    case OrderStatusValue::ready:
      return "Pronto";
    case OrderStatusValue::delivery:
      return "Em entrega";
    case OrderStatusValue::finished:
      return "Finalizado";
    case OrderStatusValue::canceling:
      return "Cancelando";
    case OrderStatusValue::canceled:
      return "Cancelado";
    case OrderStatusValue::cancellationRequested:
      return "Cancelamento solicitado";
    case OrderStatusValue::newItems:
      return "Novos Itens";
  }
  return "Pendente";
}

std::vector<StatusHistory> historyNewestFirst(const OrderModel& order) {
  // value_or copies, so the order's own history is not rearranged; stable_sort leaves entries with
  // equal times in their stored sequence.
  std::vector<StatusHistory> entries = order.statusHistory.value_or(std::vector<StatusHistory>{});
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const StatusHistory& a, const StatusHistory& b) { return a.createdAt > b.createdAt; });
  return entries;
}

}  // namespace pdv
