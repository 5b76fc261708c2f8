// The cart columns on a real window: the line, weighed, divided and combo
// cards, the discount and quantity dialogs changing the totals, the split of
// a line, and "Limpar" on a saved order.
#include <gtest/gtest.h>

#include "core/utils/currency_utils.h"
#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/order_catalog_view.h"
#include "pdv/pages/order_editor/order_tab_editor.h"
#include "pdv/pages/order_editor/product_detail/widgets/configurator_sections.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/cart_cards.h"
#include "pdv/pages/order_editor/widgets/cart_dialogs.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/pages/order_editor/widgets/cart_panel_checkout.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/typed_keys.h"
#include "tests/support/accessible_names.h"
#include "tests/support/xtest_pointer.h"

namespace pdv {
namespace cart_test {
namespace {

using namespace std::chrono_literals;

// Prices are in cents. The quantity counts pieces, or thousandths of a kilo for "KG": 4000 and 500
// mean half a kilo at R$ 40,00, a line total of 2000. The unit type does this sum, so the line
// agrees with the totals the cart works out later.
OrderItem cartTestLine(const std::string& product, const std::string& name, std::int64_t price,
                       std::int64_t quantity, const std::string& un = "UN") {
  const UnitType unit = UnitType::fromCode(un);
  OrderItem line =
      test::unitLine(product, price, quantity, unit.lineTotalCents(price, quantity), un);
  line.product.name = name;
  return line;
}

OrderComplement cartTestComplement(const std::string& id, const std::string& name,
                                   std::int64_t price) {
  OrderComplement complement;
  complement.id = id;
  complement.name = name;
  complement.priceCents = price;
  complement.quantity = 1;
  return complement;
}

class CartTest : public test::EditorFixture {
 protected:
  // Runs 100 ms in five small steps rather than one jump, so that work started in one step, such
  // as a dialog opening or closing, can go on in the next.
  void settleWork() {
    for (int i = 0; i < 5; ++i) {
      advance(20ms);
    }
  }

  // A plain line of two, a weighed line, a pizza in two flavours sharing
  // its crust, and a combo of two slots.
  void fillCart(const std::string& tab) {
    // Six items go in but the cart shows four rows, since the two halves share one row and the two
    // combo units another.
    DraftOrderNotifier& d = draft(tab);
    d.addCustomizedItem(cartTestLine("burger", "X-Burguer", 2490, 2));
    d.addCustomizedItem(cartTestLine("queijo", "Queijo Minas", 4000, 500, "KG"));
    for (const char* flavour : {"Calabresa", "Margherita"}) {
      OrderItem half = cartTestLine(std::string("pizza-") + flavour, flavour, 2500, 1);
      // Each half costs 2500 plus its 250 of crust. The totals are written by hand because
      // cartTestLine works them out before the complement is added.
      half.subTotalCents = half.totalPriceCents = 2750;
      OrderDivider divider;
      // Both halves carry the same id and code; that is what joins them into one card, and the
      // code shows up again in the row key "divider-D1".
      divider.id = "div-1";
      divider.code = "D1";
      divider.quantity = 2;
      half.divider = divider;
      half.complements = std::vector<OrderComplement>{cartTestComplement("borda", "Borda", 250)};
      d.addCustomizedItem(half);
    }
    for (const auto& [product, slot] : std::vector<std::pair<std::string, std::string>>{
             {"burger", "Lanche"}, {"refri", "Bebida"}}) {
      // The combo's burger has the same product id as the plain line above, at another price. Code
      // that looks a line up by product must tell the two apart.
      OrderItem unit = cartTestLine(product, product == "burger" ? "X-Burguer" : "Refrigerante",
                                    product == "burger" ? 2990 : 1000, 1);
      OrderCombo combo;
      combo.id = "combo-1";
      combo.code = "C1";
      combo.name = "Combo Lanche";
      combo.itemId = "slot-" + slot;
      combo.itemName = slot;
      unit.combo = combo;
      d.addCustomizedItem(unit);
    }
    settle();
  }

  // Looked up afresh on each call, through the active editor. It dereferences without a check, so
  // the catalog view has to be open.
  CartPanel& catalogCart() { return *editor_->activeEditor()->catalogView()->cartPanel(); }

  // Collects the widgets of type W below `root` in the order of the visit. Unmapped ones are left
  // out, so cards that exist on a page not being shown do not count.
  template <class W>
  std::vector<W*> all(Gtk::Widget& root) {
    std::vector<W*> found;
    visit(root, [&found](Gtk::Widget& widget) {
      if (auto* typed = dynamic_cast<W*>(&widget); typed && widget.get_mapped()) {
        found.push_back(typed);
      }
    });
    return found;
  }

  // The scrolled window around the cart's list of cards.
  Gtk::ScrolledWindow* listScroller(CartPanel& cart) {
    Gtk::ScrolledWindow* scroller = nullptr;
    // Climbs from the list towards the window and stops at the first scrolled window. The result
    // is null when the list or such a parent is missing, which the callers assert.
    for (Gtk::Widget* up = findByName(cart, "cart-list"); up != nullptr && scroller == nullptr;
         up = up->get_parent()) {
      scroller = dynamic_cast<Gtk::ScrolledWindow*>(up);
    }
    return scroller;
  }

  // Gives null both when no widget has the name and when the one found is no button, so it also
  // serves to check that a control is absent.
  Gtk::Button* buttonIn(Gtk::Widget& root, const std::string& name) {
    return dynamic_cast<Gtk::Button*>(findByName(root, name));
  }

  // Skips combo units, so "burger" finds the plain line. The pointer leads into the draft's own
  // items; ask again after a change instead of keeping it.
  const OrderItem* lineOf(const std::string& tab, const std::string& product) {
    for (const OrderItem& line : draft(tab).state().items) {
      if (line.product.id == product && !line.combo) {
        return &line;
      }
    }
    return nullptr;
  }
};

TEST_F(CartTest, CatalogCartShowsEachKindOfCardAndItsDialogsChangeTheTotals) {
  seedCatalog();
  open("/orders/new/tab-a", {}, 1280, 800);
  fillCart("tab-a");
  CartPanel& cart = catalogCart();
  EXPECT_EQ(cart.rowKeys().size(), 4u);
  EXPECT_EQ(cart.rowKeys()[2], "divider-D1");
  EXPECT_EQ(cart.rowKeys()[3], "combo-C1");
  // Pieces of the combo and of the divided pizza have card types of their own, which leaves the
  // burger at index 0 and the cheese at 1.
  const std::vector<CartItemCard*> lines = all<CartItemCard>(cart);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(all<DividerCartItemCard>(cart).size(), 1u);
  ASSERT_EQ(all<ComboCartItemCard>(cart).size(), 1u);
  // The crust is listed once with the sum of both halves, 2 x 250 = R$ 5,00. The prices hold a
  // no-break space after R$, which a plain space would not match.
  const std::vector<std::string> shown = texts(cart);
  for (const char* text :
       {"Dividido em 2 sabores", "1/2", "Compartilhados", "1 - Borda  +R$\u00A05,00",
        "Combo Lanche", "Lanche", "Bebida", "2 un x R$\u00A024,90", "0,5 kg x R$\u00A040,00"}) {
    EXPECT_TRUE(contains(shown, text)) << text;
  }
  // Units step with - and +; a weighed line shows its quantity alone.
  EXPECT_NE(buttonIn(*lines[0], "cart-plus"), nullptr);
  EXPECT_NE(buttonIn(*lines[0], "cart-split"), nullptr) << "2 units can give one away";
  EXPECT_EQ(buttonIn(*lines[1], "cart-plus"), nullptr);
  EXPECT_EQ(buttonIn(*lines[1], "cart-split"), nullptr);
  screenshot("cart_catalog_cards");

  // Every name stands beside its picture, in line and group cards alike
  // (a divided item's share, "1/2", comes first), and the cards follow one
  // another from the top of the cart.
  auto besidePicture = [this](Gtk::Widget& card, const std::string& nameWidget) {
    const std::vector<CartLinePicture*> pictures = all<CartLinePicture>(card);
    Gtk::Widget* name = findByName(card, nameWidget);
    ASSERT_FALSE(pictures.empty());
    ASSERT_NE(name, nullptr);
    // In a group card the share stands in front of the name, so the box holding both is measured
    // instead of the name alone.
    if (nameWidget == "slot-name") {
      name = name->get_parent();
    }
    int pictureX = 0;
    int nameX = 0;
    int unused = 0;
    ASSERT_TRUE(pictures[0]->translate_coordinates(card, 0, 0, pictureX, unused));
    ASSERT_TRUE(name->translate_coordinates(card, 0, 0, nameX, unused));
    // Both positions are relative to the card. A picture at 8 that is 40 wide ends at 48, so the
    // name may start at 64 at the latest.
    EXPECT_LE(nameX - (pictureX + pictures[0]->get_allocated_width()), 16)
        << nameWidget << " stands away from its picture";
  };
  besidePicture(*lines[0], "cart-line-name");
  besidePicture(*all<ComboCartItemCard>(cart)[0], "slot-name");
  besidePicture(*all<DividerCartItemCard>(cart)[0], "slot-name");
  auto* cartList = dynamic_cast<Gtk::Container*>(findByName(cart, "cart-list"));
  ASSERT_NE(cartList, nullptr);
  // The start value of -1 is raised to 0 below, so the first card is measured from the top of the
  // list and each later one from the bottom of the card before it.
  int previousBottom = -1;
  for (Gtk::Widget* row : cartList->get_children()) {
    int unused = 0;
    int top = 0;
    ASSERT_TRUE(row->translate_coordinates(*cartList, 0, 0, unused, top));
    EXPECT_LE(top - std::max(previousBottom, 0), 8) << "a gap opens above a card";
    previousBottom = top + row->get_allocated_height();
  }

  // The list went down to the line added last; the operator goes back up
  // to the first with the wheel.
  Gtk::ScrolledWindow* scroller = listScroller(cart);
  ASSERT_NE(scroller, nullptr);
  pointAt(*scroller, scroller->get_allocated_width() / 2, scroller->get_allocated_height() / 2,
          false);
  // In X11 button 4 is one notch of the wheel upwards. The burger's card has to be on screen
  // before the pointer can hover over its button.
  test::xdotool({"click", "--repeat", "10", "4"});
  settle();
  ASSERT_EQ(scroller->get_vadjustment()->get_value(), 0);

  // Pointing at the line's discount button names it.
  Gtk::Button* lineDiscount = buttonIn(*lines[0], "cart-discount");
  ASSERT_NE(lineDiscount, nullptr);
  EXPECT_EQ(hoverTooltip(*lineDiscount), "Desconto no item");
  // The pointer leaves for the window's corner and the tooltip goes, so the
  // dialog's own is not mistaken for it.
  pointAt(*window_, 1, 1, false, false);
  ASSERT_TRUE(test::pumpUntil([] { return shownTooltip() == nullptr; }));

  // 10 % off the burger line.
  const std::int64_t before = draft("tab-a").state().totalPriceCents;
  lineDiscount->clicked();
  settleWork();
  ItemDiscountDialog* discount = findLast<ItemDiscountDialog>(*host_);
  ASSERT_NE(discount, nullptr);
  EXPECT_EQ(discount->removeButton(), nullptr) << "no campaign yet";
  // Nothing has been typed yet, so there is no discount to apply.
  EXPECT_FALSE(discount->applyButton().get_sensitive());
  // Typed key by key into either field; each rewrites the other.
  struct Typed {
    Gtk::Entry& field;
    const char* keys;
    const char* percent;
    const char* value;
  };
  // The rows build on each other, over a line of 4980 cents. Digits fill in from the right, so
  // "10" means 0,10 %, which is 5 cents. "Ⓐ" selects the whole text: 200 then replaces it and
  // gives 2,00, or 4,02 %. Three "⌫" take that back to zero and empty the percentage. "1000" is
  // 10,00 %, or 498 cents.
  const std::vector<Typed> typing{
      {discount->percentEntry(), "10", "0,10", "0,05"},
      {discount->valueEntry(), "Ⓐ200", "4,02", "2,00"},
      {discount->valueEntry(), "⌫⌫⌫", "", "0,00"},
      {discount->percentEntry(), "Ⓐ1000", "10,00", "4,98"},
  };
  for (const Typed& row : typing) {
    SCOPED_TRACE(row.keys);
    test::typeKeysInto(row.field, row.keys);
    settle();
    EXPECT_EQ(discount->percentEntry().get_text().raw(), row.percent);
    EXPECT_EQ(discount->valueEntry().get_text().raw(), row.value);
  }
  // 4980 less 498 leaves 4482 cents.
  EXPECT_EQ(discount->finalPriceText(), "R$\u00A044,82");
  EXPECT_TRUE(discount->applyButton().get_sensitive());
  screenshot("cart_item_discount_dialog");
  // Pointing at the dialog's icon names it.
  Gtk::Widget* discountIcon = findByName(*discount, "cart-dialog-icon");
  ASSERT_NE(discountIcon, nullptr);
  EXPECT_EQ(hoverTooltip(*discountIcon), "Desconto no item");
  discount->applyButton().clicked();
  settleWork();
  ASSERT_NE(lineOf("tab-a", "burger"), nullptr);
  ASSERT_TRUE(lineOf("tab-a", "burger")->campaign.has_value()) << "the discount is applied";
  // The percentage is kept in hundredths of a percent, so 1000 is 10 %.
  EXPECT_EQ(lineOf("tab-a", "burger")->campaign->percentBps, 1000);
  EXPECT_EQ(lineOf("tab-a", "burger")->totalPriceCents, 4482);
  EXPECT_EQ(draft("tab-a").state().totalPriceCents, before - 498);

  // 0,500 kg typed up to 0,750 kg.
  CartItemCard* weighed = all<CartItemCard>(catalogCart())[1];
  buttonIn(*weighed, "cart-qty")->clicked();
  settleWork();
  QuantityEditDialog* quantity = findLast<QuantityEditDialog>(*host_);
  ASSERT_NE(quantity, nullptr);
  EXPECT_EQ(quantity->entry().get_text(), "0,500");
  // Select all and Backspace leave the entry empty, and an empty quantity cannot be confirmed.
  test::typeKeysInto(quantity->entry(), "Ⓐ⌫");
  settle();
  EXPECT_FALSE(quantity->confirmButton().get_sensitive());
  test::typeKeysInto(quantity->entry(), "750");
  settle();
  EXPECT_EQ(quantity->entry().get_text(), "0,750");
  // The entry rewrites its text while digits are typed; the cursor has to end up behind all five
  // characters of "0,750", or the next digit would land in the middle.
  EXPECT_EQ(quantity->entry().get_position(), 5);
  screenshot("cart_quantity_dialog");
  quantity->confirm();
  settleWork();
  EXPECT_EQ(lineOf("tab-a", "queijo")->quantity, 750);
  // Three quarters of a kilo at 4000 cents a kilo is 3000.
  EXPECT_EQ(lineOf("tab-a", "queijo")->totalPriceCents, 3000);

  // Group quantity: the combo goes to two, every line with it.
  ComboCartItemCard* combo = all<ComboCartItemCard>(catalogCart())[0];
  buttonIn(*combo, "cart-group-plus")->clicked();
  settle();
  // Plain and divided lines are passed over here: the plain burger already had a quantity of two
  // and would prove nothing about the combo.
  for (const OrderItem& line : draft("tab-a").state().items) {
    if (line.combo) {
      EXPECT_EQ(line.quantity, 2);
    }
  }
}

// A cart longer than its column: the operator scrolls down and steps a
// line's quantity with the pointer, and the list stays where it was; a
// product picked from the catalog shows its new line, wherever the list
// stood.
// The cart's icon buttons (units, discount, split, removal) and the
// catalog's are read by their Portuguese tooltips, never by the English
// names GTK takes from their icons ("Add", "Remove", "Descending").
TEST_F(CartTest, TheCatalogAndTheCartsIconButtonsAreReadInPortuguese) {
  seedCatalog();
  open("/orders/new/tab-a", {}, 1280, 800);
  fillCart("tab-a");
  CartPanel& cart = catalogCart();
  const std::vector<CartItemCard*> lines = all<CartItemCard>(cart);
  ASSERT_FALSE(lines.empty());
  Gtk::Button* plus = buttonIn(*lines[0], "cart-plus");
  ASSERT_NE(plus, nullptr);
  // Read by its tooltip and the line it changes.
  const char* name = atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(plus->gobj())));
  // ATK may give no name at all; an empty string then fails the comparison below instead of
  // crashing the test.
  const std::string read = name != nullptr ? name : "";
  // Searching backwards from position 0 can match at the very start only, so this asks whether the
  // name begins with the tooltip and a colon.
  EXPECT_EQ(read.rfind(plus->get_tooltip_text() + ": ", 0), 0u) << read;
  EXPECT_GT(read.size(), plus->get_tooltip_text().size() + 2) << read;
  // Covers the whole window, catalog and cart together. Comparing with an empty list makes a
  // failure print the controls concerned.
  EXPECT_EQ(test::controlsNamedByTheirIcon(GTK_WIDGET(window_->gobj())),
            std::vector<std::string>{});
}

TEST_F(CartTest, TheCartKeepsItsScrollAndShowsANewLine) {
  seedCatalog();
  open("/orders/new/tab-a", {}, 1280, 800);
  // Twelve different products give twelve separate rows, enough to overflow the column; the two
  // units in each leave room for stepping.
  for (int i = 1; i <= 12; ++i) {
    const std::string n = std::to_string(i);
    draft("tab-a").addCustomizedItem(cartTestLine("p" + n, "Produto " + n, 1000 + i, 2));
  }
  settle();
  CartPanel& cart = catalogCart();
  // The cards in display order, as shown now.
  auto cards = [&] {
    Gtk::Widget* list = findByName(cart, "cart-list");
    return list != nullptr ? all<CartItemCard>(*list) : std::vector<CartItemCard*>{};
  };
  Gtk::ScrolledWindow* scroller = listScroller(cart);
  ASSERT_NE(scroller, nullptr);
  Glib::RefPtr<Gtk::Adjustment> rows = scroller->get_vadjustment();
  // Without this much overflow the wheel might have nowhere to go, and the checks on the scroll
  // position would say nothing.
  ASSERT_GT(rows->get_upper(), 2 * rows->get_page_size()) << "the cart is longer than its column";
  // Whether the whole of a row's card is in the part of the list shown.
  auto inView = [&](Gtk::Widget& card) {
    const Gtk::Allocation where = card.get_allocation();
    // Both edges must fit. With the list scrolled to 200 and a page of 400, a card at 250 that is
    // 80 high ends at 330 and lies within 200 to 600.
    return where.get_y() >= rows->get_value() &&
           where.get_y() + where.get_height() <= rows->get_value() + rows->get_page_size();
  };

  // Down the list with the wheel.
  pointAt(*scroller, scroller->get_allocated_width() / 2, scroller->get_allocated_height() / 2,
          false);
  // Button 5 is the wheel downwards, here four notches.
  test::xdotool({"click", "--repeat", "4", "5"});
  settle();
  const double scrolled = rows->get_value();
  // The position must differ from 0, because a list that jumps back to its top is what the test
  // wants to notice.
  ASSERT_GT(scrolled, 0);

  // "+" on a line in view.
  CartItemCard* stepped = nullptr;
  for (CartItemCard* card : cards()) {
    // Takes the first card that is wholly visible. A card cut off at the edge could have its
    // button outside the column, where the pointer cannot reach it.
    if (stepped == nullptr && inView(*card)) {
      stepped = card;
    }
  }
  ASSERT_NE(stepped, nullptr);
  Gtk::Button* plus = buttonIn(*stepped, "cart-plus");
  ASSERT_NE(plus, nullptr);
  // The change of this total is the sign that the click has arrived and been worked through; the
  // scroll position is compared after that.
  const std::int64_t totalBefore = draft("tab-a").state().totalPriceCents;
  pointAt(*plus, plus->get_allocated_width() / 2, plus->get_allocated_height() / 2, true, false);
  ASSERT_TRUE(
      test::pumpUntil([&] { return draft("tab-a").state().totalPriceCents != totalBefore; }));
  settle();
  EXPECT_EQ(rows->get_value(), scrolled) << "the list went back to its top";
  screenshot("cart_scrolled_after_plus");

  // Back up to the top; "Pão de Queijo" from the catalog: its line comes at
  // the end of the list, and into view.
  test::xdotool({"click", "--repeat", "20", "4"});
  settle();
  // Starting from the very top, the thirteenth row can come into view only if the list moves down
  // by itself.
  ASSERT_EQ(rows->get_value(), 0);
  ProductCard* pao = editor_->activeEditor()->catalogView()->productsPage()->productCard("pao");
  ASSERT_NE(pao, nullptr);
  // Points at the middle of the product's picture and clicks, as an operator would.
  pointAt(*pao, ProductCard::kWidth / 2, ProductCard::kImageHeight / 2, true);
  ASSERT_TRUE(test::pumpUntil([&] { return lineOf("tab-a", "pao") != nullptr; }));
  settle();
  ASSERT_EQ(cart.rowKeys().size(), 13u);
  const std::vector<CartItemCard*> shown = cards();
  // Needed before the last card is taken from the list, and it shows that the product was added as
  // a row of its own.
  ASSERT_EQ(shown.size(), 13u);
  EXPECT_TRUE(inView(*shown.back())) << "the new line is out of sight";
  EXPECT_TRUE(contains(texts(*shown.back()), "Pão de Queijo"));
  screenshot("cart_new_line_in_view");
}

TEST_F(CartTest, SplittingALineLeavesTheRestAndInsertsTheConfiguredUnit) {
  seedCatalog();
  open("/orders/new/tab-a", {}, 1280, 800);
  // The drink behind the burger marks the place: the separated unit has to go in between the two,
  // not to the end.
  draft("tab-a").addCustomizedItem(cartTestLine("burger", "X-Burguer", 2490, 4));
  draft("tab-a").addCustomizedItem(cartTestLine("refri", "Refrigerante", 650, 1));
  settle();
  CartItemCard* burger = all<CartItemCard>(catalogCart())[0];
  buttonIn(*burger, "cart-split")->clicked();
  settleWork();
  // The text takes its numbers from the line: one of four is separated, so three stay behind.
  EXPECT_TRUE(contains(texts(*host_),
                       "Separando 1 de \"4x X-Burguer\". Ao salvar, a outra linha fica com 3."));
  ProductDetailBottomBar* bar = findLast<ProductDetailBottomBar>(*host_);
  ASSERT_NE(bar, nullptr);
  // The main button saves the unit as it was opened, with nothing chosen in the configurator.
  bar->mainButton().clicked();
  settleWork();
  const std::vector<OrderItem>& items = draft("tab-a").state().items;
  ASSERT_EQ(items.size(), 3u);
  // Three here and one in the next line still make the four that were ordered.
  EXPECT_EQ(items[0].quantity, 3);
  EXPECT_EQ(items[1].product.id, "burger");
  EXPECT_EQ(items[1].quantity, 1);
  // The separated unit needs an id of its own, or later changes could not tell it from the line it
  // came from.
  EXPECT_NE(items[1].id, items[0].id);
  EXPECT_EQ(items[2].product.id, "refri");
}

TEST_F(CartTest, ClearingASavedOrdersCartKeepsItTheSameOrder) {
  seedCatalog();
  OrderModel stored;
  stored.id = "ord-1";
  stored.tenantId = test::kTenant;
  stored.storeId = test::kStore;
  stored.control = "12";
  stored.type = "table";
  stored.saleschannel = "pdv";
  stored.statusCurrent = "ready";
  stored.observation = "Mesa perto da janela";
  stored.items = {cartTestLine("burger", "X-Burguer", 2490, 2),
                  cartTestLine("pao", "P\u00E3o de Queijo", 890, 3)};
  stored.items[0].id = "line-1";
  stored.items[1].id = "line-2";
  // Two burgers at 2490 and three breads at 890, 7650 cents in all, so the stored total agrees
  // with its lines.
  stored.totalPriceCents = 4980 + 2670;
  stored.createdAt = std::chrono::floor<std::chrono::microseconds>(time_.nowUtc());
  stored.updatedAt = stored.createdAt;
  // The order has to be in the registry before its address is opened, since the editor loads it
  // from there by id. The draft then goes by that id as well, hence draft("ord-1") below.
  registry_->orders.upsert(stored);
  open("/orders/ord-1", {}, 1280, 800);
  CheckoutScreen* checkout = editor_->activeEditor()->checkoutScreen();
  ASSERT_NE(checkout, nullptr);
  CartPanelCheckout& cart = checkout->cart();
  EXPECT_TRUE(cart.editable()) << "a ready order may change";
  EXPECT_EQ(cart.observationField().text(), "Mesa perto da janela");
  EXPECT_EQ(all<CartItemCard>(cart).size(), 2u);
  screenshot("cart_checkout_saved_order");

  cart.clearButton().clicked();
  settleWork();
  // The first round declines the question. Were the cart emptied before the answer, the two lines
  // would already be gone here.
  auto* cancel = dynamic_cast<Gtk::Button*>(findByName(*host_, "confirm-cancel"));
  ASSERT_NE(cancel, nullptr);
  cancel->clicked();
  settleWork();
  EXPECT_EQ(draft("ord-1").state().items.size(), 2u) << "cancel changes nothing";

  cart.clearButton().clicked();
  settleWork();
  auto* confirm = dynamic_cast<Gtk::Button*>(findByName(*host_, "confirm-ok"));
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->get_label(), "Limpar");
  confirm->clicked();
  settleWork();
  // Only the lines may go. Were clearing to start a fresh draft, the id, number, status or type
  // would differ from the stored order.
  const OrderModel& order = draft("ord-1").state();
  EXPECT_TRUE(order.items.empty());
  EXPECT_EQ(order.id, "ord-1");
  EXPECT_EQ(order.control, "12");
  EXPECT_EQ(order.statusCurrent, "ready");
  EXPECT_EQ(order.type, "table");
  EXPECT_TRUE(cart.showsEmpty());
  // An empty cart has nothing left to clear, so the button turns itself off.
  EXPECT_FALSE(cart.clearButton().get_sensitive());
  EXPECT_TRUE(contains(texts(cart), "Carrinho vazio"));
  screenshot("cart_checkout_cleared");
}

TEST_F(CartTest, ClosedAndMarketplaceOrdersShowTheirLinesReadOnly) {
  seedCatalog();
  // Each row is locked for a reason of its own: the first by its finished status on the shop's own
  // channel, the second by its channel while the status is still pending.
  for (const auto& [id, status, channel] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"ord-f", "finished", "pdv"}, {"ord-i", "pending", "ifood"}}) {
    SCOPED_TRACE(id);
    OrderModel stored;
    stored.id = id;
    stored.tenantId = test::kTenant;
    stored.storeId = test::kStore;
    stored.control = "7";
    stored.type = "balcony";
    stored.saleschannel = channel;
    stored.statusCurrent = status;
    stored.items = {cartTestLine("burger", "X-Burguer", 2490, 2)};
    stored.items[0].id = "line-" + id;
    stored.totalPriceCents = 4980;
    stored.createdAt = std::chrono::floor<std::chrono::microseconds>(time_.nowUtc());
    stored.updatedAt = stored.createdAt;
    registry_->orders.upsert(stored);
    // The first round builds the window; the second goes to the next order in the same editor,
    // which must then show that order's cart.
    if (editor_ == nullptr) {
      open("/orders/" + id, {}, 1280, 800);
    } else {
      go("/orders/" + id);
    }
    CheckoutScreen* checkout = editor_->activeEditor()->checkoutScreen();
    ASSERT_NE(checkout, nullptr);
    CartPanelCheckout& cart = checkout->cart();
    EXPECT_FALSE(cart.editable());
    // Asks whether the button is mapped, because it exists in the panel even when its row is not
    // shown.
    EXPECT_FALSE(cart.clearButton().get_mapped()) << "no Adicionar/Limpar row";
    EXPECT_FALSE(cart.observationField().is_sensitive());
    // The stepping and discount buttons are not built at all for such an order, and the quantity
    // appears as plain text instead.
    EXPECT_EQ(findByName(cart, "cart-plus"), nullptr);
    EXPECT_EQ(findByName(cart, "cart-discount"), nullptr);
    EXPECT_TRUE(contains(texts(cart), "Qtd: 2 un"));
  }
}

}  // namespace
}  // namespace cart_test
}  // namespace pdv
