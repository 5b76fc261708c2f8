#include "pdv/sync/sync_progress_view_model.h"

#include <glib.h>

#include <memory>

namespace pdv {

namespace {

std::string lowerCase(std::string_view text) {
  std::unique_ptr<gchar, decltype(&g_free)> lowered(
      g_utf8_strdown(text.data(), static_cast<gssize>(text.size())), &g_free);
  return lowered ? std::string(lowered.get()) : std::string(text);
}

}  // namespace

std::string syncingText(const std::optional<ResourceType>& resource) {
  if (!resource) {
    return "Sincronizando dados...";
  }
  return "Sincronizando " + lowerCase(resource->displayName()) + "...";
}

std::string syncStatusText(SyncSessionPhase phase, SyncConnectionState connection,
                           const std::optional<ResourceType>& resource) {
  if (phase == SyncSessionPhase::failed) {
    return "Erro na sincronização";
  }
  switch (connection) {
    case SyncConnectionState::disconnected:
      return "Desconectado";
    case SyncConnectionState::connecting:
      return "Conectando ao servidor...";
    case SyncConnectionState::authenticating:
      return "Autenticando...";
    case SyncConnectionState::authenticated:
      return "Autenticado, iniciando sync...";
    case SyncConnectionState::syncing:
      return syncingText(resource);
    case SyncConnectionState::realtime:
      return "Sincronização completa!";
    case SyncConnectionState::reconnecting:
      return "Reconectando...";
    case SyncConnectionState::error:
      return "Erro de conexão";
  }
  return "Desconectado";
}

SyncProgressViewModel SyncProgressViewModel::of(const SyncSessionState& session,
                                                SyncConnectionState connection) {
  SyncProgressViewModel view;
  const auto phase = session.phase;
  view.failed = phase == SyncSessionPhase::failed || connection == SyncConnectionState::error;
  view.running = phase == SyncSessionPhase::started || phase == SyncSessionPhase::pulling ||
                 phase == SyncSessionPhase::pushing || phase == SyncSessionPhase::completing;
  view.working = view.running && connection == SyncConnectionState::syncing;
  view.ready = phase == SyncSessionPhase::complete || connection == SyncConnectionState::realtime;
  view.progress = session.totalResources > 0 ? static_cast<double>(session.completedResources) /
                                                   static_cast<double>(session.totalResources)
                                             : 0.0;
  if (view.failed) {
    view.bar = Bar::hidden;
  } else if ((view.running || connection == SyncConnectionState::syncing) && view.progress > 0) {
    view.bar = Bar::determinate;
  } else {
    view.bar = Bar::indeterminate;
  }
  if (view.failed) {
    view.icon = Icon::error;
  } else if (phase != SyncSessionPhase::complete) {
    view.icon = Icon::progress;
  } else {
    view.icon = Icon::done;
  }
  view.statusText = syncStatusText(phase, connection, session.currentResource);
  if (view.running && session.totalResources > 0) {
    view.countText = std::to_string(session.completedResources) + " de " +
                     std::to_string(session.totalResources) + " recursos";
  }
  view.errorText = session.error;
  return view;
}

}  // namespace pdv
