/*
 * Fills two drawer-opening providers with functions that show the real drawers. Each opener
 * forwards its widget and order to a small coroutine, which waits for the drawer's task and drops
 * the answer.
 */
#include "pdv/pages/board/board_drawer_bindings.h"

#include "pdv/pages/board/food99_cancel_apply_drawer.h"
#include "pdv/pages/board/handshake_dispute_drawer.h"
#include "pdv/pages/order_editor/details/marketplace_ports.h"

namespace pdv {

namespace {

// The order is taken by value so that it lives in the coroutine frame, whatever happens to the
// caller's argument.
Task<void> openDisputeDrawerPort(ProviderContainer* container, Gtk::Widget* context,
                                 OrderModel order) {
  Task<std::optional<bool>> drawer =
      HandshakeDisputeDrawer::show(*context, *container, std::move(order));
  // The optional answer is discarded: the caller learns only that the drawer has ended.
  co_await std::move(drawer);
}

Task<void> openFood99DrawerPort(ProviderContainer* container, Gtk::Widget* context,
                                OrderModel order, std::optional<std::string> tabId) {
  Task<std::optional<bool>> drawer =
      Food99CancelApplyDrawer::show(*context, *container, std::move(order), std::move(tabId));
  co_await std::move(drawer);
}

}  // namespace

std::vector<Override> boardDrawerOverrides() {
  std::vector<Override> overrides;
  overrides.push_back(overrideWith(handshakeDisputeDrawerProvider, [](Ref& ref) {
    // The opener captures the container's address and not `ref`, which is only borrowed for this
    // call. The container must outlive the opener.
    ProviderContainer* container = &ref.container();
    return DisputeDrawerOpener([container](Gtk::Widget& context, OrderModel order) {
      return openDisputeDrawerPort(container, &context, std::move(order));
    });
  }));
  overrides.push_back(overrideWith(food99CancelApplyDrawerProvider, [](Ref& ref) {
    ProviderContainer* container = &ref.container();
    return Food99CancelApplyDrawerOpener(
        [container](Gtk::Widget& context, OrderModel order, std::optional<std::string> tabId) {
          return openFood99DrawerPort(container, &context, std::move(order), std::move(tabId));
        });
  }));
  return overrides;
}

}  // namespace pdv
