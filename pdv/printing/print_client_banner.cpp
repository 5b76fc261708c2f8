/*
 * Reduces the install state, the update check and the reported version to a single strip for the
 * printer settings. The cases are tried in order of precedence: an install under way, a failed
 * install, no plugin, an automatic update, an available update, and last the plain installed
 * state. The first match returns, so the later branches may rely on the earlier ones being ruled
 * out. Nothing is stored between calls, and the result depends on the inputs alone.
 */
#include "pdv/printing/print_client_banner.h"

#include <cstdio>
#include <variant>

namespace pdv {

namespace {

// An empty string counts as unknown too, because an update answer without a current version
// arrives that way.
bool bannerVersionKnown(const std::optional<std::string>& version) {
  return version && !version->empty();
}

// "3,2 MB": one decimal, a comma before it.
std::string bannerMegabytes(std::int64_t bytes) {
  // Even the largest 64-bit count comes to 13 digits of megabytes, so the buffer holds it with the
  // decimal and the unit. 1,572,864 bytes divided by 1,048,576 gives "1.5 MB", then "1,5 MB".
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  std::string out(text);
  // snprintf follows the C locale, which may already have written a comma; then no dot is found
  // and the text stays as it is.
  if (const auto dot = out.find('.'); dot != std::string::npos) {
    out[dot] = ',';
  }
  return out;
}

PrintClientBannerStrip bannerStripWithoutAction(PrintClientBannerKind kind, std::string title,
                                                std::string text) {
  return {kind, std::move(title), std::move(text), PrintClientBannerAction::none, ""};
}

}  // namespace

PrintClientBannerStrip installProgressStrip(const InstallProgress& progress) {
  using Kind = PrintClientBannerKind;
  if (const auto* downloading = std::get_if<InstallDownloading>(&progress)) {
    std::string text = bannerMegabytes(downloading->received);
    // An absent or zero total leaves just the received amount. With 1,572,864 of 3,145,728 bytes
    // the text is "1,5 MB de 3,0 MB".
    if (downloading->total && *downloading->total > 0) {
      text += " de " + bannerMegabytes(*downloading->total);
    }
    return bannerStripWithoutAction(Kind::progress, "Baixando...", text);
  }
  if (std::holds_alternative<InstallExtracting>(progress)) {
    return bannerStripWithoutAction(Kind::progress, "Extraindo...", "");
  }
  if (const auto* error = std::get_if<InstallError>(&progress)) {
    // This event offers no retry; the button comes with the InstallFailed state, handled in
    // printClientBannerStrip.
    return bannerStripWithoutAction(Kind::progress, "Falha na instalação", error->message);
  }
  // Whatever was not matched above reads as finished, so a new alternative of InstallProgress
  // needs its own branch before this line.
  return bannerStripWithoutAction(Kind::progress, "Concluído", "");
}

PrintClientBannerStrip printClientBannerStrip(const PrintClientBannerInputs& inputs) {
  using Kind = PrintClientBannerKind;
  // This test precedes the one on installed, since a first install runs while the plugin is still
  // absent and its progress would otherwise be hidden.
  if (const auto* running = std::get_if<InstallInProgress>(&inputs.install)) {
    return installProgressStrip(running->progress);
  }
  if (const auto* failed = std::get_if<InstallFailed>(&inputs.install)) {
    return {Kind::error,
            inputs.installed ? "Falha ao atualizar o plugin" : "Falha ao instalar o plugin",
            failed->message, PrintClientBannerAction::retry, "Tentar novamente"};
  }
  if (!inputs.installed) {
    return bannerStripWithoutAction(Kind::idle, "Plugin de impressão não instalado",
                                    "A impressão local precisa do plugin para funcionar.");
  }
  const bool updateAvailable = inputs.update && inputs.update->updateAvailable;
  // The update check's own version wins. The reported one steps in when there is no check or its
  // version is empty.
  const std::optional<std::string> current = inputs.update && !inputs.update->current.empty()
                                                 ? std::optional(inputs.update->current)
                                                 : inputs.reportedVersion;
  const std::optional<std::string> latest =
      inputs.update ? inputs.update->latest : std::optional<std::string>{};
  const bool currentKnown = bannerVersionKnown(current);
  const bool latestKnown = bannerVersionKnown(latest);
  // The flag alone is not enough: without an available update the strip falls through to the
  // installed state.
  if (updateAvailable && inputs.autoUpdating) {
    // Knowing just the current version gives the general sentence here, as the text is about the
    // version being installed.
    std::string text = currentKnown && latestKnown ? "Atualizando de " + *current + " para " +
                                                         *latest + " em segundo plano."
                       : latestKnown ? "Atualizando para " + *latest + " em segundo plano."
                                     : "Atualização do plugin em andamento em segundo plano.";
    return bannerStripWithoutAction(Kind::updating, "Atualizando plugin de impressão",
                                    std::move(text));
  }
  if (updateAvailable) {
    // With "1.2" and "1.3" known this reads "Versão atual 1.2 → 1.3 disponível."; the other cases
    // drop whichever version is unknown.
    std::string text = currentKnown && latestKnown
                           ? "Versão atual " + *current + " → " + *latest + " disponível."
                       : latestKnown ? "Nova versão " + *latest + " disponível."
                       : currentKnown ? "Versão " + *current + " instalada. Atualização disponível."
                                      : "Uma nova versão está disponível.";
    return {Kind::update, "Atualização do plugin disponível", std::move(text),
            PrintClientBannerAction::updateNow, "Atualizar agora"};
  }
  return bannerStripWithoutAction(Kind::installed, "Plugin de impressão instalado",
                                  currentKnown
                                      ? "Versão " + *current + " instalada."
                                      : "Baixe a versão mais recente para aplicar correções.");
}

}  // namespace pdv
