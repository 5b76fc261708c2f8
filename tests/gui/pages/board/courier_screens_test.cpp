// The courier screens on the orders board, on a real window against the
// stand-in server's courier service: the shift strip, route assembly with
// the service's suggestion, the dispatch sheet, the route card with the
// courier's position and its changes, and the shift conference. The
// courier pushes of the sync connection are stood in for by reloading the
// board from the service after each change made there.

#include <gtest/gtest.h>

#include <cmath>

#include "core/net/soup_http_client.h"
#include "pdv/board/route_selection.h"
#include "pdv/cashier/cashier_bindings.h"
#include "pdv/pages/board/dashboard_page.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/pages/couriers/add_route_orders_dialog.h"
#include "pdv/pages/couriers/courier_conference_sheet.h"
#include "pdv/pages/couriers/courier_route_card.h"
#include "pdv/pages/couriers/courier_route_map.h"
#include "pdv/pages/couriers/courier_settlement_block.h"
#include "pdv/pages/couriers/courier_shift_strip.h"
#include "pdv/pages/couriers/dispatch_route_sheet.h"
#include "pdv/pages/couriers/route_assembly_bar.h"
#include "pdv/widgets/kit/sales_channel_badge.h"
#include "tests/gui/pages/board/courier_board_fixture.h"
#include "tests/gui/support/screen_fit.h"
#include "tests/support/accessible_names.h"
#include "tests/support/xtest_pointer.h"
#include "tools/standin-server/map_tiles.h"
#include "ui/widgets/toggle_chip.h"

namespace pdv {
namespace courier_screens_test {
namespace {

using namespace std::chrono_literals;

// A test changes things in two places: at couriers_, which is the service's side, and in
// registry_, which holds the orders on this side. reloadBoard() brings the first to the page, a
// notification the second. Time is virtual, so polls and ages move only when time_ does.
class CourierScreensTest : public test::CourierBoardFixture {
 protected:
  CourierScreensTest()
      : CourierBoardFixture(
            {overrideWith(courierTileProviderProvider,
                          // The map's tiles come from the stand-in server, never the public one.
                          [this](Ref& ref) -> std::shared_ptr<CourierTileSource> {
                            // Runs only when the map first asks for its tiles; server_ lives in
                            // the fixture's first base and is made before the container that holds
                            // this binding.
                            return std::make_shared<NetworkTileSource>(
                                std::make_shared<SoupHttpClient>(ref.watch(schedulerProvider)),
                                server_->baseUrl() + "/tiles", "Mapa de demonstração");
                          })}),
        tiles_(standin::MapTiles::install(*server_)) {
    // The same id and name as the signed-in user the fixture binds, so a settlement confirmed here
    // is decided by that person.
    couriers_->setSettlementDecider("u-ana", "Ana");
  }

  // Microseconds, as the service's own clock gives them, so both sides compare equal times.
  UtcTime virtualNow() const {
    return std::chrono::time_point_cast<std::chrono::microseconds>(time_.nowUtc());
  }

  // A ready-made delivered order turned into one still on its way. `age` sets its creation and its
  // entry into `status` alike, so 40min means created 40 minutes ago and in this status ever
  // since.
  static OrderModel deliveryOrder(const std::string& id, const std::string& control,
                                  const std::string& customer, const std::string& status,
                                  std::chrono::minutes age) {
    OrderModel order = test::deliveredOrder(id, control, 4590);
    order.statusCurrent = status;
    order.type = "delivery";
    order.statusHistory =
        std::vector<StatusHistory>{StatusHistoryFactory::create(status, test::kWorkflowNow - age)};
    // Needs the customer that the ready-made order brings with it.
    order.customer->name = customer;
    order.createdAt = test::kWorkflowNow - age;
    order.updatedAt = order.createdAt;
    return order;
  }

  // Three delivery orders ready to go, here and on the server.
  void seedOrders() {
    orders_ = {deliveryOrder("o-a", "201", "Ana Souza", "ready", 40min),
               deliveryOrder("o-b", "202", "Bruno Lima", "ready", 35min),
               deliveryOrder("o-c", "203", "Carla Dias", "processing", 30min),
               deliveryOrder("o-d", "204", "Diego Reis", "ready", 20min)};
    boost::json::array rows;
    // Only the first three go to the server; "o-d" stays in the registry alone. The first test
    // picks it by hand and expects the service's route of the other three in its place.
    for (std::size_t i = 0; i < 3; ++i) {
      rows.push_back(orders_[i].toJson());
    }
    server_->setRows(ResourceType::orders, std::move(rows));
    for (const OrderModel& order : orders_) {
      registry_->orders.upsert(order);
    }
    // One notice after all the orders are in, so the listeners read the full set.
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::orders);
    settle();
  }

  // Changes the registry's copy only, not the server's rows. The id must be one of the seeded
  // orders. It does not wait for the page; the callers reload or wait afterwards.
  void setStatus(const std::string& id, const std::string& status) {
    OrderModel order = *registry_->orders.getById(id);
    order.statusCurrent = status;
    order.updatedAt = virtualNow();
    registry_->orders.upsert(order);
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::orders);
  }

  // Gives back the shift's id, which is also the end of its chip's name in the strip:
  // "courier-chip-" and the id.
  std::string startShift(const std::string& courierId, const std::string& name,
                         std::chrono::minutes ago) {
    return couriers_->startShift(standin::CourierShiftStart{.storeId = test::kStore,
                                                            .courierId = courierId,
                                                            .courierName = name,
                                                            .startedAt = virtualNow() - ago});
  }

  // Returns once the page is on the window and the board has been loaded from the service. What a
  // test sets up at the service before this call is already on the page.
  DashboardPage& openBoard(int width = 1280, int height = 800) {
    boardWatch_.emplace(container_.listen(courierBoardProvider, [](const CourierBoardState&) {}));
    page_ = Gtk::manage(new DashboardPage(container_));
    host_->setPages(*page_);
    showInWindow(*host_, width, height);
    reloadBoard();
    return *page_;
  }

  // What the service's pushes would bring: the board as the service has it.
  void reloadBoard() {
    // isLoading() is false before a load starts as well as after it ends, so it proves nothing
    // alone. A request beyond the count taken here shows that a load has reached the service.
    const std::size_t before = boardRequests();
    container_.read(courierBoardProvider.notifier()).scheduleLoad();
    // An ASSERT only leaves this helper, and only a void function may use it; the test goes on
    // with the failure recorded.
    ASSERT_TRUE(test::pumpUntil([&] {
      return boardRequests() > before &&
             !container_.read(courierBoardProvider.notifier()).isLoading();
    }));
    settle();
  }

  // Counts every board request since the start, whoever caused it, so only the difference between
  // two calls means anything.
  std::size_t boardRequests() const {
    std::size_t count = 0;
    for (const auto& request : couriers_->requests()) {
      count += request.path == "/courier-board" ? 1 : 0;
    }
    return count;
  }

  // A route dispatched at the service, over its real socket. Virtual time
  // stays put meanwhile: stepping it while the answer is on its way ran the
  // client's time limit out on a loaded machine.
  CourierRoute dispatchOverTheService(const std::string& courierId,
                                      std::vector<std::string> orderIds) {
    return test::runToCompletion(service_->dispatch(test::kStore, courierId, std::move(orderIds)),
                                 test::kHangGuard);
  }

  const CourierBoardState& board() { return container_.read(courierBoardProvider); }

  // Walks from the topmost sheet down through first children only. The widget looked for must be
  // the sheet itself or lie on that line; with no sheet open, or another kind on top, the result
  // is null.
  template <class W>
  W* topmostAs() {
    for (Gtk::Widget* w = host_->topmost(); w != nullptr;) {
      if (auto* found = dynamic_cast<W*>(w)) {
        return found;
      }
      auto* container = dynamic_cast<Gtk::Container*>(w);
      const auto children = container ? container->get_children() : std::vector<Gtk::Widget*>{};
      w = children.empty() ? nullptr : children.front();
    }
    return nullptr;
  }

  // The first button on screen with a text exactly equal to `label`. Hidden buttons are passed
  // over, since one with the same text may stand on a page not shown.
  static Gtk::Button* buttonLabelled(Gtk::Widget& root, const std::string& label) {
    Gtk::Button* found = nullptr;
    visit(root, [&](Gtk::Widget& widget) {
      auto* button = dynamic_cast<Gtk::Button*>(&widget);
      if (found == nullptr && button != nullptr && button->get_mapped()) {
        for (const std::string& text : texts(*button)) {
          // Keeps a match found earlier among the button's texts, so a second text beside the
          // label does not undo it.
          found = text == label ? button : found;
        }
      }
    });
    return found;
  }

  // How far the middle of the button's text stands from the button's middle.
  static int textOffCentre(Gtk::Button& button) {
    // Measures the first label on screen inside the button, in the button's own coordinates. A
    // label at 40, 100 wide, in a button 180 wide gives 40 + 50 - 90 = 0.
    Gtk::Label* text = nullptr;
    visit(button, [&](Gtk::Widget& widget) {
      auto* label = dynamic_cast<Gtk::Label*>(&widget);
      text = text == nullptr && label != nullptr && label->get_mapped() ? label : text;
    });
    if (text == nullptr) {
      // A button without a visible label must fail the callers' limit of 2 pixels, so it gets a
      // distance far beyond it.
      return 1000;
    }
    int x = 0;
    int y = 0;
    text->translate_coordinates(button, 0, 0, x, y);
    return std::abs(x + text->get_allocated_width() / 2 - button.get_allocated_width() / 2);
  }

  // Whether the check of a selected card lies over anything drawn in its
  // header (the channel badge): the rectangles of the two on the card.
  static bool checkCoversTheHeader(OrderCard& card) {
    // The check is known by its icon's name and the badge by its type; both must be on screen,
    // because a hidden one has no place to compare.
    Gtk::Widget* check = nullptr;
    Gtk::Widget* badge = nullptr;
    visit(card, [&](Gtk::Widget& widget) {
      if (auto* image = dynamic_cast<Gtk::Image*>(&widget);
          image != nullptr && image->get_mapped() &&
          image->get_icon_name() == "emblem-ok-symbolic") {
        check = image;
      }
      if (badge == nullptr && dynamic_cast<SalesChannelBadge*>(&widget) != nullptr &&
          widget.get_mapped()) {
        badge = &widget;
      }
    });
    if (check == nullptr || badge == nullptr) {
      // Answers true as well as failing, so the caller's EXPECT_FALSE cannot pass on a card that
      // had nothing to measure.
      ADD_FAILURE() << "no check or no badge on the card";
      return true;
    }
    // Both rectangles are taken in the card's coordinates, or they could not be compared.
    const auto rectOf = [&](Gtk::Widget& widget) {
      int x = 0;
      int y = 0;
      widget.translate_coordinates(card, 0, 0, x, y);
      return Gdk::Rectangle(x, y, widget.get_allocated_width(), widget.get_allocated_height());
    };
    Gdk::Rectangle a = rectOf(*check);
    const Gdk::Rectangle b = rectOf(*badge);
    bool overlap = false;
    // Cuts `a` down to the shared part, which is why it is not const. Rectangles that only touch
    // share no area and do not count as overlapping.
    a.intersect(b, overlap);
    return overlap;
  }

  // Presses the middle of `widget` with the real pointer.
  void press(Gtk::Widget& widget) {
    // Unlike clicked(), this goes through the X server, so the widget has to be on screen with
    // nothing lying over its middle.
    pointAt(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2, true);
  }

  // Settles after the wait, also after a failed one, so the layout has caught up with the new
  // state before the next line measures, presses or takes a picture.
  bool waitFor(const std::function<bool()>& done,
               std::chrono::milliseconds limit = test::kHangGuard) {
    const bool ok = test::pumpUntil(done, limit);
    settle();
    return ok;
  }

  // Keeps a list of the tiles asked for, by which the map tests know that the pictures came from
  // here.
  std::shared_ptr<standin::MapTiles> tiles_;
  // The orders as they were seeded; setStatus() does not change them here.
  std::vector<OrderModel> orders_;
  // Owned by the container it is put in; this pointer only looks.
  DashboardPage* page_ = nullptr;
};

// One route from start to end, each part building on the one before: the strip, picking, the
// suggestion, the dispatch, the card while the courier drives, the map, the deliveries, finishing,
// and the conference of the same shift.
TEST_F(CourierScreensTest, SuggestReorderDispatchFollowFinishAndConfer) {
  seedOrders();
  // Kept for the end of the test, where the id finds Paulo's chip.
  const std::string pauloShift = startShift("c-1", "Paulo Souza", 90min);
  startShift("c-2", "Ana Lima", 30min);
  DashboardPage& page = openBoard();
  ASSERT_TRUE(board().enabled);

  // The strip: both couriers at the store, and the route button.
  CourierShiftStrip& strip = page.courierStrip();
  ASSERT_TRUE(strip.get_visible());
  const std::vector<std::string> line = strip.lineTexts();
  for (const char* text : {"🛵 De turno", "Ana Lima", "Paulo Souza"}) {
    EXPECT_TRUE(contains(line, text)) << text;
  }
  ASSERT_TRUE(strip.routeButton().get_visible());
  EXPECT_TRUE(unresolvedIcons(page).empty());
  screenshot("courier_strip");

  // "Montar rota", one order picked on the board by hand.
  strip.routeButton().button().clicked();
  settle();
  RouteSelectionBar& bar = page.routeBar();
  ASSERT_TRUE(bar.get_visible());
  // The route button gives way to the selection bar, so a second assembly cannot be started over
  // the first.
  EXPECT_FALSE(strip.routeButton().get_visible());
  EXPECT_EQ(bar.count().get_text(), "0 pedidos");
  EXPECT_FALSE(bar.dispatchButton().get_sensitive());
  ASSERT_NE(page.kanban(), nullptr);
  OrderCard* picked = page.kanban()->cardFor("o-d");
  ASSERT_NE(picked, nullptr);
  // While a route is being put together, a click on a card picks its order instead of opening it.
  pointAt(*picked, 40, 20, true);
  EXPECT_EQ(bar.count().get_text(), "1 pedido");
  EXPECT_TRUE(bar.dispatchButton().get_sensitive());

  // "Sugerir" replaces the pick with the service's first route.
  bar.suggestButton().clicked();
  // Three and not four: "o-d", picked by hand, is dropped and not added to the suggestion.
  ASSERT_TRUE(waitFor([&] { return bar.count().get_text() == "3 pedidos"; }));
  const RouteSelectionState selection = container_.read(routeSelectionProvider);
  EXPECT_EQ(selection.orderIds, (std::vector<std::string>{"o-a", "o-b", "o-c"}));
  // "c-1" is Paulo; the sheet below opens with him already chosen.
  EXPECT_EQ(selection.suggestedCourierId, "c-1");
  screenshot("courier_route_assembly");

  // The dispatch sheet keeps the suggested order with its distance and the
  // suggested courier; dragging a stop says the distance comes later.
  bar.dispatchButton().clicked();
  settle();
  DispatchRouteSheet* sheet = topmostAs<DispatchRouteSheet>();
  ASSERT_NE(sheet, nullptr);
  // The plan comes from the service after the sheet is open, so the distance can be read only from
  // here on.
  ASSERT_TRUE(waitFor([&] { return sheet->planArrived(); }));
  // No stop has a location: the service plans no distance.
  EXPECT_EQ(sheet->distanceText(), "0,0 km em linha reta · ~0 min");
  EXPECT_TRUE(contains(texts(*sheet->dispatchButton()), "Despachar com Paulo Souza"));
  EXPECT_TRUE(sheet->dispatchButton()->get_sensitive());
  const std::vector<std::string> shown = texts(*sheet);
  for (const char* text : {"Montar rota", "#201 · Ana Souza", "sem localização", "Ana Lima"}) {
    EXPECT_TRUE(contains(shown, text)) << text;
  }
  screenshot("courier_dispatch_sheet");
  // Takes the first stop to the end: a, b, c becomes b, c, a. The plan was made for the old order,
  // so its distance no longer holds.
  sheet->reorder(0, 2);
  settle();
  EXPECT_EQ(sheet->stopOrder(), (std::vector<std::string>{"o-b", "o-c", "o-a"}));
  EXPECT_EQ(sheet->distanceText(), "Ordem alterada: km será calculado no despacho");
  screenshot("courier_dispatch_sheet_reordered");
  // The move back restores the planned order, and the distance returns without a new plan being
  // awaited.
  sheet->reorder(2, 0);
  settle();
  EXPECT_EQ(sheet->distanceText(), "0,0 km em linha reta · ~0 min");
  // Leaves the stops in an order that differs from the suggestion, so the request checked below
  // shows that the sheet's order is the one sent.
  sheet->reorder(0, 2);
  settle();

  sheet->dispatchButton()->clicked();
  sheet->dispatchButton()->clicked();  // a second tap while it runs sends nothing
  // The sheet closes by itself once the dispatch went through, and the selection ends with it.
  ASSERT_TRUE(waitFor([&] { return host_->openCount() == 0; }));
  EXPECT_FALSE(container_.read(routeSelectionProvider).active);
  std::size_t dispatches = 0;
  // The list also holds the board, suggestion and plan requests, so the dispatch is picked out by
  // method and path. The count after the loop catches both a missing dispatch and a doubled one.
  for (const auto& request : couriers_->requests()) {
    if (request.method == "POST" && request.path == "/courier-routes") {
      ++dispatches;
      EXPECT_EQ(boost::json::serialize(request.json->at("order_ids")), R"(["o-b","o-c","o-a"])");
      EXPECT_EQ(request.json->at("courier_id"), "c-1");
    }
  }
  EXPECT_EQ(dispatches, 1u);
  ASSERT_EQ(couriers_->routeIds().size(), 1u);
  const std::string routeId = couriers_->routeIds().front();

  // The route comes back through the board; the orders are out for delivery.
  for (const char* id : {"o-a", "o-b", "o-c"}) {
    // Changes the orders on this side only; the route itself arrives with the reload below.
    setStatus(id, "delivery");
  }
  // 18:32 UTC is 15:32 in São Paulo, the zone the fixture sets, and that is the time the card
  // shows.
  couriers_->setPosition(
      routeId,
      boost::json::object{{"at", "2024-03-05T18:32:00Z"}, {"lat", -23.55}, {"lng", -46.63}});
  reloadBoard();
  ASSERT_NE(page.kanban(), nullptr);
  CourierRouteCard* card = page.kanban()->routeCardFor(routeId);
  ASSERT_NE(card, nullptr);
  // The stops stand in the order dispatched, b, c, a, and not by order number.
  EXPECT_EQ(card->stopTexts(),
            (std::vector<std::string>{"#202 a caminho", "#203 a caminho", "#201 a caminho"}));
  EXPECT_TRUE(contains(texts(*card), "Rota · Paulo Souza · 0 de 3 entregues"));
  // Opening the card starts the request for the position; until the answer is in, the card says
  // that it is looking.
  card->toggle();
  EXPECT_EQ(card->positionText(), "Buscando posição…");
  ASSERT_TRUE(waitFor([&] { return card->positionText() == "Posição às 15:32"; }));
  EXPECT_NE(card->button("Ver no mapa"), nullptr);
  EXPECT_NE(card->button("Cancelar rota"), nullptr);
  EXPECT_EQ(card->button("Adicionar pedido"), nullptr) << "the courier has left";
  screenshot("courier_route_card");

  // The position is asked again every minute while the card is open.
  couriers_->setPosition(
      routeId,
      boost::json::object{{"at", "2024-03-05T18:33:10Z"}, {"lat", -23.56}, {"lng", -46.64}});
  // The newer position is set before the clock moves, so the poll that this step sets off already
  // finds it.
  time_.advance(CourierRouteCard::kPositionPoll);
  ASSERT_TRUE(waitFor([&] { return card->positionText() == "Posição às 15:33"; }));
  ASSERT_NE(card->button("Ver no mapa"), nullptr);
  card->button("Ver no mapa")->clicked();
  settle();
  CourierRouteMap* map = topmostAs<CourierRouteMap>();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(waitFor([&] { return map->loaded(); }));
  EXPECT_EQ(map->positionText(), "Posição às 15:33");
  map->openButton().clicked();
  settle();
  // The link is recorded by the fixture's own binding; no browser is opened.
  EXPECT_EQ(openedLinks_.size(), 1u);
  map->closeButton().clicked();
  settle();
  EXPECT_EQ(topmostAs<CourierRouteMap>(), nullptr);

  // Every stop delivered, one of them 31 minutes ago: the route is done and
  // the orders wait to be finished, one of them late.
  couriers_->resolveStop(routeId, "o-b", "delivered", virtualNow() - 31min);
  couriers_->resolveStop(routeId, "o-c", "delivered", virtualNow() - 5min);
  couriers_->resolveStop(routeId, "o-a", "delivered", virtualNow());
  reloadBoard();
  // The card is looked up anew after a reload, since the board may have built another one for the
  // same route.
  card = page.kanban()->routeCardFor(routeId);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(contains(texts(*card), "Rota · Paulo Souza · 3 de 3 entregues"));
  EXPECT_TRUE(card->overdueBorder());
  // Found at position 0, so the text starts with it; the time of delivery may follow.
  EXPECT_EQ(card->stopTexts().front().find("#202 Entregue"), 0u);
  EXPECT_NE(card->stopTexts().front().find(" · falta finalizar"), std::string::npos);
  EXPECT_EQ(card->stopTexts().at(1).find(" · falta finalizar"), std::string::npos);
  ASSERT_NE(card->button("Finalizar entregues"), nullptr);
  EXPECT_EQ(card->button("Cancelar rota"), nullptr) << "the route has ended";
  screenshot("courier_route_card_delivered");

  card->button("Finalizar entregues")->clicked();
  // Every order has to arrive, as each one is finished on its own; the wait ends only when none is
  // left in another status.
  ASSERT_TRUE(waitFor([&] {
    for (const char* id : {"o-a", "o-b", "o-c"}) {
      if (registry_->orders.getById(id)->statusCurrent != "finished") {
        return false;
      }
    }
    return true;
  }));
  EXPECT_EQ(page.kanban()->routeCardFor(routeId), nullptr) << "finished orders leave the route";

  // The conference of Paulo's shift, from his chip.
  Gtk::Button* chip = nullptr;
  for (Gtk::Button* button : strip.lineButtons()) {
    // The strip holds other buttons too, so the chip is found by the shift's id and not by its
    // place.
    if (button->get_name() == "courier-chip-" + pauloShift) {
      chip = button;
    }
  }
  ASSERT_NE(chip, nullptr);
  chip->clicked();
  settle();
  CourierConferenceSheet* conference = topmostAs<CourierConferenceSheet>();
  ASSERT_NE(conference, nullptr);
  ASSERT_TRUE(waitFor([&] { return conference->loaded(); }));
  const std::vector<std::string> figures = texts(*conference);
  // The shift began 90 minutes before the virtual clock's 15:30 local time, hence 14:00. The three
  // deliveries are the stops resolved above.
  for (const char* text :
       {"Conferência do motoboy", "Paulo Souza · de turno desde 14:00", "Dinheiro a receber",
        "Maquininha a conferir", "Tempo em rota", "Entregas: 3"}) {
    EXPECT_TRUE(contains(figures, text)) << text;
  }
  screenshot("courier_conference");
}

// A route whose stops carry coordinates, as the map reads it.
boost::json::object mapRouteJson(const std::string& id) {
  // A coordinate left out becomes a JSON null, which is how a stop without a location reads. The
  // fourth stop has a latitude and no longitude: half a place must count as none.
  const auto stop = [](int position, const char* status, std::optional<double> lat,
                       std::optional<double> lng) {
    return boost::json::object{
        {"id", "stop-" + std::to_string(position)},
        {"order_id", "o-" + std::to_string(position)},
        {"position", position},
        {"status", status},
        {"lat", lat ? boost::json::value(*lat) : boost::json::value(nullptr)},
        {"lng", lng ? boost::json::value(*lng) : boost::json::value(nullptr)},
        {"resolved_at", nullptr},
        {"far_from_address", false}};
  };
  return boost::json::object{
      {"id", id},
      {"store_id", test::kStore},
      {"courier_id", "c-1"},
      {"courier_name", "  Paulo Souza "},
      {"status", "active"},
      {"departed_at", "2024-03-05T18:00:00Z"},
      {"created_at", "2024-03-05T18:00:00Z"},
      {"stops", boost::json::array{stop(1, "delivered", -23.5580, -46.6600),
                                   stop(2, "failed", -23.5650, -46.6520),
                                   stop(3, "pending", -23.5700, -46.6420),
                                   stop(4, "pending", -23.5750, std::nullopt)}}};
}

// First the map without a courier, then with one, then through a failed refresh, and last closed.
// Each state is reached by changing the service and moving the clock on by one refresh.
TEST_F(CourierScreensTest, TheRouteMapDrawsTheRouteOverTilesAndFollowsTheCourier) {
  startShift("c-1", "Paulo Souza", 60min);
  couriers_->putRoute(mapRouteJson("route-map-1"));
  // The line to drive, from the store's point through the three stops that have a place. The track
  // below is apart from it: where the courier has really been.
  couriers_->setShape("route-map-1", boost::json::array{boost::json::array{-23.5530, -46.6660},
                                                        boost::json::array{-23.5580, -46.6600},
                                                        boost::json::array{-23.5650, -46.6520},
                                                        boost::json::array{-23.5700, -46.6420}});
  couriers_->setTrack(
      "route-map-1",
      boost::json::array{
          boost::json::object{{"at", "2024-03-05T18:10:00Z"}, {"lat", -23.5530}, {"lng", -46.6660}},
          boost::json::object{{"at", "2024-03-05T18:10:00Z"}, {"lat", -23.5560}, {"lng", -46.6620}},
          boost::json::object{{"at", "2024-03-05T18:10:00Z"}, {"lat", -23.5600}, {"lng", -46.6590}},
          boost::json::object{
              {"at", "2024-03-05T18:10:00Z"}, {"lat", -23.5640}, {"lng", -46.6540}}});
  // The page's copy of the route is read from the same JSON the service was given, so both sides
  // speak of the same stops.
  const CourierRoute route = CourierRoute::fromJson(mapRouteJson("route-map-1"));
  auto* page = Gtk::manage(new Gtk::Box());
  host_->setPages(*page);
  showInWindow(*host_, 1280, 800);
  settle();

  const MapPoint store{-23.5530, -46.6660};
  // The task ends when the map is closed, which is checked near the end, so it must be kept until
  // then.
  Task<void> shown = CourierRouteMap::show(*page, container_, route, store);
  settle();
  CourierRouteMap* map = topmostAs<CourierRouteMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->fullScreen());
  // The name was sent with blanks around it; the title shows it trimmed.
  EXPECT_EQ(map->titleText(), "Rota · Paulo Souza");
  ASSERT_TRUE(waitFor([&] { return map->loaded(); }));
  EXPECT_LE(map->get_allocated_width(), CourierRouteMap::kDialogMaxWidth);
  EXPECT_LE(map->get_allocated_height(), CourierRouteMap::kDialogMaxHeight);
  EXPECT_EQ(map->positionText(), std::nullopt) << "the courier has not been seen (204)";
  EXPECT_FALSE(map->openButton().get_sensitive());
  EXPECT_EQ(map->shape()->size(), 4u);
  EXPECT_EQ(map->track().size(), 4u);

  // Every tile in view comes from the stand-in server.
  ASSERT_TRUE(waitFor([&] { return tiles_->requested().size() >= 6; }));
  settle();
  // Taken before the courier appears: the store comes first, then the stops in order, so indexes 1
  // to 3 below are the stops.
  const std::vector<CourierMapMarker> before = map->markers();
  std::vector<std::string> keys;
  for (const CourierMapMarker& marker : before) {
    keys.push_back(marker.key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"store-marker", "stop-marker-1", "stop-marker-2",
                                            "stop-marker-3"}))
      << "a stop without a longitude is left out";
  // Delivered, failed and pending, in that order; a pending stop only has to differ from the
  // delivered green.
  EXPECT_EQ(before[1].colour, kMapDeliveredGreen);
  EXPECT_EQ(before[2].colour, kMapFailedRed);
  EXPECT_NE(before[3].colour, kMapDeliveredGreen);
  const std::optional<MapCamera> camera = map->camera();
  ASSERT_TRUE(camera);
  // The camera fits all the points but goes no closer than zoom 17, and every marker keeps clear
  // of the left and top edges, so none is cut off.
  EXPECT_LE(camera->zoom, 17.0);
  for (const CourierMapMarker& marker : before) {
    EXPECT_GE(marker.x, 47.9) << marker.key;
    EXPECT_GE(marker.y, 47.9) << marker.key;
  }
  screenshot("courier_route_map");

  // The courier is seen: the next refresh brings the marker and the text.
  couriers_->setPosition(
      "route-map-1",
      boost::json::object{{"at", "2024-03-05T18:41:00Z"}, {"lat", -23.5640}, {"lng", -46.6540}});
  // The position was set just before; moving the clock on by one refresh makes the map ask for it
  // without a real wait.
  time_.advance(CourierRouteMap::kRefresh);
  ASSERT_TRUE(waitFor([&] { return map->position().has_value(); }));
  EXPECT_EQ(map->positionText(), "Posição às 15:41");
  EXPECT_TRUE(map->openButton().get_sensitive());
  EXPECT_EQ(map->markers().back().key, "courier-marker") << "drawn last, on top";
  settle();
  screenshot("courier_route_map_courier");

  // A refresh that fails keeps the last position.
  const std::string positionPath = "/courier-routes/route-map-1/position";
  // Makes the service answer the position with an error. The path belongs to this route alone, so
  // other requests are answered as before.
  couriers_->script("GET", positionPath, standin::CourierScript::reply(500, "{}"));
  const auto positionRequests = [&] {
    std::size_t count = 0;
    for (const auto& request : couriers_->requests()) {
      count += request.path == positionPath ? 1 : 0;
    }
    return count;
  };
  // A failed refresh leaves the screen as it was, so there is nothing on it to wait for. The wait
  // is for the request to reach the service instead.
  const std::size_t asked = positionRequests();
  time_.advance(CourierRouteMap::kRefresh);
  ASSERT_TRUE(waitFor([&] { return positionRequests() > asked; }));
  settle();
  EXPECT_EQ(map->positionText(), "Posição às 15:41");
  EXPECT_TRUE(map->openButton().get_sensitive());

  map->closeButton().clicked();
  settle();
  EXPECT_TRUE(shown.isReady());
  // Counted after the close, so a request sent just before it does not spoil the comparison.
  const std::size_t afterClose = positionRequests();
  // Two intervals, so a timer still running would have had time to ask again.
  time_.advance(CourierRouteMap::kRefresh * 2);
  settle();
  EXPECT_EQ(positionRequests(), afterClose) << "closing the map stops the refresh";
}

// At 600 pixels wide the map takes the whole window, where at 1280 it was a dialog. The store is
// left out in both parts, so the view rests on the stops alone.
TEST_F(CourierScreensTest, TheRouteMapOnANarrowScreenAndWithoutLocations) {
  couriers_->putRoute(mapRouteJson("route-map-2"));
  auto* page = Gtk::manage(new Gtk::Box());
  host_->setPages(*page);
  showInWindow(*host_, 600, 800);
  settle();
  Task<void> shown = CourierRouteMap::show(
      *page, container_, CourierRoute::fromJson(mapRouteJson("route-map-2")), std::nullopt);
  settle();
  CourierRouteMap* map = topmostAs<CourierRouteMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->fullScreen());
  ASSERT_TRUE(waitFor([&] { return map->loaded(); }));
  // One tile is enough here: it shows that the map was drawn from the stops without a store.
  ASSERT_TRUE(waitFor([&] { return !tiles_->requested().empty(); }));
  settle();
  // Close to the window's 600 pixels; the few left over allow for borders.
  EXPECT_GE(map->get_allocated_width(), 590);
  screenshot("courier_route_map_narrow");
  map->closeButton().clicked();
  settle();

  // No coordinates anywhere, no store, no courier: nothing to show.
  boost::json::object bare = mapRouteJson("route-map-3");
  // A name of blanks only counts as no name, and the title is then "Rota" without a separator.
  bare["courier_name"] = "   ";
  for (boost::json::value& stop : bare["stops"].as_array()) {
    // Taking the latitude away is enough, since a stop needs both numbers to have a place.
    stop.as_object()["lat"] = nullptr;
  }
  couriers_->putRoute(bare);
  Task<void> again =
      CourierRouteMap::show(*page, container_, CourierRoute::fromJson(bare), std::nullopt);
  settle();
  map = topmostAs<CourierRouteMap>();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(waitFor([&] { return map->loaded(); }));
  EXPECT_EQ(map->titleText(), "Rota");
  EXPECT_TRUE(map->showsNoLocation());
  EXPECT_TRUE(contains(texts(*map), "Sem localização para mostrar no mapa"));
  // With no point to fit there is no view at all, and the text stands in its place.
  EXPECT_EQ(map->camera(), std::nullopt);
  screenshot("courier_route_map_no_location");
  map->closeButton().clicked();
  settle();
}

// A settlement is typed with two things missing, which must block the confirmation and say why;
// with both filled in it is confirmed at the service and the block changes to its confirmed view.
TEST_F(CourierScreensTest, TheSettlementOfAnEndedShiftIsTypedAndConfirmed) {
  const std::string shift = startShift("c-1", "Paulo Souza", 8h);
  // Ended before the sheet opens: this test is about the settlement of a shift that is over.
  couriers_->endShift(shift, virtualNow() - 5min);
  auto* page = Gtk::manage(new Gtk::Box());
  host_->setPages(*page);
  showInWindow(*host_, 1280, 800);
  settle();
  Task<void> shown = CourierConferenceSheet::show(*page, container_, "Paulo Souza", shift);
  settle();
  CourierConferenceSheet* conference = topmostAs<CourierConferenceSheet>();
  ASSERT_NE(conference, nullptr);
  ASSERT_TRUE(waitFor([&] { return conference->loaded(); }));
  CourierSettlementBlock* block = nullptr;
  // The block is added some time after the sheet has loaded, and its model needs a further answer
  // before it can be edited. The search keeps the first block it finds and goes on asking for the
  // view.
  ASSERT_TRUE(waitFor([&] {
    visit(*conference, [&](Gtk::Widget& widget) {
      block = block != nullptr ? block : dynamic_cast<CourierSettlementBlock*>(&widget);
    });
    return block != nullptr && block->model().view() == CourierSettlementModel::View::edit;
  }));
  CourierSettlementModel& model = block->model();
  model.setCashText("5,00");
  // Six letters where ten are needed; this is the first of the two things missing.
  model.setCommentText("Faltou");
  model.addRow(SettlementAdjustmentKind::extraTrip);
  // Rows are numbered in the order added: 0 is the extra trip, 1 the other adjustment. Amounts and
  // kilometres are typed with a decimal comma.
  model.setRowValue(0, "8,00");
  model.setRowKm(0, "2,5");
  model.addRow(SettlementAdjustmentKind::other);
  // The row of the other kind gets a value and no reason, the second thing missing.
  model.setRowValue(1, "3,00");
  model.toggleBreakdown();
  settle();
  const std::vector<std::string> shownTexts = texts(*block);
  for (const char* text :
       {"Acerto", "Dinheiro entregue", "Comentário", "Escreva pelo menos 10 letras",
        "Informe o motivo", "A pagar ao motoboy", "Confirmar acerto"}) {
    EXPECT_TRUE(contains(shownTexts, text)) << text;
  }
  ASSERT_NE(block->confirmButton(), nullptr);
  EXPECT_FALSE(block->confirmButton()->get_sensitive());
  // The full-width confirmation and the adjustment buttons, laid out wider
  // than their texts, keep them in their middles.
  EXPECT_LE(textOffCentre(*block->confirmButton()), 2);
  for (const char* label : {"+ Viagem extra", "+ B\xC3\xB4nus", "Outro"}) {
    Gtk::Button* add = buttonLabelled(*block, label);
    ASSERT_NE(add, nullptr) << label;
    EXPECT_LE(textOffCentre(*add), 2) << label;
  }
  // Climbs from the block to the nearest scrolled window around it. The furthest a view can scroll
  // is its content's height less the visible part: 900 high with 600 shown ends at 300.
  const auto scrollToEnd = [&] {
    for (Gtk::Widget* w = block->get_parent(); w != nullptr; w = w->get_parent()) {
      if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(w)) {
        Glib::RefPtr<Gtk::Adjustment> adjustment = scroller->get_vadjustment();
        adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
        break;
      }
    }
    settle();
  };
  screenshot("courier_settlement_edit");
  scrollToEnd();
  screenshot("courier_settlement_edit_end");

  // With the longer comment and the reason below, both things missing are there and the button
  // opens.
  model.setCommentText("Faltou troco da última entrega");
  model.setRowNote(1, "Lanche");
  settle();
  ASSERT_TRUE(block->confirmButton()->get_sensitive());
  block->confirmButton()->clicked();
  // The view alone is not enough: the model must also have finished its work, or the texts could
  // be read halfway through.
  ASSERT_TRUE(waitFor(
      [&] { return model.view() == CourierSettlementModel::View::confirmed && !model.busy(); }));
  settle();
  const std::vector<std::string> confirmed = texts(*block);
  EXPECT_TRUE(contains(confirmed, "Reabrir"));
  EXPECT_TRUE(contains(confirmed, "Viagem extra"));
  scrollToEnd();
  screenshot("courier_settlement_confirmed");
}

// The strip alone on a window of 500 pixels, taken through its states in turn: nobody on shift,
// one courier, the last shift ended, and the connection lost.
TEST_F(CourierScreensTest, TheNarrowStripFollowsTheBoard) {
  seedOrders();
  boardWatch_.emplace(container_.listen(courierBoardProvider, [](const CourierBoardState&) {}));
  auto* strip = Gtk::manage(new CourierShiftStrip(container_));
  // Keeps the strip at its own height; filling the window would hide how much space it takes.
  strip->set_valign(Gtk::ALIGN_START);
  host_->setPages(*strip);
  showInWindow(*host_, 500, 300);
  reloadBoard();
  EXPECT_FALSE(strip->get_visible()) << "nobody on shift";

  const std::string shift = startShift("c-1", "Paulo Souza", 60min);
  reloadBoard();
  ASSERT_TRUE(strip->get_visible());
  // On a narrow window the strip tells the courier and his whereabouts in a single text.
  EXPECT_TRUE(contains(strip->lineTexts(), "🛵 Paulo Souza (na loja)"))
      << ::testing::PrintToString(strip->lineTexts());
  EXPECT_TRUE(strip->routeButton().get_visible());

  couriers_->endShift(shift, virtualNow() - 5min);
  reloadBoard();
  ASSERT_TRUE(strip->get_visible());
  // A shift that ended today keeps the strip in view, while the route button goes because nobody
  // is there to drive.
  EXPECT_TRUE(contains(strip->lineTexts(), "🛵 Ninguém de turno · 1 encerrado hoje"))
      << ::testing::PrintToString(strip->lineTexts());
  EXPECT_FALSE(strip->routeButton().get_visible());
  screenshot("courier_strip_narrow");

  // Not realtime: the strip takes no space.
  connection_.set(ConnectionStatus{
      .state = SyncConnectionState::connecting, .error = std::nullopt, .attempt = 1});
  // No reload here: the strip has to follow the connection by itself.
  settle();
  EXPECT_FALSE(strip->get_visible());
}

TEST_F(CourierScreensTest, RouteCardChangesGoToTheServiceAndRefusalsAreTold) {
  seedOrders();
  startShift("c-1", "Paulo Souza", 60min);
  DashboardPage& page = openBoard();
  // A route the courier has not left with yet.
  const CourierRoute route = dispatchOverTheService("c-1", {"o-a", "o-b"});
  ASSERT_TRUE(route.departedAt.has_value());
  setStatus("o-a", "delivery");
  setStatus("o-b", "delivery");
  reloadBoard();
  CourierRouteCard* card = page.kanban()->routeCardFor(route.id);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->button("Remover da rota"), nullptr) << "departed: no removal";

  // Removing a stop asks first; "Voltar" changes nothing.
  CourierRoute waiting = route;
  waiting.departedAt.reset();
  routeEvents_.emit(waiting);
  ASSERT_TRUE(waitFor([&] {
    // Looked up on every round, since the push may replace the card, and its buttons with it.
    card = page.kanban()->routeCardFor(route.id);
    return card != nullptr && card->button("Remover da rota") != nullptr;
  }));
  ASSERT_NE(card->button("Remover da rota"), nullptr);
  card->button("Remover da rota")->clicked();
  settle();
  ASSERT_EQ(host_->openCount(), 1u);
  // #201 is "o-a", the first stop of the route, and the question names it.
  EXPECT_TRUE(
      contains(texts(*host_->topmost()), "Remover o #201 da rota? Ele volta para Prontos."));
  screenshot("courier_route_remove_question");
  Gtk::Button* back = buttonLabelled(*host_->topmost(), "Voltar");
  ASSERT_NE(back, nullptr);
  back->clicked();
  ASSERT_TRUE(waitFor([&] { return host_->openCount() == 0; }));

  // Adding orders: the candidates are the other delivery orders, oldest
  // first; the service refuses with too many stops.
  couriers_->script("POST", "/courier-routes/" + route.id + "/stops",
                    standin::CourierScript::json(
                        409, boost::json::object{{"code", "too_many_stops"}, {"message", ""}}));
  ASSERT_NE(card->button("Adicionar pedido"), nullptr);
  card->button("Adicionar pedido")->clicked();
  settle();
  auto* dialog = topmostAs<AddRouteOrdersDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->addButton().get_sensitive());
  const std::vector<std::string> candidates = texts(*dialog);
  // Only these two are left, since "o-a" and "o-b" are on the route already. #203 is offered
  // although it is still being prepared.
  EXPECT_TRUE(contains(candidates, "#203 · Carla Dias"));
  EXPECT_TRUE(contains(candidates, "#204 · Diego Reis"));
  screenshot("courier_add_route_orders");
  // Ticked in the opposite order to the list, which shows that selected() and the request keep the
  // order of ticking.
  for (const char* id : {"add-route-order-o-d", "add-route-order-o-c"}) {
    auto* check = dynamic_cast<Gtk::CheckButton*>(findByName(*dialog, id));
    ASSERT_NE(check, nullptr) << id;
    check->set_active(true);
  }
  EXPECT_EQ(dialog->selected(), (std::vector<std::string>{"o-d", "o-c"}));
  dialog->addButton().clicked();
  ASSERT_TRUE(
      waitFor([&] { return contains(toastTexts(), "A rota já tem o máximo de paradas."); }));
  // Reads the last request the service received, so it must come before anything that loads the
  // board again.
  EXPECT_EQ(boost::json::serialize(couriers_->requests().back().json->at("order_ids")),
            R"(["o-d","o-c"])");
  // After a refusal the card is free again for another try.
  EXPECT_FALSE(card->busy());
}

// The order's button sits in a card that sits in the route's card. A real press on it must reach
// the button only: no page opened, no tab added, the board still in view.
TEST_F(CourierScreensTest, AStopsQuickActionOnTheRouteCardKeepsTheBoard) {
  seedOrders();
  startShift("c-1", "Paulo Souza", 60min);
  DashboardPage& page = openBoard();
  const CourierRoute route = dispatchOverTheService("c-1", {"o-a", "o-b"});
  setStatus("o-a", "delivery");
  setStatus("o-b", "delivery");
  reloadBoard();
  CourierRouteCard* card = page.kanban()->routeCardFor(route.id);
  ASSERT_NE(card, nullptr);
  auto* header = findByName(*card, "route-card-header");
  ASSERT_NE(header, nullptr);
  // Near the header's left end, on the header itself and clear of its middle.
  pointAt(*header, 20, 10, true);
  // Waits for the stop's card as well as for the opening, because the press below needs both.
  ASSERT_TRUE(waitFor([&] {
    card = page.kanban()->routeCardFor(route.id);
    return card != nullptr && card->expanded() && findByName(*card, "order-card-o-a") != nullptr;
  }));
  auto* stop = dynamic_cast<OrderCard*>(findByName(*card, "order-card-o-a"));
  ASSERT_NE(stop, nullptr);
  ASSERT_NE(stop->quickActions(), nullptr);
  Gtk::Button* delivered = buttonLabelled(*stop->quickActions(), "Entregue");
  ASSERT_NE(delivered, nullptr);

  pointAt(*delivered, delivered->get_allocated_width() / 2, delivered->get_allocated_height() / 2,
          true);
  ASSERT_TRUE(
      waitFor([&] { return registry_->orders.getById("o-a")->statusCurrent == "finished"; }));
  screenshot("courier_route_stop_quick_press");
  // The message is built only when the check fails, that is when the list has a first entry to
  // read.
  EXPECT_TRUE(ports_.navigation->locations.empty()) << ports_.navigation->locations.front();
  EXPECT_TRUE(tabs().tabs.empty());
  EXPECT_TRUE(page.get_mapped());
}

// The conference of an ended shift with its settlement typed, taller than
// the panel: the amounts end at the right of the sheet, and the scrollbar
// stands beside them, not over their last digit. At the default window and
// the two small ones beside the rail.
TEST_F(CourierScreensTest, TheConferenceScrollbarLeavesTheAmountsWhole) {
  const std::string shift = startShift("c-1", "Paulo Souza", 8h);
  couriers_->endShift(shift, virtualNow() - 5min);
  auto* page = Gtk::manage(new Gtk::Box());
  host_->setPages(*page);
  // The rail has to be beside the page from the start, as it takes width from the sheet.
  showInWindow(*test::besideRail(*host_), 1280, 800);
  settle();
  Task<void> shown = CourierConferenceSheet::show(*page, container_, "Paulo Souza", shift);
  settle();
  CourierConferenceSheet* conference = topmostAs<CourierConferenceSheet>();
  ASSERT_NE(conference, nullptr);
  ASSERT_TRUE(waitFor([&] { return conference->loaded(); }));
  CourierSettlementBlock* block = nullptr;
  ASSERT_TRUE(waitFor([&] {
    visit(*conference, [&](Gtk::Widget& widget) {
      block = block != nullptr ? block : dynamic_cast<CourierSettlementBlock*>(&widget);
    });
    return block != nullptr && block->model().view() == CourierSettlementModel::View::edit;
  }));
  CourierSettlementModel& model = block->model();
  model.setCashText("5,00");
  // Three more rows make the sheet taller than any of the windows tested, so the scrollbar is
  // there to be measured.
  for (int row = 0; row < 3; ++row) {
    model.addRow(SettlementAdjustmentKind::other);
    model.setRowValue(row, "3,00");
  }
  model.toggleBreakdown();
  settle();
  Gtk::ScrolledWindow* scroller = nullptr;
  // Stops at the nearest scrolled window above the block, the one whose scrollbar stands beside
  // the amounts.
  for (Gtk::Widget* w = block->get_parent(); w != nullptr && scroller == nullptr;
       w = w->get_parent()) {
    scroller = dynamic_cast<Gtk::ScrolledWindow*>(w);
  }
  ASSERT_NE(scroller, nullptr);
  for (const test::FitSize& size : test::kFitSizes) {
    SCOPED_TRACE(size.name);
    test::showBesideRail(*window_, size);
    settle();
    Gtk::Widget* bar = scroller->get_vscrollbar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->get_mapped()) << "the sheet is taller than the panel";
    int barLeft = 0;
    int barTop = 0;
    // The bar and the labels are both measured from the scrolled window's corner, so their numbers
    // can be compared.
    ASSERT_TRUE(bar->translate_coordinates(*scroller, 0, 0, barLeft, barTop));
    int amounts = 0;
    visit(*scroller, [&](Gtk::Widget& widget) {
      auto* label = dynamic_cast<Gtk::Label*>(&widget);
      // An amount is known by its currency sign; labels not on screen are passed over, as they
      // have no place yet.
      if (label == nullptr || !label->get_mapped() ||
          label->get_text().raw().find("R$") == std::string::npos) {
        return;
      }
      ++amounts;
      int left = 0;
      int top = 0;
      // Inside a lambda an ASSERT leaves only the lambda: this label is given up and the next is
      // still measured.
      ASSERT_TRUE(label->translate_coordinates(*scroller, 0, 0, left, top));
      // An amount from 300, 80 wide, ends at 380 and is clear of a bar that starts at 385.
      EXPECT_LE(left + label->get_allocated_width(), barLeft)
          << label->get_text().raw() << " runs under the scrollbar";
    });
    // Guards the check above, which would pass without looking at anything if no amount were
    // found.
    EXPECT_GT(amounts, 3);
    screenshot(std::string("courier_conference_scrollbar_") + size.name);
  }
  host_->closeTop();
  settle();
}

// A route the courier has not left with yet, opened by pressing its header,
// and the conference of a courier opened from the strip over it: at every
// window the board keeps the width it was given, and the panel stands whole
// at the right edge.
TEST_F(CourierScreensTest, AnOpenedRouteAndTheConferenceOverItFitEveryWindowBesideTheRail) {
  seedOrders();
  const std::string pauloShift = startShift("c-1", "Paulo Souza", 90min);
  startShift("c-2", "Ana Lima", 30min);
  DashboardPage& page = openBoard();
  const CourierRoute route = dispatchOverTheService("c-1", {"o-a", "o-b"});
  setStatus("o-a", "delivery");
  setStatus("o-b", "delivery");
  couriers_->setPosition(
      route.id,
      boost::json::object{{"at", "2024-03-05T18:32:00Z"}, {"lat", -23.55}, {"lng", -46.63}});
  reloadBoard();
  // The same push as in the route card test: without a departure the card also offers adding and
  // removing, which makes it as full as it gets.
  CourierRoute waiting = route;
  waiting.departedAt.reset();
  routeEvents_.emit(waiting);
  CourierRouteCard* card = nullptr;
  ASSERT_TRUE(waitFor([&] {
    card = page.kanban()->routeCardFor(route.id);
    return card != nullptr && card->button("Adicionar pedido") != nullptr;
  }));
  // Puts the window beside the rail at the first size before the header is pressed, since the
  // press needs the final layout.
  test::showBesideRail(*window_, test::kFitSizes[0]);

  Gtk::Widget* header = findByName(*card, "route-card-header");
  ASSERT_NE(header, nullptr);
  pointAt(*header, 20, 10, true);
  ASSERT_TRUE(waitFor([&] {
    card = page.kanban()->routeCardFor(route.id);
    // Waits for the position as well, because its text and the map button add to the card that is
    // measured.
    return card != nullptr && card->positionText() == "Posição às 15:32";
  }));
  for (const char* control :
       {"Ver no mapa", "Cancelar rota", "Adicionar pedido", "Remover da rota"}) {
    EXPECT_NE(card->button(control), nullptr) << control;
  }
  EXPECT_NE(findByName(*card, "order-card-o-a"), nullptr);
  // Runs over all the sizes. Before each one is judged the layout has to come to rest, and no word
  // on the card may be split across lines.
  test::expectFitsEverySize(
      *window_,
      [&] {
        settle();
        EXPECT_EQ(test::wordsBrokenInside(*card), std::vector<std::string>{});
      },
      [&](const test::FitSize& size) {
        screenshot(std::string("fit_courier_route_open_") + size.name);
      });

  // Back to the first size: the run above leaves the window at whichever came last, where the chip
  // may lie elsewhere.
  test::showBesideRail(*window_, test::kFitSizes[0]);
  Gtk::Button* chip = nullptr;
  for (Gtk::Button* button : page.courierStrip().lineButtons()) {
    chip = button->get_name() == "courier-chip-" + pauloShift ? button : chip;
  }
  ASSERT_NE(chip, nullptr);
  press(*chip);
  CourierConferenceSheet* conference = topmostAs<CourierConferenceSheet>();
  ASSERT_NE(conference, nullptr);
  ASSERT_TRUE(waitFor([&] { return conference->loaded(); }));
  test::expectFitsEverySize(
      *window_,
      [&] {
        settle();
        int left = 0;
        int top = 0;
        ASSERT_TRUE(conference->translate_coordinates(*window_, 0, 0, left, top));
        // The panel's right edge is its left plus its width; equal to the window's width, it
        // leaves no gap and does not run over.
        EXPECT_EQ(left + conference->get_allocated_width(), window_->get_allocated_width())
            << "the panel stands at the right edge";
      },
      [&](const test::FitSize& size) {
        screenshot(std::string("fit_courier_conference_") + size.name);
      });
}

// The icon buttons of the courier screens (the sheets' close and refresh,
// a stop's removal, the board's tools) are read by their Portuguese names,
// never by the English ones GTK takes from their icons.
TEST_F(CourierScreensTest, TheCourierScreensIconButtonsAreReadInPortuguese) {
  seedOrders();
  const std::string pauloShift = startShift("c-1", "Paulo Souza", 90min);
  startShift("c-2", "Ana Lima", 30min);
  DashboardPage& page = openBoard();
  // Looks through the whole window, so one call covers the board and whatever lies over it. The
  // name passed in tells which screen failed.
  const auto misnamed = [&](const char* screen) {
    settle();
    EXPECT_EQ(test::controlsNamedByTheirIcon(GTK_WIDGET(window_->gobj())),
              std::vector<std::string>{})
        << screen;
  };
  misnamed("the board with its couriers");

  const CourierRoute route = dispatchOverTheService("c-1", {"o-a", "o-b"});
  setStatus("o-a", "delivery");
  setStatus("o-b", "delivery");
  reloadBoard();
  CourierRoute waiting = route;
  waiting.departedAt.reset();
  // The button that removes a stop is shown only before the departure, and it is one of the icon
  // buttons to be read.
  routeEvents_.emit(waiting);
  CourierRouteCard* card = nullptr;
  ASSERT_TRUE(waitFor([&] {
    card = page.kanban()->routeCardFor(route.id);
    return card != nullptr && card->button("Adicionar pedido") != nullptr;
  }));
  test::showBesideRail(*window_, test::kFitSizes[0]);
  Gtk::Widget* header = findByName(*card, "route-card-header");
  ASSERT_NE(header, nullptr);
  pointAt(*header, 20, 10, true);
  ASSERT_TRUE(waitFor([&] {
    card = page.kanban()->routeCardFor(route.id);
    return card != nullptr && card->button("Remover da rota") != nullptr;
  }));
  misnamed("an open route with its stops");

  Gtk::Button* chip = nullptr;
  for (Gtk::Button* button : page.courierStrip().lineButtons()) {
    chip = button->get_name() == "courier-chip-" + pauloShift ? button : chip;
  }
  ASSERT_NE(chip, nullptr);
  press(*chip);
  CourierConferenceSheet* conference = topmostAs<CourierConferenceSheet>();
  ASSERT_NE(conference, nullptr);
  ASSERT_TRUE(waitFor([&] { return conference->loaded(); }));
  misnamed("the conference sheet");
  // The sheet lies over the board, and the next lines press the strip with the real pointer, so it
  // has to go first.
  host_->closeTop();
  settle();

  press(page.courierStrip().routeButton().button());
  OrderCard* picked = page.kanban()->cardFor("o-d");
  ASSERT_NE(picked, nullptr);
  // One order is enough to open the dispatch button that is pressed next.
  pointAt(*picked, 40, 20, true);
  misnamed("a route being assembled");
  press(page.routeBar().dispatchButton());
  DispatchRouteSheet* sheet = topmostAs<DispatchRouteSheet>();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(waitFor([&] { return sheet->planArrived(); }));
  misnamed("the dispatch sheet");
}

// Two couriers at the store and none suggested: the sheet offers them as
// the app's chips, none chosen, and pressing one chooses that courier.
TEST_F(CourierScreensTest, TheCourierOfARouteIsChosenByPressingItsChip) {
  seedOrders();
  startShift("c-1", "Paulo Souza", 90min);
  startShift("c-2", "Ana Lima", 30min);
  DashboardPage& page = openBoard();
  press(page.courierStrip().routeButton().button());
  for (const char* id : {"o-a", "o-d"}) {
    OrderCard* picked = page.kanban()->cardFor(id);
    ASSERT_NE(picked, nullptr) << id;
    pointAt(*picked, 40, 20, true);
  }
  ASSERT_EQ(page.routeBar().count().get_text(), "2 pedidos");
  settle();
  // The cards are looked up again, as picking may have replaced them; the check that marks a
  // picked card must leave its channel badge free.
  for (const char* id : {"o-a", "o-d"}) {
    OrderCard* picked = page.kanban()->cardFor(id);
    ASSERT_NE(picked, nullptr) << id;
    EXPECT_FALSE(checkCoversTheHeader(*picked)) << id;
  }
  screenshot("courier_route_cards_picked");
  press(page.routeBar().dispatchButton());
  DispatchRouteSheet* sheet = topmostAs<DispatchRouteSheet>();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(waitFor([&] { return sheet->planArrived(); }));

  const auto chipOf = [&](const std::string& courierId) {
    // Found anew on each call, so a chip rebuilt after a press is not read through an old pointer.
    // Null when the sheet has no chip for that courier.
    return dynamic_cast<ToggleChip*>(findByName(*sheet, "dispatch-courier-" + courierId));
  };
  // The names on the selected chips, so one list tells none, one or too many.
  const auto chosen = [&] {
    std::vector<std::string> names;
    for (const char* id : {"c-1", "c-2"}) {
      if (ToggleChip* chip = chipOf(id); chip != nullptr && chip->selected()) {
        names.push_back(chip->label().get_text());
      }
    }
    return names;
  };
  // What a screen reader is told of a chip: a toggle button, checked
  // when its courier is the chosen one.
  const auto readAsChecked = [&](const std::string& courierId) {
    AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(chipOf(courierId)->gobj()));
    EXPECT_EQ(atk_object_get_role(accessible), ATK_ROLE_TOGGLE_BUTTON) << courierId;
    // This call hands over a reference of its own, released once the states are read; the
    // accessible object itself is only borrowed.
    AtkStateSet* states = atk_object_ref_state_set(accessible);
    EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_CHECKABLE)) << courierId;
    const bool checked = atk_state_set_contains_state(states, ATK_STATE_CHECKED);
    g_object_unref(states);
    return checked;
  };
  ASSERT_NE(chipOf("c-1"), nullptr);
  ASSERT_NE(chipOf("c-2"), nullptr);
  EXPECT_EQ(chipOf("c-2")->label().get_text(), "Ana Lima");
  EXPECT_EQ(chosen(), std::vector<std::string>{});
  EXPECT_FALSE(readAsChecked("c-1"));
  EXPECT_FALSE(readAsChecked("c-2"));
  EXPECT_TRUE(contains(texts(*sheet->dispatchButton()), "Despachar"));
  // Without a courier the button names nobody and cannot be pressed.
  EXPECT_FALSE(sheet->dispatchButton()->get_sensitive());
  screenshot("courier_dispatch_chips_none");

  struct Press {
    const char* courierId;
    const char* button;
  };
  // The last step presses the chip that is already chosen: it has to stay chosen and not switch
  // off.
  for (const Press& step :
       {Press{"c-2", "Despachar com Ana Lima"}, Press{"c-1", "Despachar com Paulo Souza"},
        Press{"c-1", "Despachar com Paulo Souza"}}) {
    SCOPED_TRACE(step.courierId);
    press(*chipOf(step.courierId));
    ASSERT_TRUE(waitFor([&] { return contains(texts(*sheet->dispatchButton()), step.button); }));
    EXPECT_EQ(chosen(), std::vector<std::string>{chipOf(step.courierId)->label().get_text()});
    EXPECT_TRUE(readAsChecked(step.courierId));
    // The other courier's chip must have been let go, for a screen reader as well.
    EXPECT_FALSE(readAsChecked(std::string(step.courierId) == "c-1" ? "c-2" : "c-1"));
    EXPECT_TRUE(sheet->dispatchButton()->get_sensitive());
    // The button spans the sheet; its text stands in its middle.
    EXPECT_LE(textOffCentre(*sheet->dispatchButton()), 2);
  }
  screenshot("courier_dispatch_chips_chosen");

  press(*sheet->dispatchButton());
  ASSERT_TRUE(waitFor([&] { return host_->openCount() == 0; }));
  ASSERT_EQ(couriers_->routeIds().size(), 1u);
  for (const auto& request : couriers_->requests()) {
    if (request.method == "POST" && request.path == "/courier-routes") {
      // Paulo was pressed last, after Ana, and the request has to carry him.
      EXPECT_EQ(request.json->at("courier_id"), "c-1");
    }
  }
}

// The sheet with every courier stands on a drag handle: dragging it down
// lowers the sheet, dragging it up never takes more than 70 % of the height.
TEST_F(CourierScreensTest, TheSheetOfEveryCourierIsResizedByItsHandle) {
  // A shift that ended today gives the strip the extra chip pressed below, and the sheet its
  // second group.
  const std::string ended = startShift("c-3", "Rita Gomes", 5h);
  couriers_->endShift(ended, virtualNow() - 30min);
  startShift("c-1", "Paulo Souza", 90min);
  DashboardPage& page = openBoard();
  Gtk::Button* recent = nullptr;
  for (Gtk::Button* button : page.courierStrip().lineButtons()) {
    recent = button->get_name() == "courier-chip-recent" ? button : recent;
  }
  ASSERT_NE(recent, nullptr);
  press(*recent);
  ASSERT_EQ(host_->openCount(), 1u);
  Gtk::Widget* sheet = findByName(*host_->topmost(), "all-couriers-sheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(contains(texts(*sheet), "Encerrados hoje"));
  // The frame is what the drag makes taller or shorter; the sheet found by name is its content.
  Gtk::Widget* frame = host_->topmost();
  Gtk::Widget* handle = nullptr;
  visit(*frame, [&](Gtk::Widget& widget) {
    handle = handle == nullptr && hasClass(widget, "pdv-sheet-handle") && widget.get_mapped()
                 ? &widget
                 : handle;
  });
  ASSERT_NE(handle, nullptr) << "no drag handle";
  EXPECT_GE(handle->get_allocated_width(), 32);
  EXPECT_GE(handle->get_allocated_height(), 4);
  int handleX = 0;
  int handleY = 0;
  ASSERT_TRUE(handle->translate_coordinates(*frame, 0, 0, handleX, handleY));
  EXPECT_LT(handleY, 24) << "the handle stands on top of the sheet";
  // The most the sheet may take, rounded to a whole pixel: 560 in a host 800 high.
  const int most = static_cast<int>(std::lround(host_->get_allocated_height() * 0.7));
  // It opens at that limit already, so the first drag can only lower it.
  EXPECT_EQ(frame->get_allocated_height(), most);
  screenshot("courier_all_couriers_sheet");

  // A positive distance goes down and lowers the sheet, a negative one goes up.
  const auto drag = [&](int by) {
    const int x = handle->get_allocated_width() / 2;
    const int y = handle->get_allocated_height() / 2;
    // Taken once, as a point on the screen. The handle moves along with the sheet, so a point
    // worked out again during the drag would run ahead.
    const auto grab = test::screenPointOf(*handle, x, y);
    // From the window's corner: the handle may have come to lie under the
    // pointer, which a move to where it already is would wait for in vain.
    pointAt(*handle, x, y, false);
    test::xdotool({"mousedown", "1"});
    settle();
    // Two steps with a settle between them, so the sheet sees movement under a held button and not
    // a single jump.
    test::xdotool(test::mouseMoveTo({grab.first, grab.second + by / 2}));
    settle();
    test::xdotool(test::mouseMoveTo({grab.first, grab.second + by}));
    settle();
    test::xdotool({"mouseup", "1"});
    settle();
  };
  // 120 pixels down from 560 leaves 440.
  drag(120);
  EXPECT_EQ(frame->get_allocated_height(), most - 120);
  screenshot("courier_all_couriers_sheet_lowered");
  // 300 pixels up from 440 would make 740, so the sheet stops at its limit.
  drag(-300);
  EXPECT_EQ(frame->get_allocated_height(), most);
}

// The board with couriers on shift and a route being put together, beside
// the navigation rail, fits the default, the narrowest wide and the
// smallest window.
TEST_F(CourierScreensTest, TheBoardWithCouriersFitsEveryWindowBesideTheRail) {
  seedOrders();
  startShift("c-1", "Paulo Souza", 90min);
  startShift("c-2", "Ana Lima", 30min);
  DashboardPage& page = openBoard();
  ASSERT_TRUE(board().enabled);
  // Starting an assembly adds the selection bar, so the board is measured with everything that can
  // stand around it.
  page.courierStrip().routeButton().button().clicked();
  settle();
  test::expectFitsEverySize(
      *window_, [&] { settle(); },
      [&](const test::FitSize& size) { screenshot(std::string("fit_couriers_") + size.name); });
}

}  // namespace
}  // namespace courier_screens_test
}  // namespace pdv
