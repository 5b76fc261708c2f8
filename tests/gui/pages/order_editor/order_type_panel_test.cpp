// The order type panel in the checkout of a new order: switching between
// counter, delivery, table and command, choosing a table from the grid and
// a window from the slot picker (the server's answer comes from a scripted
// remote call).
#include "pdv/pages/order_editor/order_type/order_type_panel.h"

#include <gtest/gtest.h>

#include "core/sync/server_clock.h"
#include "pdv/editor/order_tab_step.h"
#include "pdv/order/scheduling_rules.h"
#include "pdv/order/scheduling_slots_service.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/order_tab_editor.h"
#include "pdv/pages/order_editor/order_type/schedule_field.h"
#include "pdv/pages/order_editor/order_type/table_selector.h"
#include "pdv/pages/order_editor/selection/courier_selection_panel.h"
#include "pdv/pages/order_editor/selection/selection_cards.h"
#include "pdv/widgets/kit/table_card.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/keyboard.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace order_type_panel_test {
namespace {

using namespace std::chrono_literals;

// The server's windows: two today-or-later slots, one nearly full.
struct ScriptedSlots {
  // Sent to the service in this order, which is also the order the picker's buttons are checked
  // in.
  std::vector<SchedulingSlot> slots;
  bool enabled = true;
  // Makes the call answer with a timeout instead of slots. It is read on each call, so a test sets
  // it before opening the panel.
  bool fail = false;
  int calls = 0;
};

// Opens a new order with one line at its checkout and hands its order type panel to the test, with
// the slot service answering from script_ and everything else coming from EditorFixture.
class OrderTypePanelTest : public test::EditorFixture {
 protected:
  // The override goes to the base constructor, before script_ itself is constructed. That works
  // because the lambda only takes the address of script_, and its contents are read later, when
  // the service makes its call.
  OrderTypePanelTest()
      : test::EditorFixture({overrideWith(schedulingSlotsServiceProvider, [this](Ref&) {
          ScriptedSlots* script = &script_;
          // The real service is built around a fake remote call, so its own reading of the answer
          // is tested along with the panel.
          return std::make_shared<SchedulingSlotsService>(
              [script](std::string, boost::json::object,
                       std::chrono::milliseconds) -> Task<RpcResult> {
                ++script->calls;
                RpcResult result;
                if (script->fail) {
                  // Returned without slots and without setting success, as a server that can't be
                  // reached would leave it.
                  result.code = RpcResult::kTimeout;
                  co_return result;
                }
                boost::json::array slots;
                for (const SchedulingSlot& slot : script->slots) {
                  // The slots travel as JSON like a real answer, so a field lost in writing or
                  // reading them would show up in the tests.
                  slots.emplace_back(slot.toJson());
                }
                result.success = true;
                result.data = {{"enabled", script->enabled}, {"slots", std::move(slots)}};
                co_return result;
              });
        })}) {}

  // Stores a shop that serves tables and commands, four tables with one of them taken, and two
  // slots. It has to run before the order is opened, so that the panel finds all of it on its
  // first build.
  void seedStore() {
    StoreModel store;
    store.id = test::kStore;
    store.tenantId = test::kTenant;
    store.name = "Loja";
    store.config.table.enable = true;
    // Lets the table fields offer a name entry, which the first test types into.
    store.config.table.enableName = true;
    store.config.command.enable = true;
    registry_->stores.upsert(store);
    // The jump from 3 to 7 keeps position and number apart: table 7 is the fourth entry, at index
    // 3.
    for (int number : {1, 2, 3, 7}) {
      TableModel table;
      table.id = "t" + std::to_string(number);
      table.tenantId = test::kTenant;
      table.storeId = test::kStore;
      table.number = number;
      table.isActive = true;
      registry_->tables.upsert(table);
    }
    // Table 2 is taken by an open table order.
    OrderModel taken;
    // Nothing on table 2 itself says that it is busy; it follows from this open order pointing at
    // it through the table id.
    taken.id = "order-on-2";
    taken.tenantId = test::kTenant;
    taken.storeId = test::kStore;
    taken.type = "table";
    taken.statusCurrent = "open";
    taken.saleschannel = "pdv";
    taken.control = "41";
    taken.totalPriceCents = 4590;
    // The optional has to hold a value before its fields can be set.
    taken.table = OrderTable{};
    taken.table->id = "t2";
    taken.table->number = 2;
    registry_->orders.upsert(taken);
    // The notices go out after everything is stored, so whoever reads again on one of them finds
    // the store, the tables and the order on table 2 together.
    auto bus = container_.read(dataChangeNotifierProvider);
    for (ResourceType resource :
         {ResourceType::stores, ResourceType::tables, ResourceType::orders}) {
      bus->notify(resource);
    }
    SchedulingSlot soon;
    // The window lies 26 hours ahead and lasts 30 minutes, so it can't run out while the test
    // does.
    soon.start = ServerClock::now() + 26h;
    soon.end = soon.start + 30min;
    soon.releaseAt = soon.start - 30min;
    soon.remainingItems = 4;
    // Copied from the first slot and then moved, so the two follow each other without a gap: one
    // from 26 h to 26 h 30, the other from there to 27 h. With nothing left it must be shown but
    // not be selectable.
    SchedulingSlot full = soon;
    full.start = soon.start + 30min;
    full.end = full.start + 30min;
    full.remainingItems = 0;
    script_.slots = {soon, full};
    settle();
  }

  // Seeds the data, opens tab-t, puts two burgers in its cart and moves it to the checkout. The
  // width decides the arrangement: 1280 gives the desktop one and 860 the narrow one, and the
  // panel is taken from whichever was built.
  OrderTypePanel& newOrderPanel(int width = 1280) {
    seedCatalog();
    seedStore();
    open("/orders/new/tab-t", {}, width, 800);
    OrderItem line;
    line.id = "line-1";
    line.product.id = "burger";
    line.product.name = "X-Burguer";
    line.product.priceCents = 2490;
    line.product.un = "UN";
    // One line with a quantity of 2; the slot checks below count these pieces, not lines.
    line.quantity = 2;
    line.subTotalCents = 4980;
    line.totalPriceCents = 4980;
    draft("tab-t").addCustomizedItem(line);
    // Sets the step directly instead of pressing the cart's button, so these tests don't depend on
    // the catalog's layout.
    container_.read(orderTabStepProvider("tab-t").notifier()).set(OrderTabStep::checkout);
    settle();
    CheckoutScreen* checkout = editor_->activeEditor()->checkoutScreen();
    // Can't be an ASSERT, since the function returns a reference and ASSERT needs a void one.
    EXPECT_NE(checkout, nullptr);
    if (checkout->desktop() != nullptr) {
      return checkout->desktop()->orderTypePanel();
    }
    return checkout->mobile()->orderTypePanel();
  }

  // Looks the chip up afresh on each call, because choosing a type makes the chips again and an
  // older pointer would no longer be the one shown. Null means that the type isn't offered.
  OrderTypeChip* chip(OrderTypePanel& panel, OrderType type) {
    for (OrderTypeChip* c : panel.selector().chips()) {
      if (c->type() == type) {
        return c;
      }
    }
    return nullptr;
  }

  // Chooses a type as a click would and lets the panel rebuild its fields, so pointers to the
  // previous fields must not be used after it.
  void pick(OrderTypePanel& panel, OrderType type) {
    OrderTypeChip* c = chip(panel, type);
    ASSERT_NE(c, nullptr) << std::string(type.wire());
    c->clicked();
    settle();
  }

  ScriptedSlots script_;
};

// Goes through the four types in one order and checks that each brings its own fields and that
// what is typed there reaches the draft.
TEST_F(OrderTypePanelTest, SwitchingTypesPickingATableAndACommandCode) {
  OrderTypePanel& panel = newOrderPanel();
  std::vector<std::string> wires;
  for (OrderTypeChip* c : panel.selector().chips()) {
    wires.emplace_back(c->type().wire());
  }
  // The order matters as well as the presence: table and command are there because the seeded
  // store enables them.
  EXPECT_EQ(wires, (std::vector<std::string>{"balcony", "delivery", "table", "command"}));
  EXPECT_TRUE(chip(panel, OrderType::balcony)->selected());
  // fields() gives the form of the current type, so the cast doubles as the check that the right
  // one is shown.
  auto* balcony = dynamic_cast<BalconyFields*>(panel.fields());
  ASSERT_NE(balcony, nullptr);
  ASSERT_NE(balcony->nameField(), nullptr);
  balcony->nameField()->entry().set_text("Maria");
  settle();
  EXPECT_EQ(draft("tab-t").state().customerName, "Maria");
  ASSERT_NE(balcony->scheduleField().row(), nullptr) << "the store schedules counter orders";
  EXPECT_EQ(balcony->scheduleField().state().value, "Para agora");
  screenshot("order_type_balcony");

  pick(panel, OrderType::delivery);
  EXPECT_EQ(draft("tab-t").state().type, "delivery");
  auto* delivery = dynamic_cast<DeliveryFields*>(panel.fields());
  ASSERT_NE(delivery, nullptr);
  ASSERT_NE(delivery->customerCard(), nullptr);
  EXPECT_FALSE(delivery->customerCard()->filled());
  EXPECT_FALSE(delivery->freightCard()->filled());
  EXPECT_FALSE(delivery->courierCard()->filled());
  screenshot("order_type_delivery");

  pick(panel, OrderType::table);
  auto* table = dynamic_cast<TableFields*>(panel.fields());
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->nameField(), nullptr);
  EXPECT_FALSE(table->nameField()->entry().get_sensitive())
      << "no table yet: a typed name would have nowhere to go";
  ASSERT_NE(table->selector(), nullptr);
  // The cards may come after the panel has been built, so the loop is pumped until all four stand
  // there. The wait's own result is ignored, and the next line makes a timeout a failure.
  test::pumpUntil([&] { return table->selector()->cards().size() == 4; });
  ASSERT_EQ(table->selector()->cards().size(), 4u);
  EXPECT_TRUE(table->selector()->usesGrid());
  // Index 1 is table 2, the one held by the seeded order.
  EXPECT_EQ(table->selector()->cards()[1]->status().get_text(), "OCUPADA");
  // Table 7 is the fourth card, and its number is padded to two digits.
  EXPECT_EQ(table->selector()->cards()[3]->number().get_text(), "07");
  screenshot("order_type_table_grid");
  // A tap on table 3 sets it on the draft.
  GdkEventButton release{};
  // The signal is emitted on the card directly, without a pointer, so the event carries only what
  // is set here: the release of the first button.
  release.type = GDK_BUTTON_RELEASE;
  release.button = 1;
  // Receives the handler's return value, which g_signal_emit_by_name() writes for a signal that
  // returns one; leaving out the pointer would be undefined behaviour.
  gboolean handled = FALSE;
  g_signal_emit_by_name(table->selector()->cards()[2]->gobj(), "button-release-event", &release,
                        &handled);
  settle();
  EXPECT_EQ(draft("tab-t").state().tableId(), "t3");
  // Read again because setting a table may rebuild the fields; the earlier pointer could be gone.
  table = dynamic_cast<TableFields*>(panel.fields());
  ASSERT_NE(table->nameField(), nullptr);
  EXPECT_TRUE(table->nameField()->entry().get_sensitive());
  table->nameField()->entry().set_text("Aniversário");
  settle();
  // The name typed for a table is kept as the observation of the order's table, not as its
  // customer name.
  EXPECT_EQ(draft("tab-t").state().table->observation, "Aniversário");
  screenshot("order_type_table_chosen");

  pick(panel, OrderType::command);
  auto* command = dynamic_cast<CommandFields*>(panel.fields());
  ASSERT_NE(command, nullptr);
  command->codeField().entry().set_text("012");
  settle();
  ASSERT_TRUE(draft("tab-t").state().command);
  // The code is text and keeps its leading zero: "012" must not turn into 12.
  EXPECT_EQ(draft("tab-t").state().command->code, "012");
}

// Follows a slot from the server's answer to the draft and back: offered, chosen, shown in the
// row, removed.
TEST_F(OrderTypePanelTest, ACounterOrderIsScheduledIntoASlotThatHoldsTheCart) {
  OrderTypePanel& panel = newOrderPanel();
  auto* balcony = dynamic_cast<BalconyFields*>(panel.fields());
  ASSERT_NE(balcony, nullptr);
  ASSERT_NE(balcony->scheduleField().row(), nullptr);
  // Without a schedule the row has a single action, the one that opens the picker; a second
  // appears once a slot is chosen.
  ASSERT_EQ(balcony->scheduleField().row()->actions().size(), 1u);
  balcony->scheduleField().row()->actions()[0]->clicked();
  ScheduleSlotPicker* picker = nullptr;
  // The picker first opens and then waits for the remote call, so both its presence and its
  // buttons are awaited. Checking for null first keeps the lambda from touching a picker that
  // isn't there yet.
  test::pumpUntil([&] {
    picker = findLast<ScheduleSlotPicker>(*host_);
    return picker != nullptr && !picker->slotButtons().empty();
  });
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->slotButtons().size(), 2u);
  EXPECT_TRUE(picker->slotButtons()[0]->get_sensitive()) << "4 left hold a cart of 2";
  EXPECT_FALSE(picker->slotButtons()[1]->get_sensitive()) << "0 left hold nothing";
  const std::vector<std::string> texts = picker->shownTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts[1].find("restam 4"), std::string::npos) << texts[1];
  time_.advance(400ms);
  settle();
  screenshot("order_type_slot_picker");

  picker->slotButtons()[0]->clicked();
  // The choice reaches the draft some time after the click, so it is awaited rather than read at
  // once.
  test::pumpUntil([&] { return draft("tab-t").state().schedule.has_value(); });
  const OrderModel& order = draft("tab-t").state();
  ASSERT_TRUE(order.schedule);
  // The start went out as JSON and came back through the service, so equality also shows that no
  // precision was lost on the way.
  EXPECT_EQ(order.schedule->deliveryStartAt, script_.slots[0].start);
  // Counts pieces: the cart has one line, but its quantity is 2.
  EXPECT_EQ(order.scheduling->itemCount, 2);
  settle();
  balcony = dynamic_cast<BalconyFields*>(panel.fields());
  ASSERT_NE(balcony->scheduleField().row(), nullptr);
  EXPECT_EQ(balcony->scheduleField().state().kind, ScheduleRowKind::chosen);
  // Compared with the shared formatter instead of a fixed text, since the window is derived from
  // the current time. The "?" stands in for a missing value, so that case fails the comparison
  // instead of throwing.
  EXPECT_EQ(balcony->scheduleField().state().value, formatScheduleWindow(order).value_or("?"));
  time_.advance(400ms);
  settle();
  screenshot("order_type_scheduled");

  // "Remover" goes back to now.
  balcony->scheduleField().row()->actions()[1]->clicked();
  settle();
  EXPECT_FALSE(draft("tab-t").state().schedule.has_value());
}

// Two things that need the narrow window: the schedule row when the slot call fails, and the table
// choice as a drop-down in place of the grid.
TEST_F(OrderTypePanelTest, WithoutTheServerSchedulingWaitsAndTheNarrowLayoutUsesADropDown) {
  // Has to be set before the panel is opened, because the slots may be asked for as soon as the
  // row is built.
  script_.fail = true;
  OrderTypePanel& panel = newOrderPanel(860);
  auto* balcony = dynamic_cast<BalconyFields*>(panel.fields());
  ASSERT_NE(balcony, nullptr);
  test::pumpUntil([&] { return balcony->scheduleField().row() != nullptr; });
  ASSERT_NE(balcony->scheduleField().row(), nullptr);
  EXPECT_EQ(balcony->scheduleField().state().kind, ScheduleRowKind::offline);
  // The action stays visible but can't be pressed, and the note says why; the order itself remains
  // for now.
  EXPECT_FALSE(balcony->scheduleField().row()->actions()[0]->get_sensitive());
  ASSERT_NE(balcony->scheduleField().row()->note(), nullptr);
  EXPECT_EQ(balcony->scheduleField().row()->note()->get_text(), kScheduleOfflineNote);
  screenshot("order_type_offline_narrow");

  pick(panel, OrderType::table);
  auto* table = dynamic_cast<TableFields*>(panel.fields());
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->selector(), nullptr);
  test::pumpUntil([&] { return table->selector()->dropdown() != nullptr; });
  ASSERT_NE(table->selector()->dropdown(), nullptr);
  EXPECT_FALSE(table->selector()->usesGrid());
  const std::vector<std::string> texts = table->selector()->shownTexts();
  // One entry for each of the four tables and no extra one for "none", so the positions match
  // those of the grid: 1 is table 2 and 3 is table 7.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1], "Mesa 02  ·  Ocupada");
  EXPECT_EQ(texts[3], "Mesa 07  ·  Livre");
  // Position 3, not table number 3: the draft must get t7.
  table->selector()->dropdown()->set_active(3);
  settle();
  EXPECT_EQ(draft("tab-t").state().tableId(), "t7");
}

// A delivery's Cliente, Frete and Entregador rows with the keys only: Tab
// reaches each row, read as a button by its caption and what it shows;
// Enter, Space or the keypad's Enter opens its side panel, which reads as
// a dialog and takes the focus; Escape closes it with the focus back on the
// row. A courier chosen in its panel with the keys fills the row, and the
// focus stays on the row made again.
TEST_F(OrderTypePanelTest, TheDeliveryRowsAreReachedAndOpenedFromTheKeyboard) {
  // Stored before the panel is built, so the courier list has him by the time it is opened.
  CourierModel paulo;
  paulo.id = "c-1";
  paulo.tenantId = test::kTenant;
  paulo.storeId = test::kStore;
  paulo.name = "Paulo Souza";
  paulo.isActive = true;
  registry_->couriers.upsert(paulo);
  container_.read(dataChangeNotifierProvider)->notify(ResourceType::couriers);
  OrderTypePanel& panel = newOrderPanel();
  // The key presses below go to whatever widget has the focus, so the window itself must have it
  // first.
  test::giveKeyboardFocus(*window_);
  // Settles after each key, so that the focus and the panels have caught up before the next check.
  auto key = [this](guint keyval) {
    test::pressKey(*window_, keyval);
    settle();
  };
  // Tab until `target` has the focus, at most `presses` times.
  auto tabTo = [&](Gtk::Widget* target, int presses) {
    for (int i = 0; i < presses && test::focusIn(*window_) != target; ++i) {
      key(GDK_KEY_Tab);
    }
    return target != nullptr && test::focusIn(*window_) == target;
  };

  chip(panel, OrderType::balcony)->grab_focus();
  // The limit leaves room for other stops on the way, yet ends the test if the chip can't be
  // reached.
  ASSERT_TRUE(tabTo(chip(panel, OrderType::delivery), 4)) << test::focusedName(*window_);
  key(GDK_KEY_space);
  ASSERT_EQ(draft("tab-t").state().type, "delivery");
  // The chip is looked up again here; comparing with the one that was pressed would fail, since it
  // was replaced.
  EXPECT_EQ(test::focusIn(*window_), chip(panel, OrderType::delivery))
      << "the chips were made again; the focus stays on the chosen one";
  EXPECT_EQ(test::accessibleRole(*chip(panel, OrderType::delivery)), "radio button");
  EXPECT_TRUE(test::hasAccessibleState(*chip(panel, OrderType::delivery), ATK_STATE_CHECKED));
  EXPECT_FALSE(test::hasAccessibleState(*chip(panel, OrderType::balcony), ATK_STATE_CHECKED));
  auto* delivery = dynamic_cast<DeliveryFields*>(panel.fields());
  ASSERT_NE(delivery, nullptr);

  // One delivery row with its expected reading, the key that opens it and the title of its panel.
  // The card is a function, so it is looked up when its turn comes and not when the list is built.
  struct Row {
    const char* reading;
    std::function<Gtk::Widget*()> card;
    guint key;
    const char* panelTitle;
  };
  // Each row uses a different key, so the three together cover Return, Space and the keypad's
  // Enter. The asterisk belongs to the captions of the customer and freight rows; the courier row
  // has none.
  const std::vector<Row> rows{
      {"Cliente: Selecionar cliente *", [&] { return delivery->customerCard(); }, GDK_KEY_Return,
       "Selecionar Cliente"},
      {"Frete: Selecionar frete *", [&] { return delivery->freightCard(); }, GDK_KEY_space,
       "Selecionar Frete"},
      {"Entregador: Selecionar entregador", [&] { return delivery->courierCard(); },
       GDK_KEY_KP_Enter, "Entregador"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reading);
    // Kept through the whole round: opening and dismissing a panel changes nothing on the order,
    // so the very same widget must get the focus back.
    Gtk::Widget* card = row.card();
    ASSERT_TRUE(tabTo(card, 12)) << "Tab stopped on " << test::focusedName(*window_);
    EXPECT_EQ(test::accessibleRole(*card), "push button");
    EXPECT_EQ(test::accessibleName(*card), row.reading);
    key(row.key);
    ASSERT_EQ(host_->openCount(), 1u) << "the row opens its panel";
    Gtk::Widget* opened = host_->topmost();
    EXPECT_EQ(test::accessibleRole(*opened), "dialog");
    EXPECT_EQ(test::accessibleName(*opened), row.panelTitle);
    Gtk::Widget* inside = test::focusIn(*window_);
    // Any widget within the panel will do; what matters is that the focus isn't left on the page
    // behind it.
    EXPECT_TRUE(inside != nullptr && inside->is_ancestor(*opened)) << "the panel has the focus";
    key(GDK_KEY_Escape);
    // The fixture's clock is handed to the wait, since the panel may take some time on it to go
    // away.
    ASSERT_TRUE(test::pumpUntil([&] { return host_->openCount() == 0; }, test::kHangGuard, &time_));
    settle();
    EXPECT_EQ(test::focusIn(*window_), card) << "back on the row it was opened from";
  }

  // Entregador again, and Paulo chosen in the list with the keys.
  ASSERT_EQ(test::focusIn(*window_), delivery->courierCard());
  key(GDK_KEY_Return);
  CourierSelectionPanel* couriers = nullptr;
  ASSERT_TRUE(test::pumpUntil(
      [&] {
        couriers = findLast<CourierSelectionPanel>(*host_);
        // Waits for both rows, because Paulo's is the second; taking at(1) with only the first one
        // there would throw.
        return couriers != nullptr && couriers->rows().size() == 2;
      },
      test::kHangGuard, &time_));
  ASSERT_TRUE(tabTo(couriers->rows().at(1), 6)) << test::focusedName(*window_);
  key(GDK_KEY_Return);
  ASSERT_TRUE(test::pumpUntil([&] { return draft("tab-t").state().courier.has_value(); },
                              test::kHangGuard, &time_));
  settle();
  EXPECT_EQ(draft("tab-t").state().courier->name, "Paulo Souza");
  // The form is the same, but its courier card was made again when the courier was set, so it is
  // asked for anew and not kept from before the choice.
  ASSERT_NE(delivery->courierCard(), nullptr);
  EXPECT_TRUE(delivery->courierCard()->filled());
  // The old card had the focus when it was replaced; the new one must take it over, or a keyboard
  // user would lose their place.
  EXPECT_EQ(test::focusIn(*window_), delivery->courierCard())
      << "the focus is on " << test::focusedName(*window_);
  EXPECT_EQ(test::accessibleName(*delivery->courierCard()), "Entregador: Paulo Souza");
}

}  // namespace
}  // namespace order_type_panel_test
}  // namespace pdv
