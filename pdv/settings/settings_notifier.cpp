/*
 * Exposes the settings document as asynchronous state and sends changes through the repository.
 * The setters pack their arguments into a function for writeThenReload, which applies it and then
 * has loadSettings read the document back, so the state shows what the repository returns and not
 * what the caller passed. The providers further down derive narrower values from that state.
 * Loading starts in build(), which itself answers with a loading value.
 */
#include "pdv/settings/settings_notifier.h"

#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"

namespace pdv {

namespace {

// The repository with the clock and preferences it borrows, kept alive
// together.
struct RepositoryHolder {
  std::shared_ptr<PreferencesService> preferences;
  std::shared_ptr<Clock> clock;
  // Must stay declared after the two pointers: members are initialised in declaration order, and
  // the repository is built from both. Destruction runs in reverse, so the repository goes before
  // what it borrows.
  SettingsRepository repository;

  // The store pointer shares ownership of the whole preferences service while pointing at the
  // store inside it. The clock is passed as a plain reference, which the holder's own pointer
  // keeps valid.
  RepositoryHolder(std::shared_ptr<PreferencesService> prefs, std::shared_ptr<Clock> deviceClock)
      : preferences(std::move(prefs)),
        clock(std::move(deviceClock)),
        repository(std::shared_ptr<PreferencesStore>(preferences, &preferences->store()), *clock) {}
};

}  // namespace

const Provider<std::shared_ptr<SettingsRepository>> settingsRepositoryProvider{
    "settingsRepositoryProvider", [](Ref& ref) {
      auto holder = std::make_shared<RepositoryHolder>(ref.watch(preferencesServiceProvider),
                                                       ref.watch(clockProvider));
      // An aliasing pointer: it addresses the repository but owns the holder, so the clock and
      // preferences live as long as anyone keeps the repository.
      return std::shared_ptr<SettingsRepository>(holder, &holder->repository);
    }};

AsyncValue<SettingsModel> SettingsNotifier::build(Ref& ref) {
  repository_ = ref.watch(settingsRepositoryProvider);
  // Reset on each build because the dispose hook sets the flag on this same object; left true, it
  // would make loadSettings return without a result.
  disposed_ = false;
  ref.onDispose([this] { disposed_ = true; });
  loadSettings().detach();
  return AsyncValue<SettingsModel>::loading();
}

// A failed read is stored as the failure state and not thrown, so callers that await this learn of
// it through the state.
Task<void> SettingsNotifier::loadSettings() {
  // The state may only change once build() has returned.
  co_await guarded(yieldToLoop(), aliveGuard());
  if (disposed_) {
    co_return;
  }
  try {
    SettingsModel document = repository_->getSettings();
    setState(AsyncValue<SettingsModel>::data(std::move(document)));
  } catch (const std::exception&) {
    setState(AsyncValue<SettingsModel>::failure(std::current_exception()));
  }
}

// Takes the function by value so that the coroutine owns it and its captures. A failed write is
// rethrown to the caller and skips the reload; a read that fails after a good write ends up in the
// state.
template <class Write>
Task<void> SettingsNotifier::writeThenReload(Write write) {
  std::exception_ptr failure;
  try {
    write(*repository_);
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  if (failure) {
    // The repository keeps the document it last stored, so the screens go
    // on showing that one and stay usable; only the caller hears of it.
    if (!disposed_ && !state().hasValue()) {
      setState(AsyncValue<SettingsModel>::failure(failure));
    }
    std::rethrow_exception(failure);
  }
  Task<void> reload = loadSettings();
  co_await guarded(std::move(reload), aliveGuard());
}

Task<void> SettingsNotifier::setAutoAcceptOrders(bool value) {
  auto write = [value](SettingsRepository& r) { r.setAutoAcceptOrders(value); };
  return writeThenReload(write);
}

Task<void> SettingsNotifier::setAutoAcceptHolds(std::vector<std::string> categoryIds,
                                                std::vector<std::string> paymentIds) {
  // The lists are moved into the function object, which then owns them and does not depend on the
  // setter's parameters.
  auto write = [categoryIds = std::move(categoryIds),
                paymentIds = std::move(paymentIds)](SettingsRepository& r) {
    r.setAutoAcceptHolds(categoryIds, paymentIds);
  };
  return writeThenReload(std::move(write));
}

Task<void> SettingsNotifier::setAutoAcceptPrintTargets(bool printOrder, bool printProduction) {
  auto write = [=](SettingsRepository& r) { r.setAutoAcceptPrintTargets(printOrder, printProduction); };
  return writeThenReload(write);
}

Task<void> SettingsNotifier::setAutoAcceptTableOrders(AutoAcceptTableOrderSettings settings) {
  auto write = [settings = std::move(settings)](SettingsRepository& r) {
    r.setAutoAcceptTableOrders(settings);
  };
  return writeThenReload(std::move(write));
}

Task<void> SettingsNotifier::setAdditionPrintTargets(bool printOrder, bool printProduction) {
  auto write = [=](SettingsRepository& r) { r.setAdditionPrintTargets(printOrder, printProduction); };
  return writeThenReload(write);
}

Task<void> SettingsNotifier::setFilterSettings(OrderFilterSettings settings) {
  auto write = [settings = std::move(settings)](SettingsRepository& r) {
    r.setFilterSettings(settings);
  };
  return writeThenReload(std::move(write));
}

const NotifierProvider<SettingsNotifier> settingsNotifierProvider{"settingsNotifierProvider"};

const Provider<std::optional<SettingsModel>> currentSettingsProvider{
    "currentSettingsProvider", [](Ref& ref) -> std::optional<SettingsModel> {
      const AsyncValue<SettingsModel>& value = ref.watch(settingsNotifierProvider);
      // Gives none during loading or after an error even if the state still carries a value, so
      // dependants see only a settled document.
      if (value.hasError() || !value.hasValue() || value.isLoading()) {
        return std::nullopt;
      }
      return value.value();
    }};

const Provider<std::optional<OrderFilterSettings>> filterSettingsProvider{
    "filterSettingsProvider", [](Ref& ref) -> std::optional<OrderFilterSettings> {
      const auto& settings = ref.watch(currentSettingsProvider);
      // None can mean either that no settled document exists or that the document has no filter
      // settings; callers cannot tell the two apart here.
      return settings ? settings->filterSettings : std::nullopt;
    }};

const Provider<std::optional<AutoAcceptTableOrderSettings>> autoAcceptTableOrdersProvider{
    "autoAcceptTableOrdersProvider", [](Ref& ref) -> std::optional<AutoAcceptTableOrderSettings> {
      const auto& settings = ref.watch(currentSettingsProvider);
      return settings ? settings->autoAcceptTableOrders : std::nullopt;
    }};

// Takes the preference with read(), not watch(), so this provider does not follow the preferences
// service; the same holds for the one below.
const Provider<bool> balconyFinishNowProvider{
    "balconyFinishNowProvider",
    [](Ref& ref) { return ref.read(preferencesServiceProvider)->getBalconyFinishNow(); }};

const Provider<bool> confirmBeforeFinishProvider{
    "confirmBeforeFinishProvider",
    [](Ref& ref) { return ref.read(preferencesServiceProvider)->getConfirmBeforeFinish(); }};

}  // namespace pdv
