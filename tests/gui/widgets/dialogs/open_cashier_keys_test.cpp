// Opening the cash register from the keyboard: the amount typed key by key,
// Enter for "Abrir Caixa" (twice for an empty drawer), Escape for nothing.
#include <gtest/gtest.h>

#include "core/providers/core_providers.h"
#include "pdv/ports/cashier_notifier_port.h"
#include "pdv/session/session_providers.h"
#include "pdv/widgets/dialogs/open_cashier_dialog.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"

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

}  // namespace
}  // namespace open_cashier_keys_test
}  // namespace pdv
