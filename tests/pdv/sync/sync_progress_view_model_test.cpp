/*
 * Feeds pairs of sync session state and connection state to SyncProgressViewModel::of and compares
 * what the sync screen would show: bar, progress, icon, status line, count line and flags. The
 * session() helper builds the first half of each pair, so a row states only the values that matter
 * to it. The first test walks a table of whole screens, the second looks at the flags and the
 * error text, and the third calls syncingText directly for each resource type. Nothing is shared
 * between the tests, so their order does not matter.
 */
#include "pdv/sync/sync_progress_view_model.h"

#include <gtest/gtest.h>

namespace pdv {
namespace sync_progress_view_model_test {
namespace {

using Bar = SyncProgressViewModel::Bar;
using Icon = SyncProgressViewModel::Icon;

// The last two parameters default to nothing, so a row without a current resource or an error can
// leave them out. They are positional: passing an error means writing std::nullopt for the
// resource first.
SyncSessionState session(SyncSessionPhase phase, int completed, int total,
                         std::optional<ResourceType> current = std::nullopt,
                         std::optional<std::string> error = std::nullopt) {
  SyncSessionState state;
  state.phase = phase;
  state.completedResources = completed;
  state.totalResources = total;
  state.currentResource = current;
  state.error = error;
  return state;
}

TEST(SyncProgressViewModelTest, WhatTheScreenShows) {
  struct Case {
    const char* name;
    SyncSessionState session;
    SyncConnectionState connection;
    Bar bar;
    double progress;
    Icon icon;
    std::string status;
    std::optional<std::string> count;
  };
  // Rows with conflicting inputs fix which one wins. A connection error replaces the pulling text
  // but keeps "2 de 25 recursos", while a failed phase wins over a realtime connection and drops
  // the count although 4 of 25 were done.
  const Case cases[] = {
      {"nothing started yet", session(SyncSessionPhase::idle, 0, 0),
       SyncConnectionState::connecting, Bar::indeterminate, 0, Icon::progress,
       "Conectando ao servidor...", std::nullopt},
      {"0 of 25", session(SyncSessionPhase::started, 0, 25), SyncConnectionState::syncing,
       Bar::indeterminate, 0, Icon::progress, "Sincronizando dados...", "0 de 25 recursos"},
      {"1 of 25 pulling products",
       session(SyncSessionPhase::pulling, 1, 25, ResourceType::products),
       SyncConnectionState::syncing, Bar::determinate, 0.04, Icon::progress,
       "Sincronizando produtos...", "1 de 25 recursos"},
      {"a name in two words keeps its accent",
       session(SyncSessionPhase::pulling, 3, 25, ResourceType::scheduleGroups),
       SyncConnectionState::syncing, Bar::determinate, 0.12, Icon::progress,
       "Sincronizando grupos de horário...", "3 de 25 recursos"},
      {"complete and realtime", session(SyncSessionPhase::complete, 25, 25),
       SyncConnectionState::realtime, Bar::indeterminate, 1, Icon::done, "Sincronização completa!",
       std::nullopt},
      {"failed phase while realtime", session(SyncSessionPhase::failed, 4, 25),
       SyncConnectionState::realtime, Bar::hidden, 0.16, Icon::error, "Erro na sincronização",
       std::nullopt},
      {"connection error", session(SyncSessionPhase::pulling, 2, 25), SyncConnectionState::error,
       Bar::hidden, 0.08, Icon::error, "Erro de conexão", "2 de 25 recursos"},
      {"authenticated", session(SyncSessionPhase::idle, 0, 0), SyncConnectionState::authenticated,
       Bar::indeterminate, 0, Icon::progress, "Autenticado, iniciando sync...", std::nullopt},
      {"reconnecting", session(SyncSessionPhase::idle, 0, 0), SyncConnectionState::reconnecting,
       Bar::indeterminate, 0, Icon::progress, "Reconectando...", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto view = SyncProgressViewModel::of(c.session, c.connection);
    EXPECT_EQ(view.bar, c.bar) << c.name;
    // Progress is completed over total, so 1 of 25 gives 0.04 and 3 of 25 gives 0.12, compared
    // with a tolerance because such fractions are not exact in binary. With 0 of 0 the result must
    // be 0; a NaN from dividing by zero would fail here.
    EXPECT_NEAR(view.progress, c.progress, 1e-9) << c.name;
    EXPECT_EQ(view.icon, c.icon) << c.name;
    EXPECT_EQ(view.statusText, c.status) << c.name;
    EXPECT_EQ(view.countText, c.count) << c.name;
  }
}

TEST(SyncProgressViewModelTest, FlagsFollowPhaseAndConnection) {
  auto pulling = SyncProgressViewModel::of(session(SyncSessionPhase::pulling, 1, 2),
                                           SyncConnectionState::syncing);
  EXPECT_TRUE(pulling.working);
  EXPECT_FALSE(pulling.ready);
  auto connecting = SyncProgressViewModel::of(session(SyncSessionPhase::pulling, 1, 2),
                                              SyncConnectionState::connecting);
  // The session is the same 1 of 2 as above and just the connection differs, which separates the
  // two flags: running follows the phase, working also looks at the connection.
  EXPECT_TRUE(connecting.running);
  EXPECT_FALSE(connecting.working) << "working needs the connection to sync";
  auto realtimeIdle = SyncProgressViewModel::of(session(SyncSessionPhase::idle, 0, 0),
                                                SyncConnectionState::realtime);
  // A realtime connection is enough for ready even when the phase is still idle and no resource
  // was counted.
  EXPECT_TRUE(realtimeIdle.ready);
  auto failed = SyncProgressViewModel::of(
      session(SyncSessionPhase::failed, 0, 3, std::nullopt, "Tempo esgotado"),
      SyncConnectionState::syncing);
  EXPECT_TRUE(failed.failed);
  EXPECT_EQ(failed.errorText, "Tempo esgotado") << "the error text is shown unchanged";
}

TEST(SyncProgressViewModelTest, EveryResourceHasALowerCaseSyncingLine) {
  for (auto resource : ResourceType::values()) {
    const auto text = syncingText(resource);
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(text.rfind("Sincronizando ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 3), "...") << text;
    // Prefix and dots alone take 14 + 3 = 17 characters; a text of that length would mean the
    // resource has an empty name.
    EXPECT_FALSE(text.size() == std::string("Sincronizando ...").size()) << "a name is shown";
  }
  EXPECT_EQ(syncingText(ResourceType::cashierMovements), "Sincronizando movimentações...");
  EXPECT_EQ(syncingText(std::nullopt), "Sincronizando dados...");
}

}  // namespace
}  // namespace sync_progress_view_model_test
}  // namespace pdv
