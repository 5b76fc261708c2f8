#pragma once
// Driving the order editor's configurators as the operator does: widgets
// found by their names, the combo configurator's groups and paths, and the
// product configurator opened over it.

#include <gtkmm.h>

#include <string>

#include "tests/e2e/support/running_app.h"

namespace pdv {
class ProductDetailBottomBar;
}

namespace pdv::test {

// The first mapped widget named `name`.
Gtk::Widget* namedWidget(RunningApp& app, const std::string& name);

// The "chosen/wanted" count of a combo group ("1/1"); empty when not shown.
std::string comboCount(RunningApp& app, const std::string& groupId);

// The bottom bar of the topmost configurator, and how many are open.
ProductDetailBottomBar* topConfiguratorBar(RunningApp& app);
std::size_t configuratorBars(RunningApp& app);

// Taps an option's name in a combo group and lets what it opens or places
// settle.
void tapComboOption(RunningApp& app, const std::string& groupId, const std::string& productId);

// The product configurator opened over the combo: adds the unit as it is.
void addFromProductConfigurator(RunningApp& app);

// Presses the button named `name`.
void clickNamed(RunningApp& app, const std::string& name);

}  // namespace pdv::test
