#pragma once
// Installing and updating the fiscal signer from its release feed, on the
// companion installer the print client's uses, and the update check the
// shell follows.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "pdv/install/companion_install_notifiers.h"
#include "pdv/install/companion_installer.h"

namespace pdv {

using FiscalCliInstallerService = CompanionInstaller;

// The feed of the application configuration ("{platform}" = "linux-x64")
// into FiscalCliPaths::pluginDir. Rebuilt when the configuration changes.
extern const Provider<std::shared_ptr<FiscalCliInstallerService>> fiscalCliInstallerServiceProvider;

// Fetches the store's certificate for a signer being installed, without
// the pause between fetches (refreshFiscalCertificateForInstall).
using FiscalCertificateInstallRefresh = std::function<Task<void>(ProviderContainer&)>;
extern const Provider<FiscalCertificateInstallRefresh> fiscalCertificateInstallRefreshProvider;

// Starts the certificate fetch with each installation; once the signer is
// in place its status and update check are read again and the
// automatic-update flag is cleared.
class FiscalCliInstallerNotifier : public CompanionInstallerNotifier {
 protected:
  std::shared_ptr<CompanionInstaller> installer(Ref& ref) override;
  void installed(ProviderContainer& container) override;
  Task<void> alongside(ProviderContainer& container) override;
};

extern const NotifierProvider<FiscalCliInstallerNotifier> fiscalCliInstallerProvider;

struct FiscalCliUpdate {
  std::optional<std::string> installed{};  // what the signer reports
  std::optional<std::string> latest{};     // what the feed names

  // Both known and the feed's newer.
  bool available() const;

  friend bool operator==(const FiscalCliUpdate&, const FiscalCliUpdate&) = default;
};

// None when the signer is not installed; an error when the feed cannot be
// read. Asked again once nothing watches it.
extern const FutureProvider<std::optional<FiscalCliUpdate>> fiscalCliUpdateProvider;

// True while the shell is updating the signer by itself.
using FiscalCliAutoUpdateNotifier = CompanionAutoUpdateNotifier;
extern const NotifierProvider<FiscalCliAutoUpdateNotifier> fiscalCliAutoUpdateProvider;

// Follows fiscalCliUpdateProvider for as long as the subscription lives
// and runs the automatic updates.
ProviderSubscription followFiscalCliUpdates(ProviderContainer& container);
// Clears the automatic-update flag (at sign-out).
void stopFiscalCliAutoUpdate(ProviderContainer& container);

}  // namespace pdv
