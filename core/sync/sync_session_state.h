#pragma once
// The published progress of a full sync.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sync/resource_type.h"
#include "core/utils/utc_time.h"

namespace pdv {

enum class SyncSessionPhase : std::uint8_t {
  idle,
  started,
  pulling,
  pushing,     // never produced; counted as in progress
  completing,  // never produced; counted as in progress
  complete,
  failed,
};
std::string_view syncSessionPhaseName(SyncSessionPhase phase);

enum class ResourceSyncState : std::uint8_t { pending, syncing, complete };
std::string_view resourceSyncStateName(ResourceSyncState state);

struct ResourceSyncStatus {
  ResourceType resource = ResourceType::tenants;
  ResourceSyncState state = ResourceSyncState::pending;
  std::int64_t itemsReceived = 0;

  // "ResourceSyncStatus(orders: ResourceSyncState.syncing, items: 3)".
  std::string toString() const;
  friend bool operator==(const ResourceSyncStatus&, const ResourceSyncStatus&) = default;
};

// What SyncSessionState::copyWith replaces; fields left out are kept.
struct SyncSessionChanges {
  std::optional<SyncSessionPhase> phase{};
  std::optional<std::vector<ResourceSyncStatus>> resourceStatus{};
  std::optional<ResourceType> currentResource{};
  std::optional<int> completedResources{};
  std::optional<UtcTime> completedAt{};
  // Always replaces the error: a copy made without one has none.
  std::optional<std::string> error{};
};

struct SyncSessionState {
  SyncSessionPhase phase = SyncSessionPhase::idle;
  // One entry per resource of the pull list, in pull order.
  std::vector<ResourceSyncStatus> resourceStatus;
  std::optional<ResourceType> currentResource;
  int totalResources = 0;
  int completedResources = 0;
  std::optional<UtcTime> startedAt;
  std::optional<UtcTime> completedAt;
  std::optional<std::string> error;

  static SyncSessionState idle() { return {}; }
  // Phase started, every resource pending, startedAt = `now`.
  static SyncSessionState starting(const std::vector<ResourceType>& resources, UtcTime now);

  using Changes = SyncSessionChanges;
  SyncSessionState copyWith(Changes changes) const;

  const ResourceSyncStatus* statusOf(ResourceType resource) const;
  // Completed share in percent, 0 when there are no resources.
  double progressPercent() const;
  bool inProgress() const;

  // "SyncSessionState(phase: SyncSessionPhase.pulling, progress: 20.8%, current: orders)".
  std::string toString() const;

  friend bool operator==(const SyncSessionState&, const SyncSessionState&) = default;
};

}  // namespace pdv
