// The multi-line notes take text, not the Tab key: Tab and Shift+Tab move
// on to the neighbouring controls, as in every other field; each reads by
// the caption or hint it shows.
#include <functional>

#include "pdv/pages/order_editor/product_detail/widgets/configurator_sections.h"
#include "pdv/pages/order_editor/widgets/cart_panel_checkout.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/widget_fixture.h"

namespace pdv {
namespace multi_line_notes_test {
namespace {

// Searches depth first, beginning with the widget itself, and returns the first text view found,
// or null if there is none. The notes widgets wrap their text view, so the test cannot use them
// directly.
Gtk::TextView* textViewIn(Gtk::Widget& root) {
  if (auto* view = dynamic_cast<Gtk::TextView*>(&root)) {
    return view;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::TextView* found = textViewIn(*child)) {
        return found;
      }
    }
  }
  return nullptr;
}

class MultiLineNotesTest : public test::WidgetFixture {};

TEST_F(MultiLineNotesTest, TabLeavesTheNotesWithTheirTextUntouched) {
  const struct {
    const char* notes;
    const char* reading;
    // A function and not a finished widget, because a managed widget goes away with its container
    // and each pass needs a new one in its own window.
    std::function<Gtk::Widget*()> make;
  } cases[] = {
      {"the order's observation", "Observação do pedido...",
       [] {
         return Gtk::make_managed<ObservationField>(
             std::nullopt, [](const std::string&) {}, true, true);
       }},
      {"a product's Observações", "Observações",
       [] { return Gtk::make_managed<ObservationInput>([](std::optional<std::string>) {}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notes);
    Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 8);
    Gtk::Button before("Antes");
    Gtk::Button after("Depois");
    Gtk::Widget* notes = c.make();
    column.pack_start(before, false, false);
    column.pack_start(*notes, false, false);
    column.pack_start(after, false, false);
    showInWindow(column);
    // Key presses go to the window, so it needs the keyboard focus before the text view can
    // receive them.
    test::giveKeyboardFocus(*window_);
    Gtk::TextView* view = textViewIn(*notes);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(test::accessibleName(*view), c.reading) << "named by the text it shows";
    view->grab_focus();
    test::typeText(*window_, "sem cebola");
    test::pressKey(*window_, GDK_KEY_Tab);
    settle();
    // A text view normally inserts a tab character on this key, so both the new focus and the
    // unchanged text are checked.
    EXPECT_EQ(window_->get_focus(), &after);
    EXPECT_EQ(view->get_buffer()->get_text(), "sem cebola") << "no tab character typed";

    // Under X, Shift+Tab arrives as a key symbol of its own, so it is sent as ISO_Left_Tab with
    // the shift mask.
    test::pressKey(*window_, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
    settle();
    EXPECT_EQ(window_->get_focus(), view);
    test::pressKey(*window_, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
    settle();
    EXPECT_EQ(window_->get_focus(), &before);
    EXPECT_EQ(view->get_buffer()->get_text(), "sem cebola");
    // Closes this window while the box and buttons it shows still exist, and the next case opens a
    // new one.
    window_.reset();
  }
}

}  // namespace
}  // namespace multi_line_notes_test
}  // namespace pdv
