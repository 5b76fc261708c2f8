#include "core/sync/resource_type.h"

#include <algorithm>
#include <utility>

namespace pdv {
namespace {

struct ResourceInfo {
  std::string_view name;
  std::string_view key;
  int syncOrder;
  bool pullable;
  std::string_view displayName;
};

// Indexed by ResourceType::Value.
constexpr std::array<ResourceInfo, ResourceType::kCount> kResources{{
    {"tenants", "tenants", 1, true, "Empresas"},
    {"stores", "stores", 2, true, "Lojas"},
    {"users", "users", 3, true, "Usuários"},
    {"groups", "groups", 4, true, "Grupos"},
    {"permissions", "permissions", 5, true, "Permissões"},
    {"categories", "categories", 10, true, "Categorias"},
    {"grids", "grids", 11, true, "Grades"},
    {"ingredients", "ingredients", 12, true, "Ingredientes"},
    {"scheduleGroups", "schedule-groups", 13, true, "Grupos de horário"},
    {"taxations", "taxations", 14, true, "Tributações"},
    {"complements", "complements", 20, true, "Complementos"},
    {"dividers", "dividers", 21, true, "Divisores"},
    {"combos", "combos", 22, true, "Combos"},
    {"products", "products", 23, true, "Produtos"},
    {"customers", "customers", 30, true, "Clientes"},
    {"freights", "freights", 31, true, "Fretes"},
    {"payments", "payments", 32, true, "Pagamentos"},
    {"campaigns", "campaigns", 33, true, "Campanhas"},
    {"tables", "tables", 40, true, "Mesas"},
    {"couriers", "couriers", 41, true, "Entregadores"},
    {"cashiers", "cashiers", 50, true, "Caixas"},
    {"orders", "orders", 51, true, "Pedidos"},
    {"cashierMovements", "cashier-movements", 52, true, "Movimentações"},
    {"fiscalDocuments", "fiscal-documents", 53, true, "Notas fiscais"},
    {"kitchenTickets", "kitchen-tickets", 54, true, "Comandas da cozinha"},
    {"notifications", "notifications", 100, false, "Notificações"},
    // The one irregular key: the value is plural, the wire key singular.
    {"prints", "print", 101, false, "Impressões"},
    {"inbox", "inbox", 102, false, "Atendimento"},
    {"courierShifts", "courier-shifts", 103, false, "Turnos de motoboy"},
    {"courierRoutes", "courier-routes", 104, false, "Rotas de motoboy"},
    {"courierPairings", "courier-pairings", 105, false, "Vínculos de motoboy"},
    {"courierSettlements", "courier-settlements", 106, false, "Acertos de motoboy"},
}};

const ResourceInfo& info(ResourceType type) noexcept {
  return kResources[static_cast<std::size_t>(type.position())];
}

constexpr std::array<std::string_view, 3> kEventNames{"sync", "ping", "rpc"};

}  // namespace

namespace {

template <std::size_t N, typename Pick>
std::array<ResourceType, N> buildList(Pick pick) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<ResourceType, N>{pick(I)...};
  }
  (std::make_index_sequence<N>{});
}

}  // namespace

const std::array<ResourceType, ResourceType::kCount>& ResourceType::values() noexcept {
  static const auto all =
      buildList<kCount>([](std::size_t i) { return ResourceType(static_cast<Value>(i)); });
  return all;
}

const std::array<ResourceType, ResourceType::kPullableCount>&
ResourceType::pullableInOrder() noexcept {
  static const auto pullable = [] {
    std::array<Value, kPullableCount> picked{};
    std::size_t n = 0;
    for (ResourceType type : values()) {
      if (type.pullable() && n < kPullableCount)
        picked[n++] = type;
    }
    std::stable_sort(picked.begin(), picked.end(), [](Value a, Value b) {
      return ResourceType(a).syncOrder() < ResourceType(b).syncOrder();
    });
    return buildList<kPullableCount>([&](std::size_t i) { return ResourceType(picked[i]); });
  }();
  return pullable;
}

std::optional<ResourceType> ResourceType::fromJsonKey(std::string_view key) noexcept {
  for (ResourceType type : values()) {
    if (type.jsonKey() == key)
      return type;
  }
  return std::nullopt;
}

std::string ResourceType::displayNameFromKey(std::string_view key) {
  if (auto type = fromJsonKey(key))
    return std::string(type->displayName());
  return std::string(key);
}

std::string_view ResourceType::name() const noexcept {
  return info(*this).name;
}
std::string_view ResourceType::jsonKey() const noexcept {
  return info(*this).key;
}
int ResourceType::syncOrder() const noexcept {
  return info(*this).syncOrder;
}
bool ResourceType::pullable() const noexcept {
  return info(*this).pullable;
}
std::string_view ResourceType::displayName() const noexcept {
  return info(*this).displayName;
}

std::string ResourceType::toString() const {
  return std::string(kTypeName) + "." + std::string(name());
}

std::optional<EventType> EventType::fromString(std::string_view text) noexcept {
  for (std::size_t i = 0; i < kEventNames.size(); ++i) {
    if (kEventNames[i] == text)
      return EventType(static_cast<Value>(i));
  }
  return std::nullopt;
}

std::string_view EventType::name() const noexcept {
  return kEventNames[static_cast<std::size_t>(value_)];
}
std::string_view EventType::wire() const noexcept {
  return name();
}

std::string EventType::toString() const {
  return std::string(kTypeName) + "." + std::string(name());
}

}  // namespace pdv
