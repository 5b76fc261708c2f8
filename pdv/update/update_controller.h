#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "base/time/scheduler.h"
#include "pdv/update/update_checker.h"
#include "pdv/update/update_downloader.h"
#include "pdv/update/update_hold.h"
#include "pdv/update/update_installer.h"
#include "pdv/update/update_state.h"

namespace pdv {

// Everything the controller is built from; tests override
// updateControllerOptionsProvider with their own parts.
struct UpdateControllerOptions {
  std::shared_ptr<UpdateChecker> checker;
  std::shared_ptr<UpdateDownloader> downloader;
  std::shared_ptr<UpdateInstaller> installer;
  // Replaces the pre-install flush (snapshots within 3 s, then the log).
  std::function<Task<void>()> beforeInstall;
  // Whether the installer may end the process now; false leaves the
  // application running. By default the warning about fiscal notes held
  // only in memory, asked over the window as the close asks it.
  std::function<Task<bool>()> confirmInstall;
  // Whether the last installation did not take effect (by default the
  // install marker's post-mortem).
  std::function<bool()> lastInstallFailed;
  Scheduler::Duration pollInterval = std::chrono::minutes(30);
  Scheduler::Duration jitter = std::chrono::minutes(5);
  Scheduler::Duration installerRunningLimit = std::chrono::minutes(10);
  Scheduler::Duration busyLimit = std::chrono::minutes(30);
  // A whole number drawn uniformly from [0, bound).
  std::function<std::int64_t(std::int64_t bound)> random;
};

// The production parts: the static file server from appConfigProvider,
// libsoup clients on schedulerProvider, the updates folder of the
// application-support directory and the real process.
extern const Provider<UpdateControllerOptions> updateControllerOptionsProvider;

// The application's self-update: checks at start and about every half hour,
// holds while work is unsent or an order is open, downloads, verifies and
// installs. Lives for the whole run.
class UpdateController : public Notifier<UpdateState> {
 public:
  ~UpdateController() override;

  UpdateState build(Ref& ref) override;

  // Starts checking; only the first call acts.
  void start();
  Task<void> checkNow();
  Task<void> checkOnLaunch();
  // "Tentar novamente": downloads again at once without asking the hold.
  Task<void> retry();
  // "Continuar usando": back to idle; the regular poll checks again later.
  void continueWithoutUpdate();

 private:
  void scheduleNext();
  Task<void> resumeIfIdle();
  Task<void> downloadAndInstall(UpdateManifest manifest);
  Task<void> preInstallFlush();
  Task<bool> confirmUnsavedFiscalNotes();
  void fail(std::exception_ptr error);
  void update(UpdateState::Changes changes);

  std::optional<Ref> ref_;
  UpdateControllerOptions options_;
  std::shared_ptr<Scheduler> scheduler_;
  std::shared_ptr<Clock> clock_;
  std::unique_ptr<UpdateHold> hold_;
  Timer pollTimer_;
  Timer recheckTimer_;
  bool started_ = false;
  bool checking_ = false;
  std::optional<Clock::MonotonicTime> installerSeenSince_;
};

extern const NotifierProvider<UpdateController> updateControllerProvider;

}  // namespace pdv
