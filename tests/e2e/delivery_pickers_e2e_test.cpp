// The delivery pickers of an order, end to end: the real program signs in
// against the stand-in server (its own process) and opens a new delivery
// order; the customer panel finds a demo customer by name, adds a new
// address (placed by the server's geocoding) and chooses it; the address
// reaches the server through the outgoing queue. The freight panel prices a
// zone freight for that address locally and then by the server's road
// quote, takes a value typed by hand instead, and the courier panel picks a
// courier. Each result goes into the order's draft; the panels and the
// order's summary cards are kept as screenshots.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/customer_repository.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/selection/courier_selection_panel.h"
#include "pdv/pages/order_editor/selection/customer_selection_panel.h"
#include "pdv/pages/order_editor/selection/freight_selection_panel.h"
#include "pdv/pages/order_editor/selection/selection_cards.h"
#include "pdv/shell/app_sidebar.h"
#include "pdv/widgets/forms/address_dialog.h"
#include "pdv/widgets/kit/currency_text_field.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/build_paths.h"
#include "tests/support/gtk_settle.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace delivery_pickers_e2e_test {
namespace {

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

constexpr const char* kEmail = "operador@demo.local";
// The customer is checked by this id in the list, in the panel's result, in the synced records and
// in the draft, so another customer with a like name would not pass.
constexpr const char* kAnaId = "cccccccc-0000-4000-8000-000000000001";
// The freight's tile is picked by this id and not by its place, so the scenario does not depend on
// the order in which the panel lists the freights.
constexpr const char* kZoneFreightId = "f1f1f1f1-0000-4000-8000-000000000003";

// Whether a customer saved with an address on `street` is among the
// records the server confirmed.
bool customerSyncedWithStreet(RunningApp& app, const std::string& customerId,
                              const std::string& street) {
  // Each call starts a read of its own, so a caller that polls this function sees what was
  // confirmed since its last turn and not one old list.
  Task<std::vector<SyncQueueItem>> synced =
      app.container().read(syncQueueServiceProvider)->getSyncedItems();
  // The task is read only when it is ready. A wait that runs out counts as "not synced", and the
  // caller's own wait may ask again.
  if (!app.waitUntil([&] { return synced.isReady(); })) {
    return false;
  }
  for (const SyncQueueItem& item : synced.get()) {
    // Skipped before the parsing: the `at("addresses")` below throws on a record that has no such
    // list.
    if (item.resource != "customers") {
      continue;
    }
    const boost::json::object record = boost::json::parse(item.data).as_object();
    // `contains` goes first because `at` throws on a missing key.
    if (!record.contains("id") || record.at("id") != customerId.c_str()) {
      continue;
    }
    // The customer has another address from the start, so finding the id alone would not show that
    // the new one was sent; the street decides.
    for (const auto& address : record.at("addresses").as_array()) {
      if (address.as_object().at("street") == street.c_str()) {
        return true;
      }
    }
  }
  return false;
}

// The order's three summary cards as the delivery fields show them, drawn
// off screen into the artefacts folder.
void screenshotCards(const OrderModel& order, const std::optional<CustomerAddress>& address,
                     const std::string& name) {
  Gtk::OffscreenWindow window;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_border_width(16);
  // Only the width is fixed; -1 leaves the height to the cards.
  column->set_size_request(380, -1);
  CustomerCardOptions customer;
  if (order.customer) {
    customer.name = order.customer->name;
    customer.phone = order.customer->phone;
  }
  customer.address = address;
  customer.required = true;
  customer.requiresAddress = true;
  // Empty handlers: the cards are only drawn here, nothing taps them.
  customer.onTap = [] {};
  customer.onRemove = [] {};
  customer.openRoute = [](const std::string&) {};
  customer.mapBase = "https://www.google.com";
  column->pack_start(*Gtk::make_managed<CustomerCard>(customer), Gtk::PACK_SHRINK);
  std::optional<std::string> freightName;
  // Name and price are filled together below, so an order without a freight gives the card no name
  // and 0 cents.
  std::int64_t freightCents = 0;
  if (order.freight) {
    freightName = order.freight->name;
    freightCents = order.freight->priceCents;
  }
  column->pack_start(*Gtk::make_managed<FreightCard>(
                         freightName, freightCents, [] {}, [] {}),
                     Gtk::PACK_SHRINK);
  std::optional<std::string> courierName;
  if (order.courier) {
    courierName = order.courier->name;
  }
  column->pack_start(*Gtk::make_managed<CourierCard>(
                         courierName, [] {}, [] {}),
                     Gtk::PACK_SHRINK);
  window.add(*column);
  // GTK 3 widgets start hidden; without this the frame would have no cards to draw.
  window.show_all();
  // A frame of the off-screen window drawn: its surface holds the cards.
  test::settleGtk(GTK_WIDGET(window.gobj()));
  auto pixbuf = window.get_pixbuf();
  // A failure here leaves this helper alone. The scenario goes on and meets it in its `HasFailure`
  // check at the end.
  ASSERT_TRUE(pixbuf);
  auto dir = pdv::test::binaryDir() / "artifacts";
  std::filesystem::create_directories(dir);
  pixbuf->save((dir / (name + ".png")).string(), "png");
}

// Runs in the child process started by the test below. The parts depend on their order: the
// customer and address chosen first are the input of the freight panel, and the last part reads a
// draft that all three have filled. A failed ASSERT returns at once, so the marks of the later
// steps are missing from the run, which tells how far it came. The texts given to `step` must
// match those the test asks for with `reached`.
void pickForADeliveryOrder() {
  RunningApp app;
  test::signInToDashboard(app, kEmail);
  // An ASSERT that fails in the sign-in returns only from that helper, so this function has to
  // stop by itself before it uses the dashboard.
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  step("signed in");
  AppSidebar* sidebar = app.shown<AppSidebar>();
  ASSERT_NE(sidebar, nullptr);
  sidebar->tileFor(SidebarDestination::cardapio)->clicked();
  ASSERT_TRUE(app.waitUntil([&] { return app.location().starts_with("/orders/new/"); }));
  // What follows the prefix is the tab's key: "/orders/new/abc" gives "abc". The same key leads to
  // the draft's notifier here and to the finished draft at the end.
  const std::string tab = app.location().substr(std::string("/orders/new/").size());
  ProductsPage* page = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    page = app.shown<ProductsPage>();
    // The page can be on screen before its products, so the wait holds out for both.
    return page != nullptr && page->cardCount() > 0;
  }));
  ProviderContainer& container = app.container();
  DraftOrderNotifier& draft = container.read(orderTabProvider(tab).notifier());
  draft.setOrderType(OrderType::delivery);

  // --- Customer: found by name, a new address added and chosen ----------------
  Task<std::optional<CustomerSelectionResult>> customerPick = CustomerSelectionPanel::show(
      *page, container, CustomerSelectionPanel::Options{.requiresAddress = true});
  // The pick's task stays open while the panel is shown. The scenario works the panel's widgets
  // and takes the result from the task once the choice is confirmed.
  CustomerSelectionPanel* customers = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    customers = app.shown<CustomerSelectionPanel>();
    return customers != nullptr && !customers->customerTiles().empty();
  }));
  EXPECT_EQ(customers->step(), CustomerSelectionStep::list);
  app.screenshot("e2e_delivery_1_customer_list");
  app.type(customers->searchEntry(), "ana bea");
  ASSERT_TRUE(app.waitUntil([&] {
    // The list narrows some time after the typing, so the wait asks for a single tile and for
    // Ana's id on it; a single tile could also be someone else's.
    const auto tiles = customers->customerTiles();
    return tiles.size() == 1 && tiles.front()->customerId() == kAnaId;
  })) << "the search by name finds Ana";
  customers->customerTiles().front()->clicked();
  ASSERT_TRUE(app.waitUntil([&] { return customers->step() == CustomerSelectionStep::details; }));
  ASSERT_TRUE(customers->selectedAddress()) << "her only address is chosen at once";
  EXPECT_TRUE(customers->confirmButton().get_sensitive());
  ASSERT_NE(customers->addAddressButton(), nullptr);
  customers->addAddressButton()->clicked();
  ASSERT_TRUE(app.waitUntil([&] { return customers->addressDialog() != nullptr; }));
  // The reference holds only while the dialog is open; nothing uses it after `save`.
  AddressDialog& form = *customers->addressDialog();
  app.type(form.streetField().entry(), "Rua Augusta");
  app.type(form.numberField().entry(), "1500");
  app.type(form.neighborhoodField().entry(), "Consolação");
  // `set_text` replaces the whole content, so anything the field already holds does not mix with
  // the new value.
  form.cityField().entry().set_text("São Paulo");
  form.stateField().entry().set_text("SP");
  app.screenshot("e2e_delivery_2_new_address");
  form.save();
  // The step alone would prove nothing, since the panel was already on the details when the form
  // was opened. The second card shows that the address was added.
  ASSERT_TRUE(app.waitUntil([&] {
    return customers->step() == CustomerSelectionStep::details &&
           customers->addressCards().size() == 2;
  }));
  EXPECT_EQ(customers->selectedAddress()->street, "Rua Treze de Maio")
      << "a second address is not chosen by itself";
  customers->addressCards().back()->tap();
  ASSERT_TRUE(app.waitUntil([&] {
    return customers->selectedAddress() && customers->selectedAddress()->street == "Rua Augusta";
  }));
  // A copy, because its id is compared after the confirmation, when the panel may be gone.
  const CustomerAddress added = *customers->selectedAddress();
  EXPECT_TRUE(added.latitude && added.longitude) << "the server's geocoding placed it";
  app.screenshot("e2e_delivery_3_customer_details");
  customers->confirmButton().clicked();
  ASSERT_TRUE(app.waitUntil([&] { return customerPick.isReady(); }));
  const std::optional<CustomerSelectionResult> customer = std::move(customerPick).get();
  ASSERT_TRUE(customer);
  EXPECT_EQ(customer->customer.id, kAnaId);
  ASSERT_TRUE(customer->address);
  EXPECT_EQ(customer->address->id, added.id);
  // The panel only hands back a choice. Writing it into the draft is the caller's part, here as
  // for the freight and the courier.
  draft.setCustomerWithAddress(customer->customer, customer->address);
  ASSERT_TRUE(app.waitUntil([&] { return customerSyncedWithStreet(app, kAnaId, "Rua Augusta"); }))
      << "the new address reaches the server";
  step("customer");

  // --- Freight: the zone price, then the road quote, then a typed value -------
  Task<std::optional<FreightSelectionResult>> freightPick =
      FreightSelectionPanel::show(*page, container,
                                  FreightSelectionPanel::Options{.orderFreight = std::nullopt,
                                                                 .customer = customer->customer,
                                                                 .address = customer->address,
                                                                 .currentFreightId = std::nullopt});
  FreightSelectionPanel* freights = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    freights = app.shown<FreightSelectionPanel>();
    return freights != nullptr && freights->freightTiles().size() >= 3;
  }));
  app.screenshot("e2e_delivery_4_freight_list");
  FreightListTile* zoneTile = nullptr;
  for (FreightListTile* tile : freights->freightTiles()) {
    if (tile->freightId() == kZoneFreightId) {
      zoneTile = tile;
    }
  }
  ASSERT_NE(zoneTile, nullptr);
  zoneTile->clicked();
  // Two answers come one after the other. This wait takes any calculation, the local one included;
  // the next wants the one whose distance came from the road. Reading the price after the first
  // wait would race with the server's quote.
  ASSERT_TRUE(app.waitUntil([&] { return freights->calculation().has_value(); }));
  ASSERT_TRUE(app.waitUntil([&] {
    return freights->calculation()->distanceSource == std::optional<std::string>("road");
  })) << "the road quote replaces the straight-line price";
  // Copied, since the panel's calculation is replaced again when a value is typed.
  const FreightPriceCalculation quoted = *freights->calculation();
  EXPECT_EQ(quoted.status, FreightPriceStatus::available);
  EXPECT_EQ(quoted.priceCents, 700);
  EXPECT_EQ(freights->timeText(), "25 - 40 min");
  ASSERT_NE(freights->pricePanel(), nullptr);
  // 700 cents read as 7,00. The sign and the amount are parted by a no-break space, U+00A0; a
  // plain space would not compare equal.
  EXPECT_EQ(freights->pricePanel()->texts().at(0), "R$\u00A07,00");
  // Only the ending is compared, as the distance before it depends on the quote.
  EXPECT_TRUE(freights->pricePanel()->texts().at(1).ends_with("km pela rua"))
      << freights->pricePanel()->texts().at(1);
  app.screenshot("e2e_delivery_5_freight_quoted");

  ASSERT_NE(freights->changeValueButton(), nullptr);
  freights->changeValueButton()->clicked();
  ASSERT_TRUE(app.waitUntil([&] { return freights->manualField() != nullptr; }));
  EXPECT_FALSE(freights->confirmButton().get_sensitive()) << "not while the value is typed";
  EXPECT_FALSE(freights->applyButton()->get_sensitive());
  // The digits are taken as cents: "1250" becomes 1250 cents, that is 12,50, as the check after
  // applying confirms.
  app.type(freights->manualField()->entry(), "1250");
  ASSERT_TRUE(app.waitUntil([&] { return freights->applyButton()->get_sensitive(); }));
  app.screenshot("e2e_delivery_6_freight_typing");
  freights->applyButton()->clicked();
  // Both signs are needed: `isManual` tells that the typed value took the quote's place, and the
  // missing field that the panel has left the typing, which frees the confirm button again.
  ASSERT_TRUE(app.waitUntil([&] {
    return freights->calculation() && freights->calculation()->isManual &&
           freights->manualField() == nullptr;
  }));
  EXPECT_EQ(freights->calculation()->priceCents, 1250);
  EXPECT_TRUE(freights->confirmButton().get_sensitive());
  app.screenshot("e2e_delivery_7_freight_manual");
  freights->confirmButton().clicked();
  ASSERT_TRUE(app.waitUntil([&] { return freightPick.isReady(); }));
  const std::optional<FreightSelectionResult> freight = std::move(freightPick).get();
  ASSERT_TRUE(freight);
  EXPECT_EQ(freight->freight.id, kZoneFreightId);
  // The typed 1250 leaves the panel and not the quoted 700, while the freight's id stays the same:
  // a typed value changes the price, not the freight chosen.
  EXPECT_EQ(freight->priceCents, 1250);
  EXPECT_EQ(freight->name, std::nullopt);
  EXPECT_EQ(freight->address, std::nullopt) << "the address was not changed in the panel";
  draft.setFreight(freight->freight, freight->name, freight->priceCents, freight->time);
  step("freight");

  // --- Courier ---------------------------------------------------------------
  Task<std::optional<CourierSelectionResult>> courierPick =
      CourierSelectionPanel::show(*page, container, std::nullopt);
  CourierSelectionPanel* couriers = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    couriers = app.shown<CourierSelectionPanel>();
    // Row 0 is "Nenhum", so two rows are the least that puts a courier at index 1.
    return couriers != nullptr && couriers->rows().size() >= 2;
  }));
  EXPECT_EQ(couriers->rows().front()->name(), "Nenhum");
  EXPECT_TRUE(couriers->rows().front()->selected()) << "no courier yet: Nenhum is marked";
  app.screenshot("e2e_delivery_8_couriers");
  // Kept before the click, because the row belongs to a panel that closes with the choice.
  const std::string courierName = couriers->rows().at(1)->name();
  couriers->rows().at(1)->clicked();
  ASSERT_TRUE(app.waitUntil([&] { return courierPick.isReady(); }));
  const std::optional<CourierSelectionResult> courier = std::move(courierPick).get();
  // Both levels are checked before the use below: there may be no result at all, or a result that
  // holds no courier.
  ASSERT_TRUE(courier && courier->courier);
  EXPECT_FALSE(courier->cleared);
  EXPECT_EQ(courier->courier->name, courierName);
  draft.setCourier(*courier->courier);
  step("courier");

  // Read through the provider, so the checks cover what the notifier stored and not the panels'
  // results once more.
  const OrderModel& order = container.read(orderTabProvider(tab));
  ASSERT_TRUE(order.customer);
  EXPECT_EQ(order.customer->id, kAnaId);
  ASSERT_TRUE(order.shippingAddress);
  EXPECT_EQ(order.shippingAddress->street, "Rua Augusta");
  ASSERT_TRUE(order.freight);
  EXPECT_EQ(order.freight->priceCents, 1250);
  ASSERT_TRUE(order.courier);
  EXPECT_EQ(order.courier->name, courierName);
  screenshotCards(order, customer->address, "e2e_delivery_9_cards");
  step("draft");
  // Unlike the check after the sign-in, this one also counts failed EXPECTs, so the orderly
  // closing is reached only by a run without failures.
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

// The initialiser runs before `main`, so the scenario is registered under its name by the time the
// child process looks for it. The value itself is never read.
[[maybe_unused]] const bool kScenarios = [] {
  test::registerScenario("PickForADeliveryOrder", pickForADeliveryOrder);
  return true;
}();

TEST(DeliveryPickersEndToEnd, CustomerWithANewAddressQuotedFreightTypedValueAndCourier) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  // Declared before the run, so it is in place when the child starts and stays until the checks
  // are done.
  test::TempHome home;
  const test::ChildRun run =
      test::runDemoScenario("PickForADeliveryOrder", "delivery-token", "demo-delivery-senha");
  EXPECT_TRUE(run.reached("customer")) << run.output;
  EXPECT_TRUE(run.reached("freight")) << run.output;
  EXPECT_TRUE(run.reached("courier")) << run.output;
  EXPECT_TRUE(run.reached("draft")) << run.output;
  // The marks are not enough: a child can reach "draft" and still end badly, by a failed EXPECT or
  // on its way out.
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
}

}  // namespace
}  // namespace delivery_pickers_e2e_test
}  // namespace pdv
