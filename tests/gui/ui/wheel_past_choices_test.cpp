// The mouse wheel over a dropdown or a number field inside a scrolled page,
// with real wheel clicks of the X server's pointer: an unfocused control
// keeps its value and the page scrolls; the control the operator works in
// still takes the wheel.
#include "ui/widgets/wheel_past_choices.h"

#include <gtest/gtest.h>

#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/widget_fixture.h"
#include "tests/support/xtest_pointer.h"

namespace pdv {
namespace wheel_past_choices_test {
namespace {

class WheelPastChoicesTest : public test::WidgetFixture {
 protected:
  WheelPastChoicesTest() {
    letWheelScrollPastChoices();
    column_.set_border_width(16);
    column_.pack_start(elsewhere_, false, false);
    column_.pack_start(topSpace_, false, false);
    topSpace_.set_size_request(-1, 300);
    for (const char* choice : {"7 dias", "15 dias", "30 dias", "60 dias", "90 dias"}) {
      dropdown_.append(choice);
    }
    dropdown_.set_active(2);
    column_.pack_start(dropdown_, false, false);
    spin_.set_range(0, 100);
    spin_.set_increments(1, 10);
    spin_.set_value(30);
    column_.pack_start(spin_, false, false);
    bottomSpace_.set_size_request(-1, 1200);
    column_.pack_start(bottomSpace_, false, false);
    page_.add(column_);
    page_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    showInWindow(page_, 400, 500);
  }

  // Wheel steps down over the middle of `control`.
  void wheelDownOver(Gtk::Widget& control, int steps) {
    pointAt(control, control.get_allocated_width() / 2, control.get_allocated_height() / 2, false,
            false);
    for (int i = 0; i < steps; ++i) {
      test::xdotool({"click", "5"});
      settle();
    }
  }

  double scrolled() { return page_.get_vadjustment()->get_value(); }

  // The operator last worked in another control: GTK would otherwise put
  // the window's first focus on the dropdown, the first control that takes
  // it.
  void focusElsewhere() {
    test::giveKeyboardFocus(*window_);
    elsewhere_.grab_focus();
    settle();
  }

  Gtk::ScrolledWindow page_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Button elsewhere_{"Salvar"};
  Gtk::Box topSpace_;
  Gtk::ComboBoxText dropdown_;
  Gtk::SpinButton spin_;
  Gtk::Box bottomSpace_;
};

TEST_F(WheelPastChoicesTest, AnUnfocusedDropdownOrSpinFieldLetsThePageScroll) {
  struct Row {
    const char* control;
    Gtk::Widget& widget;
    std::function<double()> value;
  };
  const std::vector<Row> rows{
      {"dropdown", dropdown_, [this] { return dropdown_.get_active_row_number(); }},
      {"spin field", spin_, [this] { return spin_.get_value(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control);
    page_.get_vadjustment()->set_value(0);
    focusElsewhere();
    ASSERT_EQ(window_->get_focus(), &elsewhere_);
    const double value = row.value();
    wheelDownOver(row.widget, 1);
    EXPECT_EQ(row.value(), value) << "the value stays";
    EXPECT_GT(scrolled(), 0) << "the page scrolls";
  }
}

TEST_F(WheelPastChoicesTest, TheControlWithTheFocusStillTakesTheWheel) {
  test::giveKeyboardFocus(*window_);
  spin_.grab_focus();
  settle();
  wheelDownOver(spin_, 1);
  EXPECT_EQ(spin_.get_value(), 29);
  EXPECT_EQ(scrolled(), 0);

  dropdown_.grab_focus();
  settle();
  wheelDownOver(dropdown_, 1);
  EXPECT_EQ(dropdown_.get_active_row_number(), 3);
  EXPECT_EQ(scrolled(), 0);
}

}  // namespace
}  // namespace wheel_past_choices_test
}  // namespace pdv
