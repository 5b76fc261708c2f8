#include "tests/e2e/support/editor_driver.h"

#include <gtest/gtest.h>

#include "pdv/pages/order_editor/combo/combo_group_section.h"
#include "pdv/pages/order_editor/product_detail/widgets/configurator_sections.h"

namespace pdv::test {

using namespace std::chrono_literals;

Gtk::Widget* namedWidget(RunningApp& app, const std::string& name) {
  Gtk::Widget* found = nullptr;
  RunningApp::visit(app.window(), [&](Gtk::Widget& widget) {
    if (found == nullptr && widget.get_mapped() && widget.get_name() == name) {
      found = &widget;
    }
  });
  return found;
}

std::string comboCount(RunningApp& app, const std::string& groupId) {
  auto* label = dynamic_cast<Gtk::Label*>(namedWidget(app, "combo-count-" + groupId));
  return label != nullptr ? std::string(label->get_text()) : std::string();
}

ProductDetailBottomBar* topConfiguratorBar(RunningApp& app) {
  ProductDetailBottomBar* last = nullptr;
  RunningApp::visit(app.window(), [&](Gtk::Widget& widget) {
    if (auto* bar = dynamic_cast<ProductDetailBottomBar*>(&widget); bar && bar->get_mapped()) {
      last = bar;
    }
  });
  return last;
}

std::size_t configuratorBars(RunningApp& app) {
  std::size_t count = 0;
  RunningApp::visit(app.window(), [&](Gtk::Widget& widget) {
    if (dynamic_cast<ProductDetailBottomBar*>(&widget) != nullptr && widget.get_mapped()) {
      ++count;
    }
  });
  return count;
}

void tapComboOption(RunningApp& app, const std::string& groupId, const std::string& productId) {
  auto* section = dynamic_cast<ComboGroupSection*>(namedWidget(app, "combo-section-" + groupId));
  ASSERT_NE(section, nullptr) << groupId;
  section->tapOption(productId);
  // What the tap opens (a product's configurator) or scrolls to is in place.
  app.awaitStill();
}

void addFromProductConfigurator(RunningApp& app) {
  ASSERT_TRUE(app.waitUntil([&] { return configuratorBars(app) == 2; })) << "configurator";
  app.awaitStill();
  ProductDetailBottomBar* bar = topConfiguratorBar(app);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(app.waitUntil([&] { return bar->mainButton().get_sensitive(); }));
  bar->mainButton().clicked();
  ASSERT_TRUE(app.waitUntil([&] { return configuratorBars(app) == 1; }));
  app.awaitStill();
}

void clickNamed(RunningApp& app, const std::string& name) {
  auto* button = dynamic_cast<Gtk::Button*>(namedWidget(app, name));
  ASSERT_NE(button, nullptr) << name;
  button->clicked();
  // What the press opens (a side drawer) or scrolls to is in place.
  app.awaitStill();
}

}  // namespace pdv::test
