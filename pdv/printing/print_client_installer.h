#pragma once
// Installing and updating the print client from its release feed, and the
// checks the printer settings and the shell read.

#include <memory>
#include <optional>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "pdv/install/companion_install_notifiers.h"
#include "pdv/install/companion_installer.h"
#include "pdv/install/install_progress.h"
#include "pdv/printing/print_client_cli_service.h"

namespace pdv {

// The feed of the application configuration ("{rid}" = "linux-x64") into
// PrintClientPaths::pluginDir.
extern const Provider<std::shared_ptr<CompanionInstaller>> printClientInstallerServiceProvider;

// Invalidates the print client's checks once it is in place, and clears the
// automatic-update flag.
class PrintClientInstallerNotifier : public CompanionInstallerNotifier {
 protected:
  std::shared_ptr<CompanionInstaller> installer(Ref& ref) override;
  void installed(ProviderContainer& container) override;
};

extern const NotifierProvider<PrintClientInstallerNotifier> printClientInstallerProvider;

// The installed print client's "--check-update" answer; none when it is
// missing or does not answer. Asked again once nothing watches it.
extern const FutureProvider<std::optional<CheckUpdateResult>> printClientUpdateProvider;

// True while the shell is updating the print client by itself.
using PrintClientAutoUpdateNotifier = CompanionAutoUpdateNotifier;
extern const NotifierProvider<PrintClientAutoUpdateNotifier> printClientAutoUpdateProvider;

using PrintClientAutoUpdateStep = CompanionAutoUpdateStep;
inline PrintClientAutoUpdateStep printClientAutoUpdateStep(bool updateAvailable, bool updating) {
  return companionAutoUpdateStep(updateAvailable, updating);
}

// Follows printClientUpdateProvider for as long as the subscription lives
// and runs the automatic updates.
ProviderSubscription followPrintClientUpdates(ProviderContainer& container);
// Clears the automatic-update flag (at sign-out), so the next check that
// finds an update tries again.
void stopPrintClientAutoUpdate(ProviderContainer& container);

}  // namespace pdv
