// Which strip heads the printer settings for each install state, check and
// version.
#include "pdv/printing/print_client_banner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pdv {
namespace print_client_banner_test {
namespace {

using Kind = PrintClientBannerKind;
using Action = PrintClientBannerAction;

// An empty current version and a missing latest version both stand for "not known", and the cases
// below use them to reach the shorter texts.
CheckUpdateResult check(std::string current, std::optional<std::string> latest, bool available) {
  return CheckUpdateResult{std::move(current), std::move(latest), available};
}

// The defaults describe the plainest situation: not installed, no check result yet, no reported
// version and no automatic update. A case therefore spells out only the arguments up to the last
// one it needs.
PrintClientBannerInputs inputs(InstallState install, bool installed = false,
                               std::optional<CheckUpdateResult> update = std::nullopt,
                               std::optional<std::string> reportedVersion = std::nullopt,
                               bool autoUpdating = false) {
  return PrintClientBannerInputs{std::move(install), installed, std::move(update),
                                 std::move(reportedVersion), autoUpdating};
}

// The rows fix an order of precedence. A running or failed install decides the strip first, so a
// failed update shows the error even though the check offers 2.0. Next, an absent plugin gives
// idle, whatever the check says. Only then does an available update count, and the automatic flag
// chooses between updating and update.
TEST(PrintClientBanner, ChoosesOneStrip) {
  struct Case {
    const char* name;
    PrintClientBannerInputs in;
    Kind kind;
    std::string title;
    std::string text;
    Action action;
  };
  // Versions degrade step by step. An empty current version falls back to the reported one, giving
  // "1.9.2 → 2.0.0"; with neither, only the latest is named; with no version at all, a general
  // sentence remains. An empty latest version is treated like a missing one. Sizes use 1024 * 1024
  // bytes per MB and a decimal comma: 3 MB plus 200 KB is 3.195, shown as "3,2 MB", where units of
  // a million bytes would give 3,4. An unknown total leaves out the "de" part.
  const Case cases[] = {
      {"absent, nothing attempted", inputs(InstallIdle{}, false, check("1.0.0", "2.0.0", true)),
       Kind::idle, "Plugin de impressão não instalado",
       "A impressão local precisa do plugin para funcionar.", Action::none},
      {"installed, check still running", inputs(InstallIdle{}, true, std::nullopt, "1.8.0"),
       Kind::installed, "Plugin de impressão instalado", "Versão 1.8.0 instalada.", Action::none},
      {"installed after a successful install, no version",
       inputs(InstallSuccess{}, true, check("", std::nullopt, false), std::nullopt),
       Kind::installed, "Plugin de impressão instalado",
       "Baixe a versão mais recente para aplicar correções.", Action::none},
      {"empty current falls back to the reported version",
       inputs(InstallIdle{}, true, check("", "2.0.0", true), "1.9.2"), Kind::update,
       "Atualização do plugin disponível", "Versão atual 1.9.2 → 2.0.0 disponível.",
       Action::updateNow},
      {"only the latest known", inputs(InstallIdle{}, true, check("", "2.0.0", true)), Kind::update,
       "Atualização do plugin disponível", "Nova versão 2.0.0 disponível.", Action::updateNow},
      {"only the current known", inputs(InstallIdle{}, true, check("1.9.0", "", true)),
       Kind::update, "Atualização do plugin disponível",
       "Versão 1.9.0 instalada. Atualização disponível.", Action::updateNow},
      {"no version known", inputs(InstallIdle{}, true, check("", std::nullopt, true)), Kind::update,
       "Atualização do plugin disponível", "Uma nova versão está disponível.", Action::updateNow},
      {"automatic update running",
       inputs(InstallIdle{}, true, check("1.9.0", "2.0.0", true), std::nullopt, true),
       Kind::updating, "Atualizando plugin de impressão",
       "Atualizando de 1.9.0 para 2.0.0 em segundo plano.", Action::none},
      {"automatic update, latest only",
       inputs(InstallIdle{}, true, check("", "2.0.0", true), std::nullopt, true), Kind::updating,
       "Atualizando plugin de impressão", "Atualizando para 2.0.0 em segundo plano.", Action::none},
      {"automatic update, nothing known",
       inputs(InstallIdle{}, true, check("", std::nullopt, true), std::nullopt, true),
       Kind::updating, "Atualizando plugin de impressão",
       "Atualização do plugin em andamento em segundo plano.", Action::none},
      {"automatic flag without an update",
       inputs(InstallIdle{}, true, check("1.9.0", "1.9.0", false), std::nullopt, true),
       Kind::installed, "Plugin de impressão instalado", "Versão 1.9.0 instalada.", Action::none},
      {"failed first install", inputs(InstallFailed{"Sem conexão"}, false), Kind::error,
       "Falha ao instalar o plugin", "Sem conexão", Action::retry},
      {"failed update",
       inputs(InstallFailed{"Arquivo corrompido"}, true, check("1.0", "2.0", true)), Kind::error,
       "Falha ao atualizar o plugin", "Arquivo corrompido", Action::retry},
      {"downloading",
       inputs(InstallInProgress{InstallDownloading{3 * 1024 * 1024 + 200 * 1024, 10 * 1024 * 1024}},
              true),
       Kind::progress, "Baixando...", "3,2 MB de 10,0 MB", Action::none},
      {"downloading, size unknown",
       inputs(InstallInProgress{InstallDownloading{0, std::nullopt}}, false), Kind::progress,
       "Baixando...", "0,0 MB", Action::none},
      {"extracting", inputs(InstallInProgress{InstallExtracting{}}), Kind::progress, "Extraindo...",
       "", Action::none},
      {"done", inputs(InstallInProgress{InstallDone{}}), Kind::progress, "Concluído", "",
       Action::none},
  };
  for (const Case& c : cases) {
    // Names the row in each failure message, since all rows share the same expectations.
    SCOPED_TRACE(c.name);
    const PrintClientBannerStrip strip = printClientBannerStrip(c.in);
    EXPECT_EQ(strip.kind, c.kind);
    EXPECT_EQ(strip.title, c.title);
    EXPECT_EQ(strip.text, c.text);
    EXPECT_EQ(strip.action, c.action);
    // The label must be present exactly when there is an action: update and error strips carry
    // one, the others leave it empty. The wording itself is not checked here.
    EXPECT_EQ(strip.actionLabel.empty(), c.action == Action::none);
  }
}

}  // namespace
}  // namespace print_client_banner_test
}  // namespace pdv
