// The catalog step on a real window: the wide and narrow layouts, the
// search field's pause, categories, cards with their prices, quick add into
// the cart bar, and the configurator opening in a side panel.
#include <gtest/gtest.h>

#include "core/utils/currency_utils.h"
#include "pdv/editor/catalog_providers.h"
#include "pdv/pages/order_editor/catalog_popup.h"
#include "pdv/pages/order_editor/order_catalog_view.h"
#include "pdv/pages/order_editor/order_tab_editor.h"
#include "pdv/pages/order_editor/products/card_grid.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/pages/order_editor/widgets/order_tab_strip.h"
#include "pdv/pages/order_editor/widgets/products_search_field.h"
#include "tests/gui/kit/kit_fixture.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/screen_fit.h"
#include "tests/support/xtest_pointer.h"

namespace pdv {
namespace catalog_step_test {
namespace {

using namespace std::chrono_literals;

// Both helpers look up the active editor again on each call, so after a tab switch they return the
// new tab's widgets. A test must open an editor before using them, because the returned references
// go through pointers that are null without one.
class CatalogStepTest : public test::EditorFixture {
 protected:
  OrderCatalogView& catalog() {
    OrderTabEditor* editor = editor_->activeEditor();
    EXPECT_NE(editor, nullptr);
    OrderCatalogView* view = editor->catalogView();
    EXPECT_NE(view, nullptr);
    return *view;
  }
  ProductsPage& page() { return *catalog().productsPage(); }
};

TEST_F(CatalogStepTest, WideLayoutListsTheCatalogBesideTheCart) {
  seedCatalog();
  open("/orders/new/tab-a", {}, 1280, 800);
  ASSERT_TRUE(catalog().laidOut());
  EXPECT_TRUE(catalog().wide());
  EXPECT_EQ(catalog().cartColumnWidth(), 440);
  EXPECT_EQ(page().categoryChipLabels(), (std::vector<std::string>{"Todos", "Lanches", "Bebidas"}));
  EXPECT_EQ(page().sectionTitles(), (std::vector<std::string>{"Combos", "Lanches", "Bebidas"}));
  ProductCard* burger = page().productCard("burger");
  ASSERT_NE(burger, nullptr) << "cards in view are made";
  EXPECT_EQ(burger->priceText(), "R$\u00A024,90");
  EXPECT_NE(burger->detailButton(), nullptr) << "added at once: the edit button opens the rest";
  ProductCard* suco = page().productCard("suco");
  ASSERT_NE(suco, nullptr);
  EXPECT_EQ(suco->priceText(), "R$\u00A09,90 - 13,90");
  EXPECT_EQ(suco->detailButton(), nullptr);
  screenshot("order_editor_catalog_wide");

  // Quick add: the same product twice is one line of two.
  burger->tap();
  settle();
  burger->tap();
  settle();
  // The size is asserted before items[0] is read, so an empty cart ends the test instead of
  // indexing past the end.
  ASSERT_EQ(draft("tab-a").state().items.size(), 1u);
  EXPECT_EQ(draft("tab-a").state().items[0].quantity, 2);
  EXPECT_EQ(catalog().cartPanel()->rowTexts(), std::vector<std::string>{"2x X-Burguer"});
}

TEST_F(CatalogStepTest, NarrowLayoutSumsTheCartUpInItsBar) {
  seedCatalog();
  open("/orders/new/tab-a", {}, 899, 760);
  ASSERT_TRUE(catalog().laidOut());
  EXPECT_FALSE(catalog().wide()) << "899 px is narrow";
  CatalogCartBar* bar = catalog().cartBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->countText(), "0 itens");
  EXPECT_FALSE(bar->filled());
  // One tap takes the bar from "0 itens" to "1 item", so this covers the singular wording as well
  // as the total and the filled state.
  page().productCard("burger")->tap();
  settle();
  EXPECT_EQ(bar->countText(), "1 item");
  EXPECT_EQ(bar->totalText(), "R$\u00A024,90");
  EXPECT_TRUE(bar->filled());
  screenshot("order_editor_catalog_narrow");

  // The bar opens the cart as a sheet; dismissing it leaves the step.
  catalog().openCartSheet(false);
  settle();
  EXPECT_TRUE(catalog().sheetOpen());
  pressKey(GDK_KEY_Escape);
  EXPECT_FALSE(catalog().sheetOpen());
  EXPECT_EQ(editor_->activeEditor()->view(), OrderTabEditor::View::catalog);
}

TEST_F(CatalogStepTest, SearchWaitsForAPauseIgnoresAccentsAndCategoriesHideCombos) {
  seedCatalog();
  open("/orders/new/tab-a");
  ProductsSearchField& field = page().searchField();
  test::typeInto(field, "PAO");
  // The two advances add up to exactly 400 ms, one check on each side of the limit: at 399 ms all
  // three sections still stand, and 1 ms later only the match is left.
  advance(399ms);
  EXPECT_EQ(page().sectionTitles().size(), 3u) << "not yet: the field waits 400 ms";
  advance(1ms);
  // "PAO" finds "Pão de Queijo" despite case and accent. Sections without a match go away
  // altogether, Combos included.
  EXPECT_EQ(page().sectionTitles(), std::vector<std::string>{"Lanches"});
  ASSERT_NE(page().productCard("pao"), nullptr);
  EXPECT_EQ(page().productCard("pao")->nameText(), "Pão de Queijo");

  // The typed text is added to what the field already holds, which is why the message below quotes
  // "PAOzzz" and not "zzz".
  test::typeInto(field, "zzz");
  advance(400ms);
  EXPECT_EQ(page().contentState(), "empty");
  EXPECT_EQ(page().messageText(), "Nenhum produto encontrado para \"PAOzzz\"");
  // The "x" starts a new pause and the clear follows before it runs out. The first read comes with
  // no time advanced, so the clear can't have waited for the pause; the 500 ms after it outlast
  // the 400 ms pause, so an update left over from the "x" would show in the second read.
  test::typeInto(field, "x");
  field.clear();
  settle();
  EXPECT_EQ(container_.read(productsSearchQueryProvider("tab-a")), "") << "cleared at once";
  advance(500ms);
  EXPECT_EQ(container_.read(productsSearchQueryProvider("tab-a")), "")
      << "no late update after the clear";
  EXPECT_EQ(page().contentState(), "list");

  page().tapCategory("cat-bebidas");
  EXPECT_EQ(page().sectionTitles(), std::vector<std::string>{"Bebidas"}) << "no combos";
  page().tapCategory("cat-bebidas");
  EXPECT_FALSE(page().selectedCategory().has_value()) << "the chosen chip again: Todos";
}

TEST_F(CatalogStepTest, APendingSearchNeverTouchesItsClosedTab) {
  seedCatalog();
  open("/orders/new/tab-a");
  // The second tab is opened so that one remains after the close, and going back to tab-a makes
  // its search field the one that page() returns.
  go(PdvRoutes::orderNew("tab-b"));
  go(PdvRoutes::orderNew("tab-a"));
  // No time is advanced between typing and closing, so the query update is still pending when the
  // tab goes.
  test::typeInto(page().searchField(), "pao");
  editor_->strip().chips()[0]->closeButton().clicked();  // empty: closes at once
  settle();
  ASSERT_EQ(tabs().tabs.size(), 1u);
  advance(500ms);
  // The check asks whether the provider exists rather than what it holds, since an empty query
  // alone would not show that the closed tab's state is gone.
  EXPECT_FALSE(container_.exists(productsSearchQueryProvider("tab-a")))
      << "the closed tab's field took its pending update with it";
  EXPECT_EQ(container_.read(productsSearchQueryProvider("tab-b")), "");
}

// More categories than the strip can show: the mouse wheel over the strip
// moves it sideways, down on to the chips past its edge and up back, at the
// default window and the two small ones beside the rail.
TEST_F(CatalogStepTest, TheWheelOverTheCategoryStripScrollsIt) {
  seedCatalog();
  for (int i = 0; i < 24; ++i) {
    const std::string id = "cat-extra-" + std::to_string(i);
    registry_->categories.upsert(
        test::catalogCategory(id, "Categoria " + std::to_string(i), 10 + i));
    registry_->products.upsert(test::catalogProduct("extra-" + std::to_string(i),
                                                    "Item " + std::to_string(i), id, 500, i));
  }
  // The rows were written straight to the registry, so both resource types are announced before
  // the editor opens.
  container_.read(dataChangeNotifierProvider)->notify(ResourceType::products);
  container_.read(dataChangeNotifierProvider)->notify(ResourceType::categories);
  settle();
  openBesideRail("/orders/new/tab-a", 1280, 800);
  for (const test::FitSize& size : test::kFitSizes) {
    SCOPED_TRACE(size.name);
    test::showBesideRail(*window_, size);
    settle();
    Gtk::ScrolledWindow& strip = page().categoryStrip();
    ASSERT_TRUE(strip.get_mapped());
    Glib::RefPtr<Gtk::Adjustment> along = strip.get_hadjustment();
    ASSERT_GT(along->get_upper(), along->get_page_size()) << "the chips are wider than the strip";
    // The same window serves every size, and the previous pass leaves the strip wherever its last
    // wheel step ended. Starting from the lower end gives the wheel room to move on.
    along->set_value(along->get_lower());
    settle();
    pointAt(strip, strip.get_allocated_width() / 2, strip.get_allocated_height() / 2, false);
    // In X11 the wheel arrives as mouse buttons: 5 is a step down and 4 a step up. They go to
    // whatever is under the pointer, so the pointer must be placed over the strip first.
    test::xdotool({"click", "5"});
    settle();
    test::xdotool({"click", "5"});
    settle();
    const double moved = along->get_value();
    EXPECT_GT(moved, along->get_lower()) << "the wheel down moves the strip on";
    screenshot(std::string("order_editor_category_strip_wheel_") + size.name);
    test::xdotool({"click", "4"});
    settle();
    // Two steps down and one up need not end at the start, so the value is compared with the
    // furthest point reached and not with the lower end.
    EXPECT_LT(along->get_value(), moved) << "the wheel up moves it back";
  }
}

TEST_F(CatalogStepTest, CardsAreMadeLazilyAndReusedAcrossListings) {
  CategoryModel many;
  many.id = "cat-many";
  many.tenantId = test::kTenant;
  many.name = "Muitos";
  registry_->categories.upsert(many);
  // 300 products in a single category are far more than the window shows, so a page that made
  // every card at once would break the bound of 60 below.
  for (int i = 0; i < 300; ++i) {
    registry_->products.upsert(test::catalogProduct(
        "p" + std::to_string(i), "Item " + std::to_string(i), "cat-many", 100 + i, i));
  }
  container_.read(dataChangeNotifierProvider)->notify(ResourceType::products);
  container_.read(dataChangeNotifierProvider)->notify(ResourceType::categories);
  settle();
  open("/orders/new/tab-a");
  const std::size_t made = page().cardCount();
  EXPECT_GT(made, 0u);
  EXPECT_LT(made, 60u) << "only the rows in view and one around them";
  // The pointer is kept only to compare addresses. Product p0 is named "Item 0", so it belongs to
  // the full listing and to the search result, and the same address means its card was carried
  // over.
  ProductCard* first = page().productCard("p0");
  ASSERT_NE(first, nullptr);
  test::typeInto(page().searchField(), "Item 0");
  advance(400ms);
  EXPECT_EQ(page().productCard("p0"), first) << "the same card in the new listing";
}

TEST_F(CatalogStepTest, AConfiguredProductOpensInASidePanelThatOnlyItsControlsClose) {
  seedCatalog();
  open("/orders/new/tab-a");
  page().productCard("suco")->tap();
  settle();
  ASSERT_EQ(host_->openCount(), 1u);
  Gtk::Widget* barrier = findByName(*host_, "slot-panel-barrier");
  ASSERT_NE(barrier, nullptr);
  press(*barrier);
  EXPECT_EQ(host_->openCount(), 1u) << "a tap beside the panel leaves it open";
  auto* add = dynamic_cast<Gtk::Button*>(findByName(*host_, "product-detail-add"));
  ASSERT_NE(add, nullptr);
  EXPECT_FALSE(add->get_sensitive()) << "a size must be chosen";
  Gtk::Button* large = nullptr;
  // A pill's text sits in a label somewhere inside it, so the outer walk picks the pills and the
  // inner one looks for the label reading exactly "500 ml".
  visit(*host_, [&](Gtk::Widget& w) {
    auto* pill = dynamic_cast<Gtk::Button*>(&w);
    if (pill == nullptr || !pill->get_style_context()->has_class("pdv-pill")) {
      return;
    }
    visit(*pill, [&](Gtk::Widget& inner) {
      if (auto* label = dynamic_cast<Gtk::Label*>(&inner); label && label->get_text() == "500 ml") {
        large = pill;
      }
    });
  });
  ASSERT_NE(large, nullptr);
  large->clicked();
  settle();
  ASSERT_TRUE(add->get_sensitive());
  add->clicked();
  settle();
  advance(300ms);  // the slide out
  EXPECT_EQ(host_->openCount(), 0u);
  ASSERT_EQ(draft("tab-a").state().items.size(), 1u);
  // 1390 cents is the upper end of the range on the card, 9,90 - 13,90, so the line took the price
  // of the chosen size.
  EXPECT_EQ(draft("tab-a").state().items[0].totalPriceCents, 1390);

  // The second opening is dismissed with nothing chosen; the cart must still hold just the one
  // line from the first.
  page().productCard("suco")->tap();
  settle();
  pressKey(GDK_KEY_Escape);
  advance(300ms);
  EXPECT_EQ(host_->openCount(), 0u) << "Escape closes it without a result";
  EXPECT_EQ(draft("tab-a").state().items.size(), 1u);
}

TEST_F(CatalogStepTest, PanelsOfTheCatalogPopupSlideInWithinIt) {
  seedCatalog();
  open("/orders/new/tab-a");
  // The task finishes only when the popup closes, so it is held here and checked at the end
  // instead of being run to completion.
  Task<void> popup = showCatalogPopup(*editor_->activeEditor()->catalogView(), container_);
  settle();
  ASSERT_EQ(host_->openCount(), 1u);
  auto* scope = dynamic_cast<CatalogPopupScope*>(findByName(*host_, "catalog-popup-scope"));
  ASSERT_NE(scope, nullptr);
  // The popup has a products page of its own. It is searched for within the scope because page()
  // would return the one in the editor behind it.
  ProductsPage* inner = find<ProductsPage>(*scope);
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(inner->productCard("suco"), nullptr);
  inner->productCard("suco")->tap();
  settle();
  EXPECT_EQ(host_->openCount(), 1u) << "not over the whole window";
  // Looking up the host from the inner page gives the popup's own one. Each host counts its own
  // overlays: the window's holds the popup and the inner one holds the product panel, one apiece.
  OverlayHost* popupHost = OverlayHost::of(*inner);
  ASSERT_NE(popupHost, host_.get());
  EXPECT_EQ(popupHost->openCount(), 1u);
  pressKey(GDK_KEY_Escape);
  advance(300ms);
  EXPECT_EQ(popupHost->openCount(), 0u) << "Escape closes the inner panel first";
  EXPECT_EQ(host_->openCount(), 1u);
  host_->closeTop();
  settle();
  EXPECT_TRUE(popup.isReady());
}

}  // namespace
}  // namespace catalog_step_test
}  // namespace pdv
