#pragma once
// The page behind "/orders/new/:tabId" and "/orders/:id": it keeps the open
// order tabs in step with the route, shows their strip in the top bar and
// one editor per tab, and turns a back request into closing the active tab.

#include <gtkmm.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/router/router_state.h"
#include "core/models/order/order_model.h"
#include "ui/router/router_view.h"

namespace pdv {

class OrderTabEditor;
class OrderTabStrip;

// What the page was asked to show.
struct OrderEditorRequest {
  std::optional<std::string> tabId;
  std::optional<std::string> orderId;
  std::optional<OrderModel> passedOrder;

  static OrderEditorRequest fromRoute(const RouterState& state);
};

class OrderEditorHost : public Gtk::Box, public RoutedPage {
 public:
  OrderEditorHost(ProviderContainer& container, const RouterState& state);
  ~OrderEditorHost() override;

  void setRouterState(const RouterState& state) override;

  // A back request (Escape, Alt+Left or the back key while nothing lies
  // over the page): closes the active tab (asking first when it holds lines
  // never saved) and goes to the next tab, its origin or the board.
  void requestBack();

  OrderTabStrip& strip() { return *strip_; }
  // The editor of a tab, when it exists.
  OrderTabEditor* editorFor(const std::string& tabId) const;
  // The shown editor, or null while loading.
  OrderTabEditor* activeEditor() const;
  bool showsLoading() const;

 private:
  void reconcile();
  void sync();
  void attachBackKeys();
  bool onKey(GdkEventKey* event);

  ProviderContainer& container_;
  OrderEditorRequest request_;
  ProviderSubscriptionSet watches_;
  Gtk::Stack bars_;
  Gtk::Stack body_;
  OrderTabStrip* strip_ = nullptr;
  std::map<std::string, OrderTabEditor*> editors_;
  AliveToken alive_;
  sigc::connection backKeys_;
};

// Closes a tab from `context`: asks before discarding lines that were never
// saved, then goes to the tab active afterwards, else the closed tab's
// origin, else "/dashboard".
Task<void> closeOrderTab(Gtk::Widget& context, ProviderContainer& container, std::string tabId);

// The back request of the shown editor host; the route's exit guard turns
// a pop into it.
struct OrderEditorBackSlot {
  std::function<void()> handler;
};
extern const Provider<std::shared_ptr<OrderEditorBackSlot>> orderEditorBackProvider;

}  // namespace pdv
