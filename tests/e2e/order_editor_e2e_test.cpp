// Selling from the demo store, end to end: the real program signs in against
// the stand-in server (its own process), opens a new order from the
// sidebar, finds the demo catalog by category with prices and pictures,
// searches without accents, adds a product at once, opens a second tab and
// switches between the two; the wide and the narrow catalog are kept as
// screenshots.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "pdv/chrome/sidebar_destination.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/auth/login_screen.h"
#include "pdv/pages/order_editor/order_catalog_view.h"
#include "pdv/pages/order_editor/order_editor_host.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/order_tab_strip.h"
#include "pdv/pages/order_editor/widgets/products_search_field.h"
#include "pdv/shell/app_sidebar.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace order_editor_e2e_test {
namespace {

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

constexpr const char* kEmail = "operador@demo.local";

// A card of the page, once it has been made.
ProductCard* cardOf(RunningApp& app, ProductsPage& page, const std::string& productId) {
  ProductCard* card = nullptr;
  // Polls until the page can give the card, and the lambda writes each answer to `card`. If the
  // wait runs out, `card` is still null, so callers assert on the result before they tap it.
  app.waitUntil([&] {
    card = page.productCard(productId);
    return card != nullptr;
  });
  return card;
}

// The shown catalog once its cards are in, with the active tab's page.
ProductsPage* catalogPage(RunningApp& app) {
  ProductsPage* page = nullptr;
  // The page is looked up afresh on every poll, because a tab switch or a new layout can put
  // another page on screen. A list with no cards yet doesn't count as ready.
  app.waitUntil([&] {
    page = app.shown<ProductsPage>();
    return page != nullptr && page->contentState() == "list" && page->cardCount() > 0;
  });
  return page;
}

// Reads a tab's draft by its id, whichever tab is on screen. The checks at the end rely on this to
// compare both drafts while only the first is shown.
const OrderModel& draftOf(RunningApp& app, const std::string& tabId) {
  return app.container().read(orderTabProvider(tabId));
}

void sellFromTheDemoStore() {
  RunningApp app;
  test::signInToDashboard(app, kEmail);
  // A fatal assertion leaves only the function it stands in, so a failed sign-in has to be looked
  // for here before the scenario goes on.
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  step("signed in");

  AppSidebar* sidebar = app.shown<AppSidebar>();
  ASSERT_NE(sidebar, nullptr);
  Gtk::Button* newOrder = sidebar->tileFor(SidebarDestination::cardapio);
  ASSERT_NE(newOrder, nullptr);
  newOrder->clicked();
  ASSERT_TRUE(app.waitUntil([&] { return app.location().starts_with("/orders/new/"); }))
      << app.location();
  // What follows the prefix is the tab's id: "/orders/new/abc" gives "abc". The same id is the key
  // for draftOf and for the way back to this tab.
  const std::string firstTab = app.location().substr(std::string("/orders/new/").size());
  ProductsPage* page = catalogPage(app);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->categoryChipLabels(),
            (std::vector<std::string>{"Todos", "Lanches", "Pizzas", "Porções", "Bebidas",
                                      "Sobremesas", "Por quilo"}));
  EXPECT_EQ(page->sectionTitles(),
            (std::vector<std::string>{"Combos", "Lanches", "Pizzas", "Porções", "Bebidas",
                                      "Sobremesas", "Por quilo"}));
  ProductCard* burger = nullptr;
  // The card can be there before its discount is, so the wait asks for the badge as well; the
  // price checks below need both.
  ASSERT_TRUE(app.waitUntil([&] {
    burger = page->productCard("66666666-0000-4000-8000-000000000001");
    return burger != nullptr && burger->discountBadgeText().has_value();
  })) << "the running campaign reaches the card";
  EXPECT_EQ(burger->discountBadgeText(), "-10%");
  // 24,90 less 10% is 22,41. The space after "R$" is a no-break space, and a plain one would not
  // compare equal.
  EXPECT_EQ(burger->strikePriceText(), "R$\u00A024,90");
  EXPECT_EQ(burger->priceText(), "R$\u00A022,41");
  EXPECT_TRUE(app.awaitPictures()) << "the products' pictures come from the server";
  app.screenshot("e2e_editor_1_catalog_wide");
  step("catalog");

  // No accents typed, accented name found.
  app.type(page->searchField(), "acai");
  EXPECT_TRUE(app.waitUntil([&] {
    return page->sectionTitles() == std::vector<std::string>{"Sobremesas"};
  })) << "the search leaves one section";
  EXPECT_NE(page->productCard("66666666-0000-4000-8000-000000000018"), nullptr);
  page->searchField().clear();
  // Seven is the number of section titles checked before the search.
  EXPECT_TRUE(app.waitUntil([&] { return page->sectionTitles().size() == 7U; }))
      << "an empty search shows the whole catalog again";
  step("search");

  // The narrow layout: its cart bar counts what a tap adds at once.
  app.window().resize(860, 760);
  // cartBar() can be null until the narrow layout is in place, and the count and total below are
  // read through it.
  app.waitUntil([&] {
    auto* view = app.shown<OrderCatalogView>();
    return view != nullptr && view->cartBar() != nullptr;
  });
  auto* catalog = app.shown<OrderCatalogView>();
  ASSERT_NE(catalog, nullptr);
  // Fetched again after the resize, so that the tap goes to a card of the page now on screen.
  page = catalogPage(app);
  ASSERT_NE(page, nullptr);
  ProductCard* misto = cardOf(app, *page, "66666666-0000-4000-8000-000000000002");
  ASSERT_NE(misto, nullptr);
  misto->tap();
  ASSERT_TRUE(app.waitUntil([&] { return catalog->cartBar()->countText() == "1 item"; }))
      << catalog->cartBar()->countText();
  // One unit in a cart that was empty, so the total is the product's own price.
  EXPECT_EQ(catalog->cartBar()->totalText(), "R$\u00A012,90");
  EXPECT_TRUE(app.awaitPictures());
  app.screenshot("e2e_editor_2_catalog_narrow");
  step("quick add");

  // A second tab has its own draft; switching keeps both.
  app.window().resize(1280, 800);
  auto* host = app.shown<OrderEditorHost>();
  ASSERT_NE(host, nullptr);
  host->strip().newTabButton().clicked();
  // The first tab's location already has this prefix, so the prefix alone would hold at once. Only
  // the changed id shows that the new tab is open.
  ASSERT_TRUE(app.waitUntil([&] {
    return app.location().starts_with("/orders/new/") &&
           app.location() != "/orders/new/" + firstTab;
  }));
  const std::string secondTab = app.location().substr(std::string("/orders/new/").size());
  page = catalogPage(app);
  ASSERT_NE(page, nullptr);
  ProductCard* cheeseBread = cardOf(app, *page, "66666666-0000-4000-8000-000000000007");
  ASSERT_NE(cheeseBread, nullptr);
  cheeseBread->tap();
  // Exactly one item also shows that the first tab's product was not carried into this draft.
  ASSERT_TRUE(app.waitUntil([&] { return draftOf(app, secondTab).items.size() == 1; }));
  host->strip().switchTo(firstTab);
  ASSERT_TRUE(app.waitForLocation("/orders/new/" + firstTab));
  // Fatal, because the next line indexes the first item. The second draft's size was already
  // asserted above.
  ASSERT_EQ(draftOf(app, firstTab).items.size(), 1u);
  EXPECT_EQ(draftOf(app, firstTab).items[0].product.name, "Misto Quente");
  EXPECT_EQ(draftOf(app, secondTab).items[0].product.name, "Pão de Queijo");
  EXPECT_EQ(app.container().read(openOrdersProvider).tabs.size(), 2u);
  app.screenshot("e2e_editor_3_two_tabs");
  step("two tabs");
  // EXPECT failures don't stop the scenario, so they are gathered here; the closing step runs only
  // when nothing has failed.
  if (::testing::Test::HasFailure()) {
    return;
  }

  test::closeAndAwaitExit(app);
}

// The initializer runs before main and files the scenario under its name. The test below asks for
// it by the same string, so the two must change together.
[[maybe_unused]] const bool kScenarios = [] {
  test::registerScenario("SellFromTheDemoStore", sellFromTheDemoStore);
  return true;
}();

TEST(OrderEditorEndToEnd, SignInOpenAnOrderSearchAddAndSwitchTabs) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  const test::ChildRun run =
      test::runDemoScenario("SellFromTheDemoStore", "editor-token", "demo-editor-senha");
  // These names must match the scenario's step() calls word for word. Being EXPECTs, they report
  // every step that was missed, each with the child's output.
  EXPECT_TRUE(run.reached("catalog")) << run.output;
  EXPECT_TRUE(run.reached("search")) << run.output;
  EXPECT_TRUE(run.reached("quick add")) << run.output;
  EXPECT_TRUE(run.reached("two tabs")) << run.output;
  // Reaching the last step is not enough: the child must also end by itself with status 0, which
  // covers the closing after "two tabs".
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
}

}  // namespace
}  // namespace order_editor_e2e_test
}  // namespace pdv
