// The editor host and its tabs on a real window: routes opening and
// activating tabs, stored orders loaded by their editor, the strip's chips
// and clock, closing (and asking before discarding lines), steps and back.
#include <gtest/gtest.h>

#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/order_catalog_view.h"
#include "pdv/pages/order_editor/order_tab_editor.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/pages/order_editor/widgets/order_tab_strip.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "ui/widgets/state_panels.h"

namespace pdv {
namespace order_editor_host_test {
namespace {

using namespace std::chrono_literals;

// Gives the host tests one ready-made stored order and a short way to read the strip, on top of
// the window, router and providers that EditorFixture sets up.
class OrderEditorHostTest : public test::EditorFixture {
 protected:
  // A pending table order with one line, whose fields are chosen for what the chip shows: control
  // and customer name make the title, age and total the subtitle. It is only built here; a test
  // decides whether to store it in the registry or hand it to the route.
  OrderModel storedOrder(const std::string& id, const std::string& control) {
    OrderModel order;
    order.id = id;
    order.tenantId = test::kTenant;
    order.storeId = test::kStore;
    order.control = control;
    order.type = "table";
    order.saleschannel = "pdv";
    order.statusCurrent = "pending";
    order.customer = OrderCustomer{};
    order.customer->id = "c1";
    // The spaces around the name are deliberate: the chip is expected to read "Ana", so the title
    // has to trim the name and keep its first word.
    order.customer->name = "  Ana Maria ";
    order.items = {test::unitLine("burger", 2490, 2, 4980)};
    order.items[0].id = "line-1";
    // Kept equal to the one line, 2 × 2490 = 4980 cents, which the chip shows as R$ 49,80.
    order.totalPriceCents = 4980;
    // Counted back from the fixture's own clock, so the age is exactly 65 minutes and the chip
    // reads 01:05 however long the test takes to run.
    order.createdAt = std::chrono::floor<std::chrono::microseconds>(time_.nowUtc()) - 65min;
    order.updatedAt = order.createdAt;
    return order;
  }

  // Titles in the strip's order, so back() is the chip of the tab opened last.
  std::vector<std::string> chipTitles() {
    std::vector<std::string> titles;
    for (OrderTabChip* chip : editor_->strip().chips()) {
      titles.push_back(chip->title());
    }
    return titles;
  }
};

// Walks the ways a route can end up as a tab: a new draft, a tab already open, a stored order
// known by id, an order passed along, and an id nobody has.
TEST_F(OrderEditorHostTest, RoutesOpenAndActivateTabsAndStoredOrdersLoadThemselves) {
  seedCatalog();
  open("/orders/new/tab-a");
  ASSERT_EQ(tabs().tabs.size(), 1u);
  EXPECT_EQ(tabs().activeId, "tab-a");
  EXPECT_EQ(chipTitles(), std::vector<std::string>{"Novo Pedido"});
  ASSERT_NE(editor_->activeEditor(), nullptr);
  EXPECT_EQ(editor_->activeEditor()->view(), OrderTabEditor::View::catalog);

  go(PdvRoutes::orderNew("tab-b"));
  // Going back to tab-a must find the tab already there; a second one for the same id would make
  // the count 3.
  go(PdvRoutes::orderNew("tab-a"));
  EXPECT_EQ(tabs().tabs.size(), 2u) << "an open tab is only activated";
  EXPECT_EQ(tabs().activeId, "tab-a");

  // Without the order in hand the tab gets the id and its editor reads it.
  registry_->orders.upsert(storedOrder("ord-1", "12"));
  go(PdvRoutes::order("ord-1"));
  // Asserted rather than expected, because the next line dereferences the active tab.
  ASSERT_EQ(tabs().activeId, "ord-1");
  EXPECT_EQ(tabs().activeTab()->orderId, "ord-1");
  EXPECT_EQ(draft("ord-1").state().control, "12");
  EXPECT_EQ(editor_->activeEditor()->view(), OrderTabEditor::View::checkout)
      << "a stored order opens at its checkout";
  EXPECT_EQ(chipTitles().back(), "#12 \u00B7 Ana");
  EXPECT_EQ(editor_->strip().chips().back()->subtitle(), "01:05 \u00B7 R$\u00A049,80");
  // One minute on the same clock takes the order from 65 to 66 minutes, so 01:05 becomes 01:06
  // with no change to the order itself.
  advance(60s);
  EXPECT_EQ(editor_->strip().chips().back()->subtitle(), "01:06 \u00B7 R$\u00A049,80")
      << "the strip's clock advances the elapsed time";

  // An order passed along opens loaded; an unknown one says so.
  OrderModel passed = storedOrder("ord-2", "13");
  // This order is never put in the registry, so its draft can only have been filled from the
  // object given with the route.
  go(PdvRoutes::order("ord-2"), passed);
  EXPECT_EQ(draft("ord-2").state().id, "ord-2");
  go(PdvRoutes::order("ord-9"));
  EXPECT_EQ(editor_->activeEditor()->view(), OrderTabEditor::View::notFound);
  EXPECT_TRUE(contains(texts(*editor_), "Pedido n\u00E3o encontrado"));
  // The five are tab-a, tab-b, ord-1, ord-2 and the one for ord-9, whose order was not found.
  EXPECT_EQ(tabs().tabs.size(), 5u) << "the tab stays open";
}

// Covers both ways of closing: a draft with a line has to be confirmed, an empty one goes without
// a question.
TEST_F(OrderEditorHostTest, ClosingAsksBeforeDiscardingLinesThenGoesOn) {
  seedCatalog();
  open("/orders/new/tab-a");
  go(PdvRoutes::orderNew("tab-b"));
  // The product is read from the registry and dereferenced at once, so seedCatalog() has to come
  // first. The add is run to its end here, so the line is on the draft before the cross is
  // pressed.
  test::runToCompletion(draft("tab-b").addItem(*registry_->products.getById("burger")));

  // Unsaved lines: the chip's cross asks first; dismissing keeps the tab.
  editor_->strip().chips()[1]->closeButton().clicked();
  settle();
  // The one thing open in the host is the question; the tab must still be there behind it.
  ASSERT_EQ(host_->openCount(), 1u);
  pressKey(GDK_KEY_Escape);
  EXPECT_EQ(tabs().tabs.size(), 2u);
  // The chip is fetched from the strip again instead of being kept from the first press, so the
  // test doesn't rely on the same widget surviving.
  editor_->strip().chips()[1]->closeButton().clicked();
  settle();
  auto* discard = dynamic_cast<Gtk::Button*>(findByName(*host_, "confirm-ok"));
  ASSERT_NE(discard, nullptr);
  EXPECT_EQ(discard->get_label(), "Descartar");
  discard->clicked();
  settle();
  // Only tab-a is left, and both the tab state and the router must agree on it; a mismatch would
  // show one tab under another's address.
  ASSERT_EQ(tabs().tabs.size(), 1u);
  EXPECT_EQ(tabs().activeId, "tab-a") << "the tab before the closed one";
  EXPECT_EQ(router_->location(), "/orders/new/tab-a");

  // An empty draft closes at once, and the last tab leaves for the board.
  editor_->requestBack();
  settle();
  EXPECT_EQ(host_->openCount(), 0u);
  EXPECT_TRUE(tabs().tabs.empty());
  EXPECT_EQ(router_->location(), "/dashboard");
  EXPECT_TRUE(editor_->showsLoading()) << "\"Carregando...\" without tabs";
}

// The active tab must survive the closing of another one, and a tab opened from somewhere else
// must lead back there.
TEST_F(OrderEditorHostTest, ClosingAnInactiveTabKeepsTheActiveOneAndTheOriginIsHonoured) {
  seedCatalog();
  open("/orders/new/tab-a");
  // This local hides the fixture's open() for the rest of the test, so the window has to be opened
  // before it.
  OpenOrdersNotifier& open = container_.read(openOrdersProvider.notifier());
  // The origin is stored with the tab. Without one, as in the test above, leaving the last tab
  // leads to /dashboard.
  const std::string fromTables = open.openNewTab(std::nullopt, std::string("/tables"));
  go(PdvRoutes::orderNew(fromTables));
  ASSERT_EQ(tabs().activeId, fromTables);

  // Index 0 is tab-a, which is inactive and has no lines, so it closes without a question.
  editor_->strip().chips()[0]->closeButton().clicked();
  settle();
  EXPECT_EQ(tabs().activeId, fromTables);
  EXPECT_EQ(router_->location(), PdvRoutes::orderNew(fromTables));
  editor_->requestBack();
  settle();
  EXPECT_EQ(router_->location(), "/tables") << "the last tab returns to where it came from";
}

// Two tabs at different steps: each has to keep its own while the other is shown, and the step
// history has to record both changes.
TEST_F(OrderEditorHostTest, TabsKeepTheirStepsAndTheCatalogReturnsFromCheckout) {
  seedCatalog();
  open("/orders/new/tab-a");
  // Kept as a raw pointer to be compared further down, where getting the same editor back proves
  // that it was hidden and not rebuilt.
  OrderTabEditor* first = editor_->activeEditor();
  ASSERT_NE(first->catalogView(), nullptr);
  ASSERT_TRUE(first->catalogView()->laidOut());
  // The cart is still empty here; continuing to the checkout doesn't depend on having lines.
  first->catalogView()->cartPanel()->continueButton()->clicked();
  settle();
  EXPECT_EQ(first->view(), OrderTabEditor::View::checkout);

  Gtk::Button& newTab = editor_->strip().newTabButton();
  // Pressed through the pointer at the button's centre instead of emitting clicked(), so the press
  // also has to reach the button on the real window.
  pointAt(newTab, newTab.get_allocated_width() / 2, newTab.get_allocated_height() / 2, true);
  ASSERT_EQ(tabs().tabs.size(), 2u);
  EXPECT_EQ(router_->location(), PdvRoutes::orderNew(*tabs().activeId));
  EXPECT_EQ(editor_->activeEditor()->view(), OrderTabEditor::View::catalog);

  editor_->strip().switchTo("tab-a");
  settle();
  EXPECT_EQ(editor_->activeEditor(), first) << "editors of hidden tabs stay built";
  EXPECT_EQ(first->view(), OrderTabEditor::View::checkout);
  first->checkoutScreen()->addItemsButton().clicked();
  settle();
  EXPECT_EQ(first->view(), OrderTabEditor::View::catalog);
  // Leaving the catalog pushes catalog, and leaving the checkout pushes checkout, so after the
  // round trip the stack holds both in that order.
  EXPECT_EQ(container_.read(orderTabStepProvider("tab-a").notifier()).backStack(),
            (std::vector<OrderTabStep>{OrderTabStep::catalog, OrderTabStep::checkout}))
      << "each step change keeps the one it left";
}

// "+ Novo Pedido" opens a tab wherever the pointer presses it: on its plus,
// its label and the dashed outline drawn over the button.
TEST_F(OrderEditorHostTest, TheNewOrderButtonOpensATabWhereverItIsPressed) {
  seedCatalog();
  open("/orders/new/tab-a");
  Gtk::Button& button = editor_->strip().newTabButton();
  Gtk::Widget* outline = findByName(button, "new-tab-outline");
  ASSERT_NE(outline, nullptr);
  // The dashes run around the plus and the text, clear of both.
  visit(button, [&](Gtk::Widget& piece) {
    // Only the plus and the text are measured; the boxes that hold them, and the outline itself,
    // may well reach the edges.
    if (dynamic_cast<Gtk::Image*>(&piece) == nullptr &&
        dynamic_cast<Gtk::Label*>(&piece) == nullptr) {
      return;
    }
    int x = 0;
    int y = 0;
    // The assertion leaves this visitor call only; the walk goes on with the next piece.
    ASSERT_TRUE(piece.translate_coordinates(*outline, 0, 0, x, y));
    // The piece is placed in the outline's coordinates and needs 6 px free at the sides and 4 px
    // above and below. In an outline 150 px wide, for example, it may start at 6 and end at 144.
    EXPECT_GE(x, 6);
    EXPECT_GE(y, 4);
    EXPECT_LE(x + piece.get_allocated_width(), outline->get_allocated_width() - 6);
    EXPECT_LE(y + piece.get_allocated_height(), outline->get_allocated_height() - 4);
  });
  // The points are chosen on the outline but pointAt() takes them relative to the button, so each
  // is moved by the outline's offset within it.
  const auto onOutline = [&](int x, int y) {
    int bx = 0;
    int by = 0;
    EXPECT_TRUE(outline->translate_coordinates(button, x, y, bx, by));
    return std::pair{bx, by};
  };
  const int w = outline->get_allocated_width();
  const int h = outline->get_allocated_height();
  const struct {
    const char* where;
    std::pair<int, int> point;
  } presses[] = {
      {"centre", onOutline(w / 2, h / 2)},
      {"plus", onOutline(12, h / 2)},
      {"outline's left edge", onOutline(1, h / 2)},
      {"outline's top edge", onOutline(w / 2, 1)},
      {"outline's bottom right corner", onOutline(w - 3, h - 3)},
  };
  // Starts at the tab opened by the route. Each press must add exactly one, so the five presses
  // take the count from 1 to 6; a press that is lost or counted twice stops the test at its own
  // point.
  std::size_t open = 1;
  for (const auto& press : presses) {
    SCOPED_TRACE(press.where);
    pointAt(button, press.point.first, press.point.second, true);
    ASSERT_EQ(tabs().tabs.size(), ++open);
    EXPECT_EQ(router_->location(), PdvRoutes::orderNew(*tabs().activeId));
  }
  screenshot("order_tabs_opened_by_pointer");
}

}  // namespace
}  // namespace order_editor_host_test
}  // namespace pdv
