#pragma once

#include <optional>
#include <string>

#include "core/sync/connection_status.h"
#include "core/sync/sync_session_state.h"

namespace pdv {

// What the sync progress screen shows, derived from the sync session and
// the connection state only.
struct SyncProgressViewModel {
  enum class Icon { error, progress, done };
  enum class Bar { hidden, indeterminate, determinate };

  bool failed = false;   // phase failed, or connection error
  bool running = false;  // started, pulling, pushing or completing
  bool working = false;  // running while the connection syncs
  bool ready = false;    // phase complete, or connection realtime
  double progress = 0;   // completed / total, 0 without a total
  Bar bar = Bar::indeterminate;
  Icon icon = Icon::progress;
  std::string statusText;
  // "3 de 25 recursos" while running with a total.
  std::optional<std::string> countText;
  std::optional<std::string> errorText;

  static SyncProgressViewModel of(const SyncSessionState& session, SyncConnectionState connection);
};

// "Sincronizando " + the resource's name in lower case + "...", or
// "Sincronizando dados..." without one.
std::string syncingText(const std::optional<ResourceType>& resource);
// The status line: "Erro na sincronização" when the phase failed, otherwise
// the connection state's sentence.
std::string syncStatusText(SyncSessionPhase phase, SyncConnectionState connection,
                           const std::optional<ResourceType>& resource);

}  // namespace pdv
