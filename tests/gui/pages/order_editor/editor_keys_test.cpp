// The order editor as an operator works it with the mouse of the X server
// and the keyboard: a real click anywhere on a catalog card (its picture
// too) adds the product; Enter applies the item discount and chooses the
// only product the picker still lists; Escape on the order screen closes
// the tab, asking first when lines were never saved. Screenshots go to
// build/artifacts.
#include <gtest/gtest.h>

#include <fstream>

#include "pdv/images/product_image_cache.h"
#include "pdv/pages/order_editor/order_catalog_view.h"
#include "pdv/pages/order_editor/order_tab_editor.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "pdv/pages/order_editor/widgets/cart_dialogs.h"
#include "pdv/widgets/images/cached_product_image.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/keyboard.h"
#include "tests/support/temp_home.h"
#include "tests/support/xtest_pointer.h"

namespace pdv {
namespace editor_keys_test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPictureUrl = "https://cdn.example/burger.png";

// A picture as the disk cache keeps it: an orange PNG.
void writePicture(const std::filesystem::path& file) {
  auto pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, 400, 280);
  pixbuf->fill(0xe4572eff);
  std::filesystem::create_directories(file.parent_path());
  pixbuf->save(file.string(), "png");
}

class EditorKeysTest : public test::EditorFixture {
 protected:
  EditorKeysTest()
      : EditorFixture({overrideWith(productImageCacheProvider,
                                    [this](Ref&) -> std::shared_ptr<ProductImageCache> {
                                      ProductImageCache::Options options;
                                      options.directory = home_.path() / "images";
                                      options.clock = std::shared_ptr<Clock>(&time_, [](Clock*) {});
                                      return ProductImageCache::create(std::move(options));
                                    })}) {
    writePicture(home_.path() / "images" / ProductImageCache::fileNameFor(kPictureUrl));
  }

  ProductsPage& page() {
    OrderTabEditor* editor = editor_->activeEditor();
    EXPECT_NE(editor, nullptr);
    return *editor->catalogView()->productsPage();
  }

  // The burger with its picture; the rest of the catalog as seeded.
  void seedWithPicture() {
    seedCatalog();
    ProductModel burger = *registry_->products.getById("burger");
    ProductImage image;
    image.url = kPictureUrl;
    image.isPrimary = true;
    burger.images = {image};
    registry_->products.upsert(burger);
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::products);
    settle();
  }

  // Lets the picture come from the disk cache (a worker decodes it).
  bool pictureShown(ProductCard& card) {
    return test::pumpUntil([&] {
      while (Gtk::Main::events_pending()) {
        Gtk::Main::iteration(false);
      }
      CachedProductImage* picture = findLast<CachedProductImage>(card);
      return picture != nullptr && picture->showsPicture();
    });
  }

  std::int64_t quantityOf(const std::string& tabId, const std::string& productId) {
    std::int64_t quantity = 0;
    for (const OrderItem& line : draft(tabId).state().items) {
      quantity += line.product.id == productId ? line.quantity : 0;
    }
    return quantity;
  }

  void focusWindow() {
    test::giveKeyboardFocus(*window_);
    settle();
  }

  // Scrolls the catalog until the whole card is on the screen: the X
  // server's pointer reaches only what the screen shows.
  void bringOnScreen(Gtk::Widget& card) {
    Gtk::ScrolledWindow* scroller = nullptr;
    for (Gtk::Widget* up = card.get_parent(); up != nullptr && scroller == nullptr;
         up = up->get_parent()) {
      scroller = dynamic_cast<Gtk::ScrolledWindow*>(up);
    }
    ASSERT_NE(scroller, nullptr);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(card.translate_coordinates(*scroller, 0, 0, x, y));
    Glib::RefPtr<Gtk::Adjustment> rows = scroller->get_vadjustment();
    rows->set_value(rows->get_value() + y - 16);
    settle();
    int inTopX = 0;
    int inTopY = 0;
    ASSERT_TRUE(card.translate_coordinates(*window_, 0, 0, inTopX, inTopY));
    int originX = 0;
    int originY = 0;
    window_->get_window()->get_origin(originX, originY);
    ASSERT_LE(originY + inTopY + card.get_allocated_height(),
              window_->get_screen()->get_root_window()->get_height())
        << "the card's foot is off the screen";
  }

  // Digits into a masked field, each after End: what the field shows
  // depends on the mask alone, not on where it left the caret.
  void typeDigitsAtEnd(const std::string& digits) {
    for (char digit : digits) {
      test::pressKey(*window_, GDK_KEY_End);
      test::typeText(*window_, std::string(1, digit));
    }
    settle();
  }

  test::TempHome home_;
};

TEST_F(EditorKeysTest, ARealClickAnywhereOnTheCardAddsTheProduct) {
  seedWithPicture();
  open("/orders/new/tab-a");
  ProductCard* card = page().productCard("burger");
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(pictureShown(*card)) << "the picture comes from the disk cache";
  bringOnScreen(*card);

  // The picture (its middle), then the name and the price.
  pointAt(*card, ProductCard::kWidth / 2, ProductCard::kImageHeight / 2, true);
  EXPECT_EQ(quantityOf("tab-a", "burger"), 1) << "a click on the picture adds the product";
  EXPECT_TRUE(card->hovered()) << "the pointer over the picture is over the card";
  pointAt(*card, 20, ProductCard::kImageHeight + 16, true, false);
  EXPECT_EQ(quantityOf("tab-a", "burger"), 2);
  pointAt(*card, 20, ProductCard::kHeight - 20, true, false);
  EXPECT_EQ(quantityOf("tab-a", "burger"), 3);
  screenshot("editor_card_clicked_picture");

  // The edit button keeps its own click: the configurator, nothing added.
  Gtk::Button* edit = card->detailButton();
  ASSERT_NE(edit, nullptr);
  pointAt(*edit, edit->get_allocated_width() / 2, edit->get_allocated_height() / 2, true, false);
  EXPECT_EQ(host_->openCount(), 1u) << "the configurator opens in a side panel";
  EXPECT_EQ(quantityOf("tab-a", "burger"), 3);
  test::pressKey(*window_, GDK_KEY_Escape);
  advance(300ms);
  EXPECT_EQ(host_->openCount(), 0u);

  // A card without a picture, and one whose picture is still the
  // placeholder over its own windows, take the click as well.
  ProductCard* pao = page().productCard("pao");
  ASSERT_NE(pao, nullptr);
  bringOnScreen(*pao);
  pointAt(*pao, ProductCard::kWidth / 2, ProductCard::kImageHeight / 2, true);
  EXPECT_EQ(quantityOf("tab-a", "pao"), 1);
}

// A card grows under the pointer. A click that opens a side panel over it,
// on the card of a product with choices or on the edit button of one added
// at once, takes the pointer off the card: it is back to its size behind
// the panel, and grows again once the panel has gone from under the pointer.
TEST_F(EditorKeysTest, ACardUnderThePanelItOpenedIsBackToItsSize) {
  seedCatalog();
  open("/orders/new/tab-a");
  struct Click {
    const char* product;
    bool onEditButton;
  };
  for (const Click& click : {Click{"suco", false}, Click{"burger", true}}) {
    SCOPED_TRACE(click.product);
    ProductCard* card = page().productCard(click.product);
    ASSERT_NE(card, nullptr);
    bringOnScreen(*card);
    Gtk::Widget* target = card;
    if (click.onEditButton) {
      target = card->detailButton();
      ASSERT_NE(target, nullptr);
    }
    const int x = target->get_allocated_width() / 2;
    const int y =
        click.onEditButton ? target->get_allocated_height() / 2 : ProductCard::kImageHeight / 2;
    pointAt(*target, x, y, false);
    EXPECT_TRUE(card->hovered());
    EXPECT_DOUBLE_EQ(card->scale(), 1.02);
    // Pressed where the pointer stands.
    test::xdotool({"click", "1"});
    settle();
    ASSERT_EQ(host_->openCount(), 1u) << "the configurator opens in a side panel";
    EXPECT_FALSE(card->hovered()) << "the panel lies between the pointer and the card";
    EXPECT_DOUBLE_EQ(card->scale(), 1.0);
    screenshot(std::string("editor_card_under_panel_") + click.product);
    test::pressKey(*window_, GDK_KEY_Escape);
    advance(300ms);
    ASSERT_EQ(host_->openCount(), 0u);
    EXPECT_TRUE(card->hovered()) << "the pointer is over the card again";
    pointAt(*window_, 1, 1, false, false);
    EXPECT_FALSE(card->hovered());
  }
}

TEST_F(EditorKeysTest, EnterAppliesTheItemDiscountWhenItsValuesAllowIt) {
  seedCatalog();
  open("/orders/new/tab-a");
  test::runToCompletion(draft("tab-a").addItem(*registry_->products.getById("burger")));
  const OrderItem line = draft("tab-a").state().items.at(0);
  auto shown = ItemDiscountDialog::show(*editor_, container_, line);
  settle();
  auto* dialog = dynamic_cast<ItemDiscountDialog*>(host_->topmost());
  ASSERT_NE(dialog, nullptr);
  focusWindow();
  ASSERT_TRUE(dialog->percentEntry().has_focus()) << "the percentage is focused on opening";
  // A modal dialog named by its title; each field read by its caption.
  EXPECT_EQ(test::accessibleRole(*dialog->frame()), "dialog");
  EXPECT_EQ(test::accessibleName(*dialog->frame()), "Desconto no item");
  EXPECT_TRUE(test::hasAccessibleState(*dialog->frame(), ATK_STATE_MODAL));
  EXPECT_EQ(test::accessibleName(dialog->percentEntry()), "Porcentagem");
  EXPECT_EQ(test::accessibleName(dialog->valueEntry()), "Valor");

  // Nothing typed: Enter applies nothing and the dialog stays.
  test::pressKey(*window_, GDK_KEY_Return);
  settle();
  EXPECT_FALSE(shown.isReady());
  EXPECT_EQ(host_->openCount(), 1u);

  typeDigitsAtEnd("1000");
  EXPECT_EQ(dialog->percentEntry().get_text(), "10,00");
  ASSERT_TRUE(dialog->applyButton().get_sensitive());
  screenshot("editor_discount_typed");
  test::pressKey(*window_, GDK_KEY_Return);
  const std::optional<ItemDiscountResult> result = test::runToCompletion(std::move(shown));
  ASSERT_TRUE(result.has_value()) << "Enter is \"Aplicar\"";
  EXPECT_EQ(result->percentBps, 1000);
  EXPECT_EQ(result->discountCents, 249);

  // Enter in the value field applies as well; Escape closes with nothing.
  auto again = ItemDiscountDialog::show(*editor_, container_, line);
  settle();
  dialog = dynamic_cast<ItemDiscountDialog*>(host_->topmost());
  ASSERT_NE(dialog, nullptr);
  dialog->valueEntry().grab_focus();
  typeDigitsAtEnd("490");
  test::pressKey(*window_, GDK_KEY_KP_Enter);
  const std::optional<ItemDiscountResult> byValue = test::runToCompletion(std::move(again));
  ASSERT_TRUE(byValue.has_value());
  EXPECT_EQ(byValue->discountCents, 490);
  auto closed = ItemDiscountDialog::show(*editor_, container_, line);
  settle();
  test::pressKey(*window_, GDK_KEY_Escape);
  EXPECT_EQ(test::runToCompletion(std::move(closed)), std::nullopt);
}

TEST_F(EditorKeysTest, EnterInThePickerChoosesTheOnlyMatchOrGoesToTheList) {
  seedCatalog();
  open("/orders/new/tab-a");
  std::vector<ProductModel> products;
  for (const char* id : {"burger", "pao", "refri"}) {
    products.push_back(*registry_->products.getById(id));
  }
  auto picked = OrderProductPickerDialog::show(*editor_, container_, products,
                                               "Nenhum produto compat\u00EDvel");
  settle();
  auto* picker = dynamic_cast<OrderProductPickerDialog*>(host_->topmost());
  ASSERT_NE(picker, nullptr);
  focusWindow();
  ASSERT_TRUE(picker->searchEntry().has_focus());

  // Two names hold an "r": Enter goes to the list, Enter there chooses.
  test::typeText(*window_, "r");
  settle();
  ASSERT_EQ(picker->listedNames(), (std::vector<std::string>{"X-Burguer", "Refrigerante"}));
  test::pressKey(*window_, GDK_KEY_Return);
  settle();
  EXPECT_FALSE(picked.isReady()) << "several matches: no choice yet";
  EXPECT_FALSE(picker->searchEntry().has_focus()) << "the first row has the keyboard";
  test::pressKey(*window_, GDK_KEY_Down);
  test::pressKey(*window_, GDK_KEY_Return);
  std::optional<ProductModel> chosen = test::runToCompletion(std::move(picked));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->id, "refri");

  // One match: Enter in the search chooses it.
  auto single = OrderProductPickerDialog::show(*editor_, container_, products,
                                               "Nenhum produto compat\u00EDvel");
  settle();
  test::typeText(*window_, "queijo");
  settle();
  screenshot("editor_picker_one_match");
  test::pressKey(*window_, GDK_KEY_Return);
  chosen = test::runToCompletion(std::move(single));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->id, "pao");
}

TEST_F(EditorKeysTest, EscapeOnTheOrderScreenClosesTheTabAskingBeforeLinesAreLost) {
  seedCatalog();
  open("/orders/new/tab-a");
  go(PdvRoutes::orderNew("tab-b"));
  focusWindow();
  ProductsPage& catalog = page();
  catalog.searchField().grab_focus();

  // An empty tab closes at once, from the search field as from anywhere.
  test::pressKey(*window_, GDK_KEY_Escape);
  settle();
  ASSERT_EQ(tabs().tabs.size(), 1u);
  EXPECT_EQ(router_->location(), "/orders/new/tab-a");

  // Unsaved lines: Escape asks; Escape again closes the question and keeps
  // the tab with its lines.
  test::runToCompletion(draft("tab-a").addItem(*registry_->products.getById("burger")));
  settle();
  test::pressKey(*window_, GDK_KEY_Escape);
  settle();
  ASSERT_EQ(host_->openCount(), 1u);
  EXPECT_TRUE(contains(texts(*host_), "Descartar itens?"));
  screenshot("editor_escape_asks");
  test::pressKey(*window_, GDK_KEY_Escape);
  settle();
  EXPECT_EQ(host_->openCount(), 0u);
  ASSERT_EQ(tabs().tabs.size(), 1u);
  EXPECT_EQ(draft("tab-a").state().items.size(), 1u) << "the lines are still there";

  // Asked again, Enter is the question's main button "Descartar": the last
  // tab closes and the board shows.
  test::pressKey(*window_, GDK_KEY_Escape);
  settle();
  ASSERT_EQ(host_->openCount(), 1u);
  test::pressKey(*window_, GDK_KEY_Return);
  settle();
  EXPECT_EQ(host_->openCount(), 0u);
  EXPECT_TRUE(tabs().tabs.empty());
  EXPECT_EQ(router_->location(), "/dashboard");
}

}  // namespace
}  // namespace editor_keys_test
}  // namespace pdv
