// Opening the cash register from the keyboard: the amount typed key by key,
// Enter for "Abrir Caixa" (twice for an empty drawer), Escape for nothing.
#include <gtest/gtest.h>

#include "core/providers/core_providers.h"
#include "pdv/ports/cashier_notifier_port.h"
#include "pdv/session/session_providers.h"
#include "pdv/widgets/dialogs/open_cashier_dialog.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/screen_fit.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"
#include "tests/support/xtest_pointer.h"

namespace pdv {
namespace open_cashier_keys_test {
namespace {

// Opens every register it is asked for at once.
struct OpeningCashier : CashierNotifierPort {
  std::vector<std::int64_t> openedCents;

  Task<std::optional<CashierModel>> openCashier(std::int64_t cents, std::string, std::string,
                                                std::string, std::string) override {
    openedCents.push_back(cents);
    CashierModel opened;
    opened.id = "cx-" + std::to_string(openedCents.size());
    return ready(std::optional<CashierModel>(opened));
  }
  std::optional<std::string> error() const override { return std::nullopt; }
};

class OpenCashierKeysTest : public test::DialogFixture {
 protected:
  OpenCashierKeysTest()
      : DialogFixture({
            overrideWith(cashierNotifierPortProvider,
                         [this](Ref&) -> std::shared_ptr<CashierNotifierPort> { return cashier_; }),
            overrideWith(currentUserProvider,
                         [](Ref&) {
                           AuthUser user;
                           user.id = "u7";
                           user.name = "Marina Lopes";
                           return std::optional<AuthUser>(user);
                         }),
            overrideWith(currentTenantIdProvider,
                         [](Ref&) { return std::optional<std::string>("t1"); }),
            overrideWith(activeStoreIdProvider,
                         [](Ref&) { return std::optional<std::string>("s1"); }),
        }) {}

  Task<std::optional<CashierModel>> open() {
    auto shown = OpenCashierDialog::show(page_, container_);
    settle();
    test::giveKeyboardFocus(*window_);
    settle();
    dialog_ = dynamic_cast<OpenCashierDialog*>(host_->topmost());
    EXPECT_NE(dialog_, nullptr);
    return shown;
  }

  void key(guint keyval) {
    test::pressKey(*window_, keyval);
    settle();
  }

  std::shared_ptr<OpeningCashier> cashier_ = std::make_shared<OpeningCashier>();
  OpenCashierDialog* dialog_ = nullptr;
};

TEST_F(OpenCashierKeysTest, EnterInTheAmountOpensTheRegister) {
  auto opened = open();
  ASSERT_TRUE(dialog_->amountField().has_focus()) << "the amount is focused on opening";
  // Read as a modal dialog named by its title, the field by its caption.
  EXPECT_EQ(test::accessibleRole(*dialog_->frame()), "dialog");
  EXPECT_EQ(test::accessibleName(*dialog_->frame()), "Abrir Caixa");
  EXPECT_TRUE(test::hasAccessibleState(*dialog_->frame(), ATK_STATE_MODAL));
  EXPECT_EQ(test::accessibleName(dialog_->amountField()), "Valor de Abertura");
  EXPECT_EQ(test::labelledBy(dialog_->amountField()), "Valor de Abertura");
  test::typeText(*window_, "12550");
  settle();
  EXPECT_EQ(dialog_->amountField().get_text(), "125,50");
  screenshot("open_cashier_keys_typed");
  key(GDK_KEY_Return);
  EXPECT_EQ(cashier_->openedCents, std::vector<std::int64_t>{12550});
  const std::optional<CashierModel> result = test::runToCompletion(std::move(opened));
  ASSERT_TRUE(result.has_value()) << "Enter is \"Abrir Caixa\"";
  EXPECT_EQ(result->id, "cx-1");
}

TEST_F(OpenCashierKeysTest, AnEmptyDrawerTakesASecondEnterAndEscapeOpensNothing) {
  auto opened = open();
  key(GDK_KEY_KP_Enter);
  EXPECT_TRUE(cashier_->openedCents.empty()) << "the first press only asks again";
  EXPECT_EQ(dialog_->confirmLabel(), "Abrir com R$ 0,00");
  key(GDK_KEY_Return);
  EXPECT_EQ(cashier_->openedCents, std::vector<std::int64_t>{0});
  EXPECT_TRUE(test::runToCompletion(std::move(opened)).has_value());

  // The barrier leaves it open; Escape closes it as its close control does.
  auto escaped = open();
  test::typeText(*window_, "500");
  settle();
  key(GDK_KEY_Escape);
  EXPECT_EQ(test::runToCompletion(std::move(escaped)), std::nullopt);
  EXPECT_EQ(cashier_->openedCents.size(), 1u) << "nothing more opened";
  EXPECT_EQ(host_->openCount(), 0u);
}

// The operator rests the pointer on "Abrir Caixa" and types the amount: the
// zero-amount notice goes with the first digit, and the dialog keeps its
// size, so the button is still under the pointer and a press there opens
// the register. An empty drawer: the first press changes the notice's text
// and the button's, and the second press at the same place opens it. At the
// default window and the two small ones.
TEST_F(OpenCashierKeysTest, AbrirCaixaStaysUnderThePointerWhileTheAmountIsTyped) {
  for (const test::FitSize& size : test::kFitSizes) {
    SCOPED_TRACE(size.name);
    window_->resize(size.width, size.height);
    settle();
    ASSERT_EQ(window_->get_allocated_width(), size.width);

    auto opened = open();
    Gtk::Button& confirm = dialog_->actions().confirmButton();
    const std::pair<int, int> place = test::screenPointOf(confirm, 0, 0);
    const int width = confirm.get_allocated_width();
    const int height = confirm.get_allocated_height();
    const std::pair<int, int> middle = {place.first + width / 2, place.second + height / 2};
    test::xdotool(test::mouseMoveTo(middle));
    settle();
    ASSERT_TRUE(dialog_->warningShown());
    ASSERT_TRUE(dialog_->warningLabel().get_mapped());
    for (const char digit : std::string("12550")) {
      key(gdk_unicode_to_keyval(static_cast<gunichar>(digit)));
      EXPECT_EQ(test::screenPointOf(confirm, 0, 0), place) << "after " << digit;
      EXPECT_EQ(confirm.get_allocated_height(), height);
    }
    EXPECT_EQ(dialog_->amountField().get_text(), "125,50");
    EXPECT_FALSE(dialog_->warningShown());
    EXPECT_FALSE(dialog_->warningLabel().get_mapped());
    screenshot(std::string("open_cashier_typed_under_pointer_") + size.name);
    test::xdotool({"click", "1"});
    settle();
    ASSERT_EQ(cashier_->openedCents.back(), 12550) << "the press at the same place opens it";
    EXPECT_TRUE(test::runToCompletion(std::move(opened)).has_value());

    auto empty = open();
    Gtk::Button& again = dialog_->actions().confirmButton();
    const std::pair<int, int> emptyPlace = test::screenPointOf(again, 0, 0);
    test::xdotool(test::mouseMoveTo(
        {emptyPlace.first + again.get_allocated_width() / 2,
         emptyPlace.second + again.get_allocated_height() / 2}));
    settle();
    const std::pair<int, int> pressedAt = {emptyPlace.first + again.get_allocated_width() / 2,
                                           emptyPlace.second + again.get_allocated_height() / 2};
    const int rightEdge = emptyPlace.first + again.get_allocated_width();
    const std::size_t openings = cashier_->openedCents.size();
    test::xdotool({"click", "1"});
    settle();
    ASSERT_EQ(dialog_->confirmLabel(), "Abrir com R$ 0,00");
    // The longer label widens the button leftwards; it stays under the pointer.
    const std::pair<int, int> now = test::screenPointOf(again, 0, 0);
    EXPECT_EQ(now.second, emptyPlace.second);
    EXPECT_EQ(now.first + again.get_allocated_width(), rightEdge);
    EXPECT_LE(now.first, pressedAt.first);
    EXPECT_EQ(cashier_->openedCents.size(), openings);
    screenshot(std::string("open_cashier_zero_confirm_") + size.name);
    test::xdotool({"click", "1"});
    settle();
    ASSERT_EQ(cashier_->openedCents.size(), openings + 1);
    EXPECT_EQ(cashier_->openedCents.back(), 0);
    EXPECT_TRUE(test::runToCompletion(std::move(empty)).has_value());
  }
}

}  // namespace
}  // namespace open_cashier_keys_test
}  // namespace pdv
