/*
 * Turns update state into the Portuguese wording of the update screen. The functions keep nothing
 * between calls, so the same input gives the same text. Sizes in the subtitle and the download
 * line both go through formatMb, and its empty result lets each caller choose between leaving the
 * size out and showing a zero. The download line and the bar's fraction divide and clamp alike, so
 * percentage and bar agree.
 */
#include "pdv/update/update_screen_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pdv/update/app_version.h"

namespace pdv {

std::optional<std::string> formatMb(std::optional<std::int64_t> bytes) {
  if (!bytes || *bytes <= 0) {
    return std::nullopt;
  }
  // A megabyte here is 1024 × 1024 bytes: 1572864 gives "1.5 MB" and 91226112 gives "87 MB".
  // Decimals are dropped from 10 upwards.
  const double mb = static_cast<double>(*bytes) / 1048576.0;
  char text[48];
  if (mb >= 10) {
    std::snprintf(text, sizeof text, "%.0f MB", std::round(mb));
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", mb);
  }
  return std::string(text);
}

std::string updateScreenTitle(UpdatePhase phase) {
  return phase == UpdatePhase::installerRunning ? "Atualização em andamento"
                                                : "Atualização disponível";
}

std::string updateScreenSubtitle(const UpdateState& state) {
  if (state.phase == UpdatePhase::installerRunning) {
    return "O instalador da nova versão já está rodando.";
  }
  // Tested before the manifest's version and size are read below; a state without a manifest gets
  // the neutral text.
  if (!state.manifest) {
    return "Preparando atualização…";
  }
  std::string text =
      "Atualizando de " + std::string(kAppVersion) + " para " + state.manifest->version;
  // A size that is absent, zero or negative leaves out the separator too, so the sentence still
  // ends cleanly after the version.
  if (const auto size = formatMb(state.manifest->sizeBytes)) {
    text += "  ·  " + *size;
  }
  return text + ".";
}

std::optional<std::string> updateStatusLine(UpdatePhase phase) {
  switch (phase) {
    case UpdatePhase::updateAvailable:
      return "Preparando o download…";
    case UpdatePhase::verifying:
      return "Verificando integridade…";
    // Both phases share one line, so the text does not change when installation begins.
    case UpdatePhase::readyToInstall:
    case UpdatePhase::installing:
      return "Instalando… o aplicativo será reiniciado.";
    case UpdatePhase::installerRunning:
      return "Aguarde: a instalação está sendo concluída e o aplicativo será reiniciado sozinho. "
             "Não feche esta janela.";
    default:
      return std::nullopt;
  }
}

std::string downloadLine(const std::optional<DownloadProgress>& progress) {
  if (!progress) {
    return "Baixando atualização…";
  }
  // formatMb returns nothing for zero, so the fallback supplies the "0 MB" shown before the first
  // bytes arrive.
  const std::string received = formatMb(progress->received).value_or("0 MB");
  // Without a usable total there is no percentage; the zero test also guards the division below.
  if (!progress->total || *progress->total == 0) {
    return received + " baixados";
  }
  // The clamp keeps the percentage within 0 to 100 even if more bytes arrive than announced: 150
  // of 100 reads 100%, while 1 of 3 rounds to 33%.
  const double fraction = std::clamp(
      static_cast<double>(progress->received) / static_cast<double>(*progress->total), 0.0, 1.0);
  const auto percent = static_cast<long long>(std::llround(fraction * 100));
  // A negative total has no size text; it reads as "0 MB" like a received count.
  return received + " / " + formatMb(progress->total).value_or("0 MB") + "  ·  " +
         std::to_string(percent) + "%";
}

std::optional<double> downloadFraction(const std::optional<DownloadProgress>& progress) {
  if (!progress || !progress->total || *progress->total == 0) {
    return std::nullopt;
  }
  return std::clamp(static_cast<double>(progress->received) / static_cast<double>(*progress->total),
                    0.0, 1.0);
}

UpdateErrorCardText updateErrorCard(UpdateErrorKind kind, std::string_view serversDomain) {
  switch (kind) {
    case UpdateErrorKind::unsupportedLinuxBundle:
      return {"Atualização automática indisponível",
              "Este formato do aplicativo não suporta instalação automática. Baixe a nova versão "
              "pelo link abaixo."};
    case UpdateErrorKind::integrityFailed:
      return {"Arquivo corrompido",
              "O instalador baixado falhou na verificação de integridade. Tente novamente."};
    case UpdateErrorKind::networkFailed:
      return {"Falha de conexão",
              "Não foi possível baixar a atualização. Verifique sua internet e tente novamente."};
    // The domain is joined to "*.", so it must come without a leading dot or a scheme.
    case UpdateErrorKind::handshakeFailed:
      return {"Falha de segurança (SSL)",
              "O download foi bloqueado por uma falha de SSL. Causa comum: antivírus com "
              "\"varredura HTTPS\" ligado ou proxy interceptando a conexão. Desative a varredura "
              "ou adicione *." +
                  std::string(serversDomain) + " como exceção."};
    case UpdateErrorKind::installerFailed:
      return {"Falha ao instalar", "Não foi possível aplicar a atualização. Tente novamente."};
    // Leaves the switch for the general card below, which also serves any value outside the listed
    // kinds.
    case UpdateErrorKind::unknown:
      break;
  }
  return {"Falha ao atualizar", "Ocorreu um erro inesperado. Tente novamente."};
}

// A failure recorded without a kind counts as unknown and so offers no manual download.
bool offersManualDownload(const UpdateState& state) {
  return state.phase == UpdatePhase::failed &&
         state.errorKind.value_or(UpdateErrorKind::unknown) ==
             UpdateErrorKind::unsupportedLinuxBundle &&
         state.manifest.has_value();
}

}  // namespace pdv
