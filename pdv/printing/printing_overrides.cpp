/*
 * Builds overrides that point two providers at the printing feature: one yields the print
 * dispatcher, the other runs a coroutine asking the command-line service for its version.
 */
#include "pdv/printing/printing_overrides.h"

#include <memory>
#include <optional>
#include <string>

#include "pdv/chrome/chrome_sources.h"
#include "pdv/printing/print_client_cli_service.h"
#include "pdv/printing/print_dispatcher.h"
#include "pdv/workflow/ports/print_port.h"

namespace pdv {

namespace {

// Takes Ref by value so that the coroutine keeps its own copy instead of a reference that could
// dangle.
Task<std::optional<std::string>> askPrintClientVersion(Ref ref) {
  auto service = ref.watch(printClientCliServiceProvider);
  co_return co_await service->getVersion();
}

}  // namespace

std::vector<Override> pdvPrintingOverrides() {
  return {
      overrideWith(printPortProvider,
                   [](Ref& ref) -> std::shared_ptr<PrintPort> {
                     return ref.watch(printDispatcherProvider);
                   }),
      overrideWith(printClientVersionProvider, &askPrintClientVersion),
  };
}

}  // namespace pdv
