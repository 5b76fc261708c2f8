// The settings page's layout and the texts and rules of its cards.
#include "pdv/settings/settings_card_texts.h"

#include <gtest/gtest.h>

#include "base/time/virtual_time.h"
#include "core/core_version.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace settings_card_texts_test {
namespace {

using namespace std::chrono_literals;
using K = SettingsCardKind;

std::vector<std::string> names(const std::vector<K>& kinds) {
  std::vector<std::string> out;
  for (K kind : kinds) {
    out.emplace_back(settingsCardName(kind));
  }
  return out;
}

TEST(SettingsPageLayoutTest, TheWidthAndTheTwoFlagsDecideWhereEachCardStands) {
  struct Case {
    int width;
    bool fiscal;
    bool developer;
    std::vector<std::string> left;
    std::vector<std::string> right;
  };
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
    EXPECT_EQ(layout.twoColumns, c.width >= 900);
    EXPECT_EQ(names(layout.left), c.left);
    EXPECT_EQ(names(layout.right), c.right);
  }
}

TEST(SyncCardTextsTest, StatusQueueAndBannerFollowTheCountAndTheSwitch) {
  const UtcTime now = UtcTime(std::chrono::hours(24 * 20000));
  struct Case {
    bool online;
    std::optional<UtcTime> last;
    std::int64_t pending;
    std::string subtitle;
  };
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

  EXPECT_FALSE(syncPendingBanner(0, false));
  const auto one = syncPendingBanner(1, false);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->title, "Itens pendentes");
  EXPECT_EQ(one->text, "1 item aguardando sincronização.");
  EXPECT_EQ(syncPendingBanner(12, false)->text, "12 itens aguardando sincronização.");
  const auto failed = syncPendingBanner(0, true);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->title, "Erro ao carregar");
  EXPECT_EQ(failed->text, "Alguns itens precisam ser sincronizados manualmente.");
}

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
  EXPECT_EQ(developerQueueSubtitle(0), "0 itens pendentes");
  EXPECT_EQ(developerQueueSubtitle(1), "1 item pendente");
  EXPECT_EQ(developerQueueSubtitle(25), "25 itens pendentes");
}

TEST(OrderPreferencesRulesTest, HoursHoldsAndPromptModes) {
  const auto hours = dayStartHourLabels();
  ASSERT_EQ(hours.size(), 24u);
  EXPECT_EQ(hours.front(), "00:00");
  EXPECT_EQ(hours[9], "09:00");
  EXPECT_EQ(hours.back(), "23:00");
  for (const auto& [stored, shown] :
       std::vector<std::pair<std::int64_t, int>>{{-4, 0}, {0, 0}, {6, 6}, {23, 23}, {30, 23}}) {
    EXPECT_EQ(dayStartHourEntry(stored), shown) << stored;
  }

  using Ids = std::vector<std::string>;
  EXPECT_EQ(toggleHoldId({}, "p1"), (Ids{"p1"}));
  EXPECT_EQ(toggleHoldId({"p1", "p2"}, "p3"), (Ids{"p1", "p2", "p3"}));
  // Every occurrence goes, the rest keeps its order.
  EXPECT_EQ(toggleHoldId({"p2", "p1", "p3", "p1"}, "p1"), (Ids{"p2", "p3"}));

  const auto& choices = printPromptChoices();
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0].label, "Produção automática");
  EXPECT_EQ(choices[1].label, "Escolher vias");
  EXPECT_EQ(choices[2].label, "Todas as vias");
  EXPECT_EQ(printPromptChoice(PrintPromptMode::chooseCopies).description,
            "Pergunta quais vias imprimir: pedido, produção ou todas.");
}

TEST(SettingsCardTextsTest, SoundEntriesAndTheMediaCleanUpResult) {
  EXPECT_EQ(soundEntryLabel("Clássico", "corvel-classic.mp3", "corvel-classic.mp3"),
            "Clássico (Padrão)");
  EXPECT_EQ(soundEntryLabel("Cristal", "cristal.mp3", "corvel-classic.mp3"), "Cristal");
  EXPECT_EQ(soundEntryLabel("Cristal", "cristal.mp3", "cristal.mp3"), "Cristal (Padrão)");

  EXPECT_EQ(inboxClearResultText(0), "Nada para limpar");
  EXPECT_EQ(inboxClearResultText(-1), "Nada para limpar");
  EXPECT_EQ(inboxClearResultText(2048), "2 KB liberados");
  EXPECT_EQ(inboxClearResultText(3 * 1024 * 1024 / 2), "1,5 MB liberados");
  EXPECT_EQ(inboxRetentionLabel(15), "15 dias");
}

TEST(AboutCardTextsTest, TheVersionLineShowsTheOneBuildVersion) {
  EXPECT_EQ(aboutVersionLine(), "Corvel PDV · versão " + std::string(kAppVersion));
  EXPECT_EQ(core::appVersion(), kAppVersion) << "the launcher reports the same version";
  ASSERT_EQ(aboutLinks().size(), 2u);
  EXPECT_EQ(aboutLinks()[0].label, "Termos de uso");
  EXPECT_TRUE(aboutLinks()[0].url.ends_with("/termos-de-uso/"));
  EXPECT_EQ(aboutLinks()[1].label, "Política de privacidade");
  EXPECT_TRUE(aboutLinks()[1].url.ends_with("/politica-privacidade/"));
  for (const AboutLink& link : aboutLinks()) {
    EXPECT_TRUE(link.url.starts_with("https://")) << link.url;
  }
}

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

TEST_F(DeveloperModeGestureTest, SevenTapsWhileOnStoreNothing) {
  on_ = true;
  taps(7, 100ms);
  EXPECT_TRUE(stored_.empty());
  EXPECT_TRUE(toasts_.empty());
  EXPECT_EQ(gesture_.taps(), 0);
  time_.advance(5s);  // no reset timer left behind
  EXPECT_EQ(gesture_.taps(), 0);
}

}  // namespace
}  // namespace settings_card_texts_test
}  // namespace pdv
