#include "pdv/install/companion_install_notifiers.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <functional>
#include <string>
#include <variant>

#include "core/logging/logger.h"
#include "pdv/install/companion_install_errors.h"

namespace pdv {

InstallState CompanionInstallerNotifier::build(Ref& ref) {
  ref.onDispose([this] { running_.renew(); });
  return InstallIdle{};
}

Task<void> CompanionInstallerNotifier::install() {
  if (std::holds_alternative<InstallInProgress>(state())) {
    co_return;
  }
  // Before anything is awaited: a second call now finds it running.
  setState(InstallInProgress{InstallDownloading{}});
  running_.renew();
  const AliveToken::Guard run = running_.guard();
  ProviderContainer& container = ref().container();
  Task<void> beside = alongside(container);
  try {
    std::shared_ptr<CompanionInstaller> service = installer(ref());
    std::function<void(const InstallProgress&)> onEvent = [this, run](const InstallProgress& e) {
      if (run) {
        apply(e);
      }
    };
    Task<void> installing = service->install(std::move(onEvent), run);
    co_await guarded(std::move(installing), aliveGuard());
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    createLogger("CompanionInstaller")->warn("install could not start: {}", error.what());
    setState(
        InstallFailed{"Falha na instalação: " + companionFailureReason(std::current_exception())});
  }
  co_await guarded(std::move(beside), aliveGuard());
}

void CompanionInstallerNotifier::reset() {
  if (!std::holds_alternative<InstallInProgress>(state())) {
    setState(InstallIdle{});
  }
}

void CompanionInstallerNotifier::apply(const InstallProgress& event) {
  if (const auto* failed = std::get_if<InstallError>(&event)) {
    setState(InstallFailed{failed->message});
    return;
  }
  if (std::holds_alternative<InstallDone>(event)) {
    setState(InstallSuccess{});
    installed(ref().container());
    return;
  }
  setState(InstallInProgress{event});
}

CompanionAutoUpdateStep companionAutoUpdateStep(bool updateAvailable, bool updating) {
  if (updateAvailable && !updating) {
    return CompanionAutoUpdateStep::start;
  }
  if (!updateAvailable && updating) {
    return CompanionAutoUpdateStep::reset;
  }
  return CompanionAutoUpdateStep::none;
}

void applyCompanionAutoUpdate(bool updateAvailable, CompanionAutoUpdateNotifier& flag,
                              CompanionInstallerNotifier& installer) {
  switch (companionAutoUpdateStep(updateAvailable, flag.state())) {
    case CompanionAutoUpdateStep::start:
      flag.start();
      installer.install().detach();
      break;
    case CompanionAutoUpdateStep::reset:
      flag.reset();
      break;
    case CompanionAutoUpdateStep::none:
      break;
  }
}

}  // namespace pdv
