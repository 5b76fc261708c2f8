#pragma once
// The payments block of the checkout: "Pagamento" with its status badge,
// the store's methods as chips, and one card per payment of the tab's
// draft, whose amount the operator types. Every change writes the whole
// payment list to the draft, which reprices the order.

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/order/order_model.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/widgets/kit/currency_text_field.h"
#include "ui/widgets/end_wrap_row.h"

namespace pdv {

// One editable payment: kind, name, amount field and remove button, with
// its discount, total and change or fee under it.
class InlinePaymentCard : public Gtk::Box {
 public:
  InlinePaymentCard(const OrderPayment& payment, std::optional<PaymentModel> method,
                    std::int64_t limitCents, std::function<void(OrderPayment)> onChange,
                    std::function<void()> onRemove, bool focusOnOpen);

  void update(const OrderPayment& payment, std::optional<PaymentModel> method,
              std::int64_t limitCents, std::function<void(OrderPayment)> onChange,
              std::function<void()> onRemove);

  CurrencyTextField& amountField() { return field_; }
  Gtk::Button& removeButton() { return remove_; }
  std::string nameText() const { return name_.get_text(); }
  const InlinePaymentFooter& footer() const { return footer_; }
  std::int64_t limitCents() const { return limit_; }

 private:
  void onTyped(const std::string& text);
  void showFooter();

  OrderPayment payment_;
  std::optional<PaymentModel> method_;
  std::int64_t limit_ = 0;
  std::function<void(OrderPayment)> onChange_;
  std::function<void()> onRemove_;
  std::string remembered_;
  bool replacing_ = false;
  // The kind and the name lead; the amount and the remove button follow at
  // the right, or under the name when the column cannot hold the name whole.
  Gtk::Box lead_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Box trail_{Gtk::ORIENTATION_HORIZONTAL, 12};
  EndWrapRow row_{lead_, trail_, 12, 4};
  Gtk::Image* icon_ = nullptr;
  Gtk::Label name_;
  CurrencyTextField field_;
  Gtk::Button remove_;
  Gtk::Label discount_;
  Gtk::Box footerRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label total_;
  Gtk::Label side_;
  InlinePaymentFooter footer_;
  AliveToken alive_;
};

struct PaymentCardInputs {
  std::vector<OrderPayment> payments;
  std::string salesChannel;
  std::optional<std::string> storeId;
  std::int64_t baseAmountCents = 0;
  std::function<void(const PaymentModel&)> select;        // none: chips disabled
  std::function<void(std::vector<PaymentModel>)> others;  // none: "Outros" disabled
  std::function<void(std::size_t, OrderPayment)> change;
  std::function<void(std::size_t)> remove;
  bool readOnly = false;
  bool mismatch = false;
};

// The chips, the mismatch banner and the payments (editable cards, or
// read-only rows for a closed order and for online payments). Cards that
// keep their place are updated in place, so typing keeps its focus.
class PaymentCard : public Gtk::Box {
 public:
  PaymentCard(ProviderContainer& container, PaymentCardInputs inputs);
  void update(PaymentCardInputs inputs);

  PaymentMethodChips* chips() { return chips_; }
  bool showsMismatch() const { return mismatch_ != nullptr && mismatch_->get_visible(); }
  // The editable card of payment `index`, when it has one.
  InlinePaymentCard* inlineCard(std::size_t index) const;
  std::vector<ReadOnlyPaymentItem*> readOnlyItems() const;
  std::size_t rowCount() const { return rows_.size(); }

 private:
  struct Row {
    Gtk::Widget* widget = nullptr;
    InlinePaymentCard* inlineCard = nullptr;
    ReadOnlyPaymentItem* readOnly = nullptr;
    std::string readOnlyKey;
  };
  void refresh();

  ProviderContainer& container_;
  PaymentCardInputs inputs_;
  ProviderSubscriptionSet watches_;
  std::vector<PaymentModel> methods_;
  PaymentMethodChips* chips_ = nullptr;
  MismatchBanner* mismatch_ = nullptr;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 8};
  std::vector<Row> rows_;
  bool shownReadOnly_ = false;
  std::size_t lastSeenCount_ = 0;
  std::optional<std::size_t> focusTarget_;
  AliveToken alive_;
};

// "Pagamento" with the badge, over the payment card of the tab's draft.
class CheckoutPaymentSection : public Gtk::Box {
 public:
  CheckoutPaymentSection(ProviderContainer& container, std::string tabId);

  PaymentStatusBadge& badge() { return *badge_; }
  PaymentCard& card() { return *card_; }
  // What a chip does: append a payment of the method for what is open.
  void appendMethod(const PaymentModel& method);
  // What "Outros" does with the methods left out of the chips.
  void openOthers(std::vector<PaymentModel> leftOver);

 private:
  void update();
  PaymentCardInputs inputsFor(const OrderModel& order);
  void writePayments(const std::function<void(std::vector<OrderPayment>&)>& change);

  ProviderContainer& container_;
  std::string tabId_;
  ProviderSubscriptionSet watches_;
  PaymentStatusBadge* badge_ = nullptr;
  PaymentCard* card_ = nullptr;
  AliveToken alive_;
};

}  // namespace pdv
