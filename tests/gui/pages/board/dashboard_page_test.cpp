// The orders board on a real window over the real order store: the kanban
// with its columns and cards, dragging a card with the real pointer (XTest)
// onto another column, the list and cards views, the filter panel and the
// search field.

#include "pdv/pages/board/dashboard_page.h"

#include <gtest/gtest.h>

#include "core/models/order/status_history_factory.h"
#include "pdv/alerts/alert_providers.h"
#include "pdv/alerts/order_notification_service.h"
#include "pdv/board/orders_filters.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/pages/board/orders_filter_panel.h"
#include "pdv/pages/board/orders_list_views.h"
#include "pdv/widgets/kit/order_status_badge.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/screen_fit.h"
#include "tests/pdv/couriers/silent_courier_feeds.h"
#include "tests/pdv/workflow/support/order_store_fixture.h"
#include "tests/pdv/workflow/support/recording_ports.h"
#include "tests/support/framework_log_watch.h"
#include "tests/support/xtest_pointer.h"
#include "ui/dialog/app_dialog.h"
#include "ui/theme/theme_mode.h"
#include "ui/toast/toast_notifier.h"
#include "ui/toast/toast_overlay.h"

namespace pdv {
namespace dashboard_page_test {
namespace {

using namespace std::chrono_literals;

// The ports the board's actions report through, built before the fixture.
struct BoardPorts {
  pdv::testing::RecordingPorts ports_;

  std::vector<Override> boardOverrides() const {
    std::vector<Override> list = ports_.overrides();
    list.push_back(
        overrideWithValue(preferencesServiceProvider,
                          std::make_shared<PreferencesService>(PreferencesStore::inMemory())));
    // No courier service here: no routes on the board, no courier pushes
    // and no connection.
    list.push_back(overrideWithValue(courierRoutesOnBoardProvider, CourierRoutesById{}));
    for (Override& silent : test::silentCourierFeedOverrides()) {
      list.push_back(std::move(silent));
    }
    list.push_back(overrideWith(connectionStateStreamProvider, [](Ref&) {
      return StreamSource<ConnectionStatus>(std::make_shared<Signal<ConnectionStatus>>());
    }));
    return list;
  }
};

class DashboardPageTest : protected BoardPorts, public test::EditorFixture {
 protected:
  DashboardPageTest() : EditorFixture(boardOverrides()) {
    time_.setLocalZone(date::locate_zone("America/Sao_Paulo"));
    time_.setNowUtc(test::kWorkflowNow);
  }

  // A paid order of the fixed day, built from the workflow's delivered order.
  static OrderModel boardOrder(const std::string& id, const std::string& control,
                               const std::string& status, const std::string& type,
                               std::int64_t cents, const std::string& customer = {}) {
    OrderModel order = test::deliveredOrder(id, control, cents);
    order.statusCurrent = status;
    order.type = type;
    order.statusHistory = std::vector<StatusHistory>{
        StatusHistoryFactory::create(status, test::kWorkflowNow - 25min)};
    order.items.front().product.name = "X-Burguer";
    if (customer.empty()) {
      order.customer.reset();
    } else {
      order.customer->name = customer;
    }
    if (type != "delivery") {
      order.shippingAddress.reset();
      order.freight.reset();
    }
    order.createdAt = test::kWorkflowNow - 30min;
    order.updatedAt = order.createdAt;
    return order;
  }

  void seedOrders() {
    const std::vector<OrderModel> orders{
        boardOrder("o-new", "101", "open", "balcony", 2490, "Bruno Lima"),
        boardOrder("o-prep", "102", "processing", "delivery", 5190, "Ana Maria Souza"),
        boardOrder("o-prep2", "103", "pending", "balcony", 1890),
        boardOrder("o-ready", "104", "ready", "takeout", 990, "Carla"),
        boardOrder("o-out", "105", "delivery", "delivery", 7400, "Diego Alves"),
        boardOrder("o-done", "106", "finished", "table", 3300),
        boardOrder("o-cancel", "107", "canceled", "balcony", 1500),
    };
    for (const OrderModel& order : orders) {
      registry_->orders.upsert(order);
    }
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::orders);
    settle();
  }

  DashboardPage& openBoard(int width = 1280, int height = 800) {
    page_ = Gtk::manage(new DashboardPage(container_));
    host_->setPages(*page_);
    showInWindow(*host_, width, height);
    settle();
    return *page_;
  }

  // The real pointer (XTest): one xdotool step, then the loop runs.
  void pointer(const std::vector<std::string>& steps) {
    test::xdotool(steps);
    settle();
  }
  std::pair<int, int> screenPoint(Gtk::Widget& widget, int x, int y) {
    return test::screenPointOf(widget, x, y);
  }
  void moveTo(std::pair<int, int> point) { pointer(test::mouseMoveTo(point)); }

  DashboardPage* page_ = nullptr;
};

TEST_F(DashboardPageTest, KanbanShowsColumnsCardsAndTheClosedBar) {
  seedOrders();
  DashboardPage& page = openBoard();
  OrdersKanbanView* kanban = page.kanban();
  ASSERT_NE(kanban, nullptr);
  EXPECT_EQ(kanban->shownColumns(), (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(kanban->column(2)->countLabel().get_text(), "2");
  ASSERT_NE(kanban->cardFor("o-prep"), nullptr);
  EXPECT_EQ(kanban->cardFor("o-prep")->get_parent(), &kanban->column(2)->list());
  EXPECT_EQ(kanban->closedBar().finishedChip().get_text(), "1 finalizado");
  EXPECT_EQ(kanban->closedBar().cancelledChip().get_text(), "1 cancelado");
  const std::vector<std::string> shown = texts(page);
  for (const char* text : {"Novos", "Em preparo", "Prontos", "Em entrega", "Hoje", "Novo Pedido",
                           "Para retirar · 1", "Ana Maria Souza", "#102"}) {
    EXPECT_TRUE(contains(shown, text)) << text;
  }
  EXPECT_FALSE(contains(shown, "Agendados"));
  EXPECT_TRUE(unresolvedIcons(page).empty());
  EXPECT_EQ(test::ignoredInsets(page), std::vector<std::string>{});
  screenshot("board_kanban");
}

// Toasts stand above the closed orders' bar at the board's foot: the day's
// counts and "Ver finalizados e cancelados" stay uncovered.
TEST_F(DashboardPageTest, ToastsStandAboveTheClosedBar) {
  seedOrders();
  DashboardPage& page = openBoard();
  ASSERT_NE(page.kanban(), nullptr);
  Gtk::Widget& footer = page.kanban()->closedBar();
  ToastNotifier& toasts = container_.read(toastProvider.notifier());
  toasts.show("Pedido #101 enviado para a cozinha com a observação do cliente anotada");
  toasts.success("Pedido salvo");
  settle();
  const std::vector<ToastNotification*> cards = host_->toasts().cards();
  ASSERT_EQ(cards.size(), 2u);
  auto areaOf = [this](Gtk::Widget& widget) {
    int x = 0;
    int y = 0;
    EXPECT_TRUE(widget.translate_coordinates(*window_, 0, 0, x, y));
    return Gdk::Rectangle(x, y, widget.get_allocated_width(), widget.get_allocated_height());
  };
  const Gdk::Rectangle bar = areaOf(footer);
  ASSERT_GT(bar.get_height(), 0);
  for (ToastNotification* card : cards) {
    const Gdk::Rectangle area = areaOf(*card);
    EXPECT_GT(area.get_height(), 0);
    EXPECT_FALSE(area.intersects(bar)) << card->toast().message << " covers the closed bar";
    EXPECT_LE(area.get_y() + area.get_height(), bar.get_y());
  }
  screenshot("board_kanban_toasts");
}

TEST_F(DashboardPageTest, DraggingACardSidewaysOntoTheNextColumnMovesTheOrder) {
  seedOrders();
  DashboardPage& page = openBoard();
  OrdersKanbanView* kanban = page.kanban();
  ASSERT_NE(kanban, nullptr);
  OrderCard* card = kanban->cardFor("o-prep");
  ASSERT_NE(card, nullptr);
  const auto grab = screenPoint(*card, 40, 20);

  // 10 px sideways and 100 px down is no drag.
  moveTo(grab);
  pointer({"mousedown", "1"});
  moveTo({grab.first + 10, grab.second + 100});
  EXPECT_FALSE(kanban->dragging().has_value());
  pointer({"mouseup", "1"});

  // 25 px sideways picks the card up; the targets that accept it light up.
  moveTo(grab);
  pointer({"mousedown", "1"});
  moveTo({grab.first + 12, grab.second + 2});
  moveTo({grab.first + 25, grab.second + 4});
  ASSERT_TRUE(kanban->dragging().has_value());
  EXPECT_EQ(kanban->dragging()->id, "o-prep");
  EXPECT_EQ(kanban->column(3)->action(), OrderQuickAction::ready);
  EXPECT_EQ(kanban->column(4)->action(), OrderQuickAction::dispatch);
  EXPECT_FALSE(kanban->column(0)->action().has_value());
  EXPECT_FALSE(kanban->closedBar().action().has_value());
  Gtk::Widget& ready = *kanban->column(3);
  const auto target =
      screenPoint(ready, ready.get_allocated_width() / 2, ready.get_allocated_height() / 2);
  moveTo({target.first - 20, target.second});
  moveTo(target);
  EXPECT_TRUE(kanban->column(3)->hovering());
  screenshot("board_kanban_dragging");
  pointer({"mouseup", "1"});
  test::pumpUntil([this] { return registry_->orders.getById("o-prep")->statusCurrent == "ready"; });

  EXPECT_EQ(registry_->orders.getById("o-prep")->statusCurrent, "ready");
  EXPECT_FALSE(kanban->dragging().has_value());
  bool queued = false;
  for (const auto& item : queue_->itemsOf(ResourceType::orders)) {
    queued = queued || item.record.at("id").as_string() == "o-prep";
  }
  EXPECT_TRUE(queued);
  EXPECT_EQ(ports_.toasts->messages(), std::vector<std::string>{"Pedido #102 movido para pronto!"});
  settle();
  // Same card, now in the ready column.
  ASSERT_NE(page.kanban(), nullptr);
  EXPECT_EQ(page.kanban()->cardFor("o-prep"), card);
  EXPECT_EQ(card->get_parent(), &page.kanban()->column(3)->list());
  screenshot("board_kanban_after_drop");
}

TEST_F(DashboardPageTest, ANewOrderCannotBePickedUp) {
  seedOrders();
  DashboardPage& page = openBoard();
  ASSERT_NE(page.kanban(), nullptr);
  OrderCard* card = page.kanban()->cardFor("o-new");
  ASSERT_NE(card, nullptr);
  const auto grab = screenPoint(*card, 40, 20);
  moveTo(grab);
  pointer({"mousedown", "1"});
  moveTo({grab.first + 30, grab.second});
  moveTo({grab.first + 60, grab.second});
  EXPECT_FALSE(page.kanban()->dragging().has_value());
  pointer({"mouseup", "1"});
}

// One order per quick action the board offers, each waiting for it.
struct QuickPress {
  const char* orderId;
  const char* label;
  const char* status;  // what the press leaves in the store
};

const QuickPress kQuickPresses[] = {
    {"q-ready", "Pronto", "ready"},        {"q-dispatch", "Saiu p/ entrega", "delivery"},
    {"q-finish", "Finalizar", "finished"}, {"q-delivered", "Entregue", "finished"},
    {"q-pickup", "Retirado", "finished"},  {"q-table", "Fechar conta", "finished"},
};

class BoardQuickPressTest : public DashboardPageTest {
 protected:
  void seedQuickOrders() {
    const OrderCourier courier{"c-1", "Paulo", std::nullopt, std::nullopt, std::nullopt};
    std::vector<OrderModel> orders{
        boardOrder("q-ready", "301", "processing", "delivery", 4200, "Ana Souza"),
        boardOrder("q-dispatch", "302", "ready", "delivery", 3900, "Bruno Lima"),
        boardOrder("q-finish", "303", "pending", "balcony", 1890),
        boardOrder("q-delivered", "304", "delivery", "delivery", 7400, "Diego Alves"),
        boardOrder("q-pickup", "305", "ready", "takeout", 990, "Carla"),
        boardOrder("q-table", "306", "processing", "table", 3300),
    };
    orders.back().table = OrderTable{"t-7", 7, std::nullopt};
    for (OrderModel& order : orders) {
      // A courier already on the order: the dispatch asks for none.
      if (order.type == "delivery") {
        order.courier = courier;
      }
      registry_->orders.upsert(order);
    }
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::orders);
    settle();
  }

  static Gtk::Button* buttonSaying(OrderQuickActionsRow* row, const std::string& label) {
    if (row == nullptr) {
      return nullptr;
    }
    for (Gtk::Button* button : row->buttons()) {
      if (contains(texts(*button), label) && button->get_sensitive() && button->get_mapped()) {
        return button;
      }
    }
    return nullptr;
  }

  // Presses `button` with the real pointer and waits for the order to
  // reach `status`.
  void pressAndWait(Gtk::Button& button, const std::string& orderId, const std::string& status) {
    pointAt(button, button.get_allocated_width() / 2, button.get_allocated_height() / 2, true);
    EXPECT_TRUE(test::pumpUntil([&] {
      return registry_->orders.getById(orderId)->statusCurrent == status;
    })) << orderId
        << " stays " << registry_->orders.getById(orderId)->statusCurrent;
    settle();
  }

  // The board is what the operator still sees: no order opened, no editor tab.
  void expectBoardStays(const std::string& what) {
    EXPECT_TRUE(ports_.navigation->locations.empty())
        << what << " went to " << ports_.navigation->locations.front();
    EXPECT_TRUE(tabs().tabs.empty()) << what << " opened an editor tab";
    EXPECT_TRUE(page_->get_mapped()) << what;
  }
};

TEST_F(BoardQuickPressTest, APressOnACardsButtonRunsOnlyTheActionAndTheBoardStays) {
  seedQuickOrders();
  DashboardPage& page = openBoard();
  for (const QuickPress& press : kQuickPresses) {
    SCOPED_TRACE(press.label);
    ASSERT_NE(page.kanban(), nullptr);
    OrderCard* card = page.kanban()->cardFor(press.orderId);
    ASSERT_NE(card, nullptr);
    Gtk::Button* button = buttonSaying(card->quickActions(), press.label);
    ASSERT_NE(button, nullptr) << texts(*card).size();
    pressAndWait(*button, press.orderId, press.status);
    screenshot(std::string("board_quick_press_") + press.orderId);
    expectBoardStays(press.label);
    EXPECT_NE(page.kanban(), nullptr) << "the kanban is still the view";
  }
  // The switch of payment asks on top of the board.
  OrderModel discounted = boardOrder("q-switch", "307", "delivery", "delivery", 4750, "Elisa");
  discounted.paymentDiscountCents = 250;
  registry_->orders.upsert(discounted);
  container_.read(dataChangeNotifierProvider)->notify(ResourceType::orders);
  settle();
  ASSERT_NE(page.kanban()->cardFor("q-switch"), nullptr);
  Gtk::Button* swap =
      buttonSaying(page.kanban()->cardFor("q-switch")->quickActions(), "Trocou a forma na entrega");
  ASSERT_NE(swap, nullptr);
  pointAt(*swap, swap->get_allocated_width() / 2, swap->get_allocated_height() / 2, true);
  EXPECT_TRUE(test::pumpUntil([this] { return host_->openCount() == 1; }));
  settle();
  screenshot("board_quick_press_q-switch");
  expectBoardStays("Trocou a forma na entrega");
  host_->closeTop();
  settle();

  // Still a tap outside the buttons opens the order.
  seedOrders();
  OrderCard* card = page.kanban()->cardFor("o-prep");
  ASSERT_NE(card, nullptr);
  pointAt(*card, 40, 20, true);
  ASSERT_EQ(ports_.navigation->locations.size(), 1U);
  EXPECT_EQ(ports_.navigation->locations.front(), "/orders/o-prep");
}

TEST_F(BoardQuickPressTest, TheCardsAndListViewsKeepTheirPlaceOnAPressToo) {
  seedQuickOrders();
  DashboardPage& page = openBoard();
  page.toolbar().viewModes().button(OrdersViewMode::cards).clicked();
  settle();
  auto* cards = dynamic_cast<OrdersCardsView*>(page.currentView());
  ASSERT_NE(cards, nullptr);
  ASSERT_NE(cards->cardFor("q-ready"), nullptr);
  Gtk::Button* ready = buttonSaying(cards->cardFor("q-ready")->quickActions(), "Pronto");
  ASSERT_NE(ready, nullptr);
  pressAndWait(*ready, "q-ready", "ready");
  screenshot("board_cards_quick_press");
  expectBoardStays("a card of the cards view");
  EXPECT_NE(dynamic_cast<OrdersCardsView*>(page.currentView()), nullptr);

  page.toolbar().viewModes().button(OrdersViewMode::list).clicked();
  settle();
  auto* table = dynamic_cast<OrdersTableView*>(page.currentView());
  ASSERT_NE(table, nullptr);
  Gtk::Button* close = nullptr;
  for (Gtk::Widget* row : table->rows()) {
    if (row->get_name() == "order-row-q-table") {
      visit(*row, [&](Gtk::Widget& widget) {
        if (auto* button = dynamic_cast<OrderQuickActionsRow*>(&widget)) {
          close = buttonSaying(button, "Fechar conta");
        }
      });
    }
  }
  ASSERT_NE(close, nullptr);
  pressAndWait(*close, "q-table", "finished");
  screenshot("board_list_quick_press");
  expectBoardStays("a row of the list view");
  EXPECT_NE(dynamic_cast<OrdersTableView*>(page.currentView()), nullptr);
}

TEST_F(DashboardPageTest, ListAndCardsViewsShowTheSameOrders) {
  seedOrders();
  DashboardPage& page = openBoard();
  page.toolbar().viewModes().button(OrdersViewMode::list).clicked();
  settle();
  auto* table = dynamic_cast<OrdersTableView*>(page.currentView());
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->rows().size(), 7U);  // the day's closed orders too
  const std::vector<std::string> shown = texts(page);
  for (const char* text : {"CLIENTE", "AÇÕES", "Pedido Balcão", "Total", "Em preparo"}) {
    EXPECT_TRUE(contains(shown, text)) << text;
  }
  // The header, the counts bar and every row keep their padding: no text
  // stands on an edge of its band.
  EXPECT_EQ(test::ignoredInsets(page), std::vector<std::string>{});
  for (Gtk::Widget* row : table->rows()) {
    Gtk::Label* control = nullptr;
    visit(*row, [&](Gtk::Widget& widget) {
      auto* label = dynamic_cast<Gtk::Label*>(&widget);
      control = control == nullptr && label != nullptr ? label : control;
    });
    ASSERT_NE(control, nullptr);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(control->translate_coordinates(*row, 0, 0, x, y));
    EXPECT_GE(x, 12) << control->get_text();
    EXPECT_GE(y, 8) << control->get_text();
  }
  screenshot("board_list");

  page.toolbar().viewModes().button(OrdersViewMode::cards).clicked();
  settle();
  auto* cards = dynamic_cast<OrdersCardsView*>(page.currentView());
  ASSERT_NE(cards, nullptr);
  EXPECT_NE(cards->cardFor("o-out"), nullptr);
  EXPECT_EQ(cards->perRow(), 4);
  EXPECT_EQ(test::ignoredInsets(page), std::vector<std::string>{});
  screenshot("board_cards");

  // Tapping a row opens the order in the editor.
  page.toolbar().viewModes().button(OrdersViewMode::list).clicked();
  settle();
  table = dynamic_cast<OrdersTableView*>(page.currentView());
  ASSERT_NE(table, nullptr);
  pointAt(*table->rows().front(), 30, 10, true);
  EXPECT_EQ(ports_.navigation->locations.size(), 1U);
}

// Every row's status reads whole in its own column: it neither reaches the
// creation time and the total beside it nor shrinks to nothing (at 900 px
// it ran into the total, at 800 px it was gone).
void expectStatusesWhole(OrdersTableView& table) {
  for (Gtk::EventBox* row : table.rows()) {
    OrderStatusBadge* status = nullptr;
    std::vector<Gtk::Label*> labels;
    std::function<void(Gtk::Widget&)> collect = [&](Gtk::Widget& widget) {
      if (auto* badge = dynamic_cast<OrderStatusBadge*>(&widget)) {
        status = badge;
        return;
      }
      if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label != nullptr && label->get_mapped()) {
        labels.push_back(label);
      }
      if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
        for (Gtk::Widget* child : container->get_children()) {
          collect(*child);
        }
      }
    };
    collect(*row);
    ASSERT_NE(status, nullptr) << row->get_name();
    Gtk::Label& text = status->label();
    SCOPED_TRACE(text.get_text());
    EXPECT_TRUE(text.get_mapped());
    EXPECT_FALSE(pango_layout_is_ellipsized(text.get_layout()->gobj())) << "cut";
    int left = 0;
    int top = 0;
    ASSERT_TRUE(status->translate_coordinates(*row, 0, 0, left, top));
    const int right = left + status->get_allocated_width();
    EXPECT_GE(status->get_allocated_width(), 24) << "shrunk to nothing";
    for (Gtk::Label* other : labels) {
      int x = 0;
      int y = 0;
      ASSERT_TRUE(other->translate_coordinates(*row, 0, 0, x, y));
      // A label draws its text at its alignment inside what it got.
      Pango::Rectangle ink;
      Pango::Rectangle logical;
      other->get_layout()->get_pixel_extents(ink, logical);
      const int width = other->get_allocated_width();
      const int shown = std::min(width, logical.get_width());
      const int textLeft = x + static_cast<int>((width - shown) * other->get_xalign());
      const int textRight = textLeft + shown;
      EXPECT_TRUE(textRight <= left || textLeft >= right)
          << "the status at x " << left << ".." << right << " meets \"" << other->get_text()
          << "\" at " << textLeft << ".." << textRight;
    }
  }
}

// Each view of the board fits every window size beside the rail without
// holding the window wider: the kanban's columns scroll sideways inside the
// board when they do not fit, and a view left behind (the kanban fading
// out) does not keep the window at its width. Pressed with the real pointer.
TEST_F(DashboardPageTest, EveryViewFitsEveryWindowSizeAndTheKanbanScrollsInside) {
  seedOrders();
  openBoard();
  DashboardPage& page = *page_;
  struct View {
    OrdersViewMode mode;
    const char* name;
  };
  for (const View& view : {View{OrdersViewMode::kanban, "kanban"}, View{OrdersViewMode::list, "list"},
                           View{OrdersViewMode::cards, "cards"}}) {
    SCOPED_TRACE(view.name);
    test::expectFitsEverySize(
        *window_,
        [&] {
          Gtk::Button& button = page.toolbar().viewModes().button(view.mode);
          pointAt(button, button.get_allocated_width() / 2, button.get_allocated_height() / 2,
                  true);
          ASSERT_TRUE(test::pumpUntil([&] {
            auto* stack = dynamic_cast<Gtk::Stack*>(page.currentView()->get_ancestor(GTK_TYPE_STACK));
            return stack != nullptr && !stack->get_transition_running() &&
                   page.currentView()->get_mapped() &&
                   container_.read(ordersViewModeProvider) == view.mode;
          }));
          settle();
          for (const std::string& cut : test::labelsCutByTheirBox(page)) {
            ADD_FAILURE() << "cut: " << cut;
          }
          if (auto* table = dynamic_cast<OrdersTableView*>(page.currentView())) {
            expectStatusesWhole(*table);
          }
        },
        [&](const test::FitSize& size) {
          screenshot(std::string("fit_board_") + view.name + "_" + size.name);
        });
  }
  // The kanban at the smallest size: five columns of the day that do not
  // fit scroll inside the board.
  test::showBesideRail(*window_, test::kFitSizes[2]);
  Gtk::Button& kanban = page.toolbar().viewModes().button(OrdersViewMode::kanban);
  pointAt(kanban, kanban.get_allocated_width() / 2, kanban.get_allocated_height() / 2, true);
  ASSERT_TRUE(test::pumpUntil([&] { return page.kanban() != nullptr && page.kanban()->get_mapped(); }));
  Gtk::ScrolledWindow& columns = page.kanban()->columnsScroller();
  EXPECT_LE(columns.get_allocated_width(), test::kMinimumWindowWidth - test::kRailWidth);
  EXPECT_EQ(window_->get_allocated_width(), test::kMinimumWindowWidth);
}

// The board's colours follow a change of theme made while it is shown: the
// list's striped rows, the view switch and the counts bar take the dark
// theme's surfaces instead of keeping the light ones under light text.
TEST_F(DashboardPageTest, TheBoardTakesTheDarkThemeWhileItIsShown) {
  seedOrders();
  DashboardPage& page = openBoard();
  page.toolbar().viewModes().button(OrdersViewMode::list).clicked();
  settle();
  auto background = [](Gtk::Widget& widget) {
    GdkRGBA* colour = nullptr;
    auto context = widget.get_style_context();
    gtk_style_context_get(context->gobj(), static_cast<GtkStateFlags>(context->get_state()),
                          GTK_STYLE_PROPERTY_BACKGROUND_COLOR, &colour, nullptr);
    const double lightness =
        colour == nullptr ? -1 : (colour->red + colour->green + colour->blue) / 3;
    if (colour != nullptr) {
      gdk_rgba_free(colour);
    }
    return lightness;
  };
  Gtk::Widget* bar = findByName(page, "orders-status-info-bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_GT(background(*bar), 0.9) << "light to begin with";

  test::runToCompletion(
      container_.read(themeModeProvider.notifier()).setThemeMode(ThemeMode::dark));
  settle();
  auto* table = dynamic_cast<OrdersTableView*>(page.currentView());
  ASSERT_NE(table, nullptr);
  ASSERT_GE(table->rows().size(), 2U);
  EXPECT_LT(background(*table->rows().at(1)), 0.2) << "a striped row stayed light";
  // The view built before the change stays a moment for the cross-fade.
  bar = findByName(*table->get_parent(), "orders-status-info-bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_LT(background(*bar), 0.2) << "the counts bar stayed light";
  EXPECT_LT(background(page.toolbar().viewModes()), 0.2) << "the view switch stayed light";
  screenshot("board_list_dark");
}

// The cards view is built anew whenever an order changes. A card still
// pulsing for its new status goes with the old view without a complaint in
// the log (GTK has already dropped its frame callback).
TEST_F(DashboardPageTest, ACardPulsingWhenTheCardsViewIsBuiltAnewGoesQuietly) {
  seedOrders();
  DashboardPage& page = openBoard();
  Gtk::Button& cardsMode = page.toolbar().viewModes().button(OrdersViewMode::cards);
  pointAt(cardsMode, cardsMode.get_allocated_width() / 2, cardsMode.get_allocated_height() / 2,
          true);
  auto* cards = dynamic_cast<OrdersCardsView*>(page.currentView());
  ASSERT_NE(cards, nullptr);
  OrderCard* card = cards->cardFor("o-new");
  ASSERT_NE(card, nullptr);

  test::FrameworkLogWatch log;
  container_.read(orderNotificationServiceProvider)->notifyStatusChange("o-new", "pending");
  ASSERT_TRUE(test::pumpUntil([&] { return card->pulseValue() > 0; }))
      << "the card pulses for its new status";
  OrderModel changed = *registry_->orders.getById("o-prep");
  changed.updatedAt += 1min;
  registry_->orders.upsert(changed);
  container_.read(dataChangeNotifierProvider)->notify(ResourceType::orders);
  settle();
  ASSERT_NE(page.currentView(), cards) << "the view was built anew";
  EXPECT_TRUE(log.seen().empty()) << ::testing::PrintToString(log.seen());
}

TEST_F(DashboardPageTest, FilterPanelChipsApplyAtOnceAndClearKeepsTheSearch) {
  seedOrders();
  DashboardPage& page = openBoard();
  container_.read(ordersFiltersProvider.notifier()).setSearchQuery("ana");
  settle();
  EXPECT_FALSE(page.toolbar().filterBadge().has_value());
  page.toolbar().filterButton().clicked();
  settle();
  time_.advance(400ms);
  settle();
  auto* panel = dynamic_cast<OrdersFilterPanel*>(findByName(*window_, "orders-filter-panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->subtitle().get_text(), "Nenhum filtro ativo");
  EXPECT_FALSE(panel->clearButton().get_sensitive());
  ASSERT_NE(panel->chip("iFood"), nullptr);
  panel->chip("iFood")->clicked();
  settle();
  panel->chip("Pix")->clicked();
  settle();
  EXPECT_EQ(panel->subtitle().get_text(), "2 grupos ativos");
  EXPECT_TRUE(panel->clearButton().get_sensitive());
  EXPECT_EQ(page.toolbar().filterBadge(), "2");
  EXPECT_TRUE(contains(texts(page), "Nenhum pedido encontrado"));
  screenshot("board_filter_panel");
  panel->clearButton().clicked();
  settle();
  EXPECT_EQ(container_.read(ordersFiltersProvider).activeFilterCount(), 0);
  EXPECT_EQ(container_.read(ordersFiltersProvider).searchQuery, "ana");
  EXPECT_FALSE(page.toolbar().filterBadge().has_value());
}

TEST_F(DashboardPageTest, SearchWaitsForTheTypingToStopAndClearAppliesAtOnce) {
  seedOrders();
  DashboardPage& page = openBoard();
  OrdersSearchField& search = page.toolbar().search();
  EXPECT_EQ(search.get_placeholder_text(), "Buscar por cliente, mesa ou #nº (ex.: #1,2,3)");
  search.set_text("ab");
  time_.advance(200ms);
  search.set_text("abc");
  time_.advance(399ms);
  settle();
  EXPECT_EQ(container_.read(ordersFiltersProvider).searchQuery, "");
  time_.advance(1ms);
  settle();
  EXPECT_EQ(container_.read(ordersFiltersProvider).searchQuery, "abc");
  EXPECT_TRUE(contains(texts(page), "Nenhum pedido encontrado"));

  search.set_text("ab");
  search.clearSearch();
  EXPECT_FALSE(search.pending());
  EXPECT_EQ(container_.read(ordersFiltersProvider).searchQuery, "");
  time_.advance(1s);
  EXPECT_EQ(container_.read(ordersFiltersProvider).searchQuery, "");
}

TEST_F(DashboardPageTest, EmptyBoardAndSortAndNewOrder) {
  DashboardPage& page = openBoard();
  EXPECT_TRUE(contains(texts(page), "Nenhum pedido"));
  EXPECT_EQ(page.toolbar().sortButton().get_tooltip_text(), "Mais recentes primeiro");
  page.toolbar().sortButton().clicked();
  settle();
  EXPECT_EQ(page.toolbar().sortButton().get_tooltip_text(), "Mais antigos primeiro");
  page.newOrderButton().clicked();
  page.newOrderButton().clicked();
  settle();
  EXPECT_EQ(tabs().tabs.size(), 2U);
  ASSERT_EQ(ports_.navigation->locations.size(), 2U);
  EXPECT_EQ(ports_.navigation->locations.back(), "/orders/new/" + *tabs().activeId);
  page.toolbar().historyButton().clicked();
  EXPECT_EQ(ports_.navigation->locations.back(), "/dashboard/history");
}

// The board from the keyboard alone: a card reads as a button named by its
// order, Tab goes from the card to its quick actions (each naming its
// order), a quick action moves the order to its next column and the focus
// follows the card there; Enter on the card opens the order; the view
// buttons are the options of one choice, the shown one selected.
class BoardKeyboardTest : public BoardQuickPressTest {
 protected:
  void key(guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
    test::pressKey(*window_, keyval, modifiers);
    settle();
  }
  // Space on the focused quick action that finishes `orderId`: where the
  // window's focus went meanwhile, move by move, until the order is
  // finished and the board placed again.
  std::vector<Gtk::Widget*> pressWatchingTheFocus(const std::string& orderId) {
    std::vector<Gtk::Widget*> went;
    sigc::connection watch = window_->signal_set_focus().connect(
        [&](Gtk::Widget* focus) { went.push_back(focus); }, true);
    key(GDK_KEY_space);
    EXPECT_TRUE(test::pumpUntil(
        [&] { return registry_->orders.getById(orderId)->statusCurrent == "finished"; }, 3s));
    settle();
    watch.disconnect();
    return went;
  }
};

TEST_F(BoardKeyboardTest, AnOrderMovesOnTheBoardAndOpensWithoutThePointer) {
  seedQuickOrders();
  DashboardPage& page = openBoard();
  test::giveKeyboardFocus(*window_);
  ASSERT_NE(page.kanban(), nullptr);
  OrderCard* card = page.kanban()->cardFor("q-ready");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(test::accessibleRole(*card), "push button");
  const std::string reading = test::accessibleName(*card);
  EXPECT_EQ(reading.rfind("Pedido #301, Ana Souza, ", 0), 0U) << reading;
  EXPECT_NE(reading.find("R$\u00A042,00"), std::string::npos) << reading;
  ASSERT_TRUE(card->get_can_focus());
  // The cards' tags and icons are decoration: no icon id, no stock name
  // ("Início" on a Retirada tag) is read.
  EXPECT_EQ(test::imageReadings(page), std::vector<std::string>{});

  // The card's own buttons come after it, in the order they are read on
  // screen, and say whose they are.
  card->grab_focus();
  key(GDK_KEY_Tab);
  EXPECT_EQ(test::focusedName(*window_), "Saiu p/ entrega, pedido #301");
  key(GDK_KEY_Tab);
  ASSERT_EQ(test::focusedName(*window_), "Pronto, pedido #301");
  key(GDK_KEY_Tab, GDK_SHIFT_MASK);
  EXPECT_EQ(test::focusedName(*window_), "Saiu p/ entrega, pedido #301") << "Shift+Tab goes back";
  key(GDK_KEY_Tab);
  key(GDK_KEY_space);
  ASSERT_TRUE(test::pumpUntil(
      [&] { return registry_->orders.getById("q-ready")->statusCurrent == "ready"; }, 3s));
  settle();
  OrderCard* moved = page.kanban()->cardFor("q-ready");
  ASSERT_NE(moved, nullptr);
  Gtk::Widget* focus = test::focusIn(*window_);
  ASSERT_NE(focus, nullptr) << "the card left its column; the focus went with it";
  EXPECT_TRUE(focus == moved || focus->is_ancestor(*moved)) << test::focusedName(*window_);
  expectBoardStays("a quick action from the keyboard");
  screenshot("board_keyboard_moved_card");

  // Enter on the card opens its order.
  moved->grab_focus();
  key(GDK_KEY_Return);
  ASSERT_EQ(ports_.navigation->locations.size(), 1U);
  EXPECT_EQ(ports_.navigation->locations.front(), "/orders/q-ready");
}

// An order finished from its card leaves the columns with its card, which
// held the focus. The focus is handed on before the card goes, to the card
// that takes its place in the column, and is never on nothing meanwhile: a
// screen reader whose place went presents a dialog opened next as if it
// were no change of place, so the question asked right after the finish
// would not be read as a dialog.
TEST_F(BoardKeyboardTest, ACardThatLeavesItsColumnHandsTheFocusOnBeforeItGoes) {
  seedQuickOrders();
  DashboardPage& page = openBoard();
  test::giveKeyboardFocus(*window_);
  ASSERT_NE(page.kanban(), nullptr);
  OrderCard* leaving = page.kanban()->cardFor("q-finish");
  ASSERT_NE(leaving, nullptr);
  std::vector<OrderCard*> column;
  for (Gtk::Widget* child : dynamic_cast<Gtk::Container*>(leaving->get_parent())->get_children()) {
    if (auto* card = dynamic_cast<OrderCard*>(child)) {
      column.push_back(card);
    }
  }
  const auto place = std::find(column.begin(), column.end(), leaving) - column.begin();
  column.erase(column.begin() + place);
  ASSERT_FALSE(column.empty()) << "the column keeps other cards";
  const std::string taker = column[std::min<std::size_t>(place, column.size() - 1)]->order().id;

  leaving->grab_focus();
  key(GDK_KEY_Tab);
  ASSERT_EQ(test::focusedName(*window_), "Finalizar, pedido #303");
  const std::vector<Gtk::Widget*> focusWent = pressWatchingTheFocus("q-finish");
  EXPECT_EQ(page.kanban()->cardFor("q-finish"), nullptr) << "the card left the columns";
  EXPECT_EQ(std::count(focusWent.begin(), focusWent.end(), nullptr), 0)
      << "the focus was on nothing while the card went (" << focusWent.size() << " moves)";
  OrderCard* took = page.kanban()->cardFor(taker);
  ASSERT_NE(took, nullptr);
  EXPECT_EQ(test::focusIn(*window_), took) << test::focusedName(*window_);

  // The question asked next takes the focus and reads as a dialog; Escape
  // gives it back to the card in the finished one's place.
  Task<std::optional<bool>> asked = AppDialog::confirm(
      page, "Deseja emitir a nota fiscal deste pedido?", "Pedido #303", "Emitir", "Voltar");
  settle();
  Gtk::Widget* dialog = test::focusIn(*window_);
  ASSERT_NE(dialog, nullptr);
  while (dialog != nullptr && test::accessibleRole(*dialog) != "dialog") {
    dialog = dialog->get_parent();
  }
  ASSERT_NE(dialog, nullptr) << test::focusedName(*window_) << " is in no dialog";
  EXPECT_EQ(test::accessibleName(*dialog), "Deseja emitir a nota fiscal deste pedido?");
  key(GDK_KEY_Escape);
  EXPECT_EQ(test::focusIn(*window_), page.kanban()->cardFor(taker)) << test::focusedName(*window_);
}

// The list and the cards view are made anew when an order changes: the
// focus on a finished order's row or card goes to its entry made anew (or
// the one in its place), never through nothing nor to the view's first
// control, where the view being shown would put it.
TEST_F(BoardKeyboardTest, TheListAndCardsViewsHandTheFocusOnWhenAnOrderLeaves) {
  seedQuickOrders();
  DashboardPage& page = openBoard();
  test::giveKeyboardFocus(*window_);
  struct Case {
    OrdersViewMode mode;
    const char* entry;
    const char* orderId;
    const char* action;
  };
  for (const Case& c : {Case{OrdersViewMode::list, "order-row-", "q-pickup", "Retirado, pedido #305"},
                        Case{OrdersViewMode::cards, "order-card-", "q-delivered",
                             "Entregue, pedido #304"}}) {
    SCOPED_TRACE(c.action);
    page.toolbar().viewModes().button(c.mode).grab_focus();
    key(GDK_KEY_space);
    Gtk::Widget* view = page.currentView();
    ASSERT_NE(view, nullptr);
    Gtk::Widget* entry = findByName(*view, std::string(c.entry) + c.orderId);
    ASSERT_NE(entry, nullptr);
    entry->grab_focus();
    for (int tab = 0; tab < 4 && test::focusedName(*window_) != c.action; ++tab) {
      key(GDK_KEY_Tab);
    }
    ASSERT_EQ(test::focusedName(*window_), c.action);
    const std::vector<Gtk::Widget*> focusWent = pressWatchingTheFocus(c.orderId);
    EXPECT_EQ(std::count(focusWent.begin(), focusWent.end(), nullptr), 0)
        << "the focus was on nothing while the view was made anew";
    Gtk::Widget* focus = test::focusIn(*window_);
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(page.currentView(), view) << "the view was made anew";
    Gtk::Widget* holder = focus;
    while (holder != nullptr && holder->get_name().rfind(c.entry, 0) != 0) {
      holder = holder->get_parent();
    }
    ASSERT_NE(holder, nullptr) << "the focus left the orders: " << test::focusedName(*window_);
    EXPECT_TRUE(holder->is_ancestor(*page.currentView())) << "the focus stayed in the old view";
    // These views keep the day's finished orders: the focus is on the
    // order's own entry made anew, else on the one in its place.
    if (Gtk::Widget* same = findByName(*page.currentView(), std::string(c.entry) + c.orderId)) {
      EXPECT_EQ(holder, same) << test::focusedName(*window_);
    }
  }
}

TEST_F(BoardKeyboardTest, TheViewButtonsAreOneChoiceAndTheShownOneIsSelected) {
  seedQuickOrders();
  DashboardPage& page = openBoard();
  test::giveKeyboardFocus(*window_);
  ViewModeSelector& modes = page.toolbar().viewModes();
  const auto chosen = [&](OrdersViewMode mode) {
    return test::hasAccessibleState(modes.button(mode), ATK_STATE_CHECKED);
  };
  struct Mode {
    OrdersViewMode mode;
    const char* name;
  };
  // The names are the buttons' own words.
  for (const Mode& mode : {Mode{OrdersViewMode::kanban, "Kanban"}, Mode{OrdersViewMode::list, "Lista"},
                           Mode{OrdersViewMode::cards, "Cards"}}) {
    EXPECT_EQ(test::accessibleRole(modes.button(mode.mode)), "radio button") << mode.name;
    EXPECT_EQ(test::accessibleName(modes.button(mode.mode)), mode.name);
  }
  EXPECT_TRUE(chosen(OrdersViewMode::kanban));
  EXPECT_FALSE(chosen(OrdersViewMode::list));
  modes.button(OrdersViewMode::kanban).grab_focus();
  key(GDK_KEY_Right);
  ASSERT_EQ(test::focusIn(*window_), &modes.button(OrdersViewMode::list));
  key(GDK_KEY_space);
  EXPECT_NE(dynamic_cast<OrdersTableView*>(page.currentView()), nullptr);
  EXPECT_TRUE(chosen(OrdersViewMode::list));
  EXPECT_FALSE(chosen(OrdersViewMode::kanban));
  EXPECT_EQ(test::focusIn(*window_), &modes.button(OrdersViewMode::list)) << "the focus stays";

  // The list's rows read as their orders too, and their buttons as theirs.
  auto* table = dynamic_cast<OrdersTableView*>(page.currentView());
  ASSERT_NE(table, nullptr);
  Gtk::Widget* row = nullptr;
  for (Gtk::Widget* candidate : table->rows()) {
    if (candidate->get_name() == "order-row-q-table") {
      row = candidate;
    }
  }
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(test::accessibleName(*row).rfind("Pedido #306, ", 0), 0U) << test::accessibleName(*row);
  row->grab_focus();
  key(GDK_KEY_Tab);
  EXPECT_EQ(test::focusedName(*window_), "Fechar conta, pedido #306");
}

}  // namespace
}  // namespace dashboard_page_test
}  // namespace pdv
