#pragma once
// Installing and updating the print client from its release feed, and the
// checks the printer settings and the shell read.

#include <memory>
#include <optional>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "pdv/install/companion_installer.h"
#include "pdv/install/install_progress.h"
#include "pdv/printing/print_client_cli_service.h"

namespace pdv {

// The feed of the application configuration ("{rid}" = "linux-x64") into
// PrintClientPaths::pluginDir.
extern const Provider<std::shared_ptr<CompanionInstaller>> printClientInstallerServiceProvider;

// One installation at a time. install() shows InstallInProgress before it
// returns, so a second call made meanwhile does nothing.
class PrintClientInstallerNotifier : public Notifier<InstallState> {
 public:
  InstallState build(Ref& ref) override;

  // Finishes when the installation has ended (at once when one runs).
  Task<void> install();

 private:
  void apply(const InstallProgress& event);

  // Ends the installation in flight when a new one starts or the notifier
  // goes.
  AliveToken running_;
};

extern const NotifierProvider<PrintClientInstallerNotifier> printClientInstallerProvider;

// The installed print client's "--check-update" answer; none when it is
// missing or does not answer. Asked again once nothing watches it.
extern const FutureProvider<std::optional<CheckUpdateResult>> printClientUpdateProvider;

// True while the shell is updating the print client by itself.
class PrintClientAutoUpdateNotifier : public Notifier<bool> {
 public:
  bool build(Ref&) override { return false; }
  void start() { setState(true); }
  void reset() { setState(false); }
};

extern const NotifierProvider<PrintClientAutoUpdateNotifier> printClientAutoUpdateProvider;

// What the shell does with a new update check: start an automatic update
// when one is available and none is under way, clear the flag when the
// check finds nothing newer.
enum class PrintClientAutoUpdateStep { none, start, reset };
PrintClientAutoUpdateStep printClientAutoUpdateStep(bool updateAvailable, bool updating);

// Follows printClientUpdateProvider for as long as the subscription lives
// and runs the automatic updates.
ProviderSubscription followPrintClientUpdates(ProviderContainer& container);
// Clears the automatic-update flag (at sign-out), so the next check that
// finds an update tries again.
void stopPrintClientAutoUpdate(ProviderContainer& container);

}  // namespace pdv
