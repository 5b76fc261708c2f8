#pragma once
// The kinds of records the terminal synchronises with the server. The value
// is also the key of the whole local data layer: change bus, snapshot groups,
// resource handlers and the outgoing queue are all indexed by it.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

class ResourceType {
 public:
  enum Value : std::uint8_t {
    tenants,
    stores,
    users,
    groups,
    permissions,
    categories,
    grids,
    ingredients,
    scheduleGroups,
    taxations,
    complements,
    dividers,
    combos,
    products,
    customers,
    freights,
    payments,
    campaigns,
    tables,
    couriers,
    cashiers,
    orders,
    cashierMovements,
    fiscalDocuments,
    kitchenTickets,
    notifications,
    prints,
    inbox,
    courierShifts,
    courierRoutes,
    courierPairings,
    courierSettlements,
  };
  static constexpr std::size_t kCount = 32;
  static constexpr std::size_t kPullableCount = 25;
  static constexpr std::string_view kTypeName = "ResourceType";

  constexpr ResourceType(Value value) noexcept : value_(value) {}  // NOLINT: members convert
  constexpr operator Value() const noexcept { return value_; }
  constexpr int position() const noexcept { return value_; }

  // Every value in declaration order.
  static const std::array<ResourceType, kCount>& values() noexcept;
  // The pullable values by ascending sync order ("tenants" first,
  // "kitchen-tickets" last).
  static const std::array<ResourceType, kPullableCount>& pullableInOrder() noexcept;

  // Exact, case-sensitive match of the wire key.
  static std::optional<ResourceType> fromJsonKey(std::string_view key) noexcept;
  // The Portuguese name of the value with that key; unknown keys come back
  // unchanged.
  static std::string displayNameFromKey(std::string_view key);

  std::string_view name() const noexcept;
  std::string_view jsonKey() const noexcept;
  int syncOrder() const noexcept;
  bool pullable() const noexcept;
  std::string_view displayName() const noexcept;
  // "ResourceType.<name>", the form used in logs.
  std::string toString() const;

 private:
  Value value_;
};

// The type of a sync frame.
class EventType {
 public:
  enum Value : std::uint8_t { sync, ping, rpc };
  static constexpr std::string_view kTypeName = "EventType";

  constexpr EventType(Value value) noexcept : value_(value) {}  // NOLINT: members convert
  constexpr operator Value() const noexcept { return value_; }

  // Exact, case-sensitive match of the wire string.
  static std::optional<EventType> fromString(std::string_view text) noexcept;
  std::string_view name() const noexcept;
  std::string_view wire() const noexcept;
  // "EventType.<name>", the form used in logs.
  std::string toString() const;

 private:
  Value value_;
};

}  // namespace pdv

template <>
struct std::hash<pdv::ResourceType> {
  std::size_t operator()(pdv::ResourceType type) const noexcept {
    return static_cast<std::size_t>(type.position());
  }
};
