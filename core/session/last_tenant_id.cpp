/*
 * Digs the tenant id out of the stored user data, checking presence and type at each level,
 * because Boost.JSON's get_object and get_string require the matching kind beforehand.
 */
#include "core/session/last_tenant_id.h"

#include "core/store/preferences_service.h"

namespace pdv {

std::optional<std::string> lastTenantIdFromPreferences(const PreferencesService& preferences) {
  const auto user = preferences.getUserData();
  if (!user) {
    return std::nullopt;
  }
  const auto* tenant = user->if_contains("tenant");
  if (tenant == nullptr || !tenant->is_object()) {
    return std::nullopt;
  }
  const auto* id = tenant->get_object().if_contains("id");
  if (id == nullptr || !id->is_string()) {
    return std::nullopt;
  }
  return std::string(id->get_string());
}

}  // namespace pdv
