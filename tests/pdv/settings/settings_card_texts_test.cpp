// The settings page's layout and the texts and rules of its cards.
#include "pdv/settings/settings_card_texts.h"

#include <gtest/gtest.h>

#include "base/time/virtual_time.h"
#include "core/core_version.h"
#include "pdv/ports/fiscal_service.h"
#include "pdv/settings/courier_app_texts.h"
#include "pdv/settings/fiscal_card_texts.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace settings_card_texts_test {
namespace {

using namespace std::chrono_literals;
using K = SettingsCardKind;

// Turns the kinds into their names, so that a failed comparison prints readable card names.
std::vector<std::string> names(const std::vector<K>& kinds) {
  std::vector<std::string> out;
  for (K kind : kinds) {
    out.emplace_back(settingsCardName(kind));
  }
  return out;
}

// The fiscal flag adds FiscalCard and the developer flag adds DeveloperCard; the other cards are
// present at any tested width. In one column the right list is empty, SyncCard moves up behind
// InboxSettingsCard and the remaining right-hand cards go to the end.
TEST(SettingsPageLayoutTest, TheWidthAndTheTwoFlagsDecideWhereEachCardStands) {
  struct Case {
    int width;
    bool fiscal;
    bool developer;
    std::vector<std::string> left;
    std::vector<std::string> right;
  };
  // 900 and 899 have the same flags, so the difference between them comes from the width alone.
  // 1400 and 320 repeat the comparison with both flags off.
  const std::vector<Case> cases{
      {900,
       true,
       true,
       {"AppearanceCard", "PerformanceCard", "AudioNotificationCard", "InboxSettingsCard",
        "OrderPreferencesCard", "FiscalCard", "PrintersCard", "CourierAppCard"},
       {"SyncCard", "DeveloperCard", "LocalDataCard", "AboutCard"}},
      // One pixel less: one column, the sync card moved up.
      {899,
       true,
       true,
       {"AppearanceCard", "PerformanceCard", "AudioNotificationCard", "InboxSettingsCard",
        "SyncCard", "OrderPreferencesCard", "FiscalCard", "PrintersCard", "CourierAppCard",
        "DeveloperCard", "LocalDataCard", "AboutCard"},
       {}},
      // Without fiscal notes the printers follow the order preferences.
      {1400,
       false,
       false,
       {"AppearanceCard", "PerformanceCard", "AudioNotificationCard", "InboxSettingsCard",
        "OrderPreferencesCard", "PrintersCard", "CourierAppCard"},
       {"SyncCard", "LocalDataCard", "AboutCard"}},
      {320,
       false,
       false,
       {"AppearanceCard", "PerformanceCard", "AudioNotificationCard", "InboxSettingsCard",
        "SyncCard", "OrderPreferencesCard", "PrintersCard", "CourierAppCard", "LocalDataCard",
        "AboutCard"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const SettingsPageLayout layout = settingsPageLayout(c.width, c.fiscal, c.developer);
    // The limit itself belongs to the wide side: 900 gives two columns, 899 gives one.
    EXPECT_EQ(layout.twoColumns, c.width >= 900);
    EXPECT_EQ(names(layout.left), c.left);
    EXPECT_EQ(names(layout.right), c.right);
  }
}

// The subtitle joins the age of the last synchronisation with the queue length. Offline the queue
// part is dropped, even with 7 items waiting.
TEST(SyncCardTextsTest, StatusQueueAndBannerFollowTheCountAndTheSwitch) {
  // A fixed moment, 20000 days after the epoch, so the ages below are exact and do not depend on
  // the machine's clock.
  const UtcTime now = UtcTime(std::chrono::hours(24 * 20000));
  struct Case {
    bool online;
    std::optional<UtcTime> last;
    std::int64_t pending;
    std::string subtitle;
  };
  // The ages cover three steps: 30 seconds reads as now, then whole minutes, then whole hours. The
  // counts 0, 1 and 2 cover the empty, singular and plural texts.
  const std::vector<Case> cases{
      {true, now - 30s, 0, "Última sincronização Agora · fila vazia"},
      {true, now - 5min, 1, "Última sincronização 5min · 1 item na fila"},
      {true, now - 3h, 2, "Última sincronização 3h · 2 itens na fila"},
      {false, now - 3h, 2, "Última sincronização 3h"},
      {true, std::nullopt, 0, "Sem sincronização recente · fila vazia"},
      {false, std::nullopt, 7, "Sem sincronização recente"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(syncConnectionSubtitle(c.online, c.last, c.pending, now), c.subtitle);
  }

  // No items and no load error means no banner at all, not one with an empty text.
  EXPECT_FALSE(syncPendingBanner(0, false));
  const auto one = syncPendingBanner(1, false);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->title, "Itens pendentes");
  EXPECT_EQ(one->text, "1 item aguardando sincronização.");
  EXPECT_EQ(syncPendingBanner(12, false)->text, "12 itens aguardando sincronização.");
  // A load error shows a banner even with a count of 0, because a failed load says nothing about
  // how many items there are.
  const auto failed = syncPendingBanner(0, true);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->title, "Erro ao carregar");
  EXPECT_EQ(failed->text, "Alguns itens precisam ser sincronizados manualmente.");
}

// With an empty queue the question stands alone. Otherwise the warning goes in front of it,
// separated by a blank line, and both noun and verb follow the count.
TEST(SyncCardTextsTest, TheForcedResyncQuestionNamesUnsentItemsFirst) {
  const std::string base =
      "Isso irá limpar todos os dados sincronizados e baixar tudo novamente do servidor. "
      "Deseja continuar?";
  EXPECT_EQ(forceResyncQuestion(0), base);
  EXPECT_EQ(
      forceResyncQuestion(1),
      "Atenção: 1 item da fila de sincronização ainda não foi enviado ao servidor.\n\n" + base);
  EXPECT_EQ(
      forceResyncQuestion(3),
      "Atenção: 3 itens da fila de sincronização ainda não foram enviados ao servidor.\n\n" + base);
}

// Here the warnings come after the base text, unlike in the resync question. The second argument
// counts fiscal notes held only in memory and may be left out.
TEST(LocalDataCardTextsTest, TheWarningAboutLostItemsFollowsTheCount) {
  const std::string base =
      "Serão apagados o cache, a fila de sincronização, as preferências, as credenciais e o "
      "cliente de impressão deste dispositivo. O aplicativo será fechado e o próximo acesso "
      "exigirá login.";
  EXPECT_EQ(localDataConfirmMessage(0), base);
  EXPECT_EQ(localDataConfirmMessage(1),
            base + "\n\nAtenção: 1 item ainda não sincronizado será perdido.");
  EXPECT_EQ(localDataConfirmMessage(7),
            base + "\n\nAtenção: 7 itens ainda não sincronizados serão perdidos.");
  // A note held only in memory goes with the close that follows the wipe.
  EXPECT_EQ(localDataConfirmMessage(0, 1),
            base + "\n\nAtenção: 1 nota fiscal emitida em contingência não foi gravada neste "
                   "caixa: ela existe só na memória do aplicativo e se perde se ele for fechado. "
                   "Mantenha o aplicativo aberto e chame o suporte.");
  // With both kinds of loss the notes come first and the queue items last, each in its own
  // paragraph. The note sentence is taken from the shared text function, so this checks the order
  // and the joining, not that wording again.
  EXPECT_EQ(localDataConfirmMessage(2, 3),
            base + "\n\nAtenção: " + fiscalNotesOnlyInMemoryText(3) +
                " Mantenha o aplicativo aberto e chame o suporte." +
                "\n\nAtenção: 2 itens ainda não sincronizados serão perdidos.");
  // Zero takes the plural form here, while the sync card calls the same state an empty queue.
  EXPECT_EQ(developerQueueSubtitle(0), "0 itens pendentes");
  EXPECT_EQ(developerQueueSubtitle(1), "1 item pendente");
  EXPECT_EQ(developerQueueSubtitle(25), "25 itens pendentes");
}

// Covers the order card's small rules: the hour list, reading a stored hour, switching a held id
// on or off, and the print prompt choices.
TEST(OrderPreferencesRulesTest, HoursHoldsAndPromptModes) {
  const auto hours = dayStartHourLabels();
  ASSERT_EQ(hours.size(), 24u);
  EXPECT_EQ(hours.front(), "00:00");
  EXPECT_EQ(hours[9], "09:00");
  EXPECT_EQ(hours.back(), "23:00");
  // A stored hour outside 0 to 23 is moved to the nearest end, so -4 shows entry 0 and 30 shows
  // entry 23. The result can therefore index the 24 labels directly.
  for (const auto& [stored, shown] :
       std::vector<std::pair<std::int64_t, int>>{{-4, 0}, {0, 0}, {6, 6}, {23, 23}, {30, 23}}) {
    EXPECT_EQ(dayStartHourEntry(stored), shown) << stored;
  }

  using Ids = std::vector<std::string>;
  // An absent id is appended at the end, so the ids already there keep their places.
  EXPECT_EQ(toggleHoldId({}, "p1"), (Ids{"p1"}));
  EXPECT_EQ(toggleHoldId({"p1", "p2"}, "p3"), (Ids{"p1", "p2", "p3"}));
  // Every occurrence goes, the rest keeps its order.
  EXPECT_EQ(toggleHoldId({"p2", "p1", "p3", "p1"}, "p1"), (Ids{"p2", "p3"}));

  const auto& choices = printPromptChoices();
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0].label, "Produção automática");
  EXPECT_EQ(choices[1].label, "Escolher vias");
  EXPECT_EQ(choices[2].label, "Todas as vias");
  // Looked up by mode, not by position, so reordering the list does not change this result.
  EXPECT_EQ(printPromptChoice(PrintPromptMode::chooseCopies).description,
            "Pergunta quais vias imprimir: pedido, produção ou todas.");
}

// The default mark depends on comparing the two file names, not on the label: "Cristal" gets it as
// soon as its own file is the default.
TEST(SettingsCardTextsTest, SoundEntriesAndTheMediaCleanUpResult) {
  EXPECT_EQ(soundEntryLabel("Clássico", "corvel-classic.mp3", "corvel-classic.mp3"),
            "Clássico (Padrão)");
  EXPECT_EQ(soundEntryLabel("Cristal", "cristal.mp3", "corvel-classic.mp3"), "Cristal");
  EXPECT_EQ(soundEntryLabel("Cristal", "cristal.mp3", "cristal.mp3"), "Cristal (Padrão)");

  // Zero and negative sizes both read as nothing freed, so a negative result never reaches the
  // size formatting.
  EXPECT_EQ(inboxClearResultText(0), "Nada para limpar");
  EXPECT_EQ(inboxClearResultText(-1), "Nada para limpar");
  EXPECT_EQ(inboxClearResultText(2048), "2 KB liberados");
  // 3 * 1024 * 1024 / 2 is 1572864 bytes, which is 1.5 units of 1024 * 1024. The decimal mark is a
  // comma, as in the rest of the Portuguese texts.
  EXPECT_EQ(inboxClearResultText(3 * 1024 * 1024 / 2), "1,5 MB liberados");
  EXPECT_EQ(inboxRetentionLabel(15), "15 dias");
}

// The expected line is built from kAppVersion, so a new version number needs no change here.
TEST(AboutCardTextsTest, TheVersionLineShowsTheOneBuildVersion) {
  EXPECT_EQ(aboutVersionLine(), "Corvel PDV · versão " + std::string(kAppVersion));
  EXPECT_EQ(core::appVersion(), kAppVersion) << "the launcher reports the same version";
  ASSERT_EQ(aboutLinks().size(), 2u);
  EXPECT_EQ(aboutLinks()[0].label, "Termos de uso");
  // Only the end of each address and its https scheme are checked, which leaves the host free to
  // change.
  EXPECT_TRUE(aboutLinks()[0].url.ends_with("/termos-de-uso/"));
  EXPECT_EQ(aboutLinks()[1].label, "Política de privacidade");
  EXPECT_TRUE(aboutLinks()[1].url.ends_with("/politica-privacidade/"));
  for (const AboutLink& link : aboutLinks()) {
    EXPECT_TRUE(link.url.starts_with("https://")) << link.url;
  }
}

// Runs the gesture on virtual time with its three callbacks kept in memory: stored_ shows each
// write in order and toasts_ each message. Comparing the two lists tells a real switch from a
// gesture that changed nothing.
class DeveloperModeGestureTest : public ::testing::Test {
 protected:
  DeveloperModeGesture gesture_{time_,
                                {.isOn = [this] { return on_; },
                                 .set =
                                     [this](bool value) {
                                       on_ = value;
                                       stored_.push_back(value);
                                     },
                                 .toast = [this](std::string text) { toasts_.push_back(text); }}};

  // Waits between taps but not before the first or after the last. Two calls in a row thus put no
  // time between them, and a test that wants a pause there advances the clock itself.
  void taps(int count, std::chrono::milliseconds apart = 1500ms) {
    for (int i = 0; i < count; ++i) {
      if (i > 0) {
        time_.advance(apart);
      }
      gesture_.tap();
    }
  }

  VirtualTime time_;
  bool on_ = false;
  std::vector<bool> stored_;
  std::vector<std::string> toasts_;
};

// Six taps at 1.5 second gaps already span 7.5 seconds and the seventh still counts, so the limit
// applies to each gap and not to the whole series. The count is back at 0 once the mode is on.
TEST_F(DeveloperModeGestureTest, SevenQuickTapsTurnItOnAndALongPressOff) {
  taps(6);
  EXPECT_TRUE(stored_.empty());
  taps(1);
  EXPECT_TRUE(on_);
  EXPECT_EQ(toasts_, std::vector<std::string>{"Modo desenvolvedor ativado"});
  EXPECT_EQ(gesture_.taps(), 0);

  gesture_.longPress();
  EXPECT_FALSE(on_);
  EXPECT_EQ(toasts_.back(), "Modo desenvolvedor desativado");
  // Off already: nothing stored, nothing said.
  gesture_.longPress();
  EXPECT_EQ(stored_, (std::vector<bool>{true, false}));
  EXPECT_EQ(toasts_.size(), 2u);
}

// Exactly two seconds is already too long: the tap after the pause counts as the first of a new
// series. The six that follow, with gaps of 1999 ms, bring it to seven.
TEST_F(DeveloperModeGestureTest, APauseOfTwoSecondsStartsTheCountAgain) {
  taps(6);
  time_.advance(2s);
  taps(1);
  EXPECT_EQ(gesture_.taps(), 1);
  EXPECT_FALSE(on_);
  // Just under the limit between taps still counts.
  taps(6, 1999ms);
  EXPECT_TRUE(on_);
}

// The count still starts over after the seventh tap, but with the mode on there is no write and no
// message.
TEST_F(DeveloperModeGestureTest, SevenTapsWhileOnStoreNothing) {
  on_ = true;
  taps(7, 100ms);
  EXPECT_TRUE(stored_.empty());
  EXPECT_TRUE(toasts_.empty());
  EXPECT_EQ(gesture_.taps(), 0);
  time_.advance(5s);  // no reset timer left behind
  EXPECT_EQ(gesture_.taps(), 0);
}

// The NFC-e card's rules: the numbering dialog's field validation and
// lowest-number warning, the tiles, the seven rules of the signer's strip,
// its header button and update report, and the courier QR countdown.
TEST(FiscalNumberingRules, FieldsAreNumbersWithinTheirRange) {
  struct Case {
    const char* text;
    std::int64_t min;
    std::int64_t max;
    std::optional<std::string> expected;
  };
  // An empty result means that the field is valid; any text is the error to show under it.
  const std::optional<std::string> valid;
  // The last row is too long for a 64-bit integer. It must get the range message, so a failed
  // conversion alone cannot be taken to mean that the text is not a number.
  const Case cases[] = {
      {"0", 0, 889, valid},
      {"889", 0, 889, valid},
      {" 12 ", 0, 889, valid},
      {"890", 0, 889, "Entre 0 e 889"},
      {"", 0, 889, "Informe um número"},
      {"   ", 0, 889, "Informe um número"},
      {"1a", 0, 889, "Informe um número"},
      {"-1", 0, 889, "Entre 0 e 889"},  // an integer, below the range
      {"0", 1, 999999999, "Entre 1 e 999999999"},
      {"999999999", 1, 999999999, valid},
      {"1000000000", 1, 999999999, "Entre 1 e 999999999"},
      // Longer than any integer: still a number, still out of range.
      {"99999999999999999999999", 1, 999999999, "Entre 1 e 999999999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(validateFiscalNumberField(c.text, c.min, c.max), c.expected) << c.text;
  }
}

// The first argument is the typed number and the second the highest stored one, if any. A warning
// is due only when the typed number is not above the stored one.
TEST(FiscalNumberingRules, TheFloorIsOnePastTheHighestStoredNumber) {
  // With 57 stored, both 50 and 57 lead to 58, because 57 itself is taken. Typing 58 gives the
  // same start without a warning.
  EXPECT_EQ(fiscalWinningFloor(50, 57), 58);
  EXPECT_EQ(fiscalWinningFloor(57, 57), 58);
  EXPECT_EQ(fiscalWinningFloor(58, 57), std::nullopt) << "exactly H + 1";
  EXPECT_EQ(fiscalWinningFloor(900, 57), std::nullopt);
  EXPECT_EQ(fiscalWinningFloor(1, std::nullopt), std::nullopt);

  // The warning names 57, one below the floor of 58. The third argument is the note that blocks a
  // restart; empty means that the discard button can be offered.
  const FiscalFloorWarningText free = fiscalFloorWarningText(58, "50", std::nullopt);
  EXPECT_EQ(free.warning,
            "Este caixa tem fichas até o 57 nesta série, então a emissão vai começar no 58. O "
            "número digitado só vale se for maior que esse.");
  EXPECT_EQ(free.buttonLabel, "Descartar fichas sem nota e recomeçar do 50");
  EXPECT_EQ(free.caption,
            "Só apaga tentativas que não viraram nota nenhuma. Ficha com chave de acesso nunca é "
            "descartada.");
  // Note 52 lies between the typed 50 and the stored 57 and already has an access key, so the
  // button text turns into a refusal and the caption says which note is the cause.
  const FiscalFloorWarningText blocked = fiscalFloorWarningText(58, "050", 52);
  EXPECT_EQ(blocked.buttonLabel, "Não é possível recomeçar do 050") << "the text as typed";
  EXPECT_EQ(blocked.caption,
            "A nota nº52 já tem chave de acesso: esse número pode estar na SEFAZ e não volta.");
  EXPECT_EQ(fiscalDiscardRefusedText(52),
            "A nota nº52 já tem chave de acesso. A SEFAZ pode tê-la recebido, então este número "
            "não volta.");
  // The first number counts the discarded records and the second is where numbering starts again.
  // With nothing discarded the restart is not mentioned.
  EXPECT_EQ(fiscalDiscardResultText(8, 50),
            "8 ficha(s) sem nota descartada(s). A numeração recomeça no 50.");
  EXPECT_EQ(fiscalDiscardResultText(0, 50), "Nenhuma ficha a descartar nesta faixa.");
}

// The numbering tile shows a series and number only when both are set. The pending tile takes its
// tone from the two flags and its wording from the count.
TEST(FiscalCardTiles, NumberingAndPendingTexts) {
  const FiscalNumberingTileText missing{true, "Cadastre a série e o número antes de emitir"};
  EXPECT_EQ(fiscalNumberingTileText(std::nullopt), missing);
  EXPECT_EQ(fiscalNumberingTileText(FiscalNumberingPreferences{.nextNumber = 5}), missing);
  EXPECT_EQ(fiscalNumberingTileText(FiscalNumberingPreferences{.serie = 1}), missing);
  // Series 0 is a real series, so the check has to be for a missing value and not for zero.
  EXPECT_EQ(fiscalNumberingTileText(FiscalNumberingPreferences{.nextNumber = 42, .serie = 0}),
            (FiscalNumberingTileText{false, "Série 0 · próximo número 42"}));

  struct Case {
    std::int64_t count;
    bool critical;
    bool alerting;
    FiscalPendingTileText expected;
  };
  // Critical wins when both flags are set. The second field of the result follows the count: false
  // at 0, true from 1 on, whatever the tone. An alert with an empty queue still gives the warning
  // tone.
  const Case cases[] = {
      {0, false, false, {FiscalTone::neutral, false, "Nada aguardando envio"}},
      {0, false, true, {FiscalTone::warning, false, "Nada aguardando envio"}},
      {1, false, false, {FiscalTone::neutral, true, "1 nota aguardando a conexão voltar"}},
      {3, false, true, {FiscalTone::warning, true, "3 notas aguardando a conexão voltar"}},
      {1, true, true, {FiscalTone::critical, true, "1 nota não conseguiu subir"}},
      {4, true, true, {FiscalTone::critical, true, "4 notas não conseguiram subir"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fiscalPendingTileText(c.count, c.critical, c.alerting), c.expected) << c.count;
  }
  ASSERT_EQ(fiscalModeOptions().size(), 3U);
  EXPECT_EQ(fiscalModeOptions()[0].title, "Confirmar (padrão)");
  EXPECT_EQ(fiscalModeOptions()[2].mode, FiscalEmissionMode::forced);
}

// The rules are tried in this order: a running install, a failed one, an unknown status, an
// update, and last the state of the installed signer. Most rows also meet the condition of a later
// rule, so a changed order shows up as a wrong kind.
TEST(FiscalCliBannerRules, TheFirstRuleThatAppliesWins) {
  using Kind = FiscalCliBannerKind;
  const FiscalCliStatus ok{FiscalCliHealth::ok, "2.4.0", std::nullopt};
  const FiscalCliStatus missing{FiscalCliHealth::missing};
  const FiscalCliStatus failing{FiscalCliHealth::failing, "2.4.0", "certificado vencido"};
  // An update counts only when both versions are known. The row with just the latest version falls
  // through to the plain installed strip.
  const FiscalCliUpdate newer{.installed = "2.3.1", .latest = "2.4.0"};
  struct Case {
    const char* name;
    // In order: the install state, the signer's status if known, the update found, and whether
    // updates run by themselves. That last flag picks between reporting an update in the
    // background and offering a button for it.
    FiscalCliBannerInputs in;
    Kind kind;
    std::string title;
    std::string text;
    std::string action;
  };
  // A failed install is worded as an update only when a signer is present; with a missing or
  // unknown status it is worded as an installation. A failing signer shows its detail when it has
  // one, while an unreachable one always gets the fixed sentence, so the "x" in its row never
  // appears. In the first row 1048576 of 2097152 bytes reads as 1,0 of 2,0 MB.
  const Case cases[] = {
      {"install runs over everything",
       {InstallInProgress{InstallDownloading{1048576, 2097152}}, failing, newer, true},
       Kind::progress, "Baixando...", "1,0 MB de 2,0 MB", ""},
      {"failed update", {InstallFailed{"HTTP 503"}, ok, newer, false}, Kind::failed,
       "Falha ao atualizar o assinador", "HTTP 503", "Tentar novamente"},
      {"failed install", {InstallFailed{"HTTP 503"}, missing, {}, false}, Kind::failed,
       "Falha ao instalar o assinador", "HTTP 503", "Tentar novamente"},
      {"failed before any status", {InstallFailed{"x"}, {}, {}, false}, Kind::failed,
       "Falha ao instalar o assinador", "x", "Tentar novamente"},
      {"no status yet", {InstallSuccess{}, {}, newer, true}, Kind::checking,
       "Verificando o assinador fiscal", "Conferindo se ele está instalado neste computador.", ""},
      {"automatic update", {InstallIdle{}, ok, newer, true}, Kind::updating,
       "Atualizando o assinador fiscal", "De 2.3.1 para 2.4.0 em segundo plano.", ""},
      {"update waits", {InstallIdle{}, failing, newer, false}, Kind::update,
       "Atualização do assinador disponível", "Versão atual 2.3.1 → 2.4.0 disponível.",
       "Atualizar agora"},
      {"installed version unknown: no update",
       {InstallIdle{}, ok, FiscalCliUpdate{.latest = "2.4.0"}, true}, Kind::ok,
       "Assinador fiscal instalado", "Versão 2.4.0 instalada.", ""},
      {"ok without a version", {InstallSuccess{}, FiscalCliStatus{FiscalCliHealth::ok}, {}, false},
       Kind::ok, "Assinador fiscal instalado", "Emite notas com o caixa sem conexão.", ""},
      {"missing", {InstallIdle{}, missing, {}, false}, Kind::missing,
       "Assinador fiscal não instalado",
       "Sem ele, este caixa não emite nota quando fica sem conexão.", ""},
      {"failing with detail", {InstallIdle{}, failing, {}, false}, Kind::notWorking,
       "Assinador instalado, mas não está operando", "certificado vencido", "Verificar"},
      {"failing without detail",
       {InstallIdle{}, FiscalCliStatus{FiscalCliHealth::failing}, {}, false}, Kind::notWorking,
       "Assinador instalado, mas não está operando", "Ele não consegue assinar notas.",
       "Verificar"},
      {"unreachable", {InstallIdle{}, FiscalCliStatus{FiscalCliHealth::unreachable, "", "x"}, {}, false},
       Kind::notWorking, "Assinador instalado, mas não está operando", "Ele não respondeu.",
       "Verificar"},
  };
  // The row name is added to each check, because several rows share the same kind and title.
  for (const Case& c : cases) {
    const FiscalCliBannerStrip strip = fiscalCliBannerStrip(c.in);
    EXPECT_EQ(strip.kind, c.kind) << c.name;
    EXPECT_EQ(strip.title, c.title) << c.name;
    EXPECT_EQ(strip.text, c.text) << c.name;
    EXPECT_EQ(strip.actionLabel, c.action) << c.name;
  }
}

// The button and the report are judged separately: the button by status and install state, the
// report by the result of an update check.
TEST(FiscalCliBannerRules, HeaderButtonAndUpdateReport) {
  const FiscalCliStatus missing{FiscalCliHealth::missing};
  const FiscalCliStatus ok{FiscalCliHealth::ok, "2.4.0"};
  // Only a signer known to be missing gives the install wording. An unknown status keeps the
  // update wording, and a failed install leaves the button usable. The last flag turns false only
  // while an install is running.
  EXPECT_EQ(fiscalCliHeaderButton(missing, InstallIdle{}),
            (FiscalCliHeaderButton{"Instalar assinador", true, true}));
  EXPECT_EQ(fiscalCliHeaderButton(std::nullopt, InstallIdle{}),
            (FiscalCliHeaderButton{"Atualizar assinador", false, true}));
  EXPECT_EQ(fiscalCliHeaderButton(ok, InstallFailed{"x"}),
            (FiscalCliHeaderButton{"Atualizar assinador", false, true}));
  EXPECT_EQ(fiscalCliHeaderButton(missing, InstallInProgress{InstallExtracting{}}),
            (FiscalCliHeaderButton{"Instalar assinador", true, false}));

  // No answer and an answer without a latest version are both reported as a failed check, so the
  // operator is never told that the signer is current on the strength of nothing.
  EXPECT_EQ(fiscalCliCheckOutcome(std::nullopt),
            (FiscalCliCheckOutcome{true, "Falha ao verificar atualizações."}));
  EXPECT_EQ(fiscalCliCheckOutcome(FiscalCliUpdate{.installed = "2.4.0"}),
            (FiscalCliCheckOutcome{true, "Falha ao verificar atualizações."}));
  EXPECT_EQ(fiscalCliCheckOutcome(FiscalCliUpdate{.installed = "2.3.1", .latest = "2.4.0"}),
            (FiscalCliCheckOutcome{false, "Nova versão disponível: 2.4.0"}));
  EXPECT_EQ(fiscalCliCheckOutcome(FiscalCliUpdate{.installed = "2.4.0", .latest = "2.4.0"}),
            (FiscalCliCheckOutcome{false, "Assinador já está na versão mais recente."}));
  // With the installed version unknown there is nothing to compare, so no new version is
  // announced.
  EXPECT_EQ(fiscalCliCheckOutcome(FiscalCliUpdate{.latest = "2.4.0"}),
            (FiscalCliCheckOutcome{false, "Assinador já está na versão mais recente."}));
}

// Covers the pairing code's countdown, the time left behind it and the choice of the error text.
TEST(CourierPairingRules, CountdownAndErrorText) {
  EXPECT_EQ(courierPairingCountdown(65s), "01:05");
  EXPECT_EQ(courierPairingCountdown(9s), "00:09");
  // Part seconds are cut, not rounded: 9999 ms still reads 00:09.
  EXPECT_EQ(courierPairingCountdown(9999ms), "00:09");
  EXPECT_EQ(courierPairingCountdown(0s), "00:00");
  // Minutes run on past 59 because there is no hour field: 125 minutes and 3 seconds reads 125:03.
  EXPECT_EQ(courierPairingCountdown(std::chrono::minutes(125) + 3s), "125:03");
  const UtcTime now = UtcTime(std::chrono::hours(24 * 20000));
  EXPECT_EQ(courierPairingTimeLeft(now + 65s, now), 65s);
  EXPECT_EQ(courierPairingTimeLeft(now - 5s, now), 0ms) << "never below zero";
  // A known error code replaces the given message with its own instruction. An unlisted code, or
  // none at all, passes the message through unchanged.
  EXPECT_EQ(courierPairingErrorText(std::string("whatsapp_not_connected"), "x"),
            "Conecte o WhatsApp da loja no painel para adicionar motoboys pelo app.");
  EXPECT_EQ(courierPairingErrorText(std::string("network"), "Sem conexão"), "Sem conexão");
  EXPECT_EQ(courierPairingErrorText(std::nullopt, "Nenhuma loja ativa"), "Nenhuma loja ativa");
}

}  // namespace
}  // namespace settings_card_texts_test
}  // namespace pdv
