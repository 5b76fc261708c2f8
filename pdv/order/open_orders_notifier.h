#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/order/order_model.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/order_tab.h"

namespace pdv {

struct OpenOrdersState {
  std::vector<OrderTab> tabs;  // in the order of the tab strip
  std::optional<std::string> activeId;

  OpenOrdersState copyWith(std::optional<std::string> active,
                           std::optional<std::vector<OrderTab>> newTabs = std::nullopt) const {
    return {newTabs ? std::move(*newTabs) : tabs, std::move(active)};
  }
  const OrderTab* activeTab() const;

  friend bool operator==(const OpenOrdersState&, const OpenOrdersState&) = default;
};

// The open tabs of the order editor and the active one. Each tab's order is
// the draft of orderTabProvider under the tab id.
class OpenOrdersNotifier : public Notifier<OpenOrdersState> {
 public:
  // Makes the tab of a route exist and become active; a seed order is loaded
  // into its draft.
  void ensureTab(const std::string& tabId, const std::optional<OrderModel>& seedOrder = {});
  // The tab of a stored order the route names without handing the order
  // over: appended and active, labelled "Pedido" until its editor has loaded
  // the order. An open tab of that id is only activated.
  void ensureOrderTab(const std::string& tabId, const std::string& orderId);
  // A new order's tab right after the active one; returns its id.
  std::string openNewTab(std::optional<InboxLink> inboxLink = {},
                         std::optional<std::string> origin = {});
  // The stored order's tab (reused when open), active, with the order loaded
  // into its draft: unsaved changes of a reopened tab are lost.
  void openExistingTab(const OrderModel& order, std::optional<InboxLink> inboxLink = {},
                       std::optional<std::string> origin = {});
  void setActive(const std::string& tabId);
  // The tab active afterwards. The closed tab's draft is discarded after the
  // current frame has been drawn, so a screen still showing it this frame
  // never reads a fresh empty draft.
  std::optional<OrderTab> closeTab(const std::string& tabId);

 protected:
  OpenOrdersState build(Ref&) override { return {}; }

 private:
  void loadIntoDraft(const std::string& tabId, const OrderModel& order);
};

inline const NotifierProvider<OpenOrdersNotifier> openOrdersProvider{
    "openOrdersProvider", {.scope = ProviderScope::session}};

// The draft of the active tab (a copy per change); nothing when no tab is
// active.
inline const Provider<std::optional<OrderModel>> activeOrderProvider{
    "activeOrderProvider", [](Ref& ref) -> std::optional<OrderModel> {
      const OpenOrdersState& open = ref.watch(openOrdersProvider);
      if (!open.activeId) {
        return std::nullopt;
      }
      return ref.watch(orderTabProvider(*open.activeId));
    }};

// The draft notifier of the active tab; StateError "No active order tab —
// cannot mutate draft." without one.
DraftOrderNotifier& activeOrderNotifier(ProviderContainer& container);
DraftOrderNotifier& activeOrderNotifier(Ref& ref);

}  // namespace pdv
