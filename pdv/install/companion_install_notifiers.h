#pragma once
// The state both companion programs' installers publish, and the flag the
// shell keeps while it updates one of them by itself.

#include <memory>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "pdv/install/companion_installer.h"
#include "pdv/install/install_progress.h"

namespace pdv {

// One installation at a time. install() shows InstallInProgress before it
// returns, so a second call made meanwhile does nothing.
class CompanionInstallerNotifier : public Notifier<InstallState> {
 public:
  InstallState build(Ref& ref) override;

  // Finishes when the installation has ended (at once when one runs).
  Task<void> install();
  // Back to InstallIdle, unless an installation runs.
  void reset();

 protected:
  virtual std::shared_ptr<CompanionInstaller> installer(Ref& ref) = 0;
  // The program is in place: what reads it must read it again.
  virtual void installed(ProviderContainer& container) = 0;
  // Work started with the installation and awaited once it has ended.
  virtual Task<void> alongside(ProviderContainer&) { return ready(); }

 private:
  void apply(const InstallProgress& event);

  // Ends the installation in flight when a new one starts or the notifier
  // goes.
  AliveToken running_;
};

// True while the shell is updating a companion program by itself.
class CompanionAutoUpdateNotifier : public Notifier<bool> {
 public:
  bool build(Ref&) override { return false; }
  void start() { setState(true); }
  void reset() { setState(false); }
};

// What the shell does with a new update check: start an automatic update
// when one is available and none is under way, clear the flag when the
// check finds nothing newer. A failed automatic update keeps the flag, so
// it is not tried again until a check finds nothing newer.
enum class CompanionAutoUpdateStep { none, start, reset };
CompanionAutoUpdateStep companionAutoUpdateStep(bool updateAvailable, bool updating);

// Applies the step to the flag and the installer.
void applyCompanionAutoUpdate(bool updateAvailable, CompanionAutoUpdateNotifier& flag,
                              CompanionInstallerNotifier& installer);

}  // namespace pdv
