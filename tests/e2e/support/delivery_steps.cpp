/*
 * Takes one delivery order through the order editor's panels, from a new tab to a created order.
 * Each panel is opened as a task that stays pending while the code works its widgets, and its
 * result is then written into the tab's draft order. The customer and address come first because
 * the freight panel is opened with them, and the product follows before checkout. Every step waits
 * for the state the next one needs; a wait that runs out records a failure and returns an empty
 * id.
 */
#include "tests/e2e/support/delivery_steps.h"

#include <gtest/gtest.h>

#include <optional>
#include <unordered_set>

#include "base/async/task.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/selection/customer_selection_panel.h"
#include "pdv/pages/order_editor/selection/freight_selection_panel.h"
#include "pdv/pages/order_editor/selection/selection_cards.h"
#include "pdv/widgets/forms/address_dialog.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/counter_steps.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/demo_sign_in.h"

namespace pdv::test {

using namespace std::chrono_literals;

// A named namespace: the test sources may be compiled as one unit.
namespace delivery_steps {

constexpr const char* kAnaId = kAnaCustomerId;
// Looked for among the offered freight tiles, so the choice depends neither on their order nor on
// their names.
constexpr const char* kZoneFreightId = "f1f1f1f1-0000-4000-8000-000000000003";
constexpr const char* kNewStreet = kNewAddressStreet;
constexpr const char* kNewNumber = "2100";
// In cents, like the freight: 1290 + 700 = 1990 is the total handed to continueToCheckout.
constexpr std::int64_t kMistoQuentePrice = 1290;
constexpr std::int64_t kRoadFreight = kRoadFreightCents;

}  // namespace delivery_steps

using namespace delivery_steps;

std::string sellForDelivery(RunningApp& app, std::string& addressId, const std::string& shot) {
  // Must be taken before anything here can create an order, since newOrderSince finds the new id
  // by comparing against this set.
  const std::unordered_set<std::string> before = storedOrderIds(app);
  const std::string tab = openNewOrderTab(app);
  if (tab.empty()) {
    return {};
  }
  ProductsPage* page = nullptr;
  if (!app.waitUntil([&] {
        page = app.shown<ProductsPage>();
        // The page also serves as the parent of both panels below, so it has to be on screen
        // before either opens.
        return page != nullptr && page->cardCount() > 0;
      })) {
    ADD_FAILURE() << "no products page";
    return {};
  }
  ProviderContainer& container = app.container();
  // The draft belongs to this tab alone. The panels are opened directly from here, so their
  // results reach it only through the setters called further down.
  DraftOrderNotifier& draft = container.read(orderTabProvider(tab).notifier());
  draft.setOrderType(OrderType::delivery);

  // The task completes only once the panel is done, so the code must go on and operate the panel
  // before asking for the result.
  Task<std::optional<CustomerSelectionResult>> customerPick = CustomerSelectionPanel::show(
      *page, container, CustomerSelectionPanel::Options{.requiresAddress = true});
  CustomerSelectionPanel* customers = nullptr;
  if (!app.waitUntil([&] {
        customers = app.shown<CustomerSelectionPanel>();
        return customers != nullptr && !customers->customerTiles().empty();
      })) {
    ADD_FAILURE() << "no customer list";
    return {};
  }
  app.type(customers->searchEntry(), "ana bea");
  if (!app.waitUntil([&] {
        const auto tiles = customers->customerTiles();
        // The list was already filled before the search, so a non-empty list would prove nothing.
        // Exactly one tile, and that one Ana's, shows the filter has taken effect; the size is
        // tested first so that front() has an element.
        return tiles.size() == 1 && tiles.front()->customerId() == kAnaId;
      })) {
    ADD_FAILURE() << "the search by name does not find Ana";
    return {};
  }
  customers->customerTiles().front()->clicked();
  if (!app.waitUntil([&] {
        return customers->step() == CustomerSelectionStep::details &&
               customers->addAddressButton() != nullptr;
      })) {
    ADD_FAILURE() << "no customer details";
    return {};
  }
  // Read before the form opens, as the saved address is recognised by the count: two cards before
  // must become three after.
  const std::size_t addressesBefore = customers->addressCards().size();
  customers->addAddressButton()->clicked();
  if (!app.waitUntil([&] { return customers->addressDialog() != nullptr; })) {
    ADD_FAILURE() << "no address form";
    return {};
  }
  AddressDialog& form = *customers->addressDialog();
  app.type(form.streetField().entry(), kNewStreet);
  app.type(form.numberField().entry(), kNewNumber);
  app.type(form.neighborhoodField().entry(), "Jardins");
  form.cityField().entry().set_text("S\u00E3o Paulo");
  form.stateField().entry().set_text("SP");
  app.screenshot(shot + "_new_address");
  form.save();
  // Saving is not finished when save() returns, so both the return to the details step and the
  // extra card are awaited.
  if (!app.waitUntil([&] {
        return customers->step() == CustomerSelectionStep::details &&
               customers->addressCards().size() == addressesBefore + 1;
      })) {
    ADD_FAILURE() << "the new address is not listed";
    return {};
  }
  // The new address is taken to be the last card, and the wait below checks the street of what was
  // actually selected.
  customers->addressCards().back()->tap();
  if (!app.waitUntil([&] {
        return customers->selectedAddress() && customers->selectedAddress()->street == kNewStreet;
      })) {
    ADD_FAILURE() << "the new address cannot be chosen";
    return {};
  }
  // Copied out while the panel is still open, so the values no longer depend on the panel's
  // selection.
  const CustomerAddress added = *customers->selectedAddress();
  EXPECT_TRUE(added.latitude && added.longitude) << "the server's geocoding placed it";
  // Set as soon as the address is known, so the caller may find it filled even when a later step
  // fails and the returned order id is empty.
  addressId = added.id;
  app.screenshot(shot + "_customer");
  customers->confirmButton().clicked();
  if (!app.waitUntil([&] { return customerPick.isReady(); })) {
    ADD_FAILURE() << "the customer panel stays open";
    return {};
  }
  const std::optional<CustomerSelectionResult> customer = std::move(customerPick).get();
  // A finished task does not promise a choice: the result may be empty or lack an address, and
  // both are used below.
  if (!customer || !customer->address) {
    ADD_FAILURE() << "no customer with an address chosen";
    return {};
  }
  draft.setCustomerWithAddress(customer->customer, customer->address);

  // The freight as the server quotes it by road; nothing typed.
  Task<std::optional<FreightSelectionResult>> freightPick =
      FreightSelectionPanel::show(*page, container,
                                  FreightSelectionPanel::Options{.orderFreight = std::nullopt,
                                                                 .customer = customer->customer,
                                                                 .address = customer->address,
                                                                 .currentFreightId = std::nullopt});
  FreightSelectionPanel* freights = nullptr;
  FreightListTile* zoneTile = nullptr;
  if (!app.waitUntil([&] {
        freights = app.shown<FreightSelectionPanel>();
        // Cleared on each poll so that a tile found in an earlier look at the list is never
        // clicked after the list has changed.
        zoneTile = nullptr;
        if (freights != nullptr) {
          for (FreightListTile* tile : freights->freightTiles()) {
            if (tile->freightId() == kZoneFreightId) {
              zoneTile = tile;
            }
          }
        }
        return zoneTile != nullptr;
      })) {
    ADD_FAILURE() << "no zone freight offered";
    return {};
  }
  zoneTile->clicked();
  if (!app.waitUntil([&] {
        // A calculation alone is not enough: one from another distance source, or with none, keeps
        // the wait going. Once it passes, the expectations below can read the calculation
        // directly.
        return freights->calculation() &&
               freights->calculation()->distanceSource == std::optional<std::string>("road");
      })) {
    ADD_FAILURE() << "no road quote";
    return {};
  }
  // These checks are non-fatal, so a wrong price is reported and the sale still goes on to show
  // what else differs.
  EXPECT_EQ(freights->calculation()->status, FreightPriceStatus::available);
  EXPECT_EQ(freights->calculation()->priceCents, kRoadFreight);
  EXPECT_FALSE(freights->calculation()->isManual);
  app.screenshot(shot + "_freight");
  if (!app.waitUntil([&] { return freights->confirmButton().get_sensitive(); })) {
    ADD_FAILURE() << "the quoted freight cannot be confirmed";
    return {};
  }
  freights->confirmButton().clicked();
  if (!app.waitUntil([&] { return freightPick.isReady(); })) {
    ADD_FAILURE() << "the freight panel stays open";
    return {};
  }
  const std::optional<FreightSelectionResult> freight = std::move(freightPick).get();
  if (!freight) {
    ADD_FAILURE() << "no freight chosen";
    return {};
  }
  // The quote was checked on the panel; this checks that the same 700 cents survive into the
  // result the draft receives.
  EXPECT_EQ(freight->priceCents, kRoadFreight);
  draft.setFreight(freight->freight, freight->name, freight->priceCents, freight->time);

  ProductCard* misto = nullptr;
  if (!app.waitUntil([&] {
        // The products page is looked up again after the two panels instead of relying on the
        // earlier pointer.
        auto* shownPage = app.shown<ProductsPage>();
        misto = shownPage != nullptr ? shownPage->productCard(kMistoQuenteId) : nullptr;
        return misto != nullptr;
      })) {
    ADD_FAILURE() << "no Misto Quente in the catalog";
    return {};
  }
  misto->tap();
  // Expects 1990 cents, so a freight that did not reach the draft would show up here as a wrong
  // total.
  if (!continueToCheckout(app, tab, kMistoQuentePrice + kRoadFreight)) {
    return {};
  }
  PaymentPanel* panel = payInCash(app, tab, shot + "_checkout");
  // The null test comes first because createFromCheckout takes the panel by reference.
  if (panel == nullptr || !createFromCheckout(app, *panel, shot + "_still_open")) {
    return {};
  }
  // The order's id is read from the local store, as the one id that was not there at the start.
  return newOrderSince(app, before);
}

}  // namespace pdv::test
