#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

// Where the sync connection stands. authenticated, syncing and realtime
// count as connected.
enum class SyncConnectionState : std::uint8_t {
  disconnected,
  connecting,
  authenticating,  // declared for the screens; the client never enters it
  authenticated,
  syncing,
  realtime,
  reconnecting,
  error,
};

std::string_view syncConnectionStateName(SyncConnectionState state);
bool isConnectedState(SyncConnectionState state);

// The published connection snapshot.
struct ConnectionStatus {
  SyncConnectionState state = SyncConnectionState::disconnected;
  std::optional<std::string> error;
  int attempt = 0;

  bool isConnected() const { return isConnectedState(state); }
  bool isRealtime() const { return state == SyncConnectionState::realtime; }

  // "ConnectionStatus(state: SyncConnectionState.realtime, error: null, attempt: 0)".
  std::string toString() const;

  friend bool operator==(const ConnectionStatus&, const ConnectionStatus&) = default;
};

}  // namespace pdv
