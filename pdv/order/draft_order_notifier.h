#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/catalog/freight_model.h"
#include "core/models/catalog/freight_time.h"
#include "core/models/catalog/product_model.h"
#include "core/models/courier/courier_model.h"
#include "core/models/customer/customer_address.h"
#include "core/models/customer/customer_model.h"
#include "core/models/order/order_model.h"
#include "core/models/table/table_model.h"
#include "pdv/order/order_price_calculator.h"
#include "pdv/order/scheduling_slot.h"

namespace pdv {

// The order being composed or edited in one order tab. The state is the one
// object of the application changed in place: every operation changes the
// current order and then publishes the same object again, so screens holding
// it always see the live draft. Line operations and the type, freight,
// payment and service-charge changes end by repricing (service charge,
// payment discount, single-payment amount, totals, in that order); the other
// field changes publish without repricing. Out-of-range indexes and calls
// that change nothing publish nothing.
class DraftOrderNotifier : public Notifier<OrderModel> {
 public:
  explicit DraftOrderNotifier(std::string tabId = {}) : tabId_(std::move(tabId)) {}

  const std::string& tabId() const { return tabId_; }

  // The state of a new tab and of a cleared one.
  static OrderModel createEmptyOrder();
  // Whether listeners hear of a new state object.
  static bool updateShouldNotify(const OrderModel& previous, const OrderModel& next);

  // --- Lines ---------------------------------------------------------------
  // One more unit of a catalog product, merged into a plain line of it that
  // was not loaded from the stored order. Fails with StateError when the
  // product has no category in the local store or, for a new line, no active
  // price; the draft is then unchanged.
  Task<void> addItem(ProductModel product);
  void addCustomizedItem(OrderItem line);
  void replaceItem(std::ptrdiff_t index, OrderItem line);
  void splitItem(std::ptrdiff_t index, OrderItem line);
  void updateQuantity(std::ptrdiff_t index, std::int64_t quantity);
  void incrementQuantity(std::ptrdiff_t index);
  void decrementQuantity(std::ptrdiff_t index);
  void removeItem(std::ptrdiff_t index);
  void setItemDiscount(std::ptrdiff_t index, std::int64_t discountCents, std::int64_t percentBps);
  void replaceDividerGroup(const std::string& code, std::vector<OrderItem> lines);
  void replaceComboGroup(const std::string& code, std::vector<OrderItem> lines);
  void setDividerGroupQuantity(const std::string& code, std::int64_t quantity);
  void setComboGroupQuantity(const std::string& code, std::int64_t quantity);
  void setDividerGroupDiscount(const std::string& code, std::int64_t percentBps);
  void setComboGroupDiscount(const std::string& code, std::int64_t percentBps);
  void removeDividerGroup(const std::string& code);
  void removeComboGroup(const std::string& code);
  void clearOrder();
  // The cart's "Limpar": a new order starts over; a saved order loses its
  // lines only and stays the same order (id, control, status, modality).
  void clearCart();

  // --- Order fields --------------------------------------------------------
  void setOrderType(OrderType type);
  void setCustomer(const std::optional<CustomerModel>& customer);
  void setCustomerWithAddress(const std::optional<CustomerModel>& customer,
                              const std::optional<CustomerAddress>& address);
  void setShippingAddress(const std::optional<CustomerAddress>& address);
  void setTypedCustomerName(std::string name);
  void setTable(const std::optional<TableModel>& table);
  void setTableObservation(const std::string& text);
  void setCommandCode(const std::string& code);
  void setObservation(const std::string& text);
  void setCourier(const std::optional<CourierModel>& courier);
  // Throws StateError when the rule has no standard pricing and no price or
  // time is given.
  void setFreight(const std::optional<FreightModel>& freight, std::optional<std::string> name = {},
                  std::optional<std::int64_t> priceCents = {},
                  std::optional<FreightTime> time = {});
  // Ignored for a stored order; productIds are the cart's ids the slot was
  // requested for.
  void setSchedule(const std::optional<SchedulingSlot>& slot, std::vector<std::string> productIds);
  void setPayments(std::vector<OrderPayment> payments);
  void toggleServiceCharge();

  // The total the draft would have with these payments, before payment
  // fees. Changes nothing.
  std::int64_t previewBaseTotalCents(const std::vector<OrderPayment>& payments);

  // --- Loading and status steps --------------------------------------------
  void loadOrderForEditing(const OrderModel& order);
  bool isEditMode() const { return !state().id.empty(); }
  std::vector<std::string> addedItemIds() const;
  bool removesLoadedItems() const;
  void adoptOnlinePaymentState(const OrderModel& stored);

  // The steps change the draft in place and return it unpublished; the
  // caller saves it next. Only prepareForRejectItems publishes (through its
  // repricing).
  OrderModel& prepareForSubmit(const std::string& companyId, const std::string& control,
                               const std::string& storeId, const std::string& tenantId,
                               const std::string& userId, const std::string& userName);
  OrderModel& prepareForUpdate();
  OrderModel& prepareForFinish(const std::string& companyId, const std::string& control,
                               const std::string& storeId, const std::string& tenantId,
                               const std::string& userId, const std::string& userName);
  OrderModel& prepareForUpdateAndFinish(const std::string& userId, const std::string& userName);
  OrderModel& prepareForAccept(const std::string& userId, const std::string& userName);
  OrderModel& prepareForAcceptItems(const std::string& userId, const std::string& userName);
  OrderModel& prepareForRejectItems(const std::string& userId, const std::string& userName);
  OrderModel& prepareForReady(const std::string& userId, const std::string& userName);
  OrderModel& prepareForDelivery(const std::string& userId, const std::string& userName);
  OrderModel& prepareForScheduleRelease(const std::string& userId, const std::string& userName);

  // Runs a prepare step on a working copy of the draft and gives the copy;
  // the draft is left exactly as it was, also when the step throws. A save
  // can then fail without leaving the draft numbered or stamped, so trying
  // again starts from the same draft. The step must not publish.
  OrderModel preparedCopy(const std::function<void(DraftOrderNotifier&)>& step);
  // Makes an order that was just saved the draft (published), and the
  // snapshot of what the store now holds.
  void adoptSaved(const OrderModel& saved);

  // The snapshot of the stored order as it was loaded.
  const std::optional<OrderModel>& loadedOrder() const { return loadedOrder_; }
  const std::optional<UtcTime>& loadedUpdatedAt() const { return loadedUpdatedAt_; }
  const std::set<std::string>& loadedItemIds() const { return loadedItemIds_; }

 protected:
  OrderModel build(Ref& ref) override;

 private:
  using Matcher = bool (*)(const OrderItem&, const std::string&);

  OrderModel& draft() { return mutableState(); }
  bool validIndex(std::ptrdiff_t index) const;
  void publish() { notifyChanged(); }
  void replaceState(OrderModel next);

  std::vector<CampaignModel> campaigns();
  OrderPriceCalculator priceCalculator() { return OrderPriceCalculator(campaigns()); }
  // The repricing pipeline; ends by publishing the draft.
  void recalculateTotals(bool adjustSinglePayment = true);
  void autoAdjustSinglePayment();
  void repriceFromCatalog();
  // Reprices when `current`, a list of the catalogue, differs from
  // `priced`, the one the draft was last priced with (and keeps it).
  void repriceIfChanged(std::string& priced, std::string current);
  void markManualDiscounts();

  void replaceGroup(Matcher matches, const std::string& code, std::vector<OrderItem> lines);
  void setGroupQuantity(Matcher matches, const std::string& code, std::int64_t quantity);
  void setGroupDiscount(Matcher matches, const std::string& code, std::int64_t percentBps);
  void removeGroup(Matcher matches, const std::string& code);

  void canonicalizeAddressId(OrderShippingAddress& block);
  void appendHistory(OrderModel& order, const std::string& status, UtcTime now,
                     const std::string& userId, const std::string& userName);
  void prepareNew(const std::string& companyId, const std::string& control,
                  const std::string& storeId, const std::string& tenantId);
  void acknowledgeAlert();

  std::string tabId_;
  // The campaigns and products the draft was last priced with.
  std::string pricedCampaigns_;
  std::string pricedProducts_;
  std::optional<OrderModel> loadedOrder_;
  std::optional<UtcTime> loadedUpdatedAt_;
  std::set<std::string> loadedItemIds_;
};

// The draft of each open order tab, keyed by the tab id. Members live until
// they are invalidated (closing the tab, the session reset), listened or not.
inline const ProviderFamily<NotifierProvider<DraftOrderNotifier>, std::string> orderTabProvider{
    "orderTabProvider", {.scope = ProviderScope::session}};

}  // namespace pdv
