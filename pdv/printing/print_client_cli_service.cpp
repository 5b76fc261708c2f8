#include "pdv/printing/print_client_cli_service.h"

namespace pdv {

const Provider<std::shared_ptr<PrintClientCliService>> printClientCliServiceProvider{
    "printClientCliServiceProvider", [](Ref&) -> std::shared_ptr<PrintClientCliService> {
      return std::make_shared<UndetectedPrintClientCliService>();
    }};

namespace {

Task<bool> detectPrintClient(Ref ref) {
  auto service = ref.read(printClientCliServiceProvider);
  co_return co_await service->isInstalled();
}

}  // namespace

const FutureProvider<bool> printClientInstalledProvider{
    "printClientInstalledProvider", &detectPrintClient, ProviderOptions{.autoDispose = true}};

}  // namespace pdv
