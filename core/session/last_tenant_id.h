#pragma once

#include <optional>
#include <string>

namespace pdv {

class PreferencesService;

// The tenant id of the stored signed-in user ("auth_user_data" → "tenant" →
// "id"); nothing when any of them is missing or not of the right type.
// Fails (PreferenceTypeError) when the stored user is not a JSON object.
std::optional<std::string> lastTenantIdFromPreferences(const PreferencesService& preferences);

}  // namespace pdv
