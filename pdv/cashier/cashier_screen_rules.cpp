/*
 * Turns register values into the texts, colours and movement records the cash register screens
 * show, and keeps the movement list they page through. The text and colour rules depend only on
 * their arguments, while the pager holds state between calls. Its reset reads the whole register
 * to take a fingerprint, then fills the list with the first page or the filtered whole; later
 * loads append to it. Fetched results enter through the apply methods, which compare generations
 * so that a late answer cannot land in a newer list.
 */
#include "pdv/cashier/cashier_screen_rules.h"

#include <cstdlib>
#include <utility>

#include "core/printing/receipt_text.h"
#include "core/utils/currency_utils.h"
#include "core/utils/date_format_utils.h"
#include "core/utils/text_utils.h"
#include "pdv/cashier/cashier_notifier.h"
#include "pdv/input/currency_field_rules.h"

namespace pdv {

namespace {

constexpr const char* kCashierNoReceiverText =
    "Nenhum computador recebeu a impressão. Ligue \"Receber impressões do celular\" no PDV do "
    "computador.";

// |cents| without overflow at the lowest value (its text is that of the
// value itself without the sign).
std::string cashierAbsoluteMoney(std::int64_t cents) {
  std::string text = ReceiptText::money(cents);
  // Only a leading minus is cut: -123456 turns from "-1.234,56" into "1.234,56", while zero and
  // positive amounts pass unchanged.
  if (!text.empty() && text.front() == '-') {
    text.erase(0, 1);
  }
  return text;
}

// A queued job counts as success, like a sent one. The two setup problems have fixed texts
// whatever was being printed, so callers word only the sent, queued and failed outcomes.
CashierToastText cashierPrintToastOf(PrintDispatchResult result, const char* sent,
                                     const char* queued, const char* failed) {
  switch (result) {
    case PrintDispatchResult::sent:
      return {true, sent};
    case PrintDispatchResult::queued:
      return {true, queued};
    case PrintDispatchResult::notConfigured:
      return {false, "Impressora não configurada"};
    case PrintDispatchResult::noReceiver:
      return {false, kCashierNoReceiverText};
    // Leaves the switch so that an error, or a value outside the enumerators, ends in the caller's
    // failure text.
    case PrintDispatchResult::error:
      break;
  }
  return {false, failed};
}

}  // namespace

std::string cashierBrl(std::int64_t cents) {
  // The minus goes before the currency, so the amount must come without its own sign: -500 gives
  // "-R$ 5,00".
  return (cents < 0 ? "-R$ " : "R$ ") + cashierAbsoluteMoney(cents);
}

std::string cashierOrderCountText(std::int64_t count) {
  return count == 1 ? std::string("1 pedido") : std::to_string(count) + " pedidos";
}

CashierDifferenceLook closingDifferenceLook(std::int64_t differenceCents) {
  // The closing dialog writes every other amount with the app's money format
  // (a no-break space after "R$"); the difference reads the same way.
  const std::string amount = "R$\u00A0" + cashierAbsoluteMoney(differenceCents);
  // -2 reads as a shortage of R$ 0,02, while -1, 0 and 1 pass both checks and reach the last
  // return, where "OK" replaces the amount.
  if (differenceCents <= -2) {
    return {"Falta", amount, AppPalette::warning};
  }
  if (differenceCents >= 2) {
    return {"Sobra", amount, AppPalette::information};
  }
  return {"Caixa fechando corretamente", "OK", AppPalette::success};
}

CashierDifferenceLook summaryDifferenceLook(std::int64_t differenceCents) {
  // No cent is tolerated here, unlike in the closing dialog: -1 shows "Falta" with "R$ 0,01" in
  // the error colour.
  const Argb colour = differenceCents < 0    ? AppPalette::error
                      : differenceCents == 0 ? AppPalette::mutedText
                                             : AppPalette::success;
  return {differenceCents < 0 ? "Falta" : "Sobra", "R$ " + cashierAbsoluteMoney(differenceCents),
          colour};
}

CashierMoneyRowLook cashierMoneyRowLook(std::int64_t cents, bool isSigned, bool greenWhenPositive) {
  CashierMoneyRowLook look;
  // Only the plus is added, since the money text already carries the minus of a negative amount. A
  // signed 500 gives "+5,00"; a signed zero gets no sign.
  look.text = (isSigned && cents > 0 ? "+" : "") + ReceiptText::money(cents);
  if (cents < 0) {
    look.colour = AppPalette::error;
  } else if (cents == 0) {
    look.colour = 0xFFA3A3A3;
  } else if (greenWhenPositive) {
    look.colour = AppPalette::success;
  }
  // A positive amount without greenWhenPositive arrives here with no colour set, which leaves the
  // row in the normal text colour.
  return look;
}

std::string cashierOperationLabel(CashierMovementOperation operation, bool forList) {
  switch (operation) {
    case CashierMovementOperation::cashierOpening:
      return "Abertura";
    case CashierMovementOperation::sangria:
      return "Sangria";
    case CashierMovementOperation::sale:
      return "Venda";
    case CashierMovementOperation::change:
      return "Troco";
    case CashierMovementOperation::reversal:
      return "Estorno";
    case CashierMovementOperation::others:
      return "Outros";
    case CashierMovementOperation::closingSangria:
      // The one label that depends on forList; the others read the same in both layouts.
      return forList ? "Sangria Fech." : "Sangria Fechamento";
    case CashierMovementOperation::cashierClosing:
      return "Fechamento";
  }
  return "Outros";
}

bool cashierMovementIsEntry(const CashierMovementModel& movement) {
  return CashierMovementType::fromString(movement.kind) == CashierMovementType::entry;
}

std::string cashierSignedAmountText(const CashierMovementModel& movement) {
  // The sign is chosen from the movement's kind alone, not from the sign of amountCents.
  return std::string(cashierMovementIsEntry(movement) ? "+ " : "- ") +
         CurrencyUtils::format(movement.amountCents);
}

bool cashierMovementHasReceipt(const CashierMovementModel& movement) {
  const CashierMovementOperation operation =
      CashierMovementOperation::fromString(movement.operation);
  // The closing withdrawal is an operation of its own, so it does not count as a sangria here and
  // gets no receipt.
  return operation == CashierMovementOperation::sangria ||
         operation == CashierMovementOperation::others;
}

CashierMovementModel manualCashierMovementOf(const CashierModel& cashier, CashierMovementType kind,
                                             const PaymentModel& method,
                                             std::string_view description, std::int64_t cents,
                                             std::string userId, std::string userName,
                                             UtcTime now) {
  // Trimming comes before the empty check, so a description made only of spaces also gets the
  // fallback text.
  std::string text(trimUnicodeSpace(description));
  if (text.empty()) {
    text = kind == CashierMovementType::entry ? "Entrada manual" : "Saída manual";
  }
  CashierMovementModel movement =
      cashMovementOf(cashier, kind, CashierMovementOperation::others, std::move(text), cents,
                     std::move(userId), std::move(userName), now);
  // Set after cashMovementOf has built the movement, so that the chosen method's id and kind are
  // the ones that remain.
  movement.paymentId = method.id;
  movement.paymentKind = method.kind;
  return movement;
}

CashierMovementModel sangriaMovementOf(const CashierModel& cashier, std::string_view description,
                                       std::int64_t cents, std::string userId, std::string userName,
                                       UtcTime now) {
  std::string text(trimUnicodeSpace(description));
  // The payment fields stay as cashMovementOf fills them, because a sangria has no method to
  // choose.
  return cashMovementOf(cashier, CashierMovementType::withdrawal, CashierMovementOperation::sangria,
                        text.empty() ? std::string("Sangria") : std::move(text), cents,
                        std::move(userId), std::move(userName), now);
}

std::optional<std::string> cashierAmountProblem(const std::string& fieldText) {
  if (std::string(trimUnicodeSpace(fieldText)).empty()) {
    return "Informe o valor";
  }
  // Blank text has already returned above, so a typed zero gets this message and not the one for a
  // missing value.
  if (CurrencyFieldRules::cents(fieldText) <= 0) {
    return "Valor deve ser maior que zero";
  }
  return std::nullopt;
}

CashierToastText cashierReportPrintToast(PrintDispatchResult result) {
  return cashierPrintToastOf(result, "Impressão do caixa enviada", "Caixa na fila de impressao",
                             "Falha ao imprimir resumo do caixa");
}

CashierToastText cashierMovementPrintToast(PrintDispatchResult result) {
  return cashierPrintToastOf(result, "Comprovante enviado", "Comprovante na fila de impressão",
                             "Falha ao imprimir comprovante");
}

std::string cashierOpenOrdersMessage(std::size_t count) {
  // The verb and the noun both change with the count, so the singular needs its own sentence; 0
  // takes the plural.
  const std::string head = count == 1 ? std::string("Existe 1 pedido em aberto")
                                      : "Existem " + std::to_string(count) + " pedidos em aberto";
  return head + ". Os que forem finalizados depois entram no próximo caixa. Fechar mesmo assim?";
}

std::string cashierDeliveredOrdersMessage(std::size_t count) {
  const std::string head =
      count == 1 ? std::string("Existe 1 pedido entregue pelo motoboy ainda não finalizado")
                 : "Existem " + std::to_string(count) +
                       " pedidos entregues pelo motoboy ainda não finalizados";
  return head + ". Fechar mesmo assim?";
}

std::string staleCashierMessage(UtcTime openDate) {
  // The 24 hours are fixed text: the age of the register is not checked here, so the caller
  // decides when the message applies.
  return "O caixa aberto em " + DateFormatUtils::formatDateTime(openDate) +
         " ainda não foi fechado. Como está aberto há mais de 24 horas, ele não recebe mais "
         "vendas. Deseja fechá-lo agora?";
}

int cashierSummaryColumnWidth(int rowWidth) {
  // Both limits are inclusive: a row of 1280 gets 440, 1279 and 1100 get 380, and 1099 gets 320.
  if (rowWidth >= 1280) {
    return 440;
  }
  return rowWidth >= 1100 ? 380 : 320;
}

std::string cashierOrderTypeTitle(OrderType type) {
  switch (type) {
    case OrderType::delivery:
      return "Entregas";
    case OrderType::table:
      return "Mesas";
    case OrderType::command:
      return "Comandas";
    case OrderType::balcony:
    // Takeout shares the balcony title, matching the order type report, which counts takeout
    // orders under balcony.
    case OrderType::takeout:
      break;
  }
  return "Balcão/retiradas";
}

CashierMovementList filterCashierMovements(const CashierMovementList& movements,
                                           const CashierMovementFilter& filter,
                                           const PaymentMethodsById& methods) {
  CashierMovementList out;
  for (const auto& movement : movements) {
    // A filter that is not set lets each movement through, so an empty filter returns the whole
    // list.
    if (filter.paymentId && !movement->matchesPaymentMethod(*filter.paymentId, methods)) {
      continue;
    }
    if (filter.kind && movement->kind != *filter.kind) {
      continue;
    }
    // Copies the shared pointer, not the movement, so both lists refer to the same objects.
    out.push_back(movement);
  }
  return out;
}

// Sees a change only through the count, the ids, the update times and their order; an edit that
// leaves updatedAt alone goes unnoticed. Two states can in principle share a value, and std::hash
// is only stable within one run, so the result should not be stored.
std::size_t cashierMovementsFingerprint(const CashierMovementList& movements) {
  std::size_t seed = movements.size();
  const std::hash<std::string> hashText;
  for (const auto& movement : movements) {
    const std::size_t stamp =
        static_cast<std::size_t>(movement->updatedAt.time_since_epoch().count());
    for (const std::size_t part : {hashText(movement->id), stamp}) {
      // Each step mixes in the seed so far, so the same movements in another order normally give
      // another value.
      seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
  }
  return seed;
}

// --- pager -------------------------------------------------------------------------

void CashierMovementPager::reset(const std::optional<std::string>& cashierId, const Fetch& fetch,
                                 const PaymentMethodsById& methods) {
  cashierId_ = cashierId;
  seen_.reset();
  movements_.clear();
  // Without a register the list stays empty with nothing more to load. The fingerprint stays unset
  // too, so the next look reports a change.
  if (!cashierId) {
    hasMore_ = false;
    loading_ = false;
    return;
  }
  // Results of fetches started before this point now carry an old generation and are dropped by
  // the apply methods.
  ++generation_;
  offset_ = 0;
  hasMore_ = true;
  loading_ = true;
  const std::uint64_t started = generation_;
  try {
    // The whole register is read even when only a page will be shown, because the fingerprint must
    // cover movements beyond that page. It is taken before the page is fetched, so a movement
    // added between the two reads still shows up as a change at the next look.
    CashierMovementList all = fetch(std::nullopt, std::nullopt);
    seen_ = cashierMovementsFingerprint(all);
    if (filter_.empty()) {
      applyPage(started, fetch(offset_, kPageSize));
    } else {
      applyAll(started, filterCashierMovements(all, filter_, methods));
    }
  } catch (const std::exception&) {
    // Clears the loading flag before the exception goes on to the caller; otherwise loadMore would
    // refuse to run from then on.
    applyFailure(started);
    throw;
  }
}

bool CashierMovementPager::loadMore(const Fetch& fetch) {
  // A filtered list is already complete, and appending an unfiltered page would mix in movements
  // that do not match.
  if (loading_ || !hasMore_ || !filter_.empty() || !cashierId_) {
    return false;
  }
  loading_ = true;
  fetchPage(fetch);
  return true;
}

void CashierMovementPager::fetchPage(const Fetch& fetch) {
  // The generation is noted before the fetch, so a reset that happens during it makes the result
  // stale.
  const std::uint64_t started = generation_;
  try {
    applyPage(started, fetch(offset_, kPageSize));
  } catch (const std::exception&) {
    applyFailure(started);
    throw;
  }
}

void CashierMovementPager::applyPage(std::uint64_t generation, const CashierMovementList& page) {
  if (generation != generation_) {
    return;
  }
  movements_.insert(movements_.end(), page.begin(), page.end());
  // Advances by what arrived, so the next fetch starts right after the last movement held.
  offset_ += page.size();
  // A full page means there may be more. With 45 movements the pages are 30 and 15 and loading
  // stops; with 60, a third, empty page is needed to find the end.
  hasMore_ = page.size() == kPageSize;
  loading_ = false;
}

void CashierMovementPager::applyAll(std::uint64_t generation, CashierMovementList filtered) {
  if (generation != generation_) {
    return;
  }
  // Replaces the list instead of appending, since the filtered result covers the whole register.
  movements_ = std::move(filtered);
  hasMore_ = false;
  loading_ = false;
}

void CashierMovementPager::applyFailure(std::uint64_t generation) {
  // The offset and hasMore_ are left alone, so a later loadMore asks for the same page again.
  if (generation == generation_) {
    loading_ = false;
  }
}

bool CashierMovementPager::changedSinceLastLook(const CashierMovementList& allOfRegister) {
  const std::size_t now = cashierMovementsFingerprint(allOfRegister);
  // With no earlier fingerprint the answer is true. The new value is stored either way, so one
  // change is reported once.
  const bool changed = !seen_ || *seen_ != now;
  seen_ = now;
  return changed;
}

}  // namespace pdv
