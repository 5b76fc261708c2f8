/*
 * Turns connection states into stable names and a one-line text, and decides which states count as
 * connected.
 */
#include "core/sync/connection_status.h"

namespace pdv {

std::string_view syncConnectionStateName(SyncConnectionState state) {
  switch (state) {
    case SyncConnectionState::disconnected:
      return "disconnected";
    case SyncConnectionState::connecting:
      return "connecting";
    case SyncConnectionState::authenticating:
      return "authenticating";
    case SyncConnectionState::authenticated:
      return "authenticated";
    case SyncConnectionState::syncing:
      return "syncing";
    case SyncConnectionState::realtime:
      return "realtime";
    case SyncConnectionState::reconnecting:
      return "reconnecting";
    case SyncConnectionState::error:
      return "error";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler that
  // checks enum switches can report a newly added state.
  return "unknown";
}

bool isConnectedState(SyncConnectionState state) {
  return state == SyncConnectionState::authenticated || state == SyncConnectionState::syncing ||
         state == SyncConnectionState::realtime;
}

std::string ConnectionStatus::toString() const {
  // A missing error prints as null: state error with the text "timeout" on attempt 2 gives
  // "ConnectionStatus(state: SyncConnectionState.error, error: timeout, attempt: 2)".
  return "ConnectionStatus(state: SyncConnectionState." +
         std::string(syncConnectionStateName(state)) + ", error: " + (error ? *error : "null") +
         ", attempt: " + std::to_string(attempt) + ")";
}

}  // namespace pdv
