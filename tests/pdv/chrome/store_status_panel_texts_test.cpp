/*
 * Checks the texts, colours and button states of the panel that opens and closes the store. Each
 * leg, delivery or counter, is described by its mode, whether it is open, and what its schedule
 * says. Labels and colours are derived from that status, and the panel flags from the connection
 * state and three switches.
 */
#include "pdv/chrome/store_status_panel_texts.h"

#include <date/tz.h>
#include <gtest/gtest.h>

namespace pdv {
namespace store_status_panel_texts_test {
namespace {

using namespace std::chrono_literals;

// Builds a time in March 2026 from the wall clock of São Paulo, so the hours given here are the
// ones expected in the labels.
StoreDateTime at(int day, int hour, int minute) {
  return date::make_zoned(date::locate_zone("America/Sao_Paulo"),
                          date::local_days{date::year{2026} / 3 / day} + std::chrono::hours{hour} +
                              std::chrono::minutes{minute});
}

TEST(StoreStatusPanelTexts, OverrideIsAnAutomaticLegAgainstItsSchedule) {
  struct Case {
    bool isAuto, open, withinShift, overridden;
    Argb dot;
  };
  // An override needs automatic mode and a disagreement between open and the shift. A manual leg
  // in the same disagreement is not one and keeps the plain open or closed colour.
  const Case cases[] = {
      {true, true, false, true, AppPalette::warningDeep},
      {true, false, true, true, AppPalette::warningDeep},
      {true, true, true, false, AppPalette::success},
      {true, false, false, false, AppPalette::error},
      {false, true, false, false, AppPalette::success},
      {false, false, true, false, AppPalette::error},
  };
  for (const auto& c : cases) {
    StoreLegStatus leg;
    leg.isAuto = c.isAuto;
    leg.open = c.open;
    leg.withinShift = c.withinShift;
    leg.detailLabel = "detalhe";
    EXPECT_EQ(legIsOverridden(leg), c.overridden);
    EXPECT_EQ(legDotColor(leg), c.dot);
    EXPECT_EQ(legSubtitle(leg) == "detalhe", !c.overridden);
  }
}

TEST(StoreStatusPanelTexts, OverrideLabel) {
  StoreLegStatus leg;
  leg.isAuto = true;
  leg.open = true;
  EXPECT_EQ(legOverrideLabel(leg), "Aberta agora, fora do horário, sem próxima mudança");
  leg.nextChange = StoreScheduleChange{at(10, 23, 0), false};
  leg.daysUntilChange = 0;
  EXPECT_EQ(legOverrideLabel(leg), "Aberta agora, o automático fecha às 23:00");
  // The change still falls on day 10, yet the label now says tomorrow: the wording follows the
  // stored day count and is not worked out from the date.
  leg.daysUntilChange = 1;
  EXPECT_EQ(legOverrideLabel(leg), "Aberta agora, o automático fecha amanhã às 23:00");
  leg.open = false;
  leg.nextChange = StoreScheduleChange{at(13, 8, 5), true};
  leg.daysUntilChange = 3;
  EXPECT_EQ(legOverrideLabel(leg), "Fechada agora, o automático reabre em 3 dias às 08:05");
}

TEST(StoreStatusPanelTexts, TodayLabelAndChoices) {
  StoreLegStatus leg;
  EXPECT_EQ(legTodayLabel(leg), "Hoje: sem horário programado");
  leg.todayShifts = {{"11:00", "14:00", at(10, 11, 0), at(10, 14, 0)},
                     {"18:00", "23:00", at(10, 18, 0), at(10, 23, 0)}};
  EXPECT_EQ(legTodayLabel(leg), "Hoje: 11:00 – 14:00 · 18:00 – 23:00");

  // Even while the leg is automatic, the manual choice mirrors whether it is open right now.
  leg.isAuto = true;
  leg.open = true;
  EXPECT_EQ(manualSegmentChoice(leg), StoreStatusChoice::opened);
  leg.open = false;
  EXPECT_EQ(manualSegmentChoice(leg), StoreStatusChoice::closed);

  EXPECT_EQ(allAtOnceLabel(true), "Abrir tudo");
  EXPECT_EQ(allAtOnceChoice(true), StoreStatusChoice::opened);
  EXPECT_EQ(allAtOnceLabel(false), "Fechar tudo");
  EXPECT_EQ(allAtOnceChoice(false), StoreStatusChoice::closed);

  // Being able to act needs a connection and the first switch off; this call fails on the
  // connection, the next one on the switch. Of these two calls, all closed is reported where the
  // last two switches are both false.
  const auto offline = storeStatusPanelFlags(SyncConnectionState::reconnecting, false, true, false);
  EXPECT_FALSE(offline.connected);
  EXPECT_FALSE(offline.canAct);
  EXPECT_FALSE(offline.allClosed);
  const auto busy = storeStatusPanelFlags(SyncConnectionState::realtime, true, false, false);
  EXPECT_TRUE(busy.connected);
  EXPECT_FALSE(busy.canAct);
  EXPECT_TRUE(busy.allClosed);
  EXPECT_TRUE(storeStatusPanelFlags(SyncConnectionState::authenticated, false, true, true).canAct);

  EXPECT_EQ(storeSchedulePanelUrl("https://painel.corvel.com.br", "s-9"),
            "https://painel.corvel.com.br/stores/s-9");
  // The id is percent-encoded into a single path segment: the slash becomes %2F and the question
  // mark %3F, so neither can start a new segment or a query.
  EXPECT_EQ(storeSchedulePanelUrl("https://p", "../x?y"), "https://p/stores/..%2Fx%3Fy");
}

}  // namespace
}  // namespace store_status_panel_texts_test
}  // namespace pdv
