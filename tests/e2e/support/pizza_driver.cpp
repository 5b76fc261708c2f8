/*
 * Builds a divided item by pressing the running editor's own widgets and waiting for each result
 * before the next press. The number of open configurator bars tells the stage: 1 is the tapped
 * product's configurator, 2 the divider's over it, 3 a flavour's own on top, and 0 means all have
 * closed. addDividedItem leads through the stages and calls fillPlace for each place after the
 * first. A step that fails records a non-fatal test failure and returns false or an empty string,
 * and the steps after it are skipped.
 */
#include "tests/e2e/support/pizza_driver.h"

#include <gtest/gtest.h>

#include "pdv/pages/order_editor/product_detail/widgets/configurator_sections.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/editor_driver.h"

namespace pdv::test {

using namespace std::chrono_literals;

// A named namespace: the test sources may be compiled as one unit.
namespace pizza_steps {

// Presses the mapped button showing `text` once there is one.
bool pressText(RunningApp& app, const std::string& text) {
  // Looked up afresh at every poll, so a button replaced while waiting is not kept by a stale
  // pointer. An insensitive button counts as not there yet.
  Gtk::Button* button = nullptr;
  if (!app.waitUntil([&] {
        button = app.buttonWithText(text);
        return button != nullptr && button->get_sensitive();
      })) {
    ADD_FAILURE() << "no button " << text << ": " << shownTextLine(app);
    return false;
  }
  button->clicked();
  // What the press changes in the configurator is in place.
  app.awaitStill();
  return true;
}

// Nullptr when no picker is shown; fillPlace waits on both answers, first for the picker to open
// and later for it to be gone.
OrderProductPickerDialog* shownPicker(RunningApp& app) {
  return app.shown<OrderProductPickerDialog>();
}

// Fills the empty place `index` with the one product the search finds, as
// its own configurator (its size forced by the divider) gives it.
bool fillPlace(RunningApp& app, std::size_t index, const std::string& search,
               const std::string& expectedName) {
  // Places count from 0, so with two places the valid indexes are 0 and 1.
  std::vector<OrderSlotTile*> places = dividerPlaces(app);
  if (places.size() <= index) {
    ADD_FAILURE() << "the divider has " << places.size() << " places";
    return false;
  }
  places[index]->tap();
  OrderProductPickerDialog* picker = nullptr;
  // An open picker is not enough: it must list something before the search is typed, so an empty
  // list is reported here and not as a search that failed.
  if (!app.waitUntil([&] {
        picker = shownPicker(app);
        return picker != nullptr && !picker->listedNames().empty();
      })) {
    ADD_FAILURE() << "the product picker lists nothing: " << shownTextLine(app);
    return false;
  }
  app.type(picker->searchEntry(), search);
  // The whole list is compared, not just its first name: a search that also matches a second
  // product fails here. That is what makes choosing entry 0 below certain to take the expected
  // product.
  if (!app.waitUntil(
          [&] { return picker->listedNames() == std::vector<std::string>{expectedName}; })) {
    ADD_FAILURE() << "the search " << search << " lists "
                  << ::testing::PrintToString(picker->listedNames());
    return false;
  }
  picker->choose(0);
  // The flavour's configurator opens over the divider's.
  if (!app.waitUntil([&] { return configuratorBars(app) == 3 && shownPicker(app) == nullptr; })) {
    ADD_FAILURE() << "no configurator for " << expectedName << ": " << shownTextLine(app);
    return false;
  }
  app.awaitStill();
  ProductDetailBottomBar* bar = topConfiguratorBar(app);
  if (bar == nullptr || !app.waitUntil([&] { return bar->mainButton().get_sensitive(); })) {
    ADD_FAILURE() << "the flavour " << expectedName << " cannot be added";
    return false;
  }
  bar->mainButton().clicked();
  // Two bars again means the flavour's configurator has closed. The tiles are collected anew,
  // since those found before the tap may have been replaced, and the size is tested before
  // indexing. A tile whose name ends in "-empty" has not taken its flavour yet.
  if (!app.waitUntil([&] {
        if (configuratorBars(app) != 2) {
          return false;
        }
        const std::vector<OrderSlotTile*> now = dividerPlaces(app);
        return now.size() > index && !now[index]->get_name().raw().ends_with("-empty");
      })) {
    ADD_FAILURE() << "place " << index + 1 << " stays empty";
    return false;
  }
  app.awaitStill();
  return true;
}

}  // namespace pizza_steps

using pizza_steps::fillPlace;
using pizza_steps::pressText;

// Tiles come in the order of the widget tree, and unmapped ones are left out. The pointers belong
// to the window, so collect them again after any step that may rebuild the divider.
std::vector<OrderSlotTile*> dividerPlaces(RunningApp& app) {
  std::vector<OrderSlotTile*> places;
  RunningApp::visit(app.window(), [&](Gtk::Widget& widget) {
    if (auto* tile = dynamic_cast<OrderSlotTile*>(&widget); tile && tile->get_mapped()) {
      places.push_back(tile);
    }
  });
  return places;
}

std::string addDividedItem(RunningApp& app, const DividedItemChoice& choice) {
  // Polled through the page, so a page not shown yet and a card not built yet are both waited for.
  ProductCard* card = nullptr;
  if (!app.waitUntil([&] {
        auto* page = app.shown<ProductsPage>();
        card = page != nullptr ? page->productCard(choice.productId) : nullptr;
        return card != nullptr;
      })) {
    ADD_FAILURE() << "product " << choice.productId << " not in the catalog";
    return {};
  }
  card->tap();
  if (!app.waitUntil([&] { return configuratorBars(app) == 1; })) {
    ADD_FAILURE() << "the product configurator does not open";
    return {};
  }
  app.awaitStill();
  // The flavour count is offered once a size that can be divided is chosen.
  if (!pressText(app, choice.size) ||
      !app.waitUntil([&] { return namedWidget(app, "flavor-count-selector") != nullptr; })) {
    ADD_FAILURE() << "no flavour count for " << choice.size << ": " << shownTextLine(app);
    return {};
  }
  if (!pressText(app, choice.flavourCount)) {
    return {};
  }
  ProductDetailBottomBar* bar = topConfiguratorBar(app);
  // The label "Próximo" on the main button shows that the choices lead on to the divider. Pressing
  // before it appears would not test that path.
  if (bar == nullptr || !app.waitUntil([&] { return bar->mainLabel() == "Pr\u00F3ximo"; }) ||
      !bar->mainButton().get_sensitive()) {
    ADD_FAILURE() << "the configurator does not hand over to the divider: "
                  << (bar != nullptr ? bar->mainLabel() : std::string("no bar"));
    return {};
  }
  if (!choice.productShot.empty()) {
    app.screenshot(choice.productShot);
  }
  bar->mainButton().clicked();
  // The tapped product takes the first place itself, so one further flavour makes 1 + 1 = 2
  // places.
  const std::size_t places = choice.otherFlavours.size() + 1;
  if (!app.waitUntil(
          [&] { return configuratorBars(app) == 2 && dividerPlaces(app).size() == places; })) {
    ADD_FAILURE() << "the divider configurator does not open with " << places
                  << " places: " << shownTextLine(app);
    return {};
  }
  app.awaitStill();
  for (std::size_t i = 0; i < choice.otherFlavours.size(); ++i) {
    const auto& [search, name] = choice.otherFlavours[i];
    // Place 0 is the tapped product's; the flavour at i = 0 goes to place 1.
    if (!fillPlace(app, i + 1, search, name)) {
      return {};
    }
  }
  ProductDetailBottomBar* divider = topConfiguratorBar(app);
  if (divider == nullptr || !app.waitUntil([&] { return divider->mainButton().get_sensitive(); })) {
    ADD_FAILURE() << "the divided item cannot be added";
    return {};
  }
  // Read before the press, because the press closes the configurators and this bar with them.
  const std::string price = divider->priceText();
  if (!choice.dividerShot.empty()) {
    app.screenshot(choice.dividerShot);
  }
  divider->mainButton().clicked();
  if (!app.waitUntil([&] { return configuratorBars(app) == 0; })) {
    ADD_FAILURE() << "the configurators stay open";
    return {};
  }
  app.awaitStill();
  return price;
}

// With `shot` "half" the pictures are named "half_1_size_and_flavours" and "half_2_divider". The
// search "mussa" must leave exactly one product listed, or fillPlace fails.
DividedItemChoice largeHalfAndHalf(const std::string& shot) {
  return DividedItemChoice{.productId = kCalabresaId,
                           .size = "Grande",
                           .flavourCount = "2 sabores",
                           .otherFlavours = {{"mussa", "Pizza Mussarela"}},
                           .productShot = shot + "_1_size_and_flavours",
                           .dividerShot = shot + "_2_divider"};
}

}  // namespace pdv::test
