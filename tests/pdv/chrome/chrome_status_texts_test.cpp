/*
 * Checks the texts and colours that the window frame and its status sheet derive from connection,
 * store, fiscal, queue and printing state. Most tests run a table of states through one function
 * and compare text and colour together. Where several conditions hold at once, the rows fix which
 * one wins. Functions that depend on age receive the current time as an argument, so the tests use
 * a fixed instant.
 */
#include "pdv/chrome/chrome_status_texts.h"

#include <gtest/gtest.h>

namespace pdv {
namespace chrome_status_texts_test {
namespace {

using S = SyncConnectionState;
using namespace std::chrono_literals;

// The arguments are ordered for short table rows, while the structure takes the error before the
// attempt number. The defaults mean no error and no attempt.
ConnectionStatus status(S state, int attempt = 0, std::optional<std::string> error = {}) {
  return ConnectionStatus{state, std::move(error), attempt};
}

TEST(ChromeStatusTexts, SyncTooltipFollowsOfflineModeThenTheState) {
  struct Case {
    ConnectionStatus status;
    bool offline;
    std::string line;
  };
  const Case cases[] = {
      {status(S::realtime), true, "Sincronização: modo offline ativado"},
      {status(S::disconnected), false, "Sincronização: desconectado"},
      {status(S::connecting), false, "Sincronização: conectando…"},
      {status(S::authenticating), false, "Sincronização: autenticando…"},
      {status(S::authenticated), false, "Sincronização: online"},
      {status(S::realtime), false, "Sincronização: online"},
      {status(S::syncing), false, "Sincronização: sincronizando…"},
      {status(S::reconnecting, 0), false, "Sincronização: reconectando"},
      {status(S::reconnecting, 3), false, "Sincronização: reconectando (tentativa 3)"},
      {status(S::error), false, "Sincronização: erro — indisponível"},
      {status(S::error, 0, "token expirado"), false, "Sincronização: erro — token expirado"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(syncTooltipStateLine(c.status, c.offline), c.line);
    EXPECT_EQ(syncIndicatorTooltip(c.status, c.offline), c.line + "\nToque para ver o status");
  }
}

TEST(ChromeStatusTexts, ConnectionIndicatorPrefersSyncingThenOfflineThenConnected) {
  struct Case {
    bool connected, syncing, offline;
    ColoredText look;
  };
  // The first row is syncing, offline and not connected at once and still reads as syncing. The
  // second is connected, yet offline mode wins.
  const Case cases[] = {
      {false, true, true, {"Sincronizando...", AppPalette::information}},
      {true, false, true, {"Modo Offline", AppPalette::warning}},
      {true, false, false, {"Online", AppPalette::success}},
      {false, false, false, {"Offline", AppPalette::error}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(connectionIndicatorLook(c.connected, c.syncing, c.offline), c.look) << c.look.text;
  }
  EXPECT_EQ(connectionIndicatorDotDiameter(ConnectionIndicatorSize::small), 8);
  EXPECT_EQ(connectionIndicatorDotDiameter(ConnectionIndicatorSize::large), 12);
  // The optional argument is added to a base of 70, so 48 gives 118 and none leaves 70.
  EXPECT_EQ(appTopBarPreferredHeight(std::nullopt), 70);
  EXPECT_EQ(appTopBarPreferredHeight(48), 118);
}

TEST(ChromeStatusTexts, StoreAndFiscalIndicators) {
  EXPECT_EQ(storeToneColor(StoreStatusTone::open), AppPalette::success);
  EXPECT_EQ(storeToneColor(StoreStatusTone::mixed), AppPalette::warning);
  EXPECT_EQ(storeToneColor(StoreStatusTone::closed), AppPalette::error);
  StoreStatusView view;
  view.delivery.detailLabel = "Aberta agora, fecha às 23:00";
  view.balcony.detailLabel = "Fechada manualmente, ignora o horário";
  EXPECT_EQ(storeStatusIndicatorTooltip(view),
            "Delivery: Aberta agora, fecha às 23:00\nBalcão: Fechada manualmente, ignora o "
            "horário\nToque para abrir ou fechar a loja");

  const UtcTime now{std::chrono::hours(500'000)};
  // With no transmissions waiting there is nothing to warn about, and the indicator stays hidden.
  EXPECT_FALSE(fiscalAlertLook({}, now).visible);
  // Builds an item that failed and was created an hour before the fixed instant. Its kind keeps
  // the default value, which the signed note below replaces.
  auto failedNumbering = [now] {
    FiscalPendingTransmission t;
    t.createdAt = now - 1h;
    t.status = "failed";
    return t;
  };
  FiscalTransmissionHealth two{{failedNumbering(), failedNumbering()}};
  // A signed note with time to spare is not counted.
  two.items.push_back(two.items[0]);
  // The copied item keeps its creation time, so its age is still one hour; only status and kind
  // change.
  two.items.back().status = "pending";
  two.items.back().kind = FiscalPendingKind::signedNote;
  const FiscalAlertLook amber = fiscalAlertLook(two, now);
  EXPECT_TRUE(amber.visible);
  // Two failed items are enough to show the alert, but not to make it critical.
  EXPECT_FALSE(amber.critical);
  EXPECT_EQ(amber.count, 2);
  EXPECT_EQ(amber.color, AppPalette::warning);
  EXPECT_EQ(amber.tooltip, "Nota fiscal emitida em contingência aguardando envio");
  // Nineteen hours on, that note has 4 h left: critical, and counted.
  const FiscalAlertLook red = fiscalAlertLook(two, now + 19h);
  EXPECT_TRUE(red.critical);
  EXPECT_EQ(red.count, 3);
  EXPECT_EQ(red.color, AppPalette::error);
  EXPECT_EQ(red.tooltip, "Nota fiscal não conseguiu ser enviada — toque para ver");
}

TEST(ChromeStatusTexts, SheetConnectionLabels) {
  struct Case {
    ConnectionStatus status;
    bool offline;
    ColoredText label;
  };
  // The sheet is more precise than the tooltip: authenticated and real time have separate labels
  // here, where the tooltip says online for both. The error text itself is not part of the label,
  // as the last row shows.
  const Case cases[] = {
      {status(S::realtime), true, {"Modo offline", AppPalette::warning}},
      {status(S::disconnected), false, {"Desconectado", AppPalette::error}},
      {status(S::connecting), false, {"Conectando…", AppPalette::warning}},
      {status(S::authenticating), false, {"Autenticando…", AppPalette::warning}},
      {status(S::authenticated), false, {"Conectado", AppPalette::success}},
      {status(S::syncing), false, {"Sincronizando…", AppPalette::warning}},
      {status(S::realtime), false, {"Em tempo real", AppPalette::success}},
      {status(S::reconnecting, 0), false, {"Reconectando…", AppPalette::warning}},
      {status(S::reconnecting, 3), false, {"Reconectando (tentativa 3)", AppPalette::warning}},
      {status(S::error, 0, "x"), false, {"Erro de conexão", AppPalette::error}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(statusSheetConnectionLabel(c.status, c.offline), c.label) << c.label.text;
  }
}

TEST(ChromeStatusTexts, QueueCountersAndPendingRows) {
  SyncHealth health;
  health.pending = 3;
  health.failed = 1;
  const auto counters = queueCounters(health);
  // Stops the test on a wrong size, since the lines below index the result. All four counters are
  // present even at zero, but a zero counter has no colour.
  ASSERT_EQ(counters.size(), 4u);
  EXPECT_EQ(counters[0], (QueueCounter{"pendente", 3, AppPalette::warning}));
  EXPECT_EQ(counters[1], (QueueCounter{"enviado", 0, std::nullopt}));
  EXPECT_EQ(counters[2], (QueueCounter{"retry", 0, std::nullopt}));
  EXPECT_EQ(counters[3], (QueueCounter{"falha", 1, AppPalette::error}));

  EXPECT_EQ(pendingItemsLayout(0), (PendingItemsLayout{0, std::nullopt}));
  EXPECT_EQ(pendingItemsLayout(8), (PendingItemsLayout{8, std::nullopt}));
  // At most eight rows are shown and the rest becomes a note: 9 leaves "+1 outro" in the singular,
  // and 30 leaves 30 - 8 = 22 in the plural.
  EXPECT_EQ(pendingItemsLayout(9), (PendingItemsLayout{8, "+1 outro"}));
  EXPECT_EQ(pendingItemsLayout(30), (PendingItemsLayout{8, "+22 outros"}));

  const UtcTime now{std::chrono::hours(500'000)};
  SyncQueueItem item;
  item.createdAt = IsoDateTime::utc(now - 5min);
  EXPECT_EQ(pendingItemTrailing(item, now), "5min");
  // Once there has been a retry, the attempt number replaces the age, although the creation time
  // is unchanged.
  item.retryCount = 2;
  EXPECT_EQ(pendingItemTrailing(item, now), "tentativa 2");
  item.lastError = "";
  EXPECT_EQ(pendingItemError(item), std::nullopt) << "an empty error is no error";
  item.lastError = "HTTP 500";
  EXPECT_EQ(pendingItemError(item), "HTTP 500");
}

TEST(ChromeStatusTexts, PrintingRows) {
  const std::pair<std::string, std::optional<std::string>> versions[] = {
      {"Corvel Print 1.4.2 (linux-x64)", "1.4.2"},
      {"v10.20.300", "10.20.300"},
      {"1.2", std::nullopt},
      {"build 1.2.3.4", "1.2.3"},
      {"1..2.3", std::nullopt},
      {"release 2.0 then 3.1.4", "3.1.4"},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : versions) {
    EXPECT_EQ(printClientVersion(text), expected) << text;
  }
  struct Case {
    std::optional<std::string> text;
    bool installedLoading, versionLoading, installed;
    ColoredText value;
  };
  // Either loading flag gives the checking text, even when the service is already known to be
  // installed. If it is installed but the text holds no version, the value falls back to
  // "instalado".
  const Case rows[] = {
      {"Corvel Print 1.4.2", false, false, true, {"1.4.2", std::nullopt}},
      {std::nullopt, true, false, false, {"verificando…", std::nullopt}},
      {std::nullopt, false, true, true, {"verificando…", std::nullopt}},
      {std::nullopt, false, false, false, {"não instalado", AppPalette::warning}},
      {"sem versão", false, false, true, {"instalado", std::nullopt}},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(printingServiceValue(r.text, r.installedLoading, r.versionLoading, r.installed),
              r.value)
        << r.value.text;
  }
  // A missing list and an empty list read the same.
  EXPECT_EQ(printersValue(std::nullopt), (ColoredText{"nenhuma configurada", AppPalette::warning}));
  EXPECT_EQ(printersValue(std::vector<std::string>{}).text, "nenhuma configurada");
  EXPECT_EQ(printersValue(std::vector<std::string>{"Cozinha", "Caixa"}).text, "Cozinha, Caixa");
  EXPECT_EQ(cashierOperatorText(std::nullopt), "-");
  EXPECT_EQ(cashierOperatorText(""), "-");
  EXPECT_EQ(cashierOperatorText("Ana"), "Ana");
}

}  // namespace
}  // namespace chrome_status_texts_test
}  // namespace pdv
