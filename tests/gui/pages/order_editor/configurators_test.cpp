// The product configurator, its slot group selector and the divider
// configurator on a real window over the real record stores: a pizza with a
// size, a border, complements and an observation; a half-and-half pizza whose
// lines add up to the price shown; the same item edited again from the cart.
#include <gtest/gtest.h>

#include "pdv/order/draft_order_notifier.h"
#include "pdv/pages/order_editor/divider/divider_screen.h"
#include "pdv/pages/order_editor/product_detail/product_detail_screen.h"
#include "pdv/pages/order_editor/product_detail/slots/slot_group_selector.h"
#include "pdv/pages/order_editor/product_detail/widgets/configurator_sections.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"

namespace pdv {
namespace configurators_test {
namespace {

using namespace std::chrono_literals;

// Expected prices are compared with label texts as whole strings, and the shown amounts have a
// no-break space after "R$". An ordinary space there would not match.
constexpr const char* kNbsp = "\u00A0";

// The helpers search the widget tree afresh on each call instead of keeping pointers, because
// panels open and close between steps and the same lookup then yields another panel's widget.
class ConfiguratorsTest : public test::EditorFixture {
 protected:
  // Pizzas in one size that two flavours may share, a border group, two
  // complements of the category and the divider.
  void seedPizzas() {
    registry_->categories.upsert(test::catalogCategory("cat-pizzas", "Pizzas", 1));
    GridModel sizes;
    sizes.id = "grid-size";
    sizes.tenantId = test::kTenant;
    sizes.name = "Tamanho";
    sizes.isActive = true;
    sizes.variations = {GridVariation{"gv-g", std::nullopt, "Grande", true, 1},
                        GridVariation{"gv-p", std::nullopt, "Pequena", true, 2}};
    registry_->grids.upsert(sizes);
    // Builds one pizza priced by size. `id` is copied into catalogProduct because the variation
    // ids are still made from it afterwards, while `name` is used once and can be moved.
    auto pizza = [](std::string id, std::string name, std::int64_t big, std::int64_t small) {
      ProductModel p = test::catalogProduct(id, std::move(name), "cat-pizzas", 0, 1);
      // catalogProduct adds a product-wide row, here at 0 cents. Dropping it leaves the sizes' own
      // rows as the price, so Calabresa shows a range of 25,00 to 40,00.
      p.availabilities.clear();
      ProductVariation g = test::makeVariation(id + "-g", "gv-g", big);
      g.availabilities = {test::saleRow(big)};
      // Only the large size may be divided, in step with the divider item below, which names the
      // same "gv-g" variation.
      g.canDivide = true;
      ProductVariation s = test::makeVariation(id + "-p", "gv-p", small);
      s.availabilities = {test::saleRow(small)};
      p.variations = {g, s};
      return p;
    };
    ProductModel calabresa = pizza("calabresa", "Pizza Calabresa", 4000, 2500);
    CompositionGrouped border = test::makeGroup(
        "borda", 0, 1, false, {test::groupItem("catupiry", 500), test::groupItem("cheddar", 600)});
    border.name = "Borda";
    border.items[0].ingredient = ingredientNamed("catupiry", "Catupiry");
    border.items[1].ingredient = ingredientNamed("cheddar", "Cheddar");
    // Index 0 is the large size, so the border belongs to the large Calabresa alone; the small one
    // and both Margheritas have no group.
    calabresa.variations[0].compositionGroups = {{border}};
    registry_->products.upsert(calabresa);
    registry_->products.upsert(pizza("margherita", "Pizza Margherita", 3000, 2000));
    // Bacon costs 300 and is raised with a "+" button, while the unique Orégano is free and is
    // picked by its label. The totals in the tests therefore move only with Bacon.
    for (auto [id, name, cents, unique] : {std::tuple{"bacon", "Bacon", 300, false},
                                           std::tuple{"oregano", "Or\u00E9gano", 0, true}}) {
      ComplementModel c = test::makeComplement(id, cents, unique);
      c.tenantId = test::kTenant;
      c.name = name;
      c.categoryIds = {"cat-pizzas"};
      registry_->complements.upsert(c);
    }
    DividerModel divider;
    divider.id = "div-pizza";
    divider.tenantId = test::kTenant;
    divider.name = "Pizza";
    divider.context = "Pizza";
    // With this set the dearer flavour decides the price: halves of 4000 and 3000 cost 4000, not
    // the average of 3500.
    divider.maintainGreaterPrice = true;
    divider.canComplementUnitItem = true;
    DividerItem item;
    item.id = "div-g";
    item.gridId = "grid-size";
    item.variationId = "gv-g";
    // Two places for the large size, which the tests meet again as the "2 sabores" choice and the
    // two slot tiles.
    item.quantity = 2;
    divider.items = {item};
    registry_->dividers.upsert(divider);
    // The types are announced only after all their records are stored, so whoever reloads on a
    // notice finds products, sizes and dividers that already refer to each other. A new type in
    // this seed needs its entry in the list.
    auto bus = container_.read(dataChangeNotifierProvider);
    for (ResourceType resource :
         {ResourceType::categories, ResourceType::grids, ResourceType::products,
          ResourceType::complements, ResourceType::dividers}) {
      bus->notify(resource);
    }
    settle();
  }

  static IngredientModel ingredientNamed(std::string id, std::string name) {
    IngredientModel i;
    i.id = std::move(id);
    i.name = std::move(name);
    i.isActive = true;
    return i;
  }

  ProductsPage& page() {
    auto* found = find<ProductsPage>(*host_);
    EXPECT_NE(found, nullptr);
    return *found;
  }

  // The mapped button under the topmost panel holding a label with `text`.
  Gtk::Button* button(const std::string& text, Gtk::Widget* root = nullptr) {
    // The walk does not stop at a match: each later one replaces it, so with the same label in two
    // panels the last in tree order wins. The whole label text must be equal, and the result is
    // null when no mapped button has it.
    Gtk::Button* found = nullptr;
    visit(root != nullptr ? *root : *host_, [&](Gtk::Widget& widget) {
      auto* candidate = dynamic_cast<Gtk::Button*>(&widget);
      if (candidate == nullptr || !candidate->get_mapped()) {
        return;
      }
      visit(*candidate, [&](Gtk::Widget& inner) {
        if (auto* label = dynamic_cast<Gtk::Label*>(&inner); label && label->get_text() == text) {
          found = candidate;
        }
      });
    });
    return found;
  }

  void click(const std::string& text, Gtk::Widget* root = nullptr) {
    // ASSERT macros need a function returning void, and a failure leaves only this helper while
    // the test body runs on. clicked() emits the signal directly, so the tests check
    // get_sensitive() themselves where it matters.
    Gtk::Button* target = button(text, root);
    ASSERT_NE(target, nullptr) << text;
    target->clicked();
    settle();
  }

  // A panel opened over another leaves both bars in the tree, and the last mapped one is the upper
  // panel's. Ask again after each panel change; the result is null when no bar is shown.
  ProductDetailBottomBar* bar() { return findLast<ProductDetailBottomBar>(*host_); }

  // Fills the last mapped text view and replaces its whole content through the buffer, without any
  // key events.
  void typeObservation(const std::string& text) {
    Gtk::TextView* view = nullptr;
    visit(*host_, [&](Gtk::Widget& widget) {
      if (auto* candidate = dynamic_cast<Gtk::TextView*>(&widget);
          candidate && candidate->get_mapped()) {
        view = candidate;
      }
    });
    ASSERT_NE(view, nullptr);
    view->get_buffer()->set_text(text);
    settle();
  }

  // Tiles come in tree order, and the tests address the places by their index in this list.
  std::vector<OrderSlotTile*> slotTiles() {
    std::vector<OrderSlotTile*> tiles;
    visit(*host_, [&](Gtk::Widget& widget) {
      if (auto* tile = dynamic_cast<OrderSlotTile*>(&widget); tile && tile->get_mapped()) {
        tiles.push_back(tile);
      }
    });
    return tiles;
  }

  // Panels work on the fixture's virtual time, so settle() alone does not carry an opening or
  // closing through. Call this before checking openCount() or looking for widgets of the new
  // panel.
  void settlePanels() { advance(300ms); }

  // The "+" of the (last) counted row in the section with that name.
  void clickPlusIn(const std::string& section) {
    // The section is the first widget with that name, but within it the last button with the
    // "Mais" tooltip is taken. With the seeded complements that is Bacon's, which is why the
    // totals grow by 300.
    Gtk::Widget* root = findByName(*host_, section);
    ASSERT_NE(root, nullptr) << section;
    Gtk::Button* plus = nullptr;
    visit(*root, [&](Gtk::Widget& w) {
      if (auto* b = dynamic_cast<Gtk::Button*>(&w); b && b->get_tooltip_text() == "Mais") {
        plus = b;
      }
    });
    ASSERT_NE(plus, nullptr) << section;
    plus->clicked();
    settle();
  }
};

TEST_F(ConfiguratorsTest, APizzaWithSizeBorderComplementsAndObservationReachesTheCart) {
  seedPizzas();
  open("/orders/new/tab-a");
  page().productCard("calabresa")->tap();
  settlePanels();
  ASSERT_EQ(host_->openCount(), 1u);
  ASSERT_NE(bar(), nullptr);
  EXPECT_FALSE(bar()->mainButton().get_sensitive()) << "a size must be chosen";
  EXPECT_EQ(bar()->mainLabel(), "Adicionar");
  // Before a size is chosen the price is the span of the sizes, from 2500 to 4000 cents.
  EXPECT_TRUE(contains(texts(*host_), std::string("R$") + kNbsp + "25,00 - R$" + kNbsp + "40,00"));
  click("Grande");
  EXPECT_TRUE(contains(texts(*host_), "Quantos sabores?"));
  EXPECT_TRUE(contains(texts(*host_), "Borda"));
  EXPECT_TRUE(contains(texts(*host_), "at\u00E9 1 op\u00E7\u00E3o"));
  click("Catupiry");
  click("Or\u00E9gano");
  clickPlusIn("complement-selector");
  typeObservation("sem cebola");
  // Raises the number of pizzas from 1 to 2. The border and complements are multiplied along with
  // the pizza, and the free Orégano adds nothing.
  bar()->plusButton().clicked();
  settle();
  EXPECT_TRUE(contains(texts(*host_), "Os adicionais valem para cada unidade."));
  EXPECT_EQ(bar()->readoutText(), "2 un");
  EXPECT_EQ(bar()->priceText(), std::string("R$") + kNbsp + "96,00") << "(4000 + 500 + 300) x 2";
  EXPECT_TRUE(bar()->mainButton().get_sensitive());
  screenshot("product_configurator");

  bar()->mainButton().clicked();
  settlePanels();
  EXPECT_EQ(host_->openCount(), 0u);
  const auto& items = draft("tab-a").state().items;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].totalPriceCents, 9600);
  EXPECT_EQ(items[0].observation, "sem cebola");
  ASSERT_TRUE(items[0].complements);
  // The free Orégano is stored on the line as well as the paid Bacon, although it does not change
  // the total.
  EXPECT_EQ(items[0].complements->size(), 2u);
  ASSERT_TRUE(items[0].compositionsGrouped);
  EXPECT_EQ(items[0].compositionsGrouped->front().items.front().ingredientName, "Catupiry");
}

// Follows the stack of panels by openCount(): 1 for the configurator, 2 with the divider over it,
// 3 with the flavour's own configurator, back to 2 once the flavour is confirmed, and 0 when the
// lines reach the cart.
TEST_F(ConfiguratorsTest, AHalfAndHalfPizzaAddsUpToItsPriceAndIsEditedAgainFromTheCart) {
  seedPizzas();
  open("/orders/new/tab-a");
  page().productCard("calabresa")->tap();
  settlePanels();
  click("Grande");
  click("2 sabores");
  // Choosing two flavours turns the main button from adding the item into a step that opens the
  // divider.
  EXPECT_EQ(bar()->mainLabel(), "Pr\u00F3ximo");
  bar()->mainButton().clicked();
  settlePanels();
  ASSERT_EQ(host_->openCount(), 2u) << "the divider opens over the configurator";
  EXPECT_TRUE(contains(texts(*host_), "Divisor de Pizza"));
  EXPECT_TRUE(contains(texts(*host_), "Configure os sabores"));
  std::vector<OrderSlotTile*> tiles = slotTiles();
  ASSERT_EQ(tiles.size(), 2u);
  // One place is already taken when the divider opens, so a single pick completes the pair. Until
  // then the price stays at zero instead of showing a part of it.
  EXPECT_FALSE(bar()->mainButton().get_sensitive()) << "a place is empty";
  EXPECT_EQ(bar()->priceText(), std::string("R$") + kNbsp + "0,00");

  tiles[1]->tap();
  // The compatible products are read from the store first.
  test::pumpUntil([&] { return find<OrderProductPickerDialog>(*host_) != nullptr; });
  settlePanels();
  auto* picker = find<OrderProductPickerDialog>(*host_);
  ASSERT_NE(picker, nullptr) << host_->openCount();
  EXPECT_EQ(picker->listedNames(),
            (std::vector<std::string>{"Pizza Calabresa", "Pizza Margherita"}));
  picker->choose(1);
  settlePanels();
  ASSERT_EQ(host_->openCount(), 3u) << "the flavour's own configurator";
  EXPECT_EQ(findByName(*host_->topmost(), "variation-selector"), nullptr) << "its size is forced";
  EXPECT_EQ(bar()->priceText(), "") << "no price in a flavour's configurator";
  ASSERT_TRUE(bar()->mainButton().get_sensitive());
  bar()->mainButton().clicked();
  settlePanels();
  ASSERT_EQ(host_->openCount(), 2u);
  EXPECT_TRUE(contains(texts(*host_), "Complementos compartilhados"));
  EXPECT_TRUE(contains(texts(*host_), "Valor dividido entre os 2 sabores"));
  // Bacon is charged once for the whole pizza and not once per flavour: 4000 + 300 = 4300, and two
  // pizzas then make 8600.
  clickPlusIn("divider-shared-complements");
  EXPECT_EQ(bar()->priceText(), std::string("R$") + kNbsp + "43,00")
      << "the dearer flavour plus the whole shared complement";
  bar()->plusButton().clicked();
  settle();
  EXPECT_EQ(bar()->priceText(), std::string("R$") + kNbsp + "86,00");
  screenshot("divider_configurator");
  bar()->mainButton().clicked();
  settlePanels();
  EXPECT_EQ(host_->openCount(), 0u) << "both panels close with the lines";

  // A copy, not a reference: the group is replaced in the cart further down, and the old code is
  // still needed to compare with the new one.
  const std::vector<OrderItem> lines = draft("tab-a").state().items;
  ASSERT_EQ(lines.size(), 2u);
  // Only the sum is pinned, not how much each line carries: both lines have quantity 2 and
  // together make 4300 x 2 = 8600.
  std::int64_t sum = 0;
  for (const OrderItem& line : lines) {
    sum += line.totalPriceCents;
    ASSERT_TRUE(line.divider);
    EXPECT_EQ(line.divider->code, lines[0].divider->code);
    EXPECT_EQ(line.quantity, 2);
  }
  EXPECT_EQ(sum, 8600) << "the lines add up to the price shown";

  // Edited again from the cart.
  auto* edit =
      dynamic_cast<Gtk::Button*>(findByName(*host_, "cart-edit-divider-" + lines[0].divider->code));
  // The button's name ends in the group code, so it can be found only with the code read from the
  // cart. The cast keeps null as null, so this catches both a missing widget and one of another
  // type.
  ASSERT_NE(edit, nullptr);
  edit->clicked();
  settlePanels();
  ASSERT_EQ(host_->openCount(), 1u);
  EXPECT_EQ(bar()->mainLabel(), "Atualizar");
  EXPECT_EQ(slotTiles().size(), 2u);
  EXPECT_EQ(bar()->priceText(), std::string("R$") + kNbsp + "86,00")
      << "the flavours, the shared complement at its whole price and the quantity come back";
  screenshot("divider_configurator_editing");
  bar()->mainButton().clicked();
  settlePanels();
  EXPECT_EQ(host_->openCount(), 0u);
  const std::vector<OrderItem>& edited = draft("tab-a").state().items;
  ASSERT_EQ(edited.size(), 2u) << "the group is replaced, not added to";
  // Saving without a change must give the same 8600 again; a shared complement read back as one
  // line's share, or counted twice, would show here.
  EXPECT_EQ(edited[0].totalPriceCents + edited[1].totalPriceCents, 8600);
  ASSERT_TRUE(edited[0].divider);
  EXPECT_NE(edited[0].divider->code, lines[0].divider->code) << "a new group code";
}

TEST_F(ConfiguratorsTest, ADividedItemWhoseProductIsGoneIsNotOpened) {
  seedPizzas();
  open("/orders/new/tab-a");
  OrderItem line = test::unitLine("vanished", 3000, 1, 3000);
  OrderDivider group;
  // This divider is in the seeded catalog, so the product "vanished" is the part that cannot be
  // found.
  group.id = "div-pizza";
  group.code = "code-1";
  group.quantity = 1;
  line.divider = group;
  std::optional<std::vector<OrderItem>> result =
      test::runToCompletion(DividerScreen::editGroup(page(), container_, {line}));
  // The result is an empty optional, which is distinct from a list without lines, and no panel was
  // left open.
  EXPECT_FALSE(result);
  EXPECT_EQ(host_->openCount(), 0u);
}

// Tests the selector by itself, without the catalog or a panel: the group is built by hand with
// six places, and the callback records what the selector would write back.
TEST_F(ConfiguratorsTest, SlotGroupLaysOutQuantitiesAndFillsPlaces) {
  CompositionGrouped group =
      test::makeGroup("sabores", 0, 6, true,
                      {test::groupItem("choc", 0), test::groupItem("morango", 200, 2),
                       test::groupItem("nutella", 450)});
  group.name = "Sabores do a\u00E7a\u00ED";
  group.selectionMode = "slots";
  group.slotShape = "boat";
  group.items[0].ingredient = ingredientNamed("choc", "Chocolate");
  group.items[1].ingredient = ingredientNamed("morango", "Morango");
  group.items[2].ingredient = ingredientNamed("nutella", "Nutella");
  // Declared before the selector because the callback holds a reference to it, so it is destroyed
  // after the selector.
  std::vector<SlotQuantities> replaced;
  SlotGroupInputs inputs{group, {{"nutella", 1}, {"choc", 2}}, sortSlotItems(group.items)};
  SlotGroupSelector selector(
      container_, inputs,
      [&](const std::string&, const SlotQuantities& q) { replaced.push_back(q); },
      [](const CompositionGroupItem& item) { return item.ingredient->name; });
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL, 0);
  page.set_border_width(16);
  page.pack_start(selector, Gtk::PACK_SHRINK);
  showInWindow(page, 480, 520);
  EXPECT_EQ(selector.slots(),
            (SlotArrangement{"choc", "choc", "nutella", std::nullopt, std::nullopt, std::nullopt}))
      << "free first, then by price";
  // Places 0 to 2 are filled, so the first empty one, 3, is active, and 6 - 3 = 3 places are still
  // missing.
  EXPECT_EQ(selector.activeIndex(), 3);
  EXPECT_TRUE(replaced.empty()) << "the quantities fit: nothing written back";
  EXPECT_TRUE(contains(texts(page), "Faltam 3 espa\u00E7os"));

  // Morango goes into the active place 3 and the next empty place, 4, becomes active. The fill
  // button then repeats it, but the limit of 2 allows only place 4, so place 5 stays empty.
  selector.pick(group.items[1]);
  settle();
  EXPECT_EQ(selector.activeIndex(), 4);
  ASSERT_NE(selector.fillButton(), nullptr);
  selector.fillButton()->clicked();
  settle();
  EXPECT_EQ(selector.slots()[4], "morango") << "up to its max_quantity of 2";
  EXPECT_EQ(selector.slots()[5], std::nullopt);
  ASSERT_FALSE(replaced.empty());
  EXPECT_TRUE(sameSlotQuantities(replaced.back(), {{"choc", 2}, {"nutella", 1}, {"morango", 2}}));
  selector.pick(group.items[1]);
  settle();
  EXPECT_EQ(selector.slots()[5], std::nullopt) << "a third Morango cannot go in";
  screenshot("slot_group_selector");

  // Clearing empties just that place and makes it active. The neighbours keep their positions:
  // Nutella stays at 2 and does not move up to 1.
  selector.clear(1);
  settle();
  EXPECT_EQ(selector.activeIndex(), 1);
  EXPECT_EQ(selector.slots()[0], "choc");
  EXPECT_EQ(selector.slots()[2], "nutella");

  // More units than places: cut to what the places hold after the frame.
  replaced.clear();
  // Seven Nutella for six places are cut to 6. The correction is reported later and not from
  // within this call, hence the time step before the check.
  selector.setInputs({group, {{"nutella", 7}}, sortSlotItems(group.items)});
  advance(50ms);
  ASSERT_FALSE(replaced.empty());
  EXPECT_TRUE(sameSlotQuantities(replaced.back(), {{"nutella", 6}}));
}

}  // namespace
}  // namespace configurators_test
}  // namespace pdv
