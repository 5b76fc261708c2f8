/*
 * Connects the general companion installer to the print client: its feed, target folder, program
 * name and texts. Once an install is in place, the notifier discards the cached checks, so they
 * are made again against the new program. followPrintClientUpdates closes the loop by passing
 * completed update checks to the automatic-update step, which gets both the flag and the installer
 * to work with.
 */
#include "pdv/printing/print_client_installer.h"

#include <exception>
#include <string>
#include <type_traits>
#include <variant>

#include "core/net/soup_http_stream_client.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/printing/print_client_paths.h"

namespace pdv {

namespace {

constexpr std::string_view kPrintClientRid = "linux-x64";

std::string printClientFeedUrl(std::string feed) {
  constexpr std::string_view kPlaceholder = "{rid}";
  // The search resumes behind the inserted text. In "a/{rid}/b" the placeholder at 2 becomes
  // "linux-x64", and the next search starts at 11, the second slash. A feed without a placeholder
  // comes back unchanged.
  for (auto at = feed.find(kPlaceholder); at != std::string::npos;
       at = feed.find(kPlaceholder, at + kPrintClientRid.size())) {
    feed.replace(at, kPlaceholder.size(), kPrintClientRid);
  }
  return feed;
}

Task<std::optional<CheckUpdateResult>> askPrintClientUpdate(Ref ref) {
  auto service = ref.watch(printClientCliServiceProvider);
  co_return co_await service->checkUpdate();
}

}  // namespace

const Provider<std::shared_ptr<CompanionInstaller>> printClientInstallerServiceProvider{
    "printClientInstallerServiceProvider", [](Ref& ref) {
      const AppConfig config = ref.watch(appConfigProvider);
      // The folder is handed over as a function, but the program name is worked out here, so
      // building the installer throws when no home folder can be found.
      return std::make_shared<CompanionInstaller>(
          std::make_shared<SoupHttpStreamClient>(ref.read(schedulerProvider)),
          CompanionInstallTarget{
              .feedUrl = printClientFeedUrl(config.printClientAppcastUrl),
              .pluginDir = &PrintClientPaths::pluginDir,
              .executable = PrintClientPaths::binaryPath().filename().string(),
              .texts = CompanionInstallTexts::printClient(),
          },
          "PrintClientInstaller");
    }};

std::shared_ptr<CompanionInstaller> PrintClientInstallerNotifier::installer(Ref& ref) {
  return ref.read(printClientInstallerServiceProvider);
}

// Installed state, version and update answer all describe the replaced program, so they are
// dropped together. Resetting the flag ends the updating state.
void PrintClientInstallerNotifier::installed(ProviderContainer& container) {
  container.invalidate(printClientInstalledProvider);
  container.invalidate(printClientVersionProvider);
  container.invalidate(printClientUpdateProvider);
  container.read(printClientAutoUpdateProvider.notifier()).reset();
}

const NotifierProvider<PrintClientInstallerNotifier> printClientInstallerProvider{
    "printClientInstallerProvider"};

const FutureProvider<std::optional<CheckUpdateResult>> printClientUpdateProvider{
    "printClientUpdateProvider", &askPrintClientUpdate, ProviderOptions{.autoDispose = true}};

const NotifierProvider<PrintClientAutoUpdateNotifier> printClientAutoUpdateProvider{
    "printClientAutoUpdateProvider"};

ProviderSubscription followPrintClientUpdates(ProviderContainer& container) {
  // The callback keeps a reference to the container, which must therefore outlive the returned
  // subscription.
  return container.listen(
      printClientUpdateProvider,
      [&container](const AsyncValue<std::optional<CheckUpdateResult>>& value) {
        // Loading, a failed check and a check that returned no answer are passed over, so none of
        // them is mistaken for "no update".
        if (value.isLoading() || !value.hasValue() || !value.value().has_value()) {
          return;
        }
        applyCompanionAutoUpdate(value.value()->updateAvailable,
                                 container.read(printClientAutoUpdateProvider.notifier()),
                                 container.read(printClientInstallerProvider.notifier()));
      });
}

void stopPrintClientAutoUpdate(ProviderContainer& container) {
  // Touches just the flag; no call is made to the installer here.
  container.read(printClientAutoUpdateProvider.notifier()).reset();
}

}  // namespace pdv
