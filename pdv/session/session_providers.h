#pragma once
// Small values derived from the session status; screens watch these
// instead of the session state machine, and follow sign-in, sign-out and
// tenant switches without further code.

#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/auth/auth_user.h"
#include "core/models/people/group_model.h"
#include "pdv/session/auth_status.h"

namespace pdv {

extern const Provider<std::optional<AuthUser>> currentUserProvider;
// State authenticated and a user present.
extern const Provider<bool> isAuthenticatedProvider;
extern const Provider<bool> isOfflineModeProvider;
extern const Provider<std::optional<AuthTenant>> currentTenantProvider;
extern const Provider<std::optional<std::string>> currentTenantIdProvider;
// Empty without a user.
extern const Provider<std::vector<AuthStore>> userStoresProvider;

// For code that only runs inside a session: reading them without a user
// fails with StateError "Not authenticated - user is null".
extern const Provider<AuthUser> authenticatedUserProvider;
extern const Provider<std::string> authenticatedUserIdProvider;
extern const Provider<std::string> authenticatedUserNameProvider;
extern const Provider<std::string> authenticatedCompanyIdProvider;

// The tenants the current user can switch to, read again on every change of
// the permissions resource; one empty list without a user.
extern const StreamProvider<std::vector<OfflineTenant>> userAvailableTenantsProvider;
// The current user's access groups in the current tenant, in the order of
// the permission's group ids; read again on every change of the groups
// resource.
extern const StreamProvider<std::vector<GroupModel>> currentUserGroupsProvider;

// The groups of `groupIds` (in that order) among `activeGroups`; ids
// without an active group are skipped.
std::vector<GroupModel> orderedGroups(const std::vector<std::string>& groupIds,
                                      const std::vector<GroupModel>& activeGroups);

}  // namespace pdv
