/*
 * Binds the general companion installer to the fiscal signer: its feed, folder, program name and
 * texts. An update check compares the signer's own version with the feed's latest release, and a
 * listener passes the result on to the shared auto-update logic. The installer notifier ties in
 * the rest, fetching the certificate alongside an installation and invalidating status and update
 * check after it.
 */
#include "pdv/fiscal/fiscal_cli_installer.h"

#include <string_view>

#include "core/net/soup_http_stream_client.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "pdv/fiscal/fiscal_certificate_cache.h"
#include "pdv/fiscal/fiscal_cli_paths.h"
#include "pdv/fiscal/fiscal_cli_service.h"
#include "pdv/update/version_compare.h"

namespace pdv {

namespace {

std::string fiscalCliFeedUrl(std::string feed) {
  constexpr std::string_view kPlaceholder = "{platform}";
  constexpr std::string_view kPlatform = "linux-x64";
  // The search resumes behind the inserted text, so replaced parts are not scanned again.
  // "a/{platform}/b" becomes "a/linux-x64/b", and a feed without the placeholder is returned
  // unchanged.
  for (auto at = feed.find(kPlaceholder); at != std::string::npos;
       at = feed.find(kPlaceholder, at + kPlatform.size())) {
    feed.replace(at, kPlaceholder.size(), kPlatform);
  }
  return feed;
}

Task<std::optional<FiscalCliUpdate>> askFiscalCliUpdate(Ref ref) {
  std::shared_ptr<FiscalCliService> signer = ref.watch(fiscalCliServiceProvider);
  std::shared_ptr<FiscalCliInstallerService> installer =
      ref.watch(fiscalCliInstallerServiceProvider);
  // An empty result means there is no signer to update, which differs from an update record whose
  // installed version is unknown. The feed is not asked in that case.
  if (!signer->isInstalled()) {
    co_return std::nullopt;
  }
  std::optional<std::string> installed = co_await signer->version();
  const PrintClientRelease release = co_await installer->latestRelease();
  co_return FiscalCliUpdate{.installed = std::move(installed), .latest = release.version};
}

}  // namespace

const Provider<std::shared_ptr<FiscalCliInstallerService>> fiscalCliInstallerServiceProvider{
    "fiscalCliInstallerServiceProvider", [](Ref& ref) {
      const AppConfig config = ref.watch(appConfigProvider);
      return std::make_shared<FiscalCliInstallerService>(
          std::make_shared<SoupHttpStreamClient>(ref.read(schedulerProvider)),
          CompanionInstallTarget{
              .feedUrl = fiscalCliFeedUrl(config.fiscalCliAppcastUrl),
              .pluginDir = &FiscalCliPaths::pluginDir,
              .executable = "FiscalCli",
              .texts = CompanionInstallTexts::fiscalCli(),
          },
          "FiscalCliInstaller");
    }};

const Provider<FiscalCertificateInstallRefresh> fiscalCertificateInstallRefreshProvider{
    "fiscalCertificateInstallRefreshProvider",
    [](Ref&) -> FiscalCertificateInstallRefresh { return &refreshFiscalCertificateForInstall; }};

std::shared_ptr<CompanionInstaller> FiscalCliInstallerNotifier::installer(Ref& ref) {
  return ref.read(fiscalCliInstallerServiceProvider);
}

void FiscalCliInstallerNotifier::installed(ProviderContainer& container) {
  // Both cached answers describe the program before the installation; invalidating them makes the
  // new version be asked for.
  container.invalidate(fiscalCliStatusProvider);
  container.invalidate(fiscalCliUpdateProvider);
  container.read(fiscalCliAutoUpdateProvider.notifier()).reset();
}

Task<void> FiscalCliInstallerNotifier::alongside(ProviderContainer& container) {
  return container.read(fiscalCertificateInstallRefreshProvider)(container);
}

const NotifierProvider<FiscalCliInstallerNotifier> fiscalCliInstallerProvider{
    "fiscalCliInstallerProvider"};

bool FiscalCliUpdate::available() const {
  // Both versions have to be known; if either is missing no update is offered. The candidate goes
  // first, since swapped arguments would offer older releases.
  return installed && latest && isNewerVersion(*latest, *installed);
}

const FutureProvider<std::optional<FiscalCliUpdate>> fiscalCliUpdateProvider{
    "fiscalCliUpdateProvider", &askFiscalCliUpdate, ProviderOptions{.autoDispose = true}};

const NotifierProvider<FiscalCliAutoUpdateNotifier> fiscalCliAutoUpdateProvider{
    "fiscalCliAutoUpdateProvider"};

ProviderSubscription followFiscalCliUpdates(ProviderContainer& container) {
  // The callback holds the container by reference, so the container has to outlive the returned
  // subscription.
  return container.listen(
      fiscalCliUpdateProvider,
      [&container](const AsyncValue<std::optional<FiscalCliUpdate>>& value) {
        // Passes over a check still running, one without a result, and the empty result of a
        // missing signer, so this path does not start a first installation.
        if (value.isLoading() || !value.hasValue() || !value.value().has_value()) {
          return;
        }
        applyCompanionAutoUpdate(value.value()->available(),
                                 container.read(fiscalCliAutoUpdateProvider.notifier()),
                                 container.read(fiscalCliInstallerProvider.notifier()));
      });
}

void stopFiscalCliAutoUpdate(ProviderContainer& container) {
  container.read(fiscalCliAutoUpdateProvider.notifier()).reset();
}

}  // namespace pdv
