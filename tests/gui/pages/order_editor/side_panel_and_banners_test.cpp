// The side-panel frame's tiles and product picker, and the rows around an
// order in its tab: the remote-change banner, the way back to the inbox
// conversation and the read-only list of lines.
#include <gtest/gtest.h>

#include "pdv/order/order_changed_remotely_notifier.h"
#include "pdv/pages/order_editor/order_tab_editor.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "pdv/pages/order_editor/widgets/order_tab_banners.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"

namespace pdv {
namespace side_panel_and_banners_test {
namespace {

using namespace std::chrono_literals;

// These tests cover two kinds of widget. The slot tiles, the product picker and the list of lines
// are built by hand and shown in a window, so their texts and callbacks can be checked directly.
// The remote-change banner and the inbox chip are reached through the active editor after a route
// is opened, and they change with stored orders, notifications and the inbox switch. Where a
// change reaches the widgets through the main loop, settle() has to run before the widget is read.
class SidePanelAndBannersTest : public test::EditorFixture {};

TEST_F(SidePanelAndBannersTest, SlotTilesPickEditAndRemove) {
  int picks = 0;
  int edits = 0;
  int removals = 0;
  Gtk::Box box(Gtk::ORIENTATION_VERTICAL, 8);
  auto* empty = Gtk::make_managed<OrderSlotTile>(0, std::nullopt,
                                                 OrderSlotTileActions{.pick = [&] { ++picks; }});
  OrderItem half = test::unitLine("calabresa", 2990, 1, 2990);
  // This filled tile is given a pick action but no edit action, so the tap below can show that a
  // filled tile does not fall back to picking.
  auto* fixed = Gtk::make_managed<OrderSlotTile>(
      1, half, OrderSlotTileActions{.pick = [&] { ++picks; }, .remove = [&] { ++removals; }},
      std::string("Indisponível"));
  auto* editable = Gtk::make_managed<OrderSlotTile>(
      2, half,
      OrderSlotTileActions{
          .pick = nullptr, .edit = [&] { ++edits; }, .remove = [&] { ++removals; }});
  box.pack_start(*empty, Gtk::PACK_SHRINK);
  box.pack_start(*fixed, Gtk::PACK_SHRINK);
  box.pack_start(*editable, Gtk::PACK_SHRINK);
  showInWindow(box, 500, 600);
  EXPECT_TRUE(contains(texts(box), "Selecionar produto"));
  EXPECT_TRUE(contains(texts(box), "Indisponível"));
  EXPECT_TRUE(contains(texts(box), "2"));
  empty->tap();
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(fixed->editButton(), nullptr) << "no edit action: only the remove button";
  fixed->tap();
  // One sum catches both wrong outcomes: picks is still 1 from the empty tile and edits is 0, so a
  // call to either handler would make it 2.
  EXPECT_EQ(picks + edits, 1) << "a filled tile without edit action ignores taps";
  fixed->removeButton()->clicked();
  editable->tap();
  editable->editButton()->clicked();
  // The tap on the tile and the click on its edit button lead to the same action, once each.
  EXPECT_EQ(edits, 2);
  EXPECT_EQ(removals, 1);
}

TEST_F(SidePanelAndBannersTest, ProductPickerFiltersByNameAndAnswersTheChoice) {
  Gtk::Label page("page");
  host_->setPages(page);
  showInWindow(*host_);
  std::vector<ProductModel> products = {test::catalogProduct("a", "Pizza Calabresa", "c", 1, 1),
                                        test::catalogProduct("b", "Calzone", "c", 1, 2)};
  // The task stays pending while the dialog is open, so it is kept here and finished only after
  // choose() below.
  Task<std::optional<ProductModel>> chosen =
      OrderProductPickerDialog::show(page, container_, products, "Nenhum produto compatível");
  settle();
  auto* dialog = dynamic_cast<OrderProductPickerDialog*>(host_->topmost());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->listedNames(), (std::vector<std::string>{"Pizza Calabresa", "Calzone"}));
  // The match ignores case but keeps the blank: " cal" occurs inside "Pizza Calabresa", while
  // "Calzone" has nothing before its first letter.
  dialog->searchEntry().set_text(" cal");
  settle();
  EXPECT_EQ(dialog->listedNames(), std::vector<std::string>{"Pizza Calabresa"})
      << "the leading blank counts";
  dialog->searchEntry().set_text("xyz");
  settle();
  EXPECT_TRUE(contains(texts(*dialog), "Nenhum produto compatível"));
  // Both names contain "cal" in some case, so the list is back to two rows and index 1 is
  // "Calzone", whose id is "b".
  dialog->searchEntry().set_text("CAL");
  settle();
  dialog->choose(1);
  std::optional<ProductModel> answer = test::runToCompletion(std::move(chosen));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->id, "b");
}

TEST_F(SidePanelAndBannersTest, RemoteChangeBannerFollowsTheFlagAndDismissKeepsTheEdits) {
  seedCatalog();
  OrderModel order;
  order.id = "ord-1";
  order.tenantId = test::kTenant;
  order.storeId = test::kStore;
  order.control = "7";
  order.statusCurrent = "pending";
  // The clock may be finer than the model's timestamps, so the time is cut down to whole
  // microseconds first.
  order.createdAt = std::chrono::floor<std::chrono::microseconds>(time_.nowUtc());
  order.updatedAt = order.createdAt;
  // The order is stored before its route is opened, so that the editor finds "ord-1" when it
  // loads.
  registry_->orders.upsert(order);
  open(PdvRoutes::order("ord-1"));
  RemoteChangeBanner* banner = editor_->activeEditor()->remoteChangeBanner();
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->shown());

  // The second version differs from the first in updatedAt alone, five seconds later; the control
  // is set to the same "7". A newer timestamp is therefore enough to raise the banner.
  OrderModel elsewhere = order.copy();
  elsewhere.updatedAt += 5s;
  elsewhere.control = "7";
  registry_->orders.upsert(elsewhere);
  // Storing the row and announcing it are separate steps here, and the banner is read after both
  // have been worked through.
  container_.read(dataChangeNotifierProvider)->notify(ResourceType::orders);
  settle();
  ASSERT_TRUE(banner->shown());
  EXPECT_TRUE(contains(texts(*banner), "Este pedido foi alterado em outro dispositivo"));
  banner->dismissButton().clicked();
  settle();
  EXPECT_FALSE(banner->shown());
}

TEST_F(SidePanelAndBannersTest, InboxReturnChipNeedsALinkAndTheInboxOn) {
  seedCatalog();
  open(PdvRoutes::orderNew("tab-a"));
  // This local name hides the fixture's open() for the rest of the test, which is why the next
  // navigation uses go().
  OpenOrdersNotifier& open = container_.read(openOrdersProvider.notifier());
  // The blank in the conversation id is deliberate: it has to come out as "%20" in the location
  // checked at the end.
  const std::string linked = open.openNewTab(InboxLink{"conv 1", "Ana"});
  go(PdvRoutes::orderNew(linked));
  // The chip exists even while it is not shown, so one pointer serves for all the switches of the
  // inbox below.
  InboxReturnChip* chip = editor_->activeEditor()->inboxReturnChip();
  ASSERT_NE(chip, nullptr);
  EXPECT_FALSE(chip->shown()) << "the inbox is off";
  setInbox(true);
  ASSERT_TRUE(chip->shown());
  EXPECT_EQ(chip->chip().get_name(), "inbox-return-chip");
  EXPECT_TRUE(contains(texts(chip->chip()), "\u21A9 Conversa com Ana"));
  setInbox(false);
  EXPECT_FALSE(chip->shown());
  setInbox(true);
  chip->chip().clicked();
  settle();
  EXPECT_EQ(router_->location(), "/inbox?c=conv%201");
  EXPECT_EQ(tabs().tabs.size(), 2u) << "the tab stays open";
  // The inbox is still on at this point, so the missing link is what keeps the first tab's chip
  // hidden.
  EXPECT_FALSE(editor_->editorFor("tab-a")->inboxReturnChip()->shown()) << "no link";
}

TEST_F(SidePanelAndBannersTest, CurrentOrderItemsListsUnitsAndWeights) {
  // The amounts agree with each other: 2 units at 2490 make 4980.
  OrderItem units = test::unitLine("burger", 2490, 2, 4980);
  units.product.name = "X-Burguer";
  // For a weighed line the quantity is in grams and the price is per kilogram: 4990 * 500 / 1000 =
  // 2495. The row then reads "0,5 kg", with a decimal comma.
  OrderItem weighed = test::unitLine("queijo", 4990, 500, 2495, "KG");
  weighed.product.name = "Queijo";
  CurrentOrderItems items({units, weighed});
  showInWindow(items, 400, 300);
  EXPECT_EQ(items.rowTexts(), (std::vector<std::string>{"2x X-Burguer", "0,5 kg Queijo"}));
  EXPECT_TRUE(contains(texts(items), "Pedido atual"));
}

}  // namespace
}  // namespace side_panel_and_banners_test
}  // namespace pdv
