#pragma once
// The editor of one order tab: it loads the tab's stored order when it has
// to, shows the banners of an existing order and switches between the
// catalog and checkout steps.

#include <gtkmm.h>

#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "pdv/editor/order_tab_step.h"
#include "pdv/widgets/kit/order_tab_scope.h"

namespace pdv {

class OrderCatalogView;
class CheckoutScreen;
class RemoteChangeBanner;
class InboxReturnChip;

class OrderTabEditor : public Gtk::Box {
 public:
  enum class View { loading, notFound, catalog, checkout };

  OrderTabEditor(ProviderContainer& container, std::string tabId,
                 std::optional<std::string> orderId);

  const std::string& tabId() const { return tabId_; }
  View view() const { return view_; }
  OrderTabScope& scope() { return scope_; }
  OrderCatalogView* catalogView() const;
  CheckoutScreen* checkoutScreen() const;
  RemoteChangeBanner* remoteChangeBanner() const { return banner_; }
  InboxReturnChip* inboxReturnChip() const { return chip_; }
  // Where the keyboard starts on this tab's current step: the catalog's
  // search field, or the checkout; none while loading.
  Gtk::Widget* startControl() const;

 private:
  static Task<void> fetch(OrderTabEditor* self, AliveToken::Guard guard,
                          ProviderContainer* container, std::string tabId, std::string orderId);
  void maybeFetchOrder();
  void update();
  void showView(View view);

  ProviderContainer& container_;
  std::string tabId_;
  std::optional<std::string> orderId_;
  bool loading_ = false;
  bool notFound_ = false;
  bool stepReady_ = false;
  View view_ = View::loading;
  bool shownOnce_ = false;
  // The focus went to a step of this tab once already.
  bool focusedOnce_ = false;
  OrderTabScope scope_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  RemoteChangeBanner* banner_ = nullptr;
  InboxReturnChip* chip_ = nullptr;
  Gtk::Widget* content_ = nullptr;
  ProviderSubscriptionSet watches_;
  AliveToken alive_;
};

}  // namespace pdv
