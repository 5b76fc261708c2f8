#pragma once
// The catalog step of an order tab: the products beside the cart column on
// a wide window; on a narrow one the products over a bar that sums the cart
// up and opens it as a sheet.

#include <gtkmm.h>

#include <functional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

class ProductsPage;
class CartPanel;

// The narrow layout's bar: cart icon, "<n> item(s)" and the total.
class CatalogCartBar : public Gtk::EventBox {
 public:
  CatalogCartBar(ProviderContainer& container, std::string tabId, std::function<void()> onTap);
  std::string countText() const { return count_.get_text(); }
  std::string totalText() const { return total_.get_text(); }
  bool filled() const;

 private:
  void update();

  ProviderContainer& container_;
  std::string tabId_;
  ProviderSubscriptionSet watches_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Image icon_;
  Gtk::Label count_;
  Gtk::Label total_;
};

class OrderCatalogView : public Gtk::Box {
 public:
  OrderCatalogView(ProviderContainer& container, std::string tabId,
                   std::function<void()> onContinue);

  bool wide() const { return wide_; }
  bool laidOut() const { return layout_ != nullptr; }
  ProductsPage* productsPage() const { return page_; }
  CartPanel* cartPanel() const { return cart_; }
  CatalogCartBar* cartBar() const { return bar_; }
  int cartColumnWidth() const;
  // Opens the cart as a sheet; `returnOnDismiss` takes the tab back to its
  // previous step when the sheet is closed without continuing.
  void openCartSheet(bool returnOnDismiss = false);
  bool sheetOpen() const { return sheetOpen_; }
  // The keyboard starts at the search field: now, or once the step is laid
  // out (the first layout waits for the window's width).
  void focusStart();

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  static Task<void> runCartSheet(OrderCatalogView* self, AliveToken::Guard guard,
                                 ProviderContainer* container, std::string tabId,
                                 std::function<void()> onContinue, bool returnOnDismiss);
  void layOut(bool wide);
  void scheduleLayout();

  ProviderContainer& container_;
  std::string tabId_;
  std::function<void()> onContinue_;
  bool wide_ = false;
  bool sheetOpen_ = false;
  Gtk::Widget* layout_ = nullptr;
  ProductsPage* page_ = nullptr;
  CartPanel* cart_ = nullptr;
  CatalogCartBar* bar_ = nullptr;
  int available_ = 0;
  bool layoutPending_ = false;
  bool focusStartPending_ = false;
  AliveToken alive_;
};

}  // namespace pdv
