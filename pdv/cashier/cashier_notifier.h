#pragma once
// The operator's cash register and every operation on it. Records go through
// the cash register and movement repositories, which queue them for the
// server before they are stored: nothing here waits for the server.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/async/async_chain.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/constants/enums.h"
#include "core/models/cashier/cashier_model.h"
#include "core/models/cashier/cashier_movement_model.h"
#include "core/repositories/cashier_movement_repository.h"
#include "core/repositories/cashier_repository.h"
#include "pdv/cashier/cashier_report_service.h"
#include "pdv/cashier/cashier_state.h"

namespace pdv {

inline constexpr std::string_view kCashierOpenFailedPrefix = "Erro ao abrir caixa: ";
inline constexpr std::string_view kCashierCloseFailedPrefix = "Erro ao fechar caixa: ";
inline constexpr std::string_view kCashierLoadFailedPrefix = "Erro ao carregar caixa: ";
inline constexpr std::string_view kCashierWithdrawnAboveCounted =
    "O valor retirado não pode passar do valor contado";

// A cash ("money") movement of `cashier` with a new id, written by the
// operator and stamped `now`.
CashierMovementModel cashMovementOf(const CashierModel& cashier, CashierMovementType kind,
                                    CashierMovementOperation operation, std::string description,
                                    std::int64_t amountCents, std::string userId,
                                    std::string userName, UtcTime now);

// What a closing still has to write. A closing that failed after some of its
// movements were stored leaves them in the register, and the register open;
// they count toward the next attempt, so a retry writes only what is missing
// and never a second withdrawal or difference for what is already recorded.
struct CashierClosingPlan {
  // The cash expected before any closing movement.
  std::int64_t expectedCents = 0;
  // The closing withdrawal still to write (0: none).
  std::int64_t sangriaCents = 0;
  // The shortage (negative) or surplus (positive) still to write (0: none).
  std::int64_t differenceCents = 0;

  friend bool operator==(const CashierClosingPlan&, const CashierClosingPlan&) = default;
};
CashierClosingPlan planCashierClosing(const CashierMovementList& movements,
                                      std::int64_t countedCents, std::int64_t withdrawnCents);

class CashierNotifier : public Notifier<CashierState> {
 public:
  // Opens a register and, above zero, books the opening cash into it. Nothing
  // on failure, with the reason in the state's error; a register stored
  // before the failure stays. There is no check for a register already open.
  Task<std::optional<CashierModel>> openCashier(std::int64_t openingCents, std::string storeId,
                                                std::string tenantId, std::string userId,
                                                std::string userName);

  // Closes `cashier` with the cash counted in the drawer, of which
  // `withdrawnCents` is taken out now: the closing withdrawal, then the
  // shortage or surplus against the expected cash, then the register. The
  // register is read again first: one no longer open (closed by another
  // terminal meanwhile) or unknown is refused before anything is written.
  // Closings run one after another. False on failure, with the reason in the
  // state's error.
  Task<bool> closeCashier(CashierModel cashier, std::int64_t countedCents, std::string userId,
                          std::string userName, std::int64_t withdrawnCents);

  // Pays out of the operator's open, current register (a courier paid from
  // the drawer). False when there is none; a failed write reaches the caller.
  Task<bool> withdrawFromOpenCashier(std::int64_t amountCents, std::string description,
                                     std::string storeId, std::string userId, std::string userName);

  // The user's newest open register of the store opened within the last 24
  // hours, into the state (cleared when there is none).
  Task<void> loadOpenCashier(std::string storeId, std::string userId);
  Task<bool> hasOpenCashierFor(std::string storeId, std::string userId);

  void viewHistoricalCashier(CashierModel cashier);
  void clearHistoricalView();

 protected:
  CashierState build(Ref& ref) override;

 private:
  struct Repositories {
    std::shared_ptr<CashierRepository> cashiers;
    std::shared_ptr<CashierMovementRepository> movements;
  };
  struct CloseRequest {
    CashierModel cashier;
    std::int64_t countedCents = 0;
    std::int64_t withdrawnCents = 0;
    std::string userId;
    std::string userName;
  };

  void loadNow(std::string_view storeId, std::string_view userId);
  void update(CashierState::Changes changes);

  static Task<std::optional<CashierModel>> runOpen(CashierNotifier* self, AliveToken::Guard alive,
                                                   Repositories repositories,
                                                   std::int64_t openingCents, std::string storeId,
                                                   std::string tenantId, std::string userId,
                                                   std::string userName);
  static Task<bool> runClose(CashierNotifier* self, AliveToken::Guard alive,
                             Repositories repositories, CloseRequest request);
  static Task<void> writeClosing(Repositories repositories, CloseRequest request);

  Repositories repositories_;
  AsyncChain closings_;
};

// One for the application; the shell discards it (with the rest of the
// session) at sign-out and at a tenant switch.
extern const NotifierProvider<CashierNotifier> cashierNotifierProvider;

}  // namespace pdv
