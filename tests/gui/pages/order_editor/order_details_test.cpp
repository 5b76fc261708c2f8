// A saved order's checkout under Xvfb: the details bar and its status
// history, the iFood sections of an order with a dispute and a schedule,
// and the 99Food card and banner, with the delivery code checked by the
// stand-in server over loopback.
#include <gtest/gtest.h>

#include "core/sync/server_clock.h"
#include "core/sync/sync_providers.h"
#include "core/utils/local_time_zone.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/details/marketplace_ports.h"
#include "pdv/pages/order_editor/details/marketplace_sections_view.h"
#include "pdv/pages/order_editor/details/order_details_bar.h"
#include "pdv/pages/order_editor/details/status_history_panel.h"
#include "pdv/pages/order_editor/order_tab_editor.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/standin_client_backend.h"
#include "tests/gui/support/typed_keys.h"
#include "tools/standin-server/marketplace_calls.h"
#include "tools/standin-server/standin_server.h"

namespace pdv {
namespace order_details_test {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// The stand-in server and a connected client, built before the editor's
// container so it can bind them.
struct MarketplaceBackend : test::StandinClientBackend {
  // The base class has built server_ by now, so the marketplace calls can be installed on it. The
  // client connects only afterwards, when the server can already answer them.
  MarketplaceBackend() : marketplace_(standin::MarketplaceCalls::install(*server_)) {
    connectClient();
  }

  // The tests' handle on the server's side of the marketplace: they set the expected delivery code
  // through it and ask it whether an order was completed.
  std::shared_ptr<standin::MarketplaceCalls> marketplace_;
  // Every text the editor copies, in order. It is shared because the clipboard writer handed to
  // the container keeps its own reference to the list.
  std::shared_ptr<std::vector<std::string>> copied_ = std::make_shared<std::vector<std::string>>();
};

// The order of the bases matters. C++ builds them as listed, so client_ and copied_ exist when
// backendOverrides() runs as the argument of EditorFixture's constructor. With the bases swapped,
// it would read members that are not built yet.
class OrderDetailsTest : protected MarketplaceBackend, public test::EditorFixture {
 protected:
  OrderDetailsTest() : EditorFixture(backendOverrides()) {}

  // The body runs before any member or base is destroyed, so client_ is still there to be disposed
  // of. The disposal is detached: the destructor does not wait for it to finish.
  ~OrderDetailsTest() override { client_->dispose().detach(); }

  // Runs before EditorFixture is constructed, so it may use only what MarketplaceBackend holds,
  // not time_, registry_ or the window. The writer captures a copy of the shared pointer instead
  // of this, so it does not depend on the fixture object.
  std::vector<Override> backendOverrides() {
    auto copied = copied_;
    return {overrideWithValue(syncClientProvider, client_),
            overrideWithValue(
                clipboardWriterProvider,
                ClipboardWriter([copied](const std::string& text) { copied->push_back(text); }))};
  }

  // The test clock's time, rounded down to the microsecond. Orders, deadlines and the server clock
  // all take their time from here, so differences between them are exact and change only as the
  // test clock does.
  UtcTime now() { return std::chrono::floor<std::chrono::microseconds>(time_.nowUtc()); }

  // The smallest order the tests share; each test adds its own marketplace block, customer or
  // lines. It has no status history, which the empty-state test relies on.
  OrderModel storedOrder(const std::string& id, const std::string& channel,
                         const std::string& status) {
    OrderModel order;
    order.id = id;
    order.tenantId = test::kTenant;
    order.storeId = test::kStore;
    order.control = "42";
    order.type = "delivery";
    order.saleschannel = channel;
    order.statusCurrent = status;
    // 65 minutes back, so that the elapsed time opens at "1h 5min", with both hours and minutes to
    // show.
    order.createdAt = now() - minutes(65);
    order.updatedAt = order.createdAt;
    return order;
  }

  // An empty user or note leaves its field unset instead of storing an empty text.
  StatusHistory historyEntry(const std::string& status, UtcTime when, std::string user = "",
                             std::string note = "") {
    StatusHistory entry;
    entry.status = status;
    entry.createdAt = when;
    if (!user.empty()) {
      entry.userName = user;
    }
    if (!note.empty()) {
      entry.observation = note;
    }
    return entry;
  }

  // The order goes into the registry before its route is opened, so the editor can find it there
  // by its id. The default width gives the wide checkout; the narrow layout test passes 800.
  CheckoutScreen& openStored(const OrderModel& order, int width = 1280) {
    seedCatalog();
    registry_->orders.upsert(order);
    open("/orders/" + order.id, {}, width, 800);
    CheckoutScreen* checkout = editor_->activeEditor()->checkoutScreen();
    EXPECT_NE(checkout, nullptr);
    return *checkout;
  }

  // Searches the window anew on each call, so a test that loads another version of the order reads
  // the bar that is there now, not one it kept from before.
  OrderDetailsBar& bar() {
    auto* found = find<OrderDetailsBar>(*window_);
    EXPECT_NE(found, nullptr);
    return *found;
  }

  MarketplaceSections& sections() {
    auto* found = find<MarketplaceSections>(*window_);
    EXPECT_NE(found, nullptr);
    return *found;
  }

  // Types through the window like an operator, so the input's own filter sees each key. The whole
  // text is selected first (-1 means up to the end), so typing replaces it: with "9482" in the
  // input, typing "1111" leaves "1111", not both.
  void typeCode(Food99OrderSection& section, const std::string& text) {
    test::giveKeyboardFocus(*window_);
    section.codeEntry().grab_focus();
    section.codeEntry().select_region(0, -1);
    test::typeText(*window_, text);
    settle();
  }

  // Counts from the start of the test, not since the last look: the expected numbers are running
  // totals.
  std::size_t verifyCalls() const {
    std::size_t count = 0;
    for (const standin::RpcCall& call : server_->rpcCalls()) {
      count += call.action == "food99-verify-delivery-code" ? 1 : 0;
    }
    return count;
  }

  // Makes the server clock follow the test clock, so that advance() also moves what is measured
  // against server time. As a member it is built after both bases, so time_ is ready when the
  // function is called.
  ScopedServerClockSource serverClock_{[this] { return now(); }};
};

TEST_F(OrderDetailsTest, ASavedOrderShowsItsBarAndItsHistoryNewestFirst) {
  OrderModel order = storedOrder("ord-1", "pdv", "finished");
  OrderCustomer customer;
  customer.name = "Marina Lopes";
  customer.phone = "(11) 98765-4321";
  order.customer = customer;
  // Deliberately out of order: the entries lie 0, 50 and 5 minutes after creation. The panel has
  // to sort them by time to show finished, pending, open; merely reversing the list would put
  // pending first.
  order.statusHistory = std::vector<StatusHistory>{
      historyEntry("open", order.createdAt, "Ana"),
      historyEntry("finished", order.createdAt + minutes(50), "Bruno", "Cliente retirou no balcão"),
      historyEntry("pending", order.createdAt + minutes(5), "Ana"),
  };
  openStored(order);
  OrderDetailsBar& details = bar();
  EXPECT_EQ(details.controlText(), "Pedido #42");
  EXPECT_EQ(details.elapsedText(), "1h 5min");
  EXPECT_EQ(details.createdText(), orderCreatedAtText(order.createdAt, now(), &localTimeZone()));
  ASSERT_NE(details.historyButton(), nullptr);
  EXPECT_EQ(details.historyButton()->get_tooltip_text(), "Histórico de Status");
  ASSERT_NE(details.conversationButton(), nullptr) << "the customer has a phone";
  EXPECT_EQ(details.conversationButton()->get_tooltip_text(), "Abrir no WhatsApp deste computador");
  ASSERT_NE(details.cancelButton(), nullptr);
  EXPECT_EQ(details.cancelControl()->label, "Cancelar");
  EXPECT_EQ(details.fiscalButton(), nullptr) << "the store issues no notes";
  ASSERT_NE(details.printMenu(), nullptr);
  std::vector<std::string> entries;
  for (Gtk::Widget* item : details.printMenu()->get_children()) {
    entries.push_back(dynamic_cast<Gtk::MenuItem*>(item)->get_label());
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"Pedido", "Ordem de Produção", "Todas"}));
  EXPECT_TRUE(unresolvedIcons(details).empty());
  screenshot("order_details_bar");

  // Half a minute on it reads the same; five minutes on, the refresh has
  // moved it.
  advance(seconds(30));
  EXPECT_EQ(details.elapsedText(), "1h 5min");
  advance(minutes(5));
  // 65 min, plus 30 s, plus 5 min is 70 min 30 s. Only whole minutes count, hence 1h 10min; in the
  // same way 65 min 30 s above still read 1h 5min.
  EXPECT_EQ(details.elapsedText(), "1h 10min");

  details.historyButton()->clicked();
  settle();
  auto* panel = findLast<StatusHistoryPanel>(*host_);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->tiles().size(), 3u);
  EXPECT_EQ(panel->tiles()[0]->statusText(), "Finalizado");
  EXPECT_EQ(panel->tiles()[1]->statusText(), "Pendente");
  EXPECT_EQ(panel->tiles()[2]->statusText(), "Novo");
  // The line joins neighbouring tiles, so the newest has nothing above it and the oldest nothing
  // below.
  EXPECT_FALSE(panel->tiles()[0]->timeline().upperVisible());
  EXPECT_TRUE(panel->tiles()[0]->timeline().lowerVisible());
  EXPECT_TRUE(panel->tiles()[2]->timeline().upperVisible());
  EXPECT_FALSE(panel->tiles()[2]->timeline().lowerVisible());
  EXPECT_TRUE(contains(texts(*panel), "Cliente retirou no balcão"));
  EXPECT_TRUE(contains(texts(*panel), "Bruno"));
  screenshot("order_details_history");
}

// A saved order whose lines are locked has no actions row over them: its
// first line still stands clear of the cart's top edge, under the bar.
TEST_F(OrderDetailsTest, ALockedCartStartsItsLinesClearOfItsTopEdge) {
  OrderModel order = storedOrder("ord-1", "pdv", "open");
  order.type = std::string(OrderType(OrderType::table).wire());
  for (int i = 0; i < 2; ++i) {
    OrderItem line;
    line.id = "line-" + std::to_string(i);
    line.product.id = "p" + std::to_string(i);
    line.product.name = "Produto " + std::to_string(i);
    line.product.priceCents = 1000;
    line.product.un = "UN";
    line.quantity = 1;
    line.subTotalCents = 1000;
    line.totalPriceCents = 1000;
    order.items.push_back(line);
  }
  openStored(order);
  Gtk::Widget* cart = findByName(*window_, "cart-panel-checkout");
  Gtk::Widget* first = findByName(*window_, "cart-item-card");
  ASSERT_NE(cart, nullptr);
  ASSERT_NE(first, nullptr);
  int x = 0;
  int y = 0;
  // Converts the card's top left corner into the cart's coordinates, so y is the gap between the
  // cart's top edge and the first line.
  ASSERT_TRUE(first->translate_coordinates(*cart, 0, 0, x, y));
  EXPECT_GE(y, 16) << "the first line touches the cart's top edge";
  screenshot("order_details_locked_cart");
}

TEST_F(OrderDetailsTest, StatusDecidesTheCancelControlAndAnEmptyHistoryShowsItsEmptyState) {
  // A null label means that this status offers no cancel control at all.
  const struct {
    const char* status;
    const char* label;
  } cases[] = {{"new_items", "Rejeitar"}, {"open", "Recusar"}, {"canceled", nullptr}};
  OrderModel order = storedOrder("ord-2", "pdv", "open");
  openStored(order);
  for (const auto& c : cases) {
    order.statusCurrent = c.status;
    // Each round is a newer version of the same order: 1, 2 and 3 seconds after its creation.
    order.updatedAt += seconds(1);
    // The draft gets a copy, as the next round goes on changing this order.
    draft("ord-2").loadOrderForEditing(order.copy());
    settle();
    if (c.label == nullptr) {
      EXPECT_EQ(bar().cancelButton(), nullptr) << c.status;
    } else {
      ASSERT_NE(bar().cancelButton(), nullptr) << c.status;
      EXPECT_EQ(bar().cancelControl()->label, c.label);
    }
  }
  bar().historyButton()->clicked();
  settle();
  auto* panel = findLast<StatusHistoryPanel>(*host_);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->empty());
  EXPECT_TRUE(contains(texts(*panel), "Sem histórico"));
  EXPECT_TRUE(contains(texts(*panel), "Nenhuma alteração de status registrada"));
}

TEST_F(OrderDetailsTest, AnIfoodOrderShowsItsDisputeScheduleAndDeliveryCards) {
  OrderModel order = storedOrder("ord-3", "ifood", "scheduled");
  OrderIfood ifood;
  OrderHandshake dispute;
  dispute.disputeId = "d-1";
  ifood.handshake = dispute;
  OrderSchedule schedule;
  schedule.deliveryStartAt = now() + std::chrono::hours(3);
  schedule.deliveryEndAt = now() + std::chrono::hours(3) + minutes(30);
  schedule.preparationStartAt = now() + std::chrono::hours(2);
  ifood.schedule = schedule;
  OrderDelivery delivery;
  delivery.localizer = "1234 5678";
  delivery.pickupCode = "9911";
  ifood.delivery = delivery;
  order.ifood = ifood;
  OrderCourier courier;
  courier.name = "Rafael Souza";
  courier.phone = "5511988881234";  // stored with the country code
  // 1500 basis points are 15%. Of the 799 cents of freight below that is 119.85, rounded to 120
  // cents, which is the fee of R$ 1,20 expected further down.
  courier.payoutPercentBps = 1500;
  order.courier = courier;
  OrderFreight freight;
  freight.priceCents = 799;
  order.freight = freight;
  openStored(order);
  MarketplaceSections& column = sections();
  EXPECT_TRUE(column.dispute().shown());
  EXPECT_TRUE(column.dispute().openLook());
  EXPECT_TRUE(contains(column.dispute().texts(), "Cancelamento solicitado pelo cliente"));
  EXPECT_TRUE(column.scheduling().shown());
  EXPECT_TRUE(contains(column.scheduling().texts(), "PEDIDO AGENDADO PARA"));
  ASSERT_TRUE(column.ifoodDelivery().shown());
  EXPECT_EQ(column.ifoodDelivery().feeText(), "R$\u00A01,20");
  ASSERT_EQ(column.ifoodDelivery().rows().size(), 2u);
  EXPECT_TRUE(contains(column.ifoodDelivery().texts(), "(11) 98888-1234"))
      << "the courier's phone in the phone format";
  EXPECT_FALSE(column.food99Section().shown());
  EXPECT_FALSE(column.food99Banner().shown());
  EXPECT_TRUE(unresolvedIcons(column).empty());
  screenshot("order_details_ifood");

  // The second row holds the pickup code, the first the localizer. Comparing the whole list
  // afterwards also proves that one click copies once.
  column.ifoodDelivery().rows()[1]->copyButton().clicked();
  settle();
  EXPECT_EQ(*copied_, (std::vector<std::string>{"9911"}));
  EXPECT_TRUE(contains(toastTexts(), "Código de coleta copiado"));
}

TEST_F(OrderDetailsTest, TheDeliveryCodeIsCheckedAtTheServerAndAWrongOneSaysSo) {
  OrderModel order = storedOrder("ord-4", "food99", "finished");
  OrderFood99 block;
  block.food99OrderId = "5764607523034934";
  block.orderIndex = 87;
  block.deliveryType = 2;
  block.locator = "3321";
  block.virtualPhone = "0800 555 0101";
  block.changeForCents = 5000;
  order.food99 = block;
  // Set before the screen opens. From here on the server takes 4821 for this order and refuses
  // 1111.
  marketplace_->setFood99DeliveryCode("ord-4", "4821");
  openStored(order);
  Food99OrderSection& section = sections().food99Section();
  ASSERT_TRUE(section.shown());
  ASSERT_TRUE(section.codeRowShown());
  EXPECT_TRUE(contains(section.texts(), "Código do cliente"));
  EXPECT_EQ(section.hintText(), "A 99 aguarda o código do cliente");
  EXPECT_TRUE(contains(section.texts(), "Telefone do cliente: 0800 555 0101 ramal 3321"));

  // The letter is dropped as it is typed, leaving "482". That is one digit short, so neither the
  // button nor Enter may send anything; the call count below checks this at the server.
  typeCode(section, "48a2");
  EXPECT_EQ(section.codeEntry().get_text(), "482");
  EXPECT_FALSE(section.verifyButton().get_sensitive()) << "three digits";
  section.codeEntry().activate();
  settle();
  EXPECT_EQ(verifyCalls(), 0u) << "Enter does nothing with three digits";
  // The 9 has to land in front of "482", so the caret must be at the start and still be there
  // after the refused x. Had dropping the letter moved it to the end, the text would read "4829".
  test::typeKeys(*window_, "⇱x9");
  settle();
  EXPECT_EQ(section.codeEntry().get_text().raw(), "9482") << "a dropped letter leaves the caret";

  typeCode(section, "1111");
  ASSERT_TRUE(section.verifyButton().get_sensitive());
  section.verifyButton().clicked();
  // Checked before the event loop runs again: the input is locked from the click itself, not from
  // the server's answer.
  EXPECT_TRUE(section.verifying());
  EXPECT_FALSE(section.codeEntry().get_sensitive());
  test::pumpUntil([&] { return !section.verifying(); });
  EXPECT_EQ(section.errorText(), "Código incorreto. Confira com o cliente.");
  EXPECT_EQ(section.codeEntry().get_text(), "1111") << "a refused code stays in the input";
  screenshot("order_details_food99_wrong_code");

  typeCode(section, "4821");
  EXPECT_EQ(section.errorText(), "") << "typing clears the error";
  section.codeEntry().activate();
  // An accepted code empties the input, unlike a refused one, so the empty text is the sign that
  // the answer has arrived.
  test::pumpUntil([&] { return section.codeEntry().get_text().empty(); });
  EXPECT_EQ(section.errorText(), "");
  EXPECT_TRUE(contains(toastTexts(), "Pedido concluído na 99"));
  EXPECT_TRUE(marketplace_->food99Completed("ord-4"));
  // One call for 1111 and one for 4821; the three-digit attempt added none.
  EXPECT_EQ(verifyCalls(), 2u);
  screenshot("order_details_food99_verified");

  // The server's update comes back with the completion in the history.
  order.statusHistory = std::vector<StatusHistory>{historyEntry("finished", now(), "99Food")};
  // The status was "finished" from the start, so it is this code in the history, not the status,
  // that marks the order as completed and takes the code row away.
  order.statusHistory->back().code = "food99_completed";
  order.updatedAt = now();
  draft("ord-4").loadOrderForEditing(order.copy());
  settle();
  EXPECT_FALSE(section.codeRowShown());
  EXPECT_TRUE(contains(section.texts(), "Concluído na 99"));
}

TEST_F(OrderDetailsTest, TheCancellationRequestStripLeavesRightAfterItsDeadline) {
  OrderModel order = storedOrder("ord-5", "food99", "pending");
  OrderFood99 block;
  block.food99OrderId = "99-5";
  block.deliveryType = 1;
  block.handoverCode = "7412";
  block.cancelStatus = 946;
  OrderFood99CancelApply request;
  request.applyId = "apply-1";
  // The request expires, while the strip about the cancel status has no deadline. The test can
  // therefore check that only the first one goes.
  request.expiresAt = now() + seconds(90);
  block.cancelApply = request;
  order.food99 = block;
  openStored(order);
  Food99Banner& banner = sections().food99Banner();
  ASSERT_TRUE(banner.shown());
  EXPECT_EQ(banner.stripTexts(),
            (std::vector<std::string>{"Cliente pediu para cancelar",
                                      "Cancelado pela 99: problema na entrega"}));
  EXPECT_NE(banner.answerButton(), nullptr);
  Food99OrderSection& section = sections().food99Section();
  EXPECT_FALSE(section.codeRowShown()) << "the marketplace's courier delivers";
  EXPECT_TRUE(contains(section.texts(), "Código para o entregador da 99: 7412"));
  screenshot("order_details_food99_banner");

  // Lands on the deadline itself, where the strip still stands. The next 60 ms go past the 50 ms
  // margin, and the strip leaves without the order being loaded again.
  advance(seconds(90));
  EXPECT_EQ(banner.stripTexts().front(), "Cliente pediu para cancelar") << "not yet 50 ms after";
  advance(std::chrono::milliseconds(60));
  EXPECT_EQ(banner.stripTexts(),
            (std::vector<std::string>{"Cancelado pela 99: problema na entrega"}));
}

TEST_F(OrderDetailsTest, AStuckCancellationIsToldWithinThirtySecondsOfItsFiveMinutes) {
  OrderModel order = storedOrder("ord-7", "food99", "canceling");
  OrderFood99 block;
  block.food99OrderId = "99-7";
  block.deliveryType = 1;
  order.food99 = block;
  // Cancelling began 280 s ago, 20 s short of the five minutes.
  order.statusHistory =
      std::vector<StatusHistory>{historyEntry("canceling", now() - seconds(280), "Ana")};
  openStored(order);
  Food99Banner& banner = sections().food99Banner();
  EXPECT_FALSE(banner.shown()) << "280 s is not yet stuck";
  // Now 310 s have passed. Nothing reloads the order, so the banner has to notice the passing time
  // by itself.
  advance(seconds(30));
  ASSERT_TRUE(banner.shown());
  EXPECT_EQ(banner.stripTexts(),
            (std::vector<std::string>{
                "A 99 ainda não confirmou o cancelamento. Se não mudar, cancele no app da 99."}));
}

TEST_F(OrderDetailsTest, TheNarrowLayoutShowsTheSectionsUnderItsInfoBar) {
  OrderModel order = storedOrder("ord-6", "food99", "delivery");
  OrderFood99 block;
  block.food99OrderId = "99-6";
  // The same delivery type as in the code check test, so the code row shows here too. The hint
  // stays empty because the status is "delivery" rather than "finished".
  block.deliveryType = 2;
  block.takeawayCode = "5150";
  order.food99 = block;
  CheckoutScreen& checkout = openStored(order, 800);
  // Guards the rest of the test: at 800 pixels the checkout must have chosen the narrow layout,
  // whose parts mobile() gives.
  ASSERT_FALSE(checkout.wide());
  ASSERT_NE(checkout.mobile()->infoBar(), nullptr);
  Food99OrderSection& section = sections().food99Section();
  EXPECT_TRUE(section.shown());
  EXPECT_TRUE(section.codeRowShown());
  EXPECT_EQ(section.hintText(), "") << "the order is still on its way";
  EXPECT_TRUE(contains(section.texts(), "Código de retirada: 5150"));
  EXPECT_TRUE(bar().get_visible());
  screenshot("order_details_narrow");
}

}  // namespace
}  // namespace order_details_test
}  // namespace pdv
