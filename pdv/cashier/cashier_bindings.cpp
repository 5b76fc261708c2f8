/*
 * Connects the cashier notifier and its providers to the interfaces that the opening dialog, the
 * order workflow and the shell read. Two adapters forward calls through the provider container,
 * while the flag and the summary are computed from watched values and follow their changes.
 * pdvCashierOverrides() returns these bindings as a list of overrides.
 */
#include "pdv/cashier/cashier_bindings.h"

#include <memory>
#include <optional>
#include <string>

#include "pdv/cashier/cashier_notifier.h"
#include "pdv/cashier/cashier_providers.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/ports/cashier_notifier_port.h"
#include "pdv/workflow/ports/cash_register_port.h"

namespace pdv {

namespace {

// Both ports read the notifier at each call, so a notifier replaced at
// sign-out is the one the next call reaches.
class NotifierCashierPort final : public CashierNotifierPort {
 public:
  // The adapter keeps a reference and does not own the container, which must therefore outlive it.
  explicit NotifierCashierPort(ProviderContainer& container) : container_(container) {}

  Task<std::optional<CashierModel>> openCashier(std::int64_t amountCents, std::string storeId,
                                                std::string tenantId, std::string userId,
                                                std::string userName) override {
    return container_.read(cashierNotifierProvider.notifier())
        .openCashier(amountCents, std::move(storeId), std::move(tenantId), std::move(userId),
                     std::move(userName));
  }
  std::optional<std::string> error() const override {
    // This is the error in the notifier's state at the moment of the call, so it must be read
    // after openCashier() has finished to tell how that opening went.
    return container_.read(cashierNotifierProvider).error;
  }

 private:
  ProviderContainer& container_;
};

class NotifierCashRegister final : public CashRegisterPort {
 public:
  explicit NotifierCashRegister(ProviderContainer& container) : container_(container) {}

  Task<bool> cashierEnabled() override {
    // The future lets the caller wait for the flag instead of reading a value that may still be
    // loading.
    return container_.read(activeStoreCashierEnabledProvider.future());
  }
  Task<void> loadOpenCashier(std::string storeId, std::string userId) override {
    return container_.read(cashierNotifierProvider.notifier())
        .loadOpenCashier(std::move(storeId), std::move(userId));
  }
  std::optional<CashierModel> currentCashier() const override {
    return container_.read(cashierNotifierProvider).cashier;
  }

 private:
  ProviderContainer& container_;
};

std::optional<StatusSheetCashier> statusSheetCashier(Ref& ref) {
  const CashierState& state = ref.watch(cashierNotifierProvider);
  // This check also guards the reads through state.cashier below, and with no open register the
  // movements are not watched at all.
  if (!state.hasOpenCashier()) {
    return std::nullopt;
  }
  const AsyncValue<CashierMovementList>& read = ref.watch(openCashierMovementsProvider);
  // Until the movements can be read an empty list stands in, so the summary already shows the user
  // and opening time, with a movement count of 0.
  const CashierMovementList movements = read.hasValue() ? read.value() : CashierMovementList{};
  return StatusSheetCashier{
      .userName = state.cashier->userName,
      .openedAt = state.cashier->openDate,
      .expectedCashCents =
          CashierReportService::calculateCashierReport(movements).expectedCashCents,
      .movementCount = static_cast<std::int64_t>(movements.size()),
  };
}

}  // namespace

std::vector<Override> pdvCashierOverrides() {
  return {
      overrideWith(cashierNotifierPortProvider,
                   [](Ref& ref) -> std::shared_ptr<CashierNotifierPort> {
                     return std::make_shared<NotifierCashierPort>(ref.container());
                   }),
      overrideWith(cashRegisterPortProvider,
                   [](Ref& ref) -> std::shared_ptr<CashRegisterPort> {
                     return std::make_shared<NotifierCashRegister>(ref.container());
                   }),
      overrideWith(activeStoreCashierEnabledStreamProvider,
                   [](Ref& ref) -> std::optional<bool> {
                     const AsyncValue<bool>& enabled =
                         ref.watch(activeStoreCashierFlagStreamProvider);
                     // The error is tested first and turns the register off, while a flag that is
                     // still loading gives no value; readers can thus tell "off" from "not known
                     // yet".
                     if (enabled.hasError()) {
                       return false;
                     }
                     return enabled.hasValue() ? std::optional(enabled.value()) : std::nullopt;
                   }),
      overrideWith(statusSheetCashierProvider, &statusSheetCashier),
  };
}

}  // namespace pdv
