/*
 * Drives the toast layer from outside: each test pushes toasts through the notifier in the
 * container, lets the pending work run so that the overlay catches up, and then reads the cards,
 * the provider's list or the window's focus. Overlay and tests share time_, a clock the tests move
 * by hand, so lifetimes are checked to a tenth of a second. The order matters: push or advance,
 * pump, then look, since a look before the pump can still see the earlier cards.
 */
#include "ui/toast/toast_overlay.h"

#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/widget_fixture.h"

namespace pdv {
namespace toast_overlay_test {
namespace {

class ToastOverlayTest : public test::WidgetFixture {
 protected:
  ToastNotifier& toasts() { return container_.read(toastProvider.notifier()); }

  std::vector<std::string> texts(ToastOverlay& overlay) {
    std::vector<std::string> out;
    for (auto* card : overlay.cards()) {
      out.push_back(card->messageLabel().get_text());
    }
    return out;
  }
};

TEST_F(ToastOverlayTest, ShowsTheFiveNewestOldestFirstWithTheirKindsColour) {
  ToastOverlay overlay(container_, time_);
  EXPECT_FALSE(overlay.get_visible()) << "no layer while there are no toasts";
  // Six toasts compete for five places: "Pedido salvo", the oldest, gets no card, so cards[0] is
  // the error.
  toasts().success("Pedido salvo");
  toasts().error("Falha ao imprimir");
  toasts().warning("Sem conexão");
  toasts().show("Dica");
  toasts().show("Quinto");
  toasts().show("Sexto");
  test::pumpPending();

  EXPECT_EQ(texts(overlay), (std::vector<std::string>{"Falha ao imprimir", "Sem conexão", "Dica",
                                                      "Quinto", "Sexto"}));
  auto cards = overlay.cards();
  ASSERT_EQ(cards.size(), 5u);
  EXPECT_TRUE(hasClass(*cards[0]->get_child(), "pdv-toast-error"));
  EXPECT_TRUE(hasClass(*cards[1]->get_child(), "pdv-toast-warning"));
  EXPECT_TRUE(hasClass(*cards[2]->get_child(), "pdv-toast-info")) << "show() without a kind";
  EXPECT_EQ(cards[0]->toast().duration, std::chrono::seconds(6));
  EXPECT_EQ(cards[1]->toast().duration, std::chrono::seconds(4));
  EXPECT_EQ(cards[0]->messageLabel().get_lines(), 3);
  EXPECT_TRUE(overlay.get_visible());
}

// The error lives 6 s from 0 s, the success 4 s from 3 s, so they end at 6 s and 7 s. The checks
// fall at 5.9, 6.1 and 7.1 s. Had the error's removal restarted the success's timer, "Ok" would
// still be there at 7.1 s.
TEST_F(ToastOverlayTest, EachCardLeavesAfterItsOwnDuration) {
  ToastOverlay overlay(container_, time_);
  toasts().error("Erro");
  test::pumpPending();
  time_.advance(std::chrono::seconds(3));
  toasts().success("Ok");
  test::pumpPending();

  time_.advance(std::chrono::milliseconds(2900));  // error 5.9 s, success 2.9 s
  test::pumpPending();
  EXPECT_EQ(texts(overlay), (std::vector<std::string>{"Erro", "Ok"}));

  time_.advance(std::chrono::milliseconds(200));  // error at 6.1 s
  test::pumpPending();
  EXPECT_EQ(texts(overlay), (std::vector<std::string>{"Ok"}))
      << "removing a toast does not restart the others";
  time_.advance(std::chrono::milliseconds(1000));  // success at 4.1 s
  test::pumpPending();
  EXPECT_TRUE(texts(overlay).empty());
  EXPECT_TRUE(container_.read(toastProvider).empty());
  EXPECT_FALSE(overlay.get_visible());
}

TEST_F(ToastOverlayTest, CloseControlDismissesOnceEvenWithTheTimer) {
  ToastOverlay overlay(container_, time_);
  toasts().warning("Atenção");
  test::pumpPending();
  auto* card = overlay.cards().at(0);
  card->closeButton().clicked();
  test::pumpPending();
  EXPECT_TRUE(container_.read(toastProvider).empty());
  // Ten seconds go well past the warning's 4 s, so a timer left over from the closed toast would
  // fire here and must find nothing to remove.
  time_.advance(std::chrono::seconds(10));
  test::pumpPending();
  EXPECT_TRUE(overlay.cards().empty());
}

// Tab reaches a toast's close control after the page; when the toast goes
// with the focus on it (its time is up, or it is closed), the focus goes on
// to the window's first control, never to nothing.
TEST_F(ToastOverlayTest, AToastThatGoesWithTheFocusHandsItToTheWindowsFirstControl) {
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL, 4);
  Gtk::Button first("Novo Pedido");
  page.pack_start(first, false, false);
  Gtk::Overlay stack;
  stack.add(page);
  ToastOverlay overlay(container_, time_);
  stack.add_overlay(overlay);
  showInWindow(stack);
  test::giveKeyboardFocus(*window_);
  // Five seconds outlast the 4 s of a success toast. The other two ways leave the clock alone, so
  // the timer cannot be what removes the card there.
  const struct {
    const char* way;
    std::function<void(ToastNotification&)> go;
  } ways[] = {
      {"its time is up", [this](ToastNotification&) { time_.advance(std::chrono::seconds(5)); }},
      {"Space on its close control",
       [this](ToastNotification&) { test::pressKey(*window_, GDK_KEY_space); }},
      {"the notifier dismisses it",
       [this](ToastNotification& card) { toasts().dismiss(card.toast().id); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    toasts().success("Pedido #15 criado com sucesso!");
    settle();
    ASSERT_EQ(overlay.cards().size(), 1u);
    ToastNotification& card = *overlay.cards().front();
    // Each round starts from the page's button, so that a single Tab has to land on the close
    // control.
    first.grab_focus();
    test::pressKey(*window_, GDK_KEY_Tab);
    settle();
    ASSERT_EQ(window_->get_focus(), &card.closeButton());
    way.go(card);
    settle();
    test::pumpPending();
    // The card may be destroyed by now, so the reference is not used again; the focus is compared
    // with the page's button both before and after the extra second.
    EXPECT_EQ(window_->get_focus(), &first);
    time_.advance(std::chrono::seconds(1));
    settle();
    EXPECT_TRUE(overlay.cards().empty());
    EXPECT_EQ(window_->get_focus(), &first);
  }
}

}  // namespace
}  // namespace toast_overlay_test
}  // namespace pdv
