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

InstallState PrintClientInstallerNotifier::build(Ref& ref) {
  ref.onDispose([this] { running_.renew(); });
  return InstallIdle{};
}

Task<void> PrintClientInstallerNotifier::install() {
  if (std::holds_alternative<InstallInProgress>(state())) {
    co_return;
  }
  // Before anything is awaited: a second call now finds it running.
  setState(InstallInProgress{InstallDownloading{}});
  running_.renew();
  const AliveToken::Guard run = running_.guard();
  try {
    auto service = ref().read(printClientInstallerServiceProvider);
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
    setState(InstallFailed{error.what()});
  }
}

void PrintClientInstallerNotifier::apply(const InstallProgress& event) {
  if (const auto* failed = std::get_if<InstallError>(&event)) {
    setState(InstallFailed{failed->message});
    return;
  }
  if (std::holds_alternative<InstallDone>(event)) {
    setState(InstallSuccess{});
    ProviderContainer& container = ref().container();
    container.invalidate(printClientInstalledProvider);
    container.invalidate(printClientVersionProvider);
    container.invalidate(printClientUpdateProvider);
    container.read(printClientAutoUpdateProvider.notifier()).reset();
    return;
  }
  setState(InstallInProgress{event});
}

const NotifierProvider<PrintClientInstallerNotifier> printClientInstallerProvider{
    "printClientInstallerProvider"};

const FutureProvider<std::optional<CheckUpdateResult>> printClientUpdateProvider{
    "printClientUpdateProvider", &askPrintClientUpdate, ProviderOptions{.autoDispose = true}};

const NotifierProvider<PrintClientAutoUpdateNotifier> printClientAutoUpdateProvider{
    "printClientAutoUpdateProvider"};

PrintClientAutoUpdateStep printClientAutoUpdateStep(bool updateAvailable, bool updating) {
  if (updateAvailable && !updating) {
    return PrintClientAutoUpdateStep::start;
  }
  if (!updateAvailable && updating) {
    return PrintClientAutoUpdateStep::reset;
  }
  return PrintClientAutoUpdateStep::none;
}

ProviderSubscription followPrintClientUpdates(ProviderContainer& container) {
  return container.listen(
      printClientUpdateProvider,
      [&container](const AsyncValue<std::optional<CheckUpdateResult>>& value) {
        if (value.isLoading() || !value.hasValue() || !value.value().has_value()) {
          return;
        }
        const CheckUpdateResult& result = *value.value();
        auto& flag = container.read(printClientAutoUpdateProvider.notifier());
        switch (printClientAutoUpdateStep(result.updateAvailable,
                                          container.read(printClientAutoUpdateProvider))) {
          case PrintClientAutoUpdateStep::start:
            flag.start();
            container.read(printClientInstallerProvider.notifier()).install().detach();
            break;
          case PrintClientAutoUpdateStep::reset:
            flag.reset();
            break;
          case PrintClientAutoUpdateStep::none:
            break;
        }
      });
}

void stopPrintClientAutoUpdate(ProviderContainer& container) {
  container.read(printClientAutoUpdateProvider.notifier()).reset();
}

}  // namespace pdv
