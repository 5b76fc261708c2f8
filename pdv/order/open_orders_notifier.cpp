/*
 * Keeps the list of open order tabs and which one is active, while the drafts themselves live in
 * orderTabProvider under the tab's id. Each change copies the tab list, edits the copy and sets a
 * new state. Opening a stored order sets the tab first and then loads the order into that tab's
 * draft. Closing works the other way round: the tab leaves the list at once and its draft is
 * dropped later, when the main loop is idle. activeOrderNotifier leads from the active id to the
 * draft that actions change.
 */
#include "pdv/order/open_orders_notifier.h"

#include <glib.h>

#include <algorithm>

#include "base/crypto/uuid.h"
#include "core/exceptions/state_error.h"
#include "pdv/order/order_changed_remotely_notifier.h"

namespace pdv {

namespace {

std::vector<OrderTab>::const_iterator findTab(const std::vector<OrderTab>& tabs,
                                              const std::string& id) {
  return std::find_if(tabs.begin(), tabs.end(), [&](const OrderTab& tab) { return tab.id == id; });
}

// Runs once the main loop is idle, after the redraw of the current frame
// (GTK draws at a higher priority than the default idle one).
void afterFrame(std::function<void()> fn) {
  auto* boxed = new std::function<void()>(std::move(fn));
  // The idle source owns the boxed function. It runs once, since G_SOURCE_REMOVE ends the source,
  // and the destroy callback deletes it, also when the source is removed before it ran.
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

constexpr const char* kNoActiveTab = "No active order tab \u2014 cannot mutate draft.";

}  // namespace

// The pointer reaches into this state's own tabs, so it must not be kept past the next setState;
// closeTab returns a copy instead. It is null when no id is active or the id has no tab.
const OrderTab* OpenOrdersState::activeTab() const {
  if (!activeId) {
    return nullptr;
  }
  auto it = findTab(tabs, *activeId);
  return it == tabs.end() ? nullptr : &*it;
}

void OpenOrdersNotifier::loadIntoDraft(const std::string& tabId, const OrderModel& order) {
  ref().container().read(orderTabProvider(tabId).notifier()).loadOrderForEditing(order);
}

void OpenOrdersNotifier::ensureTab(const std::string& tabId,
                                   const std::optional<OrderModel>& seedOrder) {
  const OpenOrdersState& current = state();
  if (findTab(current.tabs, tabId) != current.tabs.end()) {
    if (current.activeId != tabId) {
      setState(current.copyWith(tabId));
    }
  } else {
    OrderTab tab;
    tab.id = tabId;
    if (seedOrder) {
      tab.orderId = seedOrder->id;
    }
    tab.label = seedOrder && !seedOrder->control.empty() ? OrderTab::labelFor(seedOrder->control)
                                                         : OrderTab::kNewLabel;
    std::vector<OrderTab> tabs = current.tabs;
    tabs.push_back(std::move(tab));
    setState(current.copyWith(tabId, std::move(tabs)));
  }
  // A seed is loaded even when the tab was already open, which replaces the draft it held.
  if (seedOrder) {
    loadIntoDraft(tabId, *seedOrder);
  }
}

// Opens a tab for an order known by its id alone: the label is a plain word and no draft is loaded
// here.
void OpenOrdersNotifier::ensureOrderTab(const std::string& tabId, const std::string& orderId) {
  const OpenOrdersState& current = state();
  if (findTab(current.tabs, tabId) != current.tabs.end()) {
    setActive(tabId);
    return;
  }
  OrderTab tab;
  tab.id = tabId;
  tab.orderId = orderId;
  tab.label = "Pedido";
  std::vector<OrderTab> tabs = current.tabs;
  tabs.push_back(std::move(tab));
  setState(current.copyWith(tabId, std::move(tabs)));
}

std::string OpenOrdersNotifier::openNewTab(std::optional<InboxLink> inboxLink,
                                           std::optional<std::string> origin) {
  const OpenOrdersState& current = state();
  OrderTab tab;
  tab.id = uuidV4();
  tab.label = OrderTab::kNewLabel;
  tab.origin = std::move(origin);
  tab.inboxLink = std::move(inboxLink);
  const std::string id = tab.id;

  std::vector<OrderTab> tabs = current.tabs;
  // The new tab goes right after the active one: with A, B, C open and B active the result is A,
  // B, new, C. Without an active tab it goes to the end.
  auto active = current.activeId ? findTab(tabs, *current.activeId) : tabs.end();
  if (active == tabs.end()) {
    tabs.push_back(std::move(tab));
  } else {
    tabs.insert(active + 1, std::move(tab));
  }
  setState(current.copyWith(id, std::move(tabs)));
  return id;
}

void OpenOrdersNotifier::openExistingTab(const OrderModel& order,
                                         std::optional<InboxLink> inboxLink,
                                         std::optional<std::string> origin) {
  const OpenOrdersState& current = state();
  std::vector<OrderTab> tabs = current.tabs;
  auto it = std::find_if(tabs.begin(), tabs.end(),
                         [&](const OrderTab& tab) { return tab.id == order.id; });
  if (it != tabs.end()) {
    // A tab already open keeps its link and its origin; a given link is used only when it has
    // none.
    if (!it->inboxLink && inboxLink) {
      it->inboxLink = std::move(inboxLink);
    }
  } else {
    OrderTab tab;
    tab.id = order.id;
    tab.orderId = order.id;
    tab.label = OrderTab::labelFor(order.control);
    tab.origin = std::move(origin);
    tab.inboxLink = std::move(inboxLink);
    tabs.push_back(std::move(tab));
  }
  setState(current.copyWith(order.id, std::move(tabs)));
  loadIntoDraft(order.id, order);
}

void OpenOrdersNotifier::setActive(const std::string& tabId) {
  const OpenOrdersState& current = state();
  if (findTab(current.tabs, tabId) != current.tabs.end()) {
    setState(current.copyWith(tabId));
  }
}

std::optional<OrderTab> OpenOrdersNotifier::closeTab(const std::string& tabId) {
  const OpenOrdersState& current = state();
  auto it = findTab(current.tabs, tabId);
  if (it == current.tabs.end()) {
    const OrderTab* active = current.activeTab();
    return active ? std::optional(*active) : std::nullopt;
  }
  const auto index = it - current.tabs.begin();
  std::vector<OrderTab> tabs = current.tabs;
  tabs.erase(tabs.begin() + index);
  std::optional<std::string> activeId = current.activeId;
  // Closing the active tab activates its left neighbour, or the new first tab when there is none:
  // of A, B, C, closing B gives A and closing A gives B. Closing another tab leaves the active one
  // alone.
  if (current.activeId == tabId) {
    if (tabs.empty()) {
      activeId.reset();
    } else {
      activeId = tabs[static_cast<std::size_t>(index > 0 ? index - 1 : 0)].id;
    }
  }
  setState(current.copyWith(activeId, std::move(tabs)));

  ProviderContainer* container = &ref().container();
  AliveToken::Guard guard = aliveGuard();
  // The draft stays until idle time, so the change of tabs can reach the screen first. The
  // container is held by a plain pointer, so the guard is asked before it is used.
  afterFrame([container, guard, tabId] {
    if (!guard.alive()) {
      return;  // the session went away and took the drafts with it
    }
    // A tab reopened under the same id meanwhile keeps its fresh draft.
    const OpenOrdersState& open = container->read(openOrdersProvider);
    if (findTab(open.tabs, tabId) == open.tabs.end()) {
      // The tab's change watch goes first: it listens to the draft and would
      // bring it back otherwise.
      container->invalidate(orderChangedRemotelyProvider(tabId));
      container->invalidate(orderTabProvider(tabId));
    }
  });
  // Read afresh, because current was taken before setState.
  const OrderTab* active = state().activeTab();
  return active ? std::optional(*active) : std::nullopt;
}

// Gives the notifier, not the order, so the caller can run operations on the draft. Without an
// active id there is no draft to fall back on, hence the throw.
DraftOrderNotifier& activeOrderNotifier(ProviderContainer& container) {
  const OpenOrdersState& open = container.read(openOrdersProvider);
  if (!open.activeId) {
    throw StateError(kNoActiveTab);
  }
  return container.read(orderTabProvider(*open.activeId).notifier());
}

DraftOrderNotifier& activeOrderNotifier(Ref& ref) {
  const OpenOrdersState& open = ref.read(openOrdersProvider);
  if (!open.activeId) {
    throw StateError(kNoActiveTab);
  }
  return ref.read(orderTabProvider(*open.activeId).notifier());
}

}  // namespace pdv
