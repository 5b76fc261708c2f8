// The combo configurator on a real window over the real record stores: auto
// fill of a lone simple choice, a unit configured through the product
// configurator, a path chosen among alternatives, a large group that folds
// once full; the lines reach the cart adding up to the price shown, and the
// combo is changed again from the cart.
#include <gtest/gtest.h>

#include <array>

#include "pdv/order/draft_order_notifier.h"
#include "pdv/pages/order_editor/combo/combo_group_section.h"
#include "pdv/pages/order_editor/combo/combo_screen.h"
#include "pdv/pages/order_editor/product_detail/widgets/configurator_sections.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"

namespace pdv {
namespace combo_configurator_test {
namespace {

using namespace std::chrono_literals;

// Expected prices are compared exactly, so they need the same no-break space after the currency
// sign as the text on screen.
constexpr const char* kNbsp = "\u00A0";

// The option's id is derived from the product's, so a product should be offered once in a group.
// The extra is in cents and is added to the combo's price when the option is chosen.
ComboItemOption comboOptionFor(const std::string& productId, std::int64_t extra = 0) {
  ComboItemOption option;
  option.id = "opt-" + productId;
  option.productId = productId;
  option.extraPriceCents = extra;
  return option;
}

// The helper is given no options of its own; they are set here with the name. Groups carrying the
// same alternative number are paths of which one is chosen, and a group without a number is part
// of the combo whatever the path.
ComboItem comboGroup(std::string id, std::string name, std::int64_t min, std::int64_t max,
                     std::vector<ComboItemOption> options,
                     std::optional<std::int64_t> alternative = {}) {
  ComboItem group = test::makeComboGroup(std::move(id), min, max, {}, alternative);
  group.name = std::move(name);
  group.options = std::move(options);
  return group;
}

class ComboConfiguratorTest : public test::EditorFixture {
 protected:
  // Lanche (X-Burguer, which takes complements, or X-Bacon for 3,00 more),
  // Acompanhamento (Batata only), Molhos (six sachets, up to two), and a
  // drink path: Refrigerante or Suco (2,00 more).
  void seedCombo() {
    registry_->categories.upsert(test::catalogCategory("cat-lanches", "Lanches", 1));
    registry_->categories.upsert(test::catalogCategory("cat-outros", "Outros", 2));
    ProductModel burger = test::catalogProduct("burger", "X-Burguer", "cat-lanches", 2490, 1);
    // Taking complements is what sends a tap on this product to the product configurator instead
    // of placing it at once.
    burger.complementEnable = true;
    registry_->products.upsert(burger);
    ProductModel bacon = test::catalogProduct("bacon", "X-Bacon", "cat-lanches", 2890, 2);
    bacon.complementEnable = true;
    registry_->products.upsert(bacon);
    registry_->products.upsert(
        test::catalogProduct("batata", "Batata Frita", "cat-outros", 1990, 3));
    registry_->products.upsert(
        test::catalogProduct("refri", "Refrigerante Lata", "cat-outros", 650, 4));
    registry_->products.upsert(
        test::catalogProduct("suco", "Suco de Laranja", "cat-outros", 990, 5));
    std::vector<ComboItemOption> sauces;
    const char* names[] = {"Ketchup", "Mostarda", "Maionese", "Barbecue", "Picles", "Alho"};
    // Six options make the group large enough to get a search field and to fold when full. The
    // sauces cost 100 on their own, but their options have no extra, so they add nothing to the
    // combo's price.
    for (int i = 0; i < 6; ++i) {
      const std::string id = "molho-" + std::to_string(i);
      registry_->products.upsert(test::catalogProduct(id, names[i], "cat-outros", 100, 10 + i));
      sauces.push_back(comboOptionFor(id));
    }
    ComplementModel extra = test::makeComplement("bacon-extra", 300);
    extra.tenantId = test::kTenant;
    extra.name = "Bacon extra";
    // Ties the complement to the category of the two sandwiches; the side dish, sauces and drinks
    // are in the other one.
    extra.categoryIds = {"cat-lanches"};
    registry_->complements.upsert(extra);

    // 3990 is the base that later prices start from. X-Bacon adds 300, the juice 200, and the
    // complement 300.
    ComboModel combo = test::catalogCombo("combo-1", "Combo Lanche", 3990);
    combo.description = "Lanche, batata e bebida";
    combo.items = {
        comboGroup("lanche", "Lanche", 1, 1,
                   {comboOptionFor("burger"), comboOptionFor("bacon", 300)}),
        comboGroup("acomp", "Acompanhamento", 1, 1, {comboOptionFor("batata")}),
        comboGroup("molhos", "Molhos", 0, 2, sauces),
        comboGroup("refri", "Refrigerante", 1, 1, {comboOptionFor("refri")}, 1),
        comboGroup("suco", "Suco", 1, 1, {comboOptionFor("suco", 200)}, 1),
    };
    registry_->combos.upsert(combo);
    auto bus = container_.read(dataChangeNotifierProvider);
    // Each of the four kinds of record written above is announced, after all of them are in place,
    // so a list that refreshes finds the products its combo refers to.
    for (ResourceType resource : {ResourceType::categories, ResourceType::products,
                                  ResourceType::complements, ResourceType::combos}) {
      bus->notify(resource);
    }
    settle();
  }

  ProductsPage& page() {
    auto* found = find<ProductsPage>(*host_);
    EXPECT_NE(found, nullptr);
    return *found;
  }

  // Gives a panel time to finish opening or closing. It is called after each step that changes how
  // many panels are open, before their count or contents are checked.
  void settlePanels() { advance(300ms); }

  // Waits for the asynchronous builds and the redraw after them.
  void settleWork() {
    // Several short steps instead of one long one, so that work started by one step can finish and
    // be drawn in a later one.
    for (int i = 0; i < 5; ++i) {
      advance(20ms);
    }
  }

  // With the product configurator open over the combo there are two bars, and the last found is
  // that of the upper panel. The result changes as panels open and close, so it is asked for each
  // time and not kept.
  ProductDetailBottomBar* bar() { return findLast<ProductDetailBottomBar>(*host_); }

  // Null when the group is not shown, which is how the tests tell that a path has been left.
  ComboGroupSection* section(const std::string& groupId) {
    return dynamic_cast<ComboGroupSection*>(findByName(*host_, "combo-section-" + groupId));
  }

  // A missing label gives a text that no count can equal, so the comparison fails with a readable
  // message.
  std::string countText(const std::string& groupId) {
    auto* label = dynamic_cast<Gtk::Label*>(findByName(*host_, "combo-count-" + groupId));
    return label != nullptr ? std::string(label->get_text()) : std::string("(none)");
  }

  // Emits the button's signal directly, so the button may lie outside the scrolled view. Pointer
  // behaviour has its own test.
  void clickNamed(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(findByName(*host_, name));
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    settleWork();
  }

  // Chooses by product id through the section, without the pointer. It waits for builds but not
  // for a panel: after tapping a product that takes complements, the caller must also settle the
  // panels.
  void tap(const std::string& groupId, const std::string& productId) {
    ComboGroupSection* target = section(groupId);
    ASSERT_NE(target, nullptr) << groupId;
    target->tapOption(productId);
    settleWork();
  }

  // The combo's panel opened from its card on a new order's catalog.
  void openCombo() {
    // The records go in before the page opens, so that the combo's card is there to be tapped.
    seedCombo();
    open("/orders/new/tab-a");
    ComboCard* card = page().comboCard("combo-1");
    ASSERT_NE(card, nullptr);
    card->tap();
    settlePanels();
    settleWork();
  }

  static std::string money(const std::string& amount) { return std::string("R$") + kNbsp + amount; }
};

// Follows one combo from its card to the cart and back. The price is traced throughout: 3990 + 300
// for the complement + 200 for the juice = 4490, then 4290 once the soda replaces the juice.
TEST_F(ComboConfiguratorTest, AssembledWithAutoFillAConfiguredUnitAndAPathThenChangedFromTheCart) {
  openCombo();
  ASSERT_EQ(host_->openCount(), 1u);
  EXPECT_TRUE(contains(texts(*host_), "Lanche, batata e bebida"));
  EXPECT_EQ(countText("acomp"), "1/1") << "the lone simple choice is placed by auto fill";
  EXPECT_EQ(countText("lanche"), "0/1") << "a product that takes complements is not";
  EXPECT_TRUE(contains(texts(*host_), "Escolha um caminho"));
  EXPECT_TRUE(contains(texts(*host_), "+" + money("2,00") + " cada"));
  // The sandwich is still missing and no path has been chosen, so the combo cannot be added yet.
  EXPECT_FALSE(bar()->mainButton().get_sensitive());
  EXPECT_EQ(bar()->mainLabel(), "Adicionar");

  // The burger through the product configurator, with a complement.
  tap("lanche", "burger");
  settlePanels();
  ASSERT_EQ(host_->openCount(), 2u) << "the product configurator opens over the combo";
  EXPECT_EQ(bar()->priceText(), "") << "no price of its own inside a combo";
  // The search starts at the topmost panel, so that nothing in the combo panel beneath can be
  // taken for it.
  Gtk::Widget* complements = findByName(*host_->topmost(), "complement-selector");
  ASSERT_NE(complements, nullptr);
  // Presses every "Mais" button in the selector. One complement was seeded for this category, so
  // one unit of it is added, for 300.
  visit(*complements, [](Gtk::Widget& w) {
    if (auto* b = dynamic_cast<Gtk::Button*>(&w); b && b->get_tooltip_text() == "Mais") {
      b->clicked();
    }
  });
  settle();
  // This is the product configurator's button. Once its panel has closed, the same call returns
  // the combo's bar again.
  bar()->mainButton().clicked();
  settlePanels();
  settleWork();
  ASSERT_EQ(host_->openCount(), 1u);
  EXPECT_EQ(countText("lanche"), "1/1");

  // The juice path, then two sauces: the group of six folds once full.
  clickNamed("combo-path-suco");
  ASSERT_NE(section("suco"), nullptr) << "the chosen path shows its group";
  EXPECT_EQ(section("refri"), nullptr);
  tap("suco", "suco");
  EXPECT_EQ(countText("suco"), "1/1");
  ASSERT_NE(section("molhos"), nullptr);
  EXPECT_TRUE(findByName(*host_, "combo-search-molhos")->get_visible());
  // Two units of one sauce fill the group, whose maximum is 2. Sauces are optional, so it is being
  // full, not being valid, that folds it.
  clickNamed("combo-add-molhos-molho-0");
  clickNamed("combo-add-molhos-molho-0");
  EXPECT_TRUE(section("molhos")->folded());
  EXPECT_TRUE(contains(texts(*host_), "2\u00D7 Ketchup"));
  EXPECT_EQ(bar()->priceText(), money("44,90")) << "3990 + the bacon complement + the juice path";
  EXPECT_TRUE(bar()->mainButton().get_sensitive());
  screenshot("combo_configurator");

  bar()->mainButton().clicked();
  settlePanels();
  ASSERT_EQ(host_->openCount(), 0u);
  // A copy, because the draft is edited further down and the code of the first line is still
  // needed then.
  const std::vector<OrderItem> lines = draft("tab-a").state().items;
  // Each unit becomes a line of its own: the two equal sauces are two lines, not one with a
  // quantity of 2.
  ASSERT_EQ(lines.size(), 5u) << "burger, batata, two sauces, juice";
  std::int64_t sum = 0;
  for (const OrderItem& line : lines) {
    ASSERT_TRUE(line.combo);
    // The shared code holds the lines together as one combo, and the cart's edit button is named
    // after it. Each line also carries the full base price of 3990, so that field must not be
    // summed; the line totals are what add up.
    EXPECT_EQ(line.combo->code, lines[0].combo->code);
    EXPECT_EQ(line.combo->priceCents, 3990);
    sum += line.totalPriceCents;
  }
  EXPECT_EQ(sum, 4490) << "the lines add up to the price shown";
  EXPECT_EQ(draft("tab-a").state().totalPriceCents, 4490);

  // Changed from the cart: the juice path becomes the soda.
  clickNamed("cart-edit-combo-" + lines[0].combo->code);
  settlePanels();
  settleWork();
  ASSERT_EQ(host_->openCount(), 1u);
  EXPECT_EQ(bar()->mainLabel(), "Atualizar");
  // The same price as before closing shows that the complement and the juice's extra were both
  // restored from the lines.
  EXPECT_EQ(bar()->priceText(), money("44,90")) << "every unit and its add-ons come back";
  EXPECT_EQ(countText("suco"), "1/1");
  // Choosing the other path drops the juice and its 200, so the price becomes 4490 - 200 = 4290
  // with the soda, which has no extra.
  clickNamed("combo-path-refri");
  EXPECT_EQ(section("suco"), nullptr) << "the other path is emptied";
  tap("refri", "refri");
  EXPECT_EQ(bar()->priceText(), money("42,90"));
  screenshot("combo_configurator_editing");
  bar()->mainButton().clicked();
  settlePanels();
  ASSERT_EQ(host_->openCount(), 0u);
  const std::vector<OrderItem>& edited = draft("tab-a").state().items;
  // Sandwich, side dish, two sauces and soda. Had the edited combo been added beside the old one,
  // there would be ten lines.
  ASSERT_EQ(edited.size(), 5u) << "the group is replaced, not added to";
  sum = 0;
  bool soda = false;
  for (const OrderItem& line : edited) {
    sum += line.totalPriceCents;
    soda = soda || line.product.id == "refri";
  }
  EXPECT_TRUE(soda);
  EXPECT_EQ(sum, 4290);
}

// A path pressed with the pointer is marked by its border and tint, at the
// size it had: neither it nor the chip beside it moves under the pointer.
TEST_F(ComboConfiguratorTest, APathChosenWithThePointerKeepsTheChipsWhereTheyWere) {
  openCombo();
  // Gives position and size in the window's coordinates, so that a shift caused by a neighbour
  // shows as well as a change in the chip itself. A missing chip is reported and gives four zeros.
  auto boxOf = [&](const std::string& name) {
    Gtk::Widget* chip = findByName(*host_, name);
    EXPECT_NE(chip, nullptr) << name;
    int x = 0;
    int y = 0;
    if (chip != nullptr) {
      chip->translate_coordinates(*window_, 0, 0, x, y);
      return std::array<int, 4>{x, y, chip->get_allocated_width(), chip->get_allocated_height()};
    }
    return std::array<int, 4>{};
  };
  // The chips lie below the groups: the panel is scrolled down to them.
  Gtk::Widget* soda = findByName(*host_, "combo-path-refri");
  ASSERT_NE(soda, nullptr);
  Gtk::Widget* scroller = soda->get_parent();
  // Climbs until the scrolled window is met, since other containers lie between it and the chip.
  while (scroller != nullptr && dynamic_cast<Gtk::ScrolledWindow*>(scroller) == nullptr) {
    scroller = scroller->get_parent();
  }
  ASSERT_NE(scroller, nullptr);
  auto adjustment = static_cast<Gtk::ScrolledWindow*>(scroller)->get_vadjustment();
  // The largest value an adjustment can take is its upper bound less one page, which is the bottom
  // of the content.
  adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
  settleWork();
  // Measured after scrolling, because scrolling itself moves the chips in the window.
  const std::array<int, 4> sodaBefore = boxOf("combo-path-refri");
  const std::array<int, 4> juiceBefore = boxOf("combo-path-suco");
  ASSERT_LT(sodaBefore[1] + sodaBefore[3], 800) << "the chip is on screen";
  pointAt(*soda, soda->get_allocated_width() / 2, soda->get_allocated_height() / 2, true);
  settleWork();
  ASSERT_NE(section("refri"), nullptr) << "the press chose the path";
  // Fetched again by name after the press, so the checks do not rely on the earlier widget having
  // been kept.
  Gtk::Widget* chosen = findByName(*host_, "combo-path-refri");
  ASSERT_NE(chosen, nullptr);
  EXPECT_TRUE(hasClass(*chosen, "chosen"));
  // All four numbers must match, so a border that made the chip even one pixel larger would fail
  // here, or in the next check by pushing its neighbour.
  EXPECT_EQ(boxOf("combo-path-refri"), sodaBefore);
  EXPECT_EQ(boxOf("combo-path-suco"), juiceBefore);
  screenshot("combo_path_chosen");
}

// Tests the section alone, with hand-made units and recorded callbacks. The section reports what
// was asked for and the test owns the units, so nothing changes in the group until the test passes
// new ones to update.
TEST_F(ComboConfiguratorTest, AGroupSectionSearchesFoldsAndKeepsNotedAndUnavailableUnitsApart) {
  // The section is put in a plain window instead of the editor's page, so the editor's style is
  // requested by hand.
  ensureEditorStyle(container_);
  std::vector<ComboOption> options;
  std::vector<ComboItemOption> offered;
  for (const char* name : {"Ketchup", "Mostarda", "Maionese", "Barbecue", "Picles", "Alho"}) {
    ProductModel product = test::catalogProduct(std::string("p-") + name, name, "c", 100, 1);
    options.push_back(ComboOption{product, {}, SimpleComboChoice{}});
    offered.push_back(comboOptionFor(product.id));
  }
  // The maximum of 3 equals the number of units below, so the group starts out full.
  const ComboItem group = comboGroup("molhos", "Molhos", 0, 3, offered);
  auto unit = [](const std::string& product, std::optional<std::string> note = {}) {
    OrderItem u = test::unitLine(product, 100, 1, 100);
    u.product.name = product;
    u.observation = std::move(note);
    return u;
  };
  // A unit's index in this list is its identity for the tiles and the callbacks: 0 is plain, 1 has
  // a note, and 2 is a product that no option offers.
  ComboPositions positions{unit("p-Ketchup"), unit("p-Ketchup", "pouco"), unit("gone")};
  // Each callback adds a line of text, so a single comparison at the end checks which were called,
  // with what, and in which order.
  std::vector<std::string> calls;
  ComboGroupSectionActions actions;
  actions.addSimple = [&](const ComboOption& o, std::int64_t n) {
    calls.push_back("add " + o.product.id + " " + std::to_string(n));
  };
  actions.decrement = [&](const ComboOption& o) { calls.push_back("minus " + o.product.id); };
  actions.removeUnit = [&](std::size_t i) { calls.push_back("remove " + std::to_string(i)); };
  actions.editUnit = [&](std::size_t i) { calls.push_back("edit " + std::to_string(i)); };
  actions.collapse = [&] { calls.push_back("collapse"); };
  ComboGroupSection section(container_, {group, options, positions, false, {}}, actions);
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL, 0);
  page.set_border_width(16);
  page.pack_start(section, Gtk::PACK_SHRINK);
  showInWindow(page, 480, 900);
  EXPECT_TRUE(section.folded()) << "six options, full";
  // The folded summary counts by product, so the Ketchup with a note joins the plain one.
  // Unfolded, the two are shown apart.
  EXPECT_TRUE(contains(texts(page), "2\u00D7 p-Ketchup, 1\u00D7 gone"));

  section.reopen();
  settle();
  EXPECT_FALSE(section.folded());
  auto* qty = dynamic_cast<Gtk::Label*>(findByName(page, "combo-qty-molhos-p-Ketchup"));
  ASSERT_NE(qty, nullptr);
  EXPECT_EQ(qty->get_text(), "1") << "the unit with a note is counted apart";
  // The tile's name holds the unit's index and product. Unit 0 is plain and is shown by the
  // option's counter, so it has no tile.
  EXPECT_NE(findByName(page, "combo-molhos-unit-1-p-Ketchup"), nullptr) << "shown as a tile";
  EXPECT_EQ(findByName(page, "combo-molhos-unit-0-p-Ketchup"), nullptr);
  EXPECT_TRUE(contains(texts(page), "Indispon\u00EDvel"));
  auto* unavailable = dynamic_cast<OrderSlotTile*>(findByName(page, "combo-molhos-unit-2-gone"));
  ASSERT_NE(unavailable, nullptr);
  EXPECT_EQ(unavailable->editButton(), nullptr) << "not editable outside edit mode";
  ASSERT_NE(unavailable->removeButton(), nullptr);
  // Only records "remove 2". The units have not been changed, so the group is still full and the
  // check on the Alho button holds.
  unavailable->removeButton()->clicked();
  EXPECT_FALSE(
      dynamic_cast<Gtk::Button*>(findByName(page, "combo-add-molhos-p-Alho"))->get_sensitive())
      << "the group is full";

  auto* search = dynamic_cast<AddonSearchField*>(findByName(page, "combo-search-molhos"));
  ASSERT_NE(search, nullptr);
  // Capitals find "Mostarda", so the search ignores case, and options that do not match are taken
  // out of the section.
  search->entry().set_text("MOST");
  settle();
  EXPECT_NE(findByName(page, "combo-option-molhos-p-Mostarda"), nullptr);
  EXPECT_EQ(findByName(page, "combo-option-molhos-p-Alho"), nullptr);
  search->entry().set_text("uva");
  settle();
  EXPECT_TRUE(contains(texts(page), "Nenhuma op\u00E7\u00E3o encontrada"));
  search->entry().set_text("");
  settle();
  screenshot("combo_group_section");

  // Unfolded stays so until a unit is placed; a placement folds it again,
  // clears the search and moves on after the frame.
  positions[2] = unit("p-Alho");
  section.update({group, options, positions, false, {}}, actions);
  settle();
  // The move to the next group is reported after a frame, so the clock has to advance before the
  // calls are compared.
  advance(20ms);
  EXPECT_TRUE(section.folded());
  EXPECT_EQ(section.searchText(), "");
  // The whole list is compared: reopening, searching and updating must add no calls of their own,
  // and the collapse is reported exactly once.
  EXPECT_EQ(calls, (std::vector<std::string>{"remove 2", "collapse"}));
}

}  // namespace
}  // namespace combo_configurator_test
}  // namespace pdv
