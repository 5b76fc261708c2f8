// The order type of a new order in the real program against the stand-in
// server (its own process): the operator switches a sale between counter,
// command, table and delivery, picks a free table from the grid, then
// schedules the delivery into one of the windows the server offers and sees
// the window on the order. Screenshots of each step are kept.
#include <gtest/gtest.h>

#include <string>

#include "pdv/display/table_card_texts.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/order/scheduling_rules.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/order_type/order_type_panel.h"
#include "pdv/pages/order_editor/order_type/schedule_field.h"
#include "pdv/pages/order_editor/order_type/table_selector.h"
#include "pdv/widgets/kit/table_card.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace order_type_e2e_test {
namespace {

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

// Drives one scenario in a child process, which reports its progress as named steps, and the test
// judges those steps and the exit status. The scenario acts on the widgets and, after each choice,
// reads the tab's draft order back from the container, so the screen and the stored order are both
// checked. The parts build on one draft in order: command, table, then delivery, whose schedule
// can only be picked once the delivery's fields are shown. The panel and its fields are looked up
// again at each wait instead of being kept.
constexpr const char* kEmail = "operador@demo.local";
constexpr const char* kMistoQuente = "66666666-0000-4000-8000-000000000002";

// Null while no checkout is shown or it has no desktop layout, so a caller that polls can simply
// try again.
OrderTypePanel* typePanel(RunningApp& app) {
  auto* checkout = app.shown<CheckoutScreen>();
  return checkout != nullptr && checkout->desktop() != nullptr
             ? &checkout->desktop()->orderTypePanel()
             : nullptr;
}

// Presses the type's chip; the fields the type shows, once they are there.
template <class Fields>
Fields* pickType(RunningApp& app, OrderType type) {
  OrderTypePanel* panel = typePanel(app);
  if (panel == nullptr) {
    return nullptr;
  }
  for (OrderTypeChip* chip : panel->selector().chips()) {
    if (chip->type() == type) {
      chip->clicked();
      Fields* fields = nullptr;
      // The panel is fetched anew at each poll, and the cast gives null while another type's
      // fields are still there. If the wait runs out, fields is null from the last poll and the
      // caller gets that, so the wait's own result can be ignored.
      app.waitUntil([&] {
        OrderTypePanel* shown = typePanel(app);
        fields = shown != nullptr ? dynamic_cast<Fields*>(shown->fields()) : nullptr;
        return fields != nullptr;
      });
      return fields;
    }
  }
  return nullptr;
}

void chooseTheOrderType() {
  RunningApp app;
  test::signInToDashboard(app, kEmail);
  // A fatal failure inside a helper returns from that helper only; the scenario has to stop itself
  // here.
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  step("signed in");

  const std::string tab = test::startSaleAtCheckout(app, kMistoQuente);
  ASSERT_FALSE(tab.empty());
  ASSERT_TRUE(app.waitUntil([&] {
    OrderTypePanel* panel = typePanel(app);
    return panel != nullptr && panel->selector().chips().size() == 4;
  })) << "counter, delivery, table and command";
  // Reads the provider at each call, so each check sees the draft as it is at that moment.
  const auto draft = [&]() -> const OrderModel& {
    return app.container().read(orderTabProvider(tab));
  };
  step("checkout");

  auto* command = pickType<CommandFields>(app, OrderType::command);
  ASSERT_NE(command, nullptr) << "the command's fields";
  // The code must be in the draft as soon as the typing returns: the checks below do not wait.
  app.type(command->codeField().entry(), "27");
  ASSERT_TRUE(draft().command.has_value());
  EXPECT_EQ(draft().command->code, "27");
  app.screenshot("e2e_order_type_1_command");

  ASSERT_NE(pickType<TableFields>(app, OrderType::table), nullptr) << "the table's fields";
  TableFields* table = nullptr;
  // The fields can be there before the grid is, so the wait also asks for a selector with at least
  // one card.
  ASSERT_TRUE(app.waitUntil([&] {
    table = dynamic_cast<TableFields*>(typePanel(app)->fields());
    return table != nullptr && table->selector() != nullptr && !table->selector()->cards().empty();
  })) << "the demo store's tables in a grid";
  TableCard* free = nullptr;
  for (TableCard* card : table->selector()->cards()) {
    if (free == nullptr && card->status().get_text() == "LIVRE") {
      free = card;
    }
  }
  ASSERT_NE(free, nullptr);
  // Taken before the press, to compare the draft with what the card showed when it was picked.
  const std::string number = free->number().get_text();
  // A zeroed event with only its type and button set stands for a left-button release; its window
  // and coordinates stay empty. The signal returns a gboolean, so the emission needs the address
  // of handled.
  GdkEventButton release{};
  release.type = GDK_BUTTON_RELEASE;
  release.button = 1;
  gboolean handled = FALSE;
  g_signal_emit_by_name(free->gobj(), "button-release-event", &release, &handled);
  ASSERT_TRUE(app.waitUntil([&] { return draft().table.has_value(); }));
  EXPECT_EQ(TableCardTexts::number(draft().table->number), number);
  app.screenshot("e2e_order_type_2_table");
  step("table " + number);

  ASSERT_NE(pickType<DeliveryFields>(app, OrderType::delivery), nullptr) << "the delivery's fields";
  DeliveryFields* delivery = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    delivery = dynamic_cast<DeliveryFields*>(typePanel(app)->fields());
    return delivery != nullptr && delivery->scheduleField().row() != nullptr &&
           delivery->scheduleField().state().kind == ScheduleRowKind::available;
  })) << "the stand-in server schedules deliveries";
  delivery->scheduleField().row()->actions().at(0)->clicked();
  ScheduleSlotPicker* picker = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    picker = app.shown<ScheduleSlotPicker>();
    return picker != nullptr && !picker->slotButtons().empty();
  }));
  app.screenshot("e2e_order_type_3_slots");
  Gtk::Button* first = nullptr;
  // Keeps the first window that can be pressed; insensitive buttons are passed over.
  for (Gtk::Button* button : picker->slotButtons()) {
    if (first == nullptr && button->get_sensitive()) {
      first = button;
    }
  }
  ASSERT_NE(first, nullptr);
  first->clicked();
  ASSERT_TRUE(app.waitUntil([&] { return draft().schedule.has_value(); }));
  // The expected text is built from the draft's own schedule, as the windows offered are not fixed
  // in the test.
  const std::optional<std::string> window = formatScheduleWindow(draft());
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitUntil([&] {
    delivery = dynamic_cast<DeliveryFields*>(typePanel(app)->fields());
    return delivery != nullptr && delivery->scheduleField().state().value == *window;
  })) << "the window shows on the order";
  app.screenshot("e2e_order_type_4_scheduled");
  step("scheduled " + *window);
  // EXPECT failures do not stop the scenario, so they are looked at here, before the orderly
  // close.
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

// The lambda runs during static initialisation, before main, so the scenario is registered by the
// time a name is looked up. The name must match the one given to runDemoScenario.
[[maybe_unused]] const bool kScenarios = [] {
  test::registerScenario("ChooseTheOrderType", chooseTheOrderType);
  return true;
}();

TEST(OrderTypeEndToEnd, CommandTableAndAScheduledDeliveryAgainstTheServer) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  const test::ChildRun run =
      test::runDemoScenario("ChooseTheOrderType", "order-type-token", "demo-order-type-senha");
  EXPECT_TRUE(run.reached("checkout")) << run.output;
  // Only the beginning of the step is given, because the table's number follows it.
  EXPECT_TRUE(run.reached("table ")) << run.output;
  EXPECT_TRUE(run.reached("scheduled ")) << run.output;
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
}

}  // namespace
}  // namespace order_type_e2e_test
}  // namespace pdv
