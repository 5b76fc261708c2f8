/*
 * Builds the provider overrides that let the order workflow reach the running session, the router
 * and the inbox through narrow port interfaces. The adapters hold just a reference to the provider
 * container and look their provider up when called, so they keep no copy that could go stale; the
 * container must therefore outlive them. Session questions that can't be answered raise
 * StateError, while navigation is started and not waited for.
 */
#include "pdv/bindings/workflow_port_bindings.h"

#include <memory>
#include <optional>
#include <string>

#include "core/exceptions/state_error.h"
#include "core/providers/core_providers.h"
#include "pdv/inbox/customer_summary_store.h"
#include "pdv/inbox/inbox_service.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/session/session_providers.h"
#include "pdv/workflow/ports/inbox_port.h"
#include "pdv/workflow/ports/navigation_port.h"
#include "pdv/workflow/ports/operator_session_port.h"

namespace pdv {

namespace {

// Read when the workflow asks, so a sign-out or a store change in between is
// seen and an order is never stamped with who operated before.
class LiveOperatorSessionPort final : public OperatorSessionPort {
 public:
  explicit LiveOperatorSessionPort(ProviderContainer& container) : container_(container) {}

  std::optional<AuthUser> currentUser() const override {
    return container_.read(currentUserProvider);
  }

  // Throws StateError when there is no user or the active store id is missing or empty, so callers
  // never get a half-filled identity. The tenant and company come from the user, the store from
  // the separate active-store provider.
  OperatorIdentity identity() const override {
    std::optional<AuthUser> user = container_.read(currentUserProvider);
    if (!user) {
      throw StateError("Nenhum usuário conectado");
    }
    std::optional<std::string> store = container_.read(activeStoreIdProvider);
    if (!store || store->empty()) {
      throw StateError("Nenhuma loja selecionada");
    }
    return OperatorIdentity{.userId = user->id,
                            .userName = user->name,
                            .tenantId = user->tenant.id,
                            .storeId = *store,
                            .companyId = user->tenant.company};
  }

 private:
  ProviderContainer& container_;
};

class RouterNavigationPort final : public NavigationPort {
 public:
  explicit RouterNavigationPort(ProviderContainer& container) : container_(container) {}

  // Returns without waiting for the navigation: the task is detached, so the caller can't learn
  // its outcome here.
  void go(const std::string& location) override {
    // The router reports a refused or failed navigation itself.
    container_.read(appRouterProvider)->go(location).detach();
  }

 private:
  ProviderContainer& container_;
};

class ServiceInboxPort final : public InboxPort {
 public:
  explicit ServiceInboxPort(ProviderContainer& container) : container_(container) {}

  bool enabled() const override { return container_.read(inboxSettingsProvider).enabled; }

  Task<bool> linkOrder(std::string conversationId, std::string orderId) override {
    return container_.read(inboxServiceProvider)
        ->linkOrder(std::move(conversationId), std::move(orderId));
  }

  // A store that was never built holds nothing stale.
  void invalidateCustomerSummary(const std::string& customerId) override {
    // Reading the notifier would build the store just to drop an entry from it, hence the check
    // first.
    if (container_.exists(customerSummaryStoreProvider)) {
      container_.read(customerSummaryStoreProvider.notifier()).invalidate(customerId);
    }
  }

 private:
  ProviderContainer& container_;
};

}  // namespace

std::vector<Override> workflowPortOverrides() {
  std::vector<Override> overrides;
  overrides.push_back(overrideWith(
      operatorSessionPortProvider, [](Ref& ref) -> std::shared_ptr<OperatorSessionPort> {
        // The port gets the container that resolves this provider, so its later reads go to that
        // same container.
        return std::make_shared<LiveOperatorSessionPort>(ref.container());
      }));
  overrides.push_back(
      overrideWith(navigationPortProvider, [](Ref& ref) -> std::shared_ptr<NavigationPort> {
        return std::make_shared<RouterNavigationPort>(ref.container());
      }));
  overrides.push_back(overrideWith(inboxPortProvider, [](Ref& ref) -> std::shared_ptr<InboxPort> {
    return std::make_shared<ServiceInboxPort>(ref.container());
  }));
  return overrides;
}

}  // namespace pdv
