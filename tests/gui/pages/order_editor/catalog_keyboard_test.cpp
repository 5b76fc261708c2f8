// The catalog and the cart worked from the keyboard alone, one key event at
// a time through GTK's own key handling: a new tab starts in the search
// field; Tab walks the cards (and each card's edit button) in the order they
// are shown, the arrows move between neighbouring cards and sections, Enter
// and Space put the focused product in the cart; every card reads as a
// button named by what the operator reads on it; a cart row that is made
// again keeps the focus on the control that changed it. Screenshots of the
// focus ring in both themes go to build/artifacts.
#include <gtest/gtest.h>

#include "pdv/pages/order_editor/order_catalog_view.h"
#include "pdv/pages/order_editor/order_tab_editor.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/products_search_field.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/keyboard.h"
#include "ui/theme/theme_mode.h"

namespace pdv {
namespace catalog_keyboard_test {
namespace {

using namespace std::chrono_literals;

class CatalogKeyboardTest : public test::EditorFixture {
 protected:
  ProductsPage& page() {
    OrderTabEditor* editor = editor_->activeEditor();
    EXPECT_NE(editor, nullptr);
    return *editor->catalogView()->productsPage();
  }

  void key(guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
    test::pressKey(*window_, keyval, modifiers);
    settle();
  }

  std::string focused() { return test::focusedName(*window_); }

  std::int64_t quantityOf(const std::string& productId) {
    std::int64_t quantity = 0;
    for (const OrderItem& line : draft("tab-a").state().items) {
      quantity += line.product.id == productId ? line.quantity : 0;
    }
    return quantity;
  }

  // The mapped widget named `name` whose accessible name is `reading`.
  Gtk::Widget* control(const std::string& name, const std::string& reading) {
    Gtk::Widget* found = nullptr;
    visit(*window_, [&](Gtk::Widget& widget) {
      if (found == nullptr && widget.get_mapped() && widget.get_name() == name &&
          test::accessibleName(widget) == reading) {
        found = &widget;
      }
    });
    return found;
  }

  void openCatalog() {
    seedCatalog();
    open("/orders/new/tab-a");
    test::giveKeyboardFocus(*window_);
    settle();
  }
};

TEST_F(CatalogKeyboardTest, CardsAreButtonsNamedAsTheOperatorReadsThem) {
  openCatalog();
  ProductCard* burger = page().productCard("burger");
  ProductCard* suco = page().productCard("suco");
  ComboCard* combo = page().comboCard("combo-1");
  ASSERT_NE(burger, nullptr);
  ASSERT_NE(suco, nullptr);
  ASSERT_NE(combo, nullptr);
  for (Gtk::Widget* card : std::initializer_list<Gtk::Widget*>{burger, suco, combo}) {
    EXPECT_EQ(test::accessibleRole(*card), "push button") << test::accessibleName(*card);
    EXPECT_TRUE(card->get_can_focus());
    EXPECT_TRUE(test::hasAccessibleState(*card, ATK_STATE_FOCUSABLE));
  }
  EXPECT_EQ(test::accessibleName(*burger), "X-Burguer, R$\u00A024,90");
  EXPECT_EQ(test::accessibleName(*suco), "Suco de Laranja, R$\u00A09,90 - 13,90")
      << "the price as the card shows it: the range of its sizes";
  EXPECT_EQ(test::accessibleName(*combo), "Combo Lanche, R$\u00A039,90");
  ASSERT_NE(burger->detailButton(), nullptr);
  EXPECT_EQ(test::accessibleName(*burger->detailButton()), "Personalizar X-Burguer");
  EXPECT_EQ(burger->detailButton()->get_tooltip_text(), "Personalizar") << "the tooltip stays";
  EXPECT_EQ(suco->detailButton(), nullptr) << "a product with choices has no edit button";

  EXPECT_EQ(test::accessibleName(page().searchField()), "Buscar produtos...");
}

TEST_F(CatalogKeyboardTest, TabAndArrowsWalkTheCardsAndEnterOrSpaceAddsTheFocusedOne) {
  openCatalog();
  EXPECT_EQ(test::focusIn(*window_), &page().searchField())
      << "a new tab starts in the catalog's search, not on its tab's cross";

  // Tab from the search: the combos' section first, then each category's
  // cards, every card before its edit button.
  const std::vector<std::string> order = {"Combo Lanche, R$\u00A039,90",
                                          "X-Burguer, R$\u00A024,90",
                                          "Personalizar X-Burguer",
                                          "Pão de Queijo, R$\u00A08,90",
                                          "Personalizar Pão de Queijo",
                                          "Suco de Laranja, R$\u00A09,90 - 13,90",
                                          "Refrigerante, R$\u00A06,50"};
  for (const std::string& expected : order) {
    key(GDK_KEY_Tab);
    EXPECT_EQ(focused(), expected);
  }
  for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
    key(GDK_KEY_Tab, GDK_SHIFT_MASK);
    EXPECT_EQ(focused(), *it) << "Shift+Tab walks back";
  }
  key(GDK_KEY_Tab, GDK_SHIFT_MASK);
  EXPECT_EQ(test::focusIn(*window_), &page().searchField());

  // The arrows: along a row, down into the next section at the same column
  // and back up; from a card's edit button to the card beside it.
  key(GDK_KEY_Tab);
  key(GDK_KEY_Down);
  EXPECT_EQ(focused(), "X-Burguer, R$\u00A024,90") << "from the combos down to Lanches";
  key(GDK_KEY_Right);
  EXPECT_EQ(focused(), "Pão de Queijo, R$\u00A08,90");
  key(GDK_KEY_Left);
  EXPECT_EQ(focused(), "X-Burguer, R$\u00A024,90");
  key(GDK_KEY_Down);
  EXPECT_EQ(focused(), "Suco de Laranja, R$\u00A09,90 - 13,90");
  key(GDK_KEY_Up);
  EXPECT_EQ(focused(), "X-Burguer, R$\u00A024,90");
  key(GDK_KEY_Tab);
  ASSERT_EQ(focused(), "Personalizar X-Burguer");
  key(GDK_KEY_Right);
  EXPECT_EQ(focused(), "Pão de Queijo, R$\u00A08,90") << "the edit button's card has a neighbour";
  key(GDK_KEY_Left);

  // Enter and Space on the card put the product in the cart; the focus
  // stays on the card for the next one.
  ASSERT_EQ(focused(), "X-Burguer, R$\u00A024,90");
  ProductCard* burger = page().productCard("burger");
  EXPECT_TRUE(burger->has_visible_focus()) << "the ring shows";
  screenshot("catalog_keyboard_card_focus_light");
  key(GDK_KEY_Return);
  EXPECT_EQ(quantityOf("burger"), 1);
  key(GDK_KEY_space);
  EXPECT_EQ(quantityOf("burger"), 2);
  key(GDK_KEY_KP_Enter);
  EXPECT_EQ(quantityOf("burger"), 3);
  EXPECT_EQ(test::focusIn(*window_), burger);
  test::runToCompletion(
      container_.read(themeModeProvider.notifier()).setThemeMode(ThemeMode::dark));
  settle();
  screenshot("catalog_keyboard_card_focus_dark");

  // A product with choices opens its configurator instead.
  key(GDK_KEY_Down);
  ASSERT_EQ(focused(), "Suco de Laranja, R$\u00A09,90 - 13,90");
  key(GDK_KEY_Return);
  ASSERT_EQ(host_->openCount(), 1u);
  EXPECT_EQ(quantityOf("suco"), 0);
  // The product's sheet reads as a dialog named by the product, has the
  // focus while open and gives it back to the card on Escape.
  Gtk::Widget* sheet = host_->topmost();
  EXPECT_EQ(test::accessibleRole(*sheet), "dialog");
  EXPECT_EQ(test::accessibleName(*sheet), "Suco de Laranja");
  EXPECT_TRUE(test::hasAccessibleState(*sheet, ATK_STATE_MODAL));
  Gtk::Widget* inside = test::focusIn(*window_);
  EXPECT_TRUE(inside != nullptr && inside->is_ancestor(*sheet)) << focused();
  // It opens on its first size, not on its close button: a choice of one,
  // read as the operator reads it.
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(test::accessibleRole(*inside), "radio button");
  EXPECT_EQ(test::accessibleName(*inside), "300 ml");
  key(GDK_KEY_Escape);
  ASSERT_TRUE(test::pumpUntil([&] { return host_->openCount() == 0; }, test::kHangGuard, &time_));
  settle();
  EXPECT_EQ(focused(), "Suco de Laranja, R$\u00A09,90 - 13,90") << "back on the card";
  // Again, a size chosen and the product added with the keys only: the
  // focus is back on the card for the next product.
  key(GDK_KEY_Return);
  ASSERT_EQ(host_->openCount(), 1u);
  Gtk::Widget* add = findByName(*host_->topmost(), "product-detail-add");
  ASSERT_NE(add, nullptr);
  EXPECT_FALSE(add->is_sensitive()) << "no size chosen yet";
  // The second size: Tab from the sheet's first control, the first size.
  key(GDK_KEY_Tab);
  ASSERT_EQ(focused(), "500 ml");
  key(GDK_KEY_space);
  EXPECT_TRUE(test::hasAccessibleState(*test::focusIn(*window_), ATK_STATE_CHECKED))
      << "the chosen size is read as selected, and keeps the focus";
  ASSERT_TRUE(add->is_sensitive()) << "a size was chosen; the focus is on " << focused();
  for (int i = 0; i < 8 && test::focusIn(*window_) != add; ++i) {
    key(GDK_KEY_Tab);
  }
  ASSERT_EQ(test::focusIn(*window_), add) << "Tab reaches the add button";
  key(GDK_KEY_Return);
  ASSERT_TRUE(test::pumpUntil([&] { return host_->openCount() == 0; }, test::kHangGuard, &time_));
  settle();
  EXPECT_EQ(quantityOf("suco"), 1);
  EXPECT_EQ(focused(), "Suco de Laranja, R$\u00A09,90 - 13,90") << "back on the card";
}

TEST_F(CatalogKeyboardTest, CategoryChipsAreTogglesPressedWhileChosen) {
  openCatalog();
  std::map<std::string, Gtk::Button*> chips;
  visit(*window_, [&](Gtk::Widget& widget) {
    if (auto* chip = dynamic_cast<Gtk::Button*>(&widget);
        chip != nullptr && chip->get_style_context()->has_class("pdv-category-chip")) {
      chips[chip->get_label()] = chip;
    }
  });
  ASSERT_EQ(chips.size(), 3u);
  const auto pressed = [&](const std::string& label) {
    return test::hasAccessibleState(*chips.at(label), ATK_STATE_CHECKED);
  };
  for (const auto& [label, chip] : chips) {
    EXPECT_EQ(test::accessibleRole(*chip), "toggle button") << label;
  }
  EXPECT_TRUE(pressed("Todos"));
  EXPECT_FALSE(pressed("Bebidas"));
  chips.at("Lanches")->grab_focus();
  key(GDK_KEY_Right);
  ASSERT_EQ(test::focusIn(*window_), chips.at("Bebidas")) << "the arrows walk the chips";
  key(GDK_KEY_space);
  EXPECT_TRUE(pressed("Bebidas"));
  EXPECT_FALSE(pressed("Todos"));
  EXPECT_EQ(test::focusIn(*window_), chips.at("Bebidas"));
  key(GDK_KEY_space);
  EXPECT_FALSE(pressed("Bebidas")) << "the chosen chip again: back to all";
  EXPECT_TRUE(pressed("Todos"));
}

TEST_F(CatalogKeyboardTest, ACartRowMadeAgainKeepsTheFocusOnTheControlThatChangedIt) {
  openCatalog();
  test::runToCompletion(draft("tab-a").addItem(*registry_->products.getById("burger")));
  test::runToCompletion(draft("tab-a").addItem(*registry_->products.getById("pao")));
  settle();
  Gtk::Widget* plus = control("cart-plus", "Mais: X-Burguer");
  ASSERT_NE(plus, nullptr) << "the cart's buttons say whose line they change";
  ASSERT_NE(control("cart-discount", "Desconto no item: X-Burguer"), nullptr);
  plus->grab_focus();
  key(GDK_KEY_Return);
  EXPECT_EQ(quantityOf("burger"), 2);
  Gtk::Widget* focus = test::focusIn(*window_);
  ASSERT_NE(focus, nullptr) << "the row was made again; the focus went with it";
  EXPECT_NE(focus, plus) << "a new button";
  EXPECT_EQ(focus->get_name(), "cart-plus");
  EXPECT_EQ(test::accessibleName(*focus), "Mais: X-Burguer");
  key(GDK_KEY_space);
  EXPECT_EQ(quantityOf("burger"), 3) << "a second key press acts again";
  Gtk::Widget* quantity = control("cart-qty", "Quantidade de X-Burguer: 3 un");
  EXPECT_NE(quantity, nullptr);
  // The new quantity is said without the focus leaving the button.
  ASSERT_NE(host_->announcer(), nullptr);
  EXPECT_EQ(host_->announcer()->kept(),
            (std::vector<Glib::ustring>{"X-Burguer: 2 un", "X-Burguer: 3 un"}));

  // Down to nothing the line goes: the focus goes to the same button of the
  // row now in its place.
  Gtk::Widget* minus = control("cart-minus", "Menos: X-Burguer");
  ASSERT_NE(minus, nullptr);
  minus->grab_focus();
  for (int i = 0; i < 3; ++i) {
    key(GDK_KEY_Return);
  }
  EXPECT_EQ(quantityOf("burger"), 0);
  EXPECT_EQ(focused(), "Menos: Pão de Queijo");
  EXPECT_EQ(host_->announcer()->kept().back(), "X-Burguer removido do pedido");
}

}  // namespace
}  // namespace catalog_keyboard_test
}  // namespace pdv
