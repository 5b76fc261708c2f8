// A combo sold from the demo store, end to end: the real program signs in
// against the stand-in server (its own process), opens "Combo Lanche", lets
// auto fill place the side dish, configures the burger, takes the soda path
// and confirms; the cart holds the combo's lines, adding up to its price
// (the burger's running campaign does not cut them); the combo is opened
// again from the cart and its burger changed. Screenshots of each step.
#include <gtest/gtest.h>

#include <string>

#include "pdv/chrome/sidebar_destination.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/pages/order_editor/combo/combo_group_section.h"
#include "pdv/pages/order_editor/product_detail/widgets/configurator_sections.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/shell/app_sidebar.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/editor_driver.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace combo_e2e_test {
namespace {

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

// The scenario finds the combo's card and its options by these ids, not by the names shown on
// screen.
constexpr const char* kComboLanche = "c2c2c2c2-0000-4000-8000-000000000001";
constexpr const char* kXBurguer = "66666666-0000-4000-8000-000000000001";
constexpr const char* kXBacon = "66666666-0000-4000-8000-000000000005";
constexpr const char* kRefri = "66666666-0000-4000-8000-000000000003";

// Sums, in cents, the lines that belong to a combo and skips the others. A cart without combo
// lines gives 0, which the scenario reads as "not there yet". The line count is optional and is
// overwritten, not added to, so one variable can serve several calls.
std::int64_t comboSum(const OrderModel& order, std::size_t* lines = nullptr) {
  std::int64_t sum = 0;
  std::size_t count = 0;
  for (const OrderItem& line : order.items) {
    if (line.combo) {
      sum += line.totalPriceCents;
      ++count;
    }
  }
  if (lines != nullptr) {
    *lines = count;
  }
  return sum;
}

// Runs in the child process started by the test below. It returns void because gtest's ASSERT
// macros leave the function with a bare return.
void sellAComboFromTheDemoStore() {
  RunningApp app;
  test::signInToDashboard(app, "operador@demo.local");
  // A fatal failure inside the sign-in helper only leaves the helper, so it has to be looked for
  // here before going on.
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  AppSidebar* sidebar = app.shown<AppSidebar>();
  ASSERT_NE(sidebar, nullptr);
  sidebar->tileFor(SidebarDestination::cardapio)->clicked();
  ASSERT_TRUE(app.waitUntil([&] { return app.location().starts_with("/orders/new/"); }));
  // The rest of the location after the prefix is the tab's id, the key under which the cart is
  // read from orderTabProvider.
  const std::string tab = app.location().substr(std::string("/orders/new/").size());
  ProductsPage* page = nullptr;
  ComboCard* card = nullptr;
  // Page and card are looked up afresh on each poll, and the card stays null until the page has
  // one for this combo.
  ASSERT_TRUE(app.waitUntil([&] {
    page = app.shown<ProductsPage>();
    card = page != nullptr ? page->comboCard(kComboLanche) : nullptr;
    return card != nullptr;
  }));
  step("catalog");

  card->tap();
  ASSERT_TRUE(app.waitUntil([&] { return test::comboCount(app, "slot-batata") == "1/1"; }))
      << "auto fill places the lone side dish";
  // The sandwich has more than one option (X-Burguer now, X-Bacon later), so its place must still
  // be empty after auto fill.
  EXPECT_EQ(test::comboCount(app, "slot-lanche"), "0/1");
  app.screenshot("e2e_combo_1_opened");
  step("auto fill");

  test::tapComboOption(app, "slot-lanche", kXBurguer);
  test::addFromProductConfigurator(app);
  ASSERT_TRUE(app.waitUntil([&] { return test::comboCount(app, "slot-lanche") == "1/1"; }))
      << "the configured sandwich fills its place";
  test::clickNamed(app, "combo-path-slot-refri");
  test::tapComboOption(app, "slot-refri", kRefri);
  ASSERT_TRUE(app.waitUntil([&] { return test::comboCount(app, "slot-refri") == "1/1"; }));
  ProductDetailBottomBar* bar = test::topConfiguratorBar(app);
  ASSERT_NE(bar, nullptr);
  // The price has a no-break space (U+00A0) after "R$"; an ordinary space would not match.
  EXPECT_EQ(bar->priceText(), "R$\u00A039,90");
  ASSERT_TRUE(bar->mainButton().get_sensitive());
  app.screenshot("e2e_combo_2_assembled");
  bar->mainButton().clicked();
  ASSERT_TRUE(app.waitUntil([&] { return test::configuratorBars(app) == 0; }));
  ASSERT_TRUE(app.waitUntil([&] {
    return comboSum(app.container().read(orderTabProvider(tab))) > 0;
  })) << "the combo reaches the cart";
  const OrderModel& order = app.container().read(orderTabProvider(tab));
  std::size_t lines = 0;
  EXPECT_EQ(comboSum(order, &lines), 3990) << "the shares add up to the combo price";
  EXPECT_EQ(lines, 3u);
  EXPECT_EQ(order.totalPriceCents, 3990);
  app.screenshot("e2e_combo_3_cart");
  step("confirmed");

  // One combo is in the cart, so whichever combo line is read last gives the code that names its
  // edit button.
  std::string code;
  for (const OrderItem& line : order.items) {
    if (line.combo) {
      code = line.combo->code;
    }
  }
  test::clickNamed(app, "cart-edit-combo-" + code);
  ASSERT_TRUE(app.waitUntil([&] { return test::comboCount(app, "slot-lanche") == "1/1"; }));
  EXPECT_EQ(test::topConfiguratorBar(app)->mainLabel(), "Atualizar");
  test::tapComboOption(app, "slot-lanche", kXBacon);
  test::addFromProductConfigurator(app);
  EXPECT_EQ(test::topConfiguratorBar(app)->priceText(), "R$\u00A042,90")
      << "X-Bacon costs 3,00 more";
  app.screenshot("e2e_combo_4_editing");
  test::topConfiguratorBar(app)->mainButton().clicked();
  ASSERT_TRUE(app.waitUntil([&] { return test::configuratorBars(app) == 0; }));
  // Waits for any sum other than 3990 instead of for 4290, so a wrong price shows up below with
  // its value and not as a timeout.
  ASSERT_TRUE(app.waitUntil([&] {
    return comboSum(app.container().read(orderTabProvider(tab))) != 3990;
  })) << "the change reaches the cart";
  const OrderModel& edited = app.container().read(orderTabProvider(tab));
  // 3990 plus the 300 that X-Bacon costs more. A second combo beside the first would give 3990 +
  // 4290 = 8280.
  EXPECT_EQ(comboSum(edited, &lines), 4290);
  EXPECT_EQ(lines, 3u) << "the combo is replaced, not added to";
  app.screenshot("e2e_combo_5_changed");
  step("changed");
  // Failed EXPECTs let the scenario run on to this point; the orderly close is only for a run
  // without failures.
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

// The initializer registers the scenario before main runs. The name must equal the one given to
// runDemoScenario.
[[maybe_unused]] const bool kComboScenarios = [] {
  test::registerScenario("SellAComboFromTheDemoStore", sellAComboFromTheDemoStore);
  return true;
}();

TEST(ComboEndToEnd, AssembleAComboConfirmItAndChangeItFromTheCart) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  const test::ChildRun run =
      test::runDemoScenario("SellAComboFromTheDemoStore", "combo-token", "demo-combo-senha");
  // These names must match the step() calls exactly. A step can be reached despite a failed EXPECT
  // before it, so the exit status is checked as well.
  EXPECT_TRUE(run.reached("catalog")) << run.output;
  EXPECT_TRUE(run.reached("auto fill")) << run.output;
  EXPECT_TRUE(run.reached("confirmed")) << run.output;
  EXPECT_TRUE(run.reached("changed")) << run.output;
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
}

}  // namespace
}  // namespace combo_e2e_test
}  // namespace pdv
