#pragma once
// The six snapshot groups: which resources share one file, in the order
// they are loaded, flushed and written.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/sync/resource_type.h"

namespace pdv {

struct SnapshotGroup {
  std::string_view name;
  std::vector<ResourceType> resources;
};

inline constexpr std::size_t kSnapshotGroupCount = 6;
inline constexpr std::int64_t kSnapshotSchemaVersion = 12;

const std::array<SnapshotGroup, kSnapshotGroupCount>& snapshotGroups();

// Position of the group in snapshotGroups(); nothing for an unknown name.
std::optional<std::size_t> snapshotGroupIndex(std::string_view name);

// The group's name; nothing for the push-only resources.
std::optional<std::string_view> snapshotGroupOf(ResourceType resource);

}  // namespace pdv
