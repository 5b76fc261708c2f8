/*
 * Opens, loads, closes and draws from the operator's cash register, and publishes the outcome as
 * CashierState. Opening and closing run in static coroutines that hold the repositories themselves
 * and touch the notifier only while its guard is alive, so the writes go on if it is disposed.
 * Closings pass through closings_ one at a time; each reads the stored register again, writes the
 * movements still owed and closes the register last. Loading is synchronous, which lets the other
 * operations refresh the state and use it at once.
 */
#include "pdv/cashier/cashier_notifier.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/crypto/uuid.h"
#include "base/error_text.h"
#include "core/exceptions/database_exception.h"
#include "core/exceptions/validation_exception.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/cashier_movement_repository.h"
#include "core/repositories/cashier_repository.h"
#include "core/sync/server_clock.h"
#include "core/utils/cents_math.h"

namespace pdv {

namespace {

constexpr const char* kOpeningDescription = "Abertura de caixa";
constexpr const char* kClosingSangriaDescription = "Retirado no fechamento";
constexpr const char* kShortageDescription = "Falta no fechamento";
constexpr const char* kSurplusDescription = "Sobra no fechamento";

std::string failureText(std::string_view prefix, const std::exception_ptr& failure) {
  return std::string(prefix) + errorText(failure);
}

// These are the movements a closing itself writes. planCashierClosing() has to keep them out of
// the expected balance, or a repeated closing would count its own earlier entries.
bool isClosingMovement(const CashierMovementModel& movement) {
  const CashierMovementOperation operation =
      CashierMovementOperation::fromString(movement.operation);
  return operation == CashierMovementOperation::closingSangria ||
         operation == CashierMovementOperation::cashierClosing;
}

// Turns a finished write into true. A failed write is not turned into false: its exception reaches
// whoever awaits the task.
Task<bool> trueOnceWritten(Task<std::shared_ptr<CashierMovementModel>> writing) {
  co_await std::move(writing);
  co_return true;
}

}  // namespace

// Builds a cash movement tied to the given register but does not store it. The amount is passed on
// unchanged and the kind gives its direction, so callers hand over a positive amount for
// withdrawals too.
CashierMovementModel cashMovementOf(const CashierModel& cashier, CashierMovementType kind,
                                    CashierMovementOperation operation, std::string description,
                                    std::int64_t amountCents, std::string userId,
                                    std::string userName, UtcTime now) {
  CashierMovementModel movement;
  movement.id = uuidV4();
  movement.tenantId = cashier.tenantId;
  movement.storeId = cashier.storeId;
  movement.cashierId = cashier.id;
  movement.paymentKind = "money";
  movement.kind = std::string(kind.wire());
  movement.operation = std::string(operation.wire());
  movement.description = std::move(description);
  movement.amountCents = amountCents;
  movement.userId = std::move(userId);
  movement.userName = std::move(userName);
  movement.createdAt = now;
  movement.updatedAt = now;
  return movement;
}

// Works out what a closing still has to write, given what an earlier attempt already recorded.
// With 300.00 expected, 295.00 counted and 200.00 withdrawn, a first run plans a withdrawal of
// 20000 and a difference of -500. If both were recorded before the closing failed, the second run
// gets 20000 - 20000 = 0 and -500 - (-500) = 0, so neither is written twice.
CashierClosingPlan planCashierClosing(const CashierMovementList& movements,
                                      std::int64_t countedCents, std::int64_t withdrawnCents) {
  CashierMovementList before;
  CashierMovementList sangrias;
  CashierMovementList differences;
  for (const auto& movement : movements) {
    if (!isClosingMovement(*movement)) {
      before.push_back(movement);
    } else if (CashierMovementOperation::fromString(movement->operation) ==
               CashierMovementOperation::closingSangria) {
      sangrias.push_back(movement);
    } else {
      differences.push_back(movement);
    }
  }
  CashierClosingPlan plan;
  plan.expectedCents = calculateMoneyBalanceCents(before);
  // Recorded withdrawals count as positive amounts here.
  const std::int64_t recordedSangria = cents::sub(0, calculateMoneyBalanceCents(sangrias));
  // When more was recorded than is now withdrawn the result stays at 0, since a withdrawal cannot
  // be negative.
  plan.sangriaCents = std::max<std::int64_t>(0, cents::sub(withdrawnCents, recordedSangria));
  const std::int64_t difference = cents::sub(countedCents, plan.expectedCents);
  // Negative means cash is missing and positive means there is too much. Only the part not yet
  // covered by recorded differences remains.
  plan.differenceCents = cents::sub(difference, calculateMoneyBalanceCents(differences));
  return plan;
}

CashierState CashierNotifier::build(Ref& ref) {
  // Both repositories are kept together so that a running operation can take its own copy and go
  // on with it after this notifier is gone.
  repositories_ = {ref.watch(cashierRepositoryProvider),
                   ref.watch(cashierMovementRepositoryProvider)};
  return {};
}

void CashierNotifier::update(CashierState::Changes changes) {
  setState(state().copyWith(std::move(changes)));
}

Task<std::optional<CashierModel>> CashierNotifier::openCashier(std::int64_t openingCents,
                                                               std::string storeId,
                                                               std::string tenantId,
                                                               std::string userId,
                                                               std::string userName) {
  update({.isLoading = true, .clearError = true});
  return runOpen(this, aliveGuard(), repositories_, openingCents, std::move(storeId),
                 std::move(tenantId), std::move(userId), std::move(userName));
}

// Static, with the notifier only behind its guard: a register being opened
// is finished even when the session ends meanwhile.
Task<std::optional<CashierModel>> CashierNotifier::runOpen(
    CashierNotifier* self, AliveToken::Guard alive, Repositories repositories,
    std::int64_t openingCents, std::string storeId, std::string tenantId, std::string userId,
    std::string userName) {
  std::optional<CashierModel> opened;
  std::exception_ptr failure;
  try {
    // The user's id and name are copied here, not moved, because the opening movement below needs
    // them again.
    Task<std::shared_ptr<CashierModel>> creating = repositories.cashiers->openCashier(
        openingCents, std::move(storeId), std::move(tenantId), userId, userName);
    opened = *co_await std::move(creating);
    // An opening amount of zero creates the register without a movement.
    if (openingCents > 0) {
      Task<std::shared_ptr<CashierMovementModel>> writing =
          repositories.movements->create(cashMovementOf(
              *opened, CashierMovementType::entry, CashierMovementOperation::cashierOpening,
              kOpeningDescription, openingCents, userId, userName, ServerClock::now()));
      co_await std::move(writing);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // The guard is checked after the waits, because the notifier may have been disposed during
    // them and self would then dangle.
    if (alive) {
      self->update({.isLoading = false, .error = failureText(kCashierOpenFailedPrefix, failure)});
    }
    co_return std::nullopt;
  }
  if (alive) {
    self->update({.cashier = opened, .isLoading = false});
  }
  // The caller gets the new register even when there is no longer a notifier to show it.
  co_return opened;
}

Task<bool> CashierNotifier::closeCashier(CashierModel cashier, std::int64_t countedCents,
                                         std::string userId, std::string userName,
                                         std::int64_t withdrawnCents) {
  // The money taken out is part of the money counted, so it must lie between 0 and the counted
  // amount. A refused request never enters the queue and leaves the register untouched.
  if (withdrawnCents < 0 || withdrawnCents > countedCents) {
    update({.error = std::string(kCashierWithdrawnAboveCounted)});
    return ready(false);
  }
  CloseRequest request{std::move(cashier), countedCents, withdrawnCents, std::move(userId),
                       std::move(userName)};
  // Two closings of one register must not both find it open and both write
  // their movements, so each waits for the one before.
  auto work = [self = this, alive = aliveGuard(), repositories = repositories_,
               request = std::move(request)] {
    return runClose(self, alive, repositories, request);
  };
  return closings_.run(std::move(work));
}

Task<bool> CashierNotifier::runClose(CashierNotifier* self, AliveToken::Guard alive,
                                     Repositories repositories, CloseRequest request) {
  if (alive) {
    // Loading is shown when this closing's turn comes, not while it waits behind another one.
    self->update({.isLoading = true, .clearError = true});
  }
  // The id and the repository are copied out first, because both sources are moved into
  // writeClosing() below.
  const std::string cashierId = request.cashier.id;
  const std::shared_ptr<CashierRepository> cashiers = repositories.cashiers;
  std::exception_ptr failure;
  try {
    Task<void> closing = writeClosing(std::move(repositories), std::move(request));
    co_await std::move(closing);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) {
    // With the notifier gone there is no state to update, but the caller still learns whether the
    // closing was written.
    co_return !failure;
  }
  // The state holds the operator's open register: one closed here, or found
  // closed by another terminal, leaves it.
  const std::shared_ptr<CashierModel> stored = cashiers->getById(cashierId);
  const std::optional<CashierModel>& current = self->state().cashier;
  // All conditions are needed: the state may by now hold another register, and a failed closing
  // can leave this one open, in which case the operator must keep it.
  const bool leaves = current && current->id == cashierId && stored && !stored->isOpen();
  if (failure) {
    self->update({.isLoading = false,
                  .error = failureText(kCashierCloseFailedPrefix, failure),
                  .clearCashier = leaves});
    co_return false;
  }
  self->update({.isLoading = false, .clearCashier = leaves});
  co_return true;
}

// Writes the movements first and closes the register last. A failure in between leaves it open,
// and the next attempt plans only what is still missing.
Task<void> CashierNotifier::writeClosing(Repositories repositories, CloseRequest request) {
  const std::string& id = request.cashier.id;
  // The decision rests on the stored register, since the copy in the request may date from before
  // another closing.
  const std::shared_ptr<CashierModel> stored = repositories.cashiers->getById(id);
  if (!stored) {
    throw DatabaseException::notFound("Cashier", id);
  }
  if (!stored->isOpen()) {
    throw ValidationException::alreadyClosed();
  }
  // One reading for every movement of this closing.
  const UtcTime now = ServerClock::now();
  const CashierClosingPlan plan = planCashierClosing(repositories.movements->getByCashier(id),
                                                     request.countedCents, request.withdrawnCents);
  // Nothing is written when no money was withdrawn or an earlier attempt already recorded it.
  if (plan.sangriaCents > 0) {
    Task<std::shared_ptr<CashierMovementModel>> writing =
        repositories.movements->create(cashMovementOf(
            *stored, CashierMovementType::withdrawal, CashierMovementOperation::closingSangria,
            kClosingSangriaDescription, plan.sangriaCents, request.userId, request.userName, now));
    co_await std::move(writing);
  }
  // The sign picks the kind and the amount is stored positive: -500 becomes a withdrawal of 500,
  // and 500 becomes an entry of 500.
  if (plan.differenceCents != 0) {
    const bool shortage = plan.differenceCents < 0;
    Task<std::shared_ptr<CashierMovementModel>> writing =
        repositories.movements->create(cashMovementOf(
            *stored, shortage ? CashierMovementType::withdrawal : CashierMovementType::entry,
            CashierMovementOperation::cashierClosing,
            shortage ? kShortageDescription : kSurplusDescription,
            shortage ? cents::sub(0, plan.differenceCents) : plan.differenceCents, request.userId,
            request.userName, now));
    co_await std::move(writing);
  }
  Task<std::shared_ptr<CashierModel>> closing =
      repositories.cashiers->closeCashier(id, request.countedCents);
  co_await std::move(closing);
}

// Replaces the register in the state with the user's stored open one. It does not throw when the
// lookup fails: the error text is set and the register cleared, so callers just check
// hasOpenCashier() afterwards.
void CashierNotifier::loadNow(std::string_view storeId, std::string_view userId) {
  update({.isLoading = true, .clearError = true});
  try {
    const std::shared_ptr<CashierModel> open =
        repositories_.cashiers->getOpenCashierForUser(storeId, userId);
    if (open) {
      update({.cashier = *open, .isLoading = false});
    } else {
      // Finding no open register is a normal result, so it clears the old one without setting an
      // error.
      update({.isLoading = false, .clearCashier = true});
    }
  } catch (...) {
    update({.isLoading = false,
            .error = failureText(kCashierLoadFailedPrefix, std::current_exception()),
            .clearCashier = true});
  }
}

// The repository answers from memory, so the load is over before the task is
// handed back.
Task<void> CashierNotifier::loadOpenCashier(std::string storeId, std::string userId) {
  loadNow(storeId, userId);
  return ready();
}

// False covers both no open register and a failed load; only the state's error tells them apart.
Task<bool> CashierNotifier::hasOpenCashierFor(std::string storeId, std::string userId) {
  loadNow(storeId, userId);
  return ready(state().hasOpenCashier());
}

Task<bool> CashierNotifier::withdrawFromOpenCashier(std::int64_t amountCents,
                                                    std::string description, std::string storeId,
                                                    std::string userId, std::string userName) {
  // Reloading first makes the withdrawal go to the register open now for this user, not to one
  // left in the state from earlier.
  loadNow(storeId, userId);
  if (!state().hasOpenCashier()) {
    return ready(false);
  }
  Task<std::shared_ptr<CashierMovementModel>> writing = repositories_.movements->create(
      cashMovementOf(*state().cashier, CashierMovementType::withdrawal,
                     CashierMovementOperation::others, std::move(description), amountCents,
                     std::move(userId), std::move(userName), ServerClock::now()));
  return trueOnceWritten(std::move(writing));
}

void CashierNotifier::viewHistoricalCashier(CashierModel cashier) {
  // The viewed register has its own field, so looking at an old one does not replace the
  // operator's open register.
  update({.viewedCashier = std::move(cashier)});
}

void CashierNotifier::clearHistoricalView() {
  update({.clearViewedCashier = true});
}

// Session scope ties the register in the state to the signed-in session, so the next one starts
// from an empty state.
const NotifierProvider<CashierNotifier> cashierNotifierProvider{"cashierNotifierProvider",
                                                                {.scope = ProviderScope::session}};

}  // namespace pdv
