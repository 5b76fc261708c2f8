/*
 * Derives small session values from the auth status through a chain of watches: status to user,
 * user to tenant and stores, tenant to its id, so a new status reaches the dependants without
 * extra calls. Some providers answer a missing user with an empty value, while the strict ones go
 * through one provider that throws. The two stream providers also watch the user, and in between
 * they repeat their read when the data change bus reports their resource.
 */
#include "pdv/session/session_providers.h"

#include "core/exceptions/state_error.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/group_repository.h"
#include "core/repositories/permission_repository.h"
#include "pdv/session/auth_notifier.h"

namespace pdv {

namespace {

constexpr const char* kNotAuthenticated = "Not authenticated - user is null";

// Wraps a value already at hand in a source, so the branches without a user can return the same
// type as the bus streams.
template <class T>
StreamSource<T> single(T value) {
  return StreamSource<T>(std::make_shared<Value<T>>(std::move(value)));
}

}  // namespace

const Provider<std::optional<AuthUser>> currentUserProvider{
    "currentUserProvider", [](Ref& ref) { return ref.watch(authNotifierProvider).user; }};

const Provider<bool> isAuthenticatedProvider{"isAuthenticatedProvider", [](Ref& ref) {
                                               // The state alone is not enough: authenticated with
                                               // an empty user still gives false.
                                               const AuthStatus& status =
                                                   ref.watch(authNotifierProvider);
                                               return status.state == AuthState::authenticated &&
                                                      status.user.has_value();
                                             }};

const Provider<bool> isOfflineModeProvider{
    "isOfflineModeProvider", [](Ref& ref) { return ref.watch(authNotifierProvider).isOfflineMode; }};

const Provider<std::optional<AuthTenant>> currentTenantProvider{
    "currentTenantProvider", [](Ref& ref) -> std::optional<AuthTenant> {
      const auto& user = ref.watch(currentUserProvider);
      return user ? std::optional<AuthTenant>(user->tenant) : std::nullopt;
    }};

const Provider<std::optional<std::string>> currentTenantIdProvider{
    "currentTenantIdProvider", [](Ref& ref) -> std::optional<std::string> {
      const auto& tenant = ref.watch(currentTenantProvider);
      return tenant ? std::optional<std::string>(tenant->id) : std::nullopt;
    }};

const Provider<std::vector<AuthStore>> userStoresProvider{
    "userStoresProvider", [](Ref& ref) {
      const auto& user = ref.watch(currentUserProvider);
      return user ? user->stores : std::vector<AuthStore>{};
    }};

const Provider<AuthUser> authenticatedUserProvider{"authenticatedUserProvider", [](Ref& ref) {
                                                     const auto& user =
                                                         ref.watch(currentUserProvider);
                                                     // The id, name and company providers rely on this
                                                     // check and read their field without a test of their
                                                     // own.
                                                     if (!user) {
                                                       throw StateError(kNotAuthenticated);
                                                     }
                                                     return *user;
                                                   }};

const Provider<std::string> authenticatedUserIdProvider{
    "authenticatedUserIdProvider", [](Ref& ref) { return ref.watch(authenticatedUserProvider).id; }};

const Provider<std::string> authenticatedUserNameProvider{
    "authenticatedUserNameProvider",
    [](Ref& ref) { return ref.watch(authenticatedUserProvider).name; }};

const Provider<std::string> authenticatedCompanyIdProvider{
    "authenticatedCompanyIdProvider",
    [](Ref& ref) { return ref.watch(authenticatedUserProvider).tenant.company; }};

const StreamProvider<std::vector<OfflineTenant>> userAvailableTenantsProvider{
    "userAvailableTenantsProvider", [](Ref& ref) -> StreamSource<std::vector<OfflineTenant>> {
      const auto& user = ref.watch(currentUserProvider);
      if (!user) {
        return single(std::vector<OfflineTenant>{});
      }
      auto bus = ref.watch(dataChangeNotifierProvider);
      // The read below runs again after this function has returned, so it captures the container's
      // address and a copy of the user id, not ref or the reference to the user.
      ProviderContainer* container = &ref.container();
      std::string userId = user->id;
      return bus->readOnChange<std::vector<OfflineTenant>>(
          ResourceType::permissions, [container, userId] {
            return container->read(authNotifierProvider.notifier()).getOfflineTenants(userId);
          });
    }};

// Walks the ids, not the groups, so the ids decide the order: ids {b, x, a} with active groups {a,
// b} give {b, a}. An id listed twice yields its group twice.
std::vector<GroupModel> orderedGroups(const std::vector<std::string>& groupIds,
                                      const std::vector<GroupModel>& activeGroups) {
  std::vector<GroupModel> out;
  for (const std::string& id : groupIds) {
    for (const GroupModel& group : activeGroups) {
      if (group.id == id) {
        out.push_back(group);
        break;
      }
    }
  }
  return out;
}

const StreamProvider<std::vector<GroupModel>> currentUserGroupsProvider{
    "currentUserGroupsProvider", [](Ref& ref) -> StreamSource<std::vector<GroupModel>> {
      const auto& user = ref.watch(currentUserProvider);
      if (!user) {
        return single(std::vector<GroupModel>{});
      }
      auto bus = ref.watch(dataChangeNotifierProvider);
      auto permissions = ref.watch(permissionRepositoryProvider);
      auto groups = ref.watch(groupRepositoryProvider);
      std::string userId = user->id;
      std::string tenantId = user->tenant.id;
      // The repositories and the ids are captured by value because the read is repeated later; a
      // change of user or tenant rebuilds the provider with new ids instead.
      return bus->readOnChange<std::vector<GroupModel>>(
          ResourceType::groups,
          [permissions, groups, userId, tenantId]() -> Task<std::vector<GroupModel>> {
            const auto permission = permissions->getActiveByUserAndTenant(userId, tenantId);
            // Without a permission or group ids the answer is known, so the groups are not read.
            if (!permission || permission->groupIds.empty()) {
              return ready(std::vector<GroupModel>{});
            }
            std::vector<GroupModel> active;
            // Copied out because orderedGroups takes plain values; the repository's order does not
            // reach the result.
            for (const auto& group : groups->getActive(tenantId)) {
              active.push_back(*group);
            }
            return ready(orderedGroups(permission->groupIds, active));
          });
    }};

}  // namespace pdv
