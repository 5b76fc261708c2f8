/*
 * Supplies a print client version that is ready at once and empty, until the provider is
 * overridden.
 */
#include "pdv/chrome/chrome_sources.h"

namespace pdv {

namespace {

Task<std::optional<std::string>> noPrintClientVersion(Ref) {
  return ready(std::optional<std::string>{});
}

}  // namespace

const FutureProvider<std::optional<std::string>> printClientVersionProvider{
    "printClientVersionProvider", &noPrintClientVersion, ProviderOptions{.autoDispose = true}};

}  // namespace pdv
