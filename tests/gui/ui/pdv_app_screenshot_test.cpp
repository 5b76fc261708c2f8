/*
 * Builds the application in the fixture's window and checks what reaches the screen, the style
 * contexts and the stored settings. Each test constructs its own PdvApp on the fixture's container
 * and shows it before checking anything, then reads or changes state through that same container's
 * providers. Colours are checked by grabbing the window into a pixbuf, sampling points with
 * pixelAt and comparing them through near. The last test puts a card in a second window to check
 * its look while the app is still at the sign-in.
 */
#include "pdv/app/pdv_app.h"
#include "pdv/pages/order_editor/selection/selection_cards.h"
#include "tests/gui/support/widget_fixture.h"
#include "ui/dialog/app_dialog.h"
#include "ui/toast/toast_notifier.h"

namespace pdv {
namespace pdv_app_screenshot_test {
namespace {

struct Rgb {
  int r, g, b;
};

// Rows are stepped by the rowstride, since a row may end in padding bytes. Nothing checks the
// bounds: x and y must lie inside the image.
Rgb pixelAt(const Glib::RefPtr<Gdk::Pixbuf>& image, int x, int y) {
  const guint8* p = image->get_pixels() + y * image->get_rowstride() + x * image->get_n_channels();
  return {p[0], p[1], p[2]};
}

// Compares channel by channel and ignores the alpha byte of `b`. For 0xFF7C7D7E the red is 124, so
// 112 to 136 pass.
bool near(Rgb a, Argb b, int tolerance = 12) {
  return std::abs(a.r - static_cast<int>((b >> 16) & 0xFF)) <= tolerance &&
         std::abs(a.g - static_cast<int>((b >> 8) & 0xFF)) <= tolerance &&
         std::abs(a.b - static_cast<int>(b & 0xFF)) <= tolerance;
}

class PdvAppScreenTest : public test::WidgetFixture {};

TEST_F(PdvAppScreenTest, EmptyShellWithAToastAboveAConfirmation) {
  PdvApp app(container_, time_);
  showInWindow(app);
  EXPECT_EQ(container_.read(appRouterProvider)->location(), "/login");

  auto answer = AppDialog::confirm(app.routerView(), "Sair do aplicativo?",
                                   "Os pedidos abertos continuam salvos neste computador.", "Sair");
  container_.read(toastProvider.notifier()).success("Pedido salvo");
  settle();

  // Grabbed after settle(), with the toast and the dialog both still open, so one image serves all
  // three colour checks.
  auto image = Gdk::Pixbuf::create(window_->get_window(), 0, 0, 1280, 800);
  ASSERT_TRUE(image);
  const auto file = artifactsDir() / "shell_toast_confirm.png";
  image->save(file.string(), "png");

  // Page background behind the 50 % barrier.
  EXPECT_TRUE(near(pixelAt(image, 5, 5), 0xFF7C7D7E)) << "the barrier dims the page";
  // The toast card sits 24 from the left and above the bottom corner,
  // undimmed: it lies above the barrier.
  EXPECT_TRUE(near(pixelAt(image, 24 + 6, 800 - 24 - 8 - 6), AppPalette::success));
  // The dialog's white frame in the middle.
  EXPECT_TRUE(near(pixelAt(image, 640 - 150, 400), 0xFFFFFFFF));

  auto* dialog = dynamic_cast<AppDialog*>(app.overlays().topmost());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->titleLabel()->get_text(), "Sair do aplicativo?");
  // Closing without pressing either button completes `answer` with no value.
  app.overlays().closeTop();
  EXPECT_EQ(test::runToCompletion(std::move(answer)), std::nullopt);
}

TEST_F(PdvAppScreenTest, ThemeModeSwitchesTheStyleSheet) {
  // Stored before the app is built, so that the stored mode is there when the provider is read; 2
  // reads as dark, and the toggle then stores 1.
  preferences_->setInt("theme_mode", 2);
  PdvApp app(container_, time_);
  showInWindow(app);
  EXPECT_EQ(container_.read(themeModeProvider), ThemeMode::dark) << "the stored mode";
  EXPECT_EQ(app.theme().brightness(), Brightness::dark);
  test::runToCompletion(container_.read(themeModeProvider.notifier()).toggleTheme());
  settle();
  EXPECT_EQ(app.theme().brightness(), Brightness::light);
  EXPECT_EQ(preferences_->getInt("theme_mode"), 1);
}

// A fresh start, still at the sign-in: a customer card (the customers page's
// list, the order editor's side panel) already has its rounded border and
// its avatar circle, before any page or dialog loaded the editor's look.
TEST_F(PdvAppScreenTest, TheScreensLookIsInPlaceFromTheStart) {
  PdvApp app(container_, time_);
  showInWindow(app);
  ASSERT_EQ(container_.read(appRouterProvider)->location(), "/login");

  CustomerModel customer;
  customer.id = "c-1";
  customer.name = "Maria Souza";
  customer.phone = "11912345678";
  CustomerListTile tile(customer, false, [] {});
  Gtk::Window elsewhere;
  elsewhere.set_default_size(400, 100);
  elsewhere.add(tile);
  elsewhere.show_all();
  settle();
  EXPECT_TRUE(tile.get_style_context()->has_class("pdv-pick-row"));
  EXPECT_EQ(test::borderRadiusOf(tile), 10) << "the card's rounded border";
  Gtk::Widget* avatar = nullptr;
  std::vector<Gtk::Widget*> pending{&tile};
  // Depth-first search through the tile's children, ending at the first match; without one the
  // stack runs empty and `avatar` stays null.
  while (avatar == nullptr && !pending.empty()) {
    Gtk::Widget* widget = pending.back();
    pending.pop_back();
    if (widget->get_style_context()->has_class("pdv-pick-avatar")) {
      avatar = widget;
    } else if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
      for (Gtk::Widget* child : container->get_children()) {
        pending.push_back(child);
      }
    }
  }
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(test::borderRadiusOf(*avatar), 20) << "the avatar's circle";
  // Takes the tile out while both still exist; as locals, the window is destroyed before the tile.
  elsewhere.remove();
}

}  // namespace
}  // namespace pdv_app_screenshot_test
}  // namespace pdv
