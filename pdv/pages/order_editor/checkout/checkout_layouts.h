#pragma once
// The two arrangements of the checkout step: three columns on a wide
// window (cart, order type, payments) and one scrolling column on a
// narrow one, with the narrow layout's info bar, cart summary card and
// read-only cart sheet, and the desktop payment column.

#include <gtkmm.h>

#include <functional>
#include <string>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"
#include "ui/widgets/weighted_row.h"

namespace pdv {

class OrderTypePanel;

class CartPanelCheckout;
class CheckoutPaymentSection;
class MobileSubmitButton;
class ObservationField;
class OrderSummarySection;

// The desktop payment column: the payments scroll, the summary and the
// main button stay in view under them.
class PaymentPanel : public Gtk::Box {
 public:
  PaymentPanel(ProviderContainer& container, std::string tabId);

  CheckoutPaymentSection& payments() { return *payments_; }
  OrderSummarySection& summary() { return *summary_; }
  MobileSubmitButton& submit() { return *submit_; }

 private:
  void update();

  ProviderContainer& container_;
  std::string tabId_;
  ProviderSubscriptionSet watches_;
  CheckoutPaymentSection* payments_ = nullptr;
  OrderSummarySection* summary_ = nullptr;
  MobileSubmitButton* submit_ = nullptr;
};

// Status and channel pills, the creation time and the time since, ticking
// every second while the bar is shown.
class OrderInfoBar : public Gtk::FlowBox {
 public:
  explicit OrderInfoBar(const OrderModel& order);
  ~OrderInfoBar() override;
  std::string statusText() const { return status_.get_text(); }
  std::string channelText() const { return channel_.get_text(); }
  std::string createdText() const { return created_.get_text(); }
  std::string elapsedText() const { return elapsed_.get_text(); }
  void tick();

 private:
  UtcTime createdAt_;
  Gtk::Label status_;
  Gtk::Label channel_;
  Gtk::Label created_;
  Gtk::Label elapsed_;
  sigc::connection timer_;
};

// The cart icon and "N itens"; the whole card reacts to a tap.
class CartSummaryCard : public Gtk::Button {
 public:
  CartSummaryCard(std::int64_t lines, std::function<void()> onTap);
  void update(std::int64_t lines, std::function<void()> onTap);
  std::string countText() const { return count_.get_text(); }

 private:
  Gtk::Label count_;
  std::function<void()> onTap_;
};

// The tab's cart, read-only, in a sheet from the bottom edge.
void showReadOnlyCart(Gtk::Widget& context, ProviderContainer& container, const std::string& tabId);

// The three columns keep the ratio 3 : 4 : 3 as long as each gets its
// natural width; a column that needs more (the payment column of a sale with
// change) takes it from the others rather than widening the screen.
class DesktopCheckout : public WeightedRow {
 public:
  DesktopCheckout(ProviderContainer& container, std::string tabId, std::function<void()> addItems);
  CartPanelCheckout& cart() { return *cart_; }
  PaymentPanel& paymentPanel() { return *payments_; }
  OrderTypePanel& orderTypePanel() { return *orderType_; }

 private:
  CartPanelCheckout* cart_ = nullptr;
  PaymentPanel* payments_ = nullptr;
  OrderTypePanel* orderType_ = nullptr;
};

class MobileCheckout : public Gtk::Box {
 public:
  MobileCheckout(ProviderContainer& container, std::string tabId, std::function<void()> addItems,
                 std::function<void()> openCart);

  CartSummaryCard& cartCard() { return *cartCard_; }
  Gtk::Button* addItemsButton() { return addItems_->get_visible() ? addItems_ : nullptr; }
  CheckoutPaymentSection& payments() { return *payments_; }
  OrderTypePanel& orderTypePanel() { return *orderType_; }
  OrderSummarySection& summary() { return *summary_; }
  MobileSubmitButton& submit() { return *submit_; }
  ObservationField& observation() { return *observation_; }
  OrderInfoBar* infoBar() { return infoBar_; }

 private:
  void update();

  ProviderContainer& container_;
  std::string tabId_;
  std::function<void()> openCart_;
  ProviderSubscriptionSet watches_;
  Gtk::Box header_{Gtk::ORIENTATION_VERTICAL, 8};
  std::string headerKey_;
  OrderInfoBar* infoBar_ = nullptr;
  CartSummaryCard* cartCard_ = nullptr;
  Gtk::Button* addItems_ = nullptr;
  OrderTypePanel* orderType_ = nullptr;
  CheckoutPaymentSection* payments_ = nullptr;
  ObservationField* observation_ = nullptr;
  OrderSummarySection* summary_ = nullptr;
  MobileSubmitButton* submit_ = nullptr;
};

}  // namespace pdv
