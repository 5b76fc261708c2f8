/*
 * Implements the value operations behind the published sync progress: names for text output, the
 * opening state of a run, copies with changes, lookup and percentage. A state made by starting is
 * advanced through copyWith, which returns a new value and leaves the old one as it was. Progress
 * comes from the two counters, not from the entries in resourceStatus.
 */
#include "core/sync/sync_session_state.h"

#include <cstdio>

namespace pdv {

std::string_view syncSessionPhaseName(SyncSessionPhase phase) {
  switch (phase) {
    case SyncSessionPhase::idle:
      return "idle";
    case SyncSessionPhase::started:
      return "started";
    case SyncSessionPhase::pulling:
      return "pulling";
    case SyncSessionPhase::pushing:
      return "pushing";
    case SyncSessionPhase::completing:
      return "completing";
    case SyncSessionPhase::complete:
      return "complete";
    case SyncSessionPhase::failed:
      return "failed";
  }
  // Reached just by a value outside the enumeration, such as one cast from an integer.
  return "unknown";
}

std::string_view resourceSyncStateName(ResourceSyncState state) {
  switch (state) {
    case ResourceSyncState::pending:
      return "pending";
    case ResourceSyncState::syncing:
      return "syncing";
    case ResourceSyncState::complete:
      return "complete";
  }
  return "unknown";
}

std::string ResourceSyncStatus::toString() const {
  return "ResourceSyncStatus(" + std::string(resource.jsonKey()) + ": ResourceSyncState." +
         std::string(resourceSyncStateName(state)) + ", items: " + std::to_string(itemsReceived) +
         ")";
}

SyncSessionState SyncSessionState::starting(const std::vector<ResourceType>& resources,
                                            UtcTime now) {
  SyncSessionState state;
  state.phase = SyncSessionPhase::started;
  for (ResourceType resource : resources) {
    state.resourceStatus.push_back(ResourceSyncStatus{resource, ResourceSyncState::pending, 0});
  }
  // The total is fixed here. copyWith has no field for it, so replacing the resource list later
  // does not change what progress is divided by.
  state.totalResources = static_cast<int>(resources.size());
  state.startedAt = now;
  return state;
}

SyncSessionState SyncSessionState::copyWith(Changes changes) const {
  SyncSessionState copy = *this;
  if (changes.phase) {
    copy.phase = *changes.phase;
  }
  if (changes.resourceStatus) {
    copy.resourceStatus = std::move(*changes.resourceStatus);
  }
  // Empty means keep, so a copy can move to another resource but cannot clear this one.
  if (changes.currentResource) {
    copy.currentResource = changes.currentResource;
  }
  if (changes.completedResources) {
    copy.completedResources = *changes.completedResources;
  }
  if (changes.completedAt) {
    copy.completedAt = changes.completedAt;
  }
  copy.error = std::move(changes.error);
  return copy;
}

// The pointer leads into this state's own vector: it is valid until that vector changes or the
// state is destroyed. Null means the resource is not in the list.
const ResourceSyncStatus* SyncSessionState::statusOf(ResourceType resource) const {
  for (const auto& status : resourceStatus) {
    if (status.resource == resource) {
      return &status;
    }
  }
  return nullptr;
}

double SyncSessionState::progressPercent() const {
  if (totalResources <= 0) {
    return 0.0;
  }
  // The cast comes first to avoid integer division: 5 of 24 gives 20.83, printed as 20.8, where
  // whole numbers would give 0.
  return static_cast<double>(completedResources) / totalResources * 100.0;
}

bool SyncSessionState::inProgress() const {
  return phase == SyncSessionPhase::started || phase == SyncSessionPhase::pulling ||
         phase == SyncSessionPhase::pushing || phase == SyncSessionPhase::completing;
}

std::string SyncSessionState::toString() const {
  char progress[32];
  std::snprintf(progress, sizeof progress, "%.1f", progressPercent());
  return "SyncSessionState(phase: SyncSessionPhase." + std::string(syncSessionPhaseName(phase)) +
         ", progress: " + progress +
         "%, current: " + (currentResource ? std::string(currentResource->jsonKey()) : "null") +
         ")";
}

}  // namespace pdv
