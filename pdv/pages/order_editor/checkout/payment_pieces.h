#pragma once
// The pieces with which an order's payments are chosen and shown: the
// status badge, the method chips with their "Outros" chip, the
// "Pagamentos" side panel with its tiles, and the read-only payment row
// with its online tag and the mismatch banner.

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/order/order_payment.h"
#include "pdv/editor/checkout_payment_rules.h"
#include "ui/widgets/padded_event_box.h"

namespace pdv {

// "Sem pagamento", "Pagamento completo", "Pago com troco" or "Restante: …".
class PaymentStatusBadge : public PaddedEventBox {
 public:
  PaymentStatusBadge(const std::vector<OrderPayment>& payments, std::int64_t totalCents);
  void update(const std::vector<OrderPayment>& payments, std::int64_t totalCents);
  std::string text() const { return label_.get_text(); }
  PaymentTone tone() const { return shown_.tone; }

 private:
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Box dot_;
  Gtk::Label label_;
  PaymentBadgeText shown_;
};

// "Pagamentos desatualizados": the payments exceed the total.
class MismatchBanner : public Gtk::Box {
 public:
  MismatchBanner();
};

// A payment that can no longer be edited: its kind, label, change, online
// tag, fee and the amount it settles.
class ReadOnlyPaymentItem : public Gtk::Box {
 public:
  ReadOnlyPaymentItem(const OrderPayment& payment, const std::string& label,
                      const std::string& salesChannel);
  const std::string& labelText() const { return label_; }
  std::optional<std::string> onlineTag() const { return tag_; }

 private:
  std::string label_;
  std::optional<std::string> tag_;
};

struct PaymentChipsActions {
  std::function<void(const PaymentModel&)> select;        // none: chips disabled
  std::function<void(std::vector<PaymentModel>)> others;  // none: "Outros" disabled
};

// One row of chips, as many as the width holds; when they do not all fit
// the last place goes to "Outros", which hands over the methods left out.
class PaymentMethodChips : public Gtk::Box {
 public:
  PaymentMethodChips(ProviderContainer& container, std::vector<PaymentModel> methods,
                     std::string salesChannel, std::optional<std::string> storeId,
                     PaymentChipsActions actions, std::set<std::string> selectedIds);
  ~PaymentMethodChips() override { relayout_.disconnect(); }

  void update(std::vector<PaymentModel> methods, std::string salesChannel,
              std::optional<std::string> storeId, PaymentChipsActions actions,
              std::set<std::string> selectedIds);

  const PaymentChipLayout& layout() const { return layout_; }
  // The names on the method chips, in order.
  std::vector<std::string> chipLabels() const;
  std::vector<Gtk::Button*> chipButtons() const { return chips_; }
  Gtk::Button* othersButton() const { return others_; }
  // Corner badges of chip `index`: surcharge, discount.
  std::pair<std::optional<std::string>, std::optional<std::string>> chipBadges(
      std::size_t index) const;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void rebuild();
  Gtk::Widget* methodChip(const PaymentModel& method, std::size_t index);
  Gtk::Widget* othersChip();

  ProviderContainer& container_;
  std::vector<PaymentModel> methods_;
  std::string salesChannel_;
  std::optional<std::string> storeId_;
  PaymentChipsActions actions_;
  std::set<std::string> selectedIds_;
  bool compact_ = true;
  int width_ = 0;
  PaymentChipLayout layout_;
  std::vector<Gtk::Button*> chips_;
  std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> badges_;
  Gtk::Button* others_ = nullptr;
  ProviderSubscriptionSet watches_;
  sigc::connection relayout_;
};

// One method of the "Pagamentos" panel: name, fee and discount texts.
class PaymentTile : public Gtk::Button {
 public:
  PaymentTile(const PaymentModel& method, const std::string& salesChannel,
              const std::optional<std::string>& storeId, std::function<void()> onTap);
  const std::string& name() const { return name_; }
  std::optional<std::string> feeText() const { return fee_; }
  std::optional<std::string> discountText() const { return discount_; }

 private:
  std::string name_;
  std::optional<std::string> fee_;
  std::optional<std::string> discount_;
};

using PaymentMethodFilter = std::function<bool(const PaymentModel&)>;

// The side panel "Pagamentos": the usable methods that pass the filter,
// following the store's methods while open.
class PaymentSelectionPanel : public Gtk::Box {
 public:
  // Completes with the chosen method, or nothing when closed without one.
  static Task<std::optional<PaymentModel>> show(Gtk::Widget& context, ProviderContainer& container,
                                                PaymentMethodFilter filter,
                                                std::string salesChannel,
                                                std::optional<std::string> storeId);

  PaymentSelectionPanel(ProviderContainer& container, PaymentMethodFilter filter,
                        std::string salesChannel, std::optional<std::string> storeId);

  std::vector<PaymentTile*> tiles() const { return tiles_; }
  // "Erro ao carregar", "Nenhuma forma de pagamento", or none.
  std::optional<std::string> emptyTitle() const { return emptyTitle_; }

 private:
  void refresh();

  ProviderContainer& container_;
  PaymentMethodFilter filter_;
  std::string salesChannel_;
  std::optional<std::string> storeId_;
  ProviderSubscriptionSet watches_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  std::vector<PaymentTile*> tiles_;
  std::optional<std::string> emptyTitle_;
  std::vector<std::string> shownIds_;
  int shownState_ = -1;
};

}  // namespace pdv
