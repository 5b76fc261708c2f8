#pragma once
// The texts, colours and list rules of the cash register screens, kept apart
// from GTK so that the screens only lay them out and the rules can be tested
// and probed on their own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/cashier/cashier_model.h"
#include "core/theme/app_palette.h"
#include "core/utils/utc_time.h"
#include "pdv/cashier/cashier_report_service.h"
#include "pdv/workflow/ports/print_port.h"

namespace pdv {

// "R$ 1.234,56", or "-R$ 1.234,56" below zero.
std::string cashierBrl(std::int64_t cents);
// "1 pedido", else "N pedidos".
std::string cashierOrderCountText(std::int64_t count);

// The live box of the closing dialog for counted − expected. One cent either
// way reads as right (display only: the closing still books that cent).
struct CashierDifferenceLook {
  std::string label;
  std::string amountText;
  Argb colour = 0;
};
CashierDifferenceLook closingDifferenceLook(std::int64_t differenceCents);

// The summary's closing tile: "Falta" below zero, else "Sobra", with the
// absolute difference; red, grey at zero, green above.
CashierDifferenceLook summaryDifferenceLook(std::int64_t differenceCents);

// A plain money row of the summary: the amount without currency, "+" in
// front when the row is signed and the amount positive; the colour (none:
// the text colour).
struct CashierMoneyRowLook {
  std::string text;
  std::optional<Argb> colour;
};
CashierMoneyRowLook cashierMoneyRowLook(std::int64_t cents, bool isSigned, bool greenWhenPositive);

// The operation's label in the wide table (or the narrow list).
std::string cashierOperationLabel(CashierMovementOperation operation, bool forList);
// "+ R$ 10,00" for an entry (any kind but "withdrawal"), "- R$ 10,00" else.
std::string cashierSignedAmountText(const CashierMovementModel& movement);
bool cashierMovementIsEntry(const CashierMovementModel& movement);
// Withdrawals and manual movements have a printable receipt.
bool cashierMovementHasReceipt(const CashierMovementModel& movement);

// The movements the operator adds by hand: a manual entry or exit of any
// payment method ("others"), and a cash withdrawal ("sangria"). A blank
// description falls back to "Entrada manual", "Saída manual" or "Sangria".
CashierMovementModel manualCashierMovementOf(const CashierModel& cashier, CashierMovementType kind,
                                             const PaymentModel& method,
                                             std::string_view description, std::int64_t cents,
                                             std::string userId, std::string userName, UtcTime now);
CashierMovementModel sangriaMovementOf(const CashierModel& cashier, std::string_view description,
                                       std::int64_t cents, std::string userId, std::string userName,
                                       UtcTime now);
// The amount check of both dialogs: "Informe o valor" for an empty field,
// "Valor deve ser maior que zero" for one that is not above zero.
std::optional<std::string> cashierAmountProblem(const std::string& fieldText);

struct CashierToastText {
  bool success = false;
  std::string text;
};
CashierToastText cashierReportPrintToast(PrintDispatchResult result);
CashierToastText cashierMovementPrintToast(PrintDispatchResult result);

// The confirmations of the closing flow.
std::string cashierOpenOrdersMessage(std::size_t count);
std::string cashierDeliveredOrdersMessage(std::size_t count);
std::string staleCashierMessage(UtcTime openDate);

// The summary column's width for the width of its row.
int cashierSummaryColumnWidth(int rowWidth);
// "Entregas", "Mesas", "Comandas", "Balcão/retiradas".
std::string cashierOrderTypeTitle(OrderType type);

struct CashierMovementFilter {
  std::optional<std::string> paymentId;
  std::optional<std::string> kind;  // "entry" or "withdrawal"

  bool empty() const { return !paymentId && !kind; }
};
// The movements that pass both filters, in their order.
CashierMovementList filterCashierMovements(const CashierMovementList& movements,
                                           const CashierMovementFilter& filter,
                                           const PaymentMethodsById& methods);

// The movement list of the cash register page: pages of 30 newest first, or
// the whole register filtered at once. Every reset starts a new generation;
// a fetch applies only within the generation it started in.
class CashierMovementPager {
 public:
  static constexpr std::size_t kPageSize = 30;
  // A page of the register's movements (offset, limit), or all of them.
  using Fetch = std::function<CashierMovementList(std::optional<std::size_t> offset,
                                                  std::optional<std::size_t> limit)>;

  // Empties the list for `cashierId` (none: nothing is fetched) and loads the
  // first page, or everything filtered while a filter is set.
  void reset(const std::optional<std::string>& cashierId, const Fetch& fetch,
             const PaymentMethodsById& methods);
  // The next page, when the list is unfiltered, not loading and may go on.
  bool loadMore(const Fetch& fetch);

  // Whether the register's movements differ from those seen at the last
  // reset or look: a change of another register's movements does not.
  bool changedSinceLastLook(const CashierMovementList& allOfRegister);

  void setFilter(CashierMovementFilter filter) { filter_ = std::move(filter); }
  const CashierMovementFilter& filter() const { return filter_; }
  const CashierMovementList& movements() const { return movements_; }
  std::size_t offset() const { return offset_; }
  bool hasMore() const { return hasMore_; }
  bool loading() const { return loading_; }
  std::uint64_t generation() const { return generation_; }

  // Split out for callers that fetch asynchronously: a started fetch's
  // generation, and its outcome.
  void applyPage(std::uint64_t generation, const CashierMovementList& page);
  void applyAll(std::uint64_t generation, CashierMovementList filtered);
  void applyFailure(std::uint64_t generation);

 private:
  void fetchPage(const Fetch& fetch);

  CashierMovementList movements_;
  std::size_t offset_ = 0;
  bool hasMore_ = true;
  bool loading_ = false;
  std::uint64_t generation_ = 0;
  CashierMovementFilter filter_;
  std::optional<std::string> cashierId_;
  std::optional<std::size_t> seen_;
};

// One value per state of a register's movements (ids and update times).
std::size_t cashierMovementsFingerprint(const CashierMovementList& movements);

}  // namespace pdv
