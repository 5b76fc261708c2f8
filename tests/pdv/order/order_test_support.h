/*
 * Lets a test drive draft orders through the real provider graph. DraftOrderTest hands
 * FakeOrderStore, its clocks and a list of acknowledged ids to the container as overrides, and the
 * campaign, product and store providers there watch TestValue notifiers, so setting one of those
 * reaches whatever depends on it. The free builders make matching data: the tenant, category and
 * unit ids they use agree with the category the fixture puts in the store. Tests change state
 * through the store, the notifiers or draft(), and read the result back with order().
 */
#pragma once
// A provider container with the order workflow bound to in-memory stand-ins
// for the data store, the catalog streams and the session services.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/signal.h"
#include "base/providers/providers.h"
#include "base/time/virtual_time.h"
#include "core/models/catalog/campaign_model.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/sync/server_clock.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/order_workflow_store.h"
#include "tests/support/main_loop_pump.h"

namespace pdv::test {

// Keeps everything in public maps that a test fills or inspects directly. Lookups finish at once:
// a missing id gives an empty optional, not an error, and the two fail flags are how a test gets a
// failed task instead.
class FakeOrderStore : public OrderWorkflowStore {
 public:
  std::map<std::string, CategoryModel> categories;
  std::map<std::string, FreightModel> freights;
  std::map<std::string, std::string> placeNames;
  std::map<std::string, OrderModel> orders;
  std::vector<std::string> rekeyed;
  bool failRekey = false;
  bool failFreightRead = false;
  int orderReads = 0;
  Signal<> orderChanges;
  Signal<std::exception_ptr> orderChangeErrors;

  // The find result is tested before use because operator[] would insert an empty category under
  // the id that was asked for.
  Task<std::optional<CategoryModel>> categoryById(std::string id) override {
    auto it = categories.find(id);
    return ready(it == categories.end() ? std::optional<CategoryModel>() : it->second);
  }
  std::optional<std::string> freightPlaceName(const std::string& placeId) override {
    auto it = placeNames.find(placeId);
    return it == placeNames.end() ? std::nullopt : std::optional(it->second);
  }
  Task<std::optional<FreightModel>> freightById(std::string id) override {
    // The flag is looked at before the map, so a freight that is present fails to read as well.
    if (failFreightRead) {
      return failed<std::optional<FreightModel>>(
          std::make_exception_ptr(std::runtime_error("disk gone")));
    }
    auto it = freights.find(id);
    return ready(it == freights.end() ? std::optional<FreightModel>() : it->second);
  }
  Task<void> rekeyLegacyAddresses(std::string customerId) override {
    // Recorded before the failure is decided, so a test can count attempts that failed as well as
    // those that succeeded.
    rekeyed.push_back(customerId);
    if (failRekey) {
      return failed<void>(std::make_exception_ptr(std::runtime_error("store locked")));
    }
    return ready();
  }
  Task<std::optional<OrderModel>> orderById(std::string id) override {
    // Counts lookups that find nothing too, which lets a test tell a repeated read from a cached
    // answer.
    ++orderReads;
    auto it = orders.find(id);
    // Hands out a copy, so changes the workflow makes to its order do not reach the stored one
    // until save() is called.
    return ready(it == orders.end() ? std::optional<OrderModel>() : it->second.copy());
  }
  Subscription watchOrderChanges(std::function<void()> onChange,
                                 std::function<void(std::exception_ptr)> onError) override {
    // The two signals are listened to separately, but the caller gets one subscription. The
    // closure shares ownership of both listeners, so they stay alive as long as it does, and
    // cancelling once ends both.
    auto changes = std::make_shared<Subscription>(orderChanges.listen(std::move(onChange)));
    auto errors = std::make_shared<Subscription>(orderChangeErrors.listen(std::move(onError)));
    return Subscription([changes, errors] {
      changes->cancel();
      errors->cancel();
    });
  }

  // Stores an order and announces the change.
  void save(const OrderModel& order) {
    // Stored first, announced second: a listener that reads the order back during emit() must find
    // the new state. An order with the same id is replaced.
    orders[order.id] = order.copy();
    orderChanges.emit();
  }
};

// A value a test sets, for the providers the workflow reads.
template <class T>
class TestValue : public Notifier<T> {
 public:
  // Opens the notifier's own setState to tests, which otherwise have no way to change the value
  // from outside.
  void set(T value) { this->setState(std::move(value)); }

 protected:
  // Starts from a value-initialised T, which for testStore means no active store. The Ref goes
  // unused, so the value depends on no other provider.
  T build(Ref&) override { return T{}; }
};

using CampaignList = AsyncValue<std::vector<CampaignModel>>;
using ProductList = AsyncValue<std::vector<ProductModel>>;
inline const NotifierProvider<TestValue<CampaignList>> testCampaigns{"testCampaigns"};
inline const NotifierProvider<TestValue<ProductList>> testProducts{"testProducts"};
inline const NotifierProvider<TestValue<std::optional<StoreModel>>> testStore{"testStore"};

// Campaign giving `bps` to one product (and stacking with payment discounts).
inline CampaignModel productCampaign(const std::string& productId, std::int64_t bps) {
  // The campaign is both active and current, and its single item targets the product by id, so two
  // calls with different products give campaigns with distinct ids.
  CampaignModel c;
  c.id = "camp-" + productId;
  c.isActive = true;
  c.isCurrent = true;
  c.stacksWithPaymentDiscount = true;
  c.discount.kind = "items";
  CampaignItem item;
  item.id = "item-" + productId;
  item.kind = "product";
  item.productId = productId;
  item.discountBps = bps;
  c.discount.items = std::vector<CampaignItem>{item};
  return c;
}

inline ProductModel product(const std::string& id, std::int64_t priceCents,
                            const std::string& un = "UN") {
  // Sold in one store, "s1", and filed under "cat", the category DraftOrderTest puts in the store,
  // so a category lookup for this product succeeds there.
  ProductModel p;
  p.id = id;
  p.tenantId = "t1";
  p.categoryId = "cat";
  p.name = "Produto " + id;
  p.un = un;
  Availability sale;
  sale.id = "av-" + id;
  sale.storeId = "s1";
  sale.priceCents = priceCents;
  p.availabilities.push_back(sale);
  return p;
}

// A plain line priced without discounts: sub-total = price × amount.
inline OrderItem line(const std::string& productId, std::int64_t priceCents, std::int64_t quantity,
                      const std::string& un = "UN") {
  OrderProduct p;
  p.id = productId;
  p.name = "Produto " + productId;
  p.categoryId = "cat";
  p.priceCents = priceCents;
  p.un = un;
  OrderItem item;
  // Derived from the product alone: two lines of the same product share an id, so a test that
  // needs to tell them apart must set its own.
  item.id = "line-" + productId;
  item.product = p;
  item.quantity = quantity;
  // The unit decides how quantity turns into an amount, so a weighed line is not simply price
  // times the raw quantity.
  item.subTotalCents = UnitType::fromCode(un).lineTotalCents(priceCents, quantity);
  item.totalPriceCents = item.subTotalCents;
  return item;
}

// Fixture for tests of the draft order in a tab. The category is added after the container is
// built, which works because the container's override points at the same store object.
class DraftOrderTest : public ::testing::Test {
 protected:
  DraftOrderTest()
      : clock_([this] { return now_; }),
        store_(std::make_shared<FakeOrderStore>()),
        container_(overrides()) {
    CategoryModel category;
    category.id = "cat";
    category.tenantId = "t1";
    category.name = "Lanches";
    store_->categories["cat"] = category;
  }

  // Runs while container_ is being initialised, so it may only use members declared above
  // container_.
  std::vector<Override> overrides() {
    std::shared_ptr<FakeOrderStore> store = store_;
    // An aliasing pointer with no owner: it points at time_ but never deletes it, since time_ is a
    // member of the fixture. time_ therefore has to outlive the container.
    std::shared_ptr<const Clock> local(std::shared_ptr<const Clock>(), &time_);
    // Captured by value below, so the callback keeps the list itself alive and needs no pointer to
    // the fixture.
    std::shared_ptr<std::vector<std::string>> acknowledged = acknowledged_;
    return {
        overrideWithValue(orderWorkflowStoreProvider, std::shared_ptr<OrderWorkflowStore>(store)),
        overrideWith(orderCampaignsProvider,
                     [](Ref& ref) -> CampaignList { return ref.watch(testCampaigns); }),
        overrideWith(orderProductsProvider,
                     [](Ref& ref) -> ProductList { return ref.watch(testProducts); }),
        overrideWith(orderActiveStoreProvider,
                     [](Ref& ref) -> std::optional<StoreModel> { return ref.watch(testStore); }),
        overrideWithValue(orderLocalClockProvider, local),
        overrideWithValue(orderAlertAcknowledgerProvider,
                          OrderAlertAcknowledger([acknowledged](const std::string& id) {
                            acknowledged->push_back(id);
                          })),
    };
  }

  DraftOrderNotifier& draft(const std::string& tab = "tab-1") {
    return container_.read(orderTabProvider(tab).notifier());
  }
  const OrderModel& order(const std::string& tab = "tab-1") {
    return container_.read(orderTabProvider(tab));
  }
  void setCampaigns(std::vector<CampaignModel> campaigns) {
    container_.read(testCampaigns.notifier()).set(CampaignList::data(std::move(campaigns)));
    // Lets the work set off by the new campaigns run before the test looks at the order.
    pumpPending();
  }
  void addItem(const ProductModel& p, const std::string& tab = "tab-1") {
    runToCompletion(draft(tab).addItem(p));
  }
  // Moves only the instant that clock_ reports. time_, the local clock given to the providers,
  // stays where it is.
  void advance(std::chrono::seconds d) { now_ += d; }

  UtcTime now_ =
      UtcTime(std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{15});
  // Reads now_ afresh on each call, so advance() takes effect without installing the source again.
  ScopedServerClockSource clock_;
  VirtualTime time_;
  std::shared_ptr<FakeOrderStore> store_;
  std::shared_ptr<std::vector<std::string>> acknowledged_ =
      std::make_shared<std::vector<std::string>>();
  // Declared last because its overrides use the members above; it is also destroyed first, while
  // they still exist.
  ProviderContainer container_;
};

}  // namespace pdv::test
