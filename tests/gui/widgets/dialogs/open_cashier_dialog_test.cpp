/*
 * Tests the cash opening dialog with a fake cashier that leaves every opening unanswered until
 * told otherwise, which makes the loading state observable. A test opens the dialog, types an
 * amount, presses the confirm button, inspects the recorded call and then answers it with a
 * register or with nothing. User, tenant and store come from fixture members through provider
 * overrides. A dialog's task yields the register on success and nullopt when it is closed without
 * one.
 */
#include "pdv/widgets/dialogs/open_cashier_dialog.h"

#include <deque>

#include "core/providers/core_providers.h"
#include "pdv/ports/cashier_notifier_port.h"
#include "pdv/session/session_providers.h"
#include "tests/gui/support/typed_keys.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"

namespace pdv {
namespace open_cashier_dialog_test {
namespace {

// Four of the five arguments are strings, so a swapped pair would still compile; recording them by
// name lets a test catch it.
struct OpenCall {
  std::int64_t cents;
  std::string storeId;
  std::string tenantId;
  std::string userId;
  std::string userName;
};

// Holds each opening until the test answers it.
struct RecordingCashier : CashierNotifierPort {
  std::vector<OpenCall> calls;
  // Answered oldest first. A deque leaves the completers already waiting where they are when
  // another is added at the end.
  std::deque<Completer<std::optional<CashierModel>>> pending;
  std::optional<std::string> stateError;

  // Returns a task that stays pending, so the dialog remains in its loading state until `answer`
  // is called.
  Task<std::optional<CashierModel>> openCashier(std::int64_t cents, std::string storeId,
                                                std::string tenantId, std::string userId,
                                                std::string userName) override {
    calls.push_back({cents, storeId, tenantId, userId, userName});
    pending.emplace_back();
    return pending.back().task();
  }
  // Consulted for the toast text after a failed opening; with nullopt the dialog uses its generic
  // message.
  std::optional<std::string> error() const override { return stateError; }

  // Needs an opening in progress. The assertion returns from this helper only, so the calling test
  // carries on after a failure here. The completer leaves the queue after it has been completed,
  // not before.
  void answer(std::optional<CashierModel> result) {
    ASSERT_FALSE(pending.empty());
    pending.front().complete(std::move(result));
    pending.pop_front();
  }
};

AuthUser operatorNamed(const std::string& name) {
  AuthUser user;
  user.id = "u7";
  user.name = name;
  return user;
}

class OpenCashierDialogTest : public test::DialogFixture {
 protected:
  // The lambdas return the members as they are when the provider is read. A test that changes one
  // after a read must also invalidate its provider.
  OpenCashierDialogTest()
      : DialogFixture({
            overrideWith(cashierNotifierPortProvider,
                         [this](Ref&) -> std::shared_ptr<CashierNotifierPort> { return cashier_; }),
            overrideWith(currentUserProvider, [this](Ref&) { return user_; }),
            overrideWith(currentTenantIdProvider, [this](Ref&) { return tenant_; }),
            overrideWith(activeStoreIdProvider, [this](Ref&) { return store_; }),
        }) {}

  // `dialog_` is a plain pointer to the topmost dialog, replaced at each opening and not to be
  // used once that dialog has closed. The check is EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  Task<std::optional<CashierModel>> open() {
    auto shown = OpenCashierDialog::show(page_, container_);
    settle();
    dialog_ = dynamic_cast<OpenCashierDialog*>(host_->topmost());
    EXPECT_NE(dialog_, nullptr);
    return shown;
  }

  // Types over the amount key by key, as the operator does.
  void typeAmount(const std::string& digits) {
    // The two leading keys empty the field first: "100" typed over 12.345,67 gives 1,00, and an
    // empty string just clears it.
    test::typeKeysInto(dialog_->amountField(), "Ⓐ⌫" + digits);
    settle();
  }

  void press() {
    dialog_->actions().confirmButton().clicked();
    settle();
  }

  std::shared_ptr<RecordingCashier> cashier_ = std::make_shared<RecordingCashier>();
  std::optional<AuthUser> user_ = operatorNamed("Marina Lopes");
  std::optional<std::string> tenant_ = "t1";
  std::optional<std::string> store_ = "s1";
  OpenCashierDialog* dialog_ = nullptr;
};

TEST_F(OpenCashierDialogTest, AnEmptyAmountNeedsASecondPressAndOpensWithZero) {
  auto opened = open();
  EXPECT_EQ(dialog_->frame()->titleLabel()->get_text(), "Abrir Caixa");
  EXPECT_EQ(dialog_->operatorLabel().get_text(), "Marina Lopes");
  for (const char* text : {"Operador", "Valor de Abertura", "Valor em dinheiro no início do caixa",
                           "Nenhum valor informado: o caixa abrirá com R$ 0,00."}) {
    EXPECT_TRUE(showsText(text)) << text;
  }
  EXPECT_EQ(dialog_->amountField().get_placeholder_text(), "0,00");
  EXPECT_EQ(dialog_->confirmLabel(), "Abrir Caixa");
  EXPECT_TRUE(unresolvedIcons(*dialog_).empty());
  screenshot("open_cashier_dialog");

  // With nothing typed the first press only changes the label and the warning; no call may reach
  // the cashier yet.
  press();
  EXPECT_TRUE(cashier_->calls.empty()) << "the first press only asks again";
  EXPECT_EQ(dialog_->confirmLabel(), "Abrir com R$ 0,00");
  EXPECT_EQ(dialog_->warningLabel().get_text(),
            "Confirme para abrir o caixa sem dinheiro em gaveta.");
  screenshot("open_cashier_dialog_zero_confirm");

  press();
  ASSERT_EQ(cashier_->calls.size(), 1u);
  EXPECT_EQ(cashier_->calls[0].cents, 0);
  EXPECT_EQ(cashier_->calls[0].storeId, "s1");
  EXPECT_EQ(cashier_->calls[0].tenantId, "t1");
  EXPECT_EQ(cashier_->calls[0].userId, "u7");
  EXPECT_EQ(cashier_->calls[0].userName, "Marina Lopes");
  CashierModel register_;
  register_.id = "c1";
  // The answer has to come before the task is run to completion, because the dialog closes only
  // once the opening has succeeded.
  cashier_->answer(register_);
  const auto result = test::runToCompletion(std::move(opened));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->id, "c1");
}

TEST_F(OpenCashierDialogTest, TypingAnAmountClearsTheSecondConfirmation) {
  auto opened = open();
  press();
  ASSERT_EQ(dialog_->confirmLabel(), "Abrir com R$ 0,00");
  // Digits are cents filled in from the right, so a lone 5 is 0,05. That is not zero, so both the
  // warning and the pending confirmation go.
  typeAmount("5");
  EXPECT_EQ(dialog_->amountField().get_text(), "0,05");
  EXPECT_FALSE(dialog_->warningShown());
  EXPECT_EQ(dialog_->confirmLabel(), "Abrir Caixa");
  // Clearing the field brings back the first warning and the plain label, so an empty drawer needs
  // two presses again.
  typeAmount("");
  EXPECT_TRUE(dialog_->warningShown());
  EXPECT_EQ(dialog_->warningLabel().get_text(),
            "Nenhum valor informado: o caixa abrirá com R$ 0,00.");
  EXPECT_EQ(dialog_->confirmLabel(), "Abrir Caixa");
  EXPECT_TRUE(cashier_->calls.empty());
  dialog_->actions().cancelButton().clicked();
  EXPECT_EQ(test::runToCompletion(std::move(opened)), std::nullopt);
}

TEST_F(OpenCashierDialogTest, AnAmountOpensAtOnceAndTheButtonsRestWhileItRuns) {
  auto opened = open();
  typeAmount("1234567");
  EXPECT_EQ(dialog_->amountField().get_text(), "12.345,67");
  typeAmount("100");
  EXPECT_EQ(dialog_->amountField().get_text(), "1,00");
  // 1,00 is not zero, so a single press opens and passes 100 cents.
  press();
  ASSERT_EQ(cashier_->calls.size(), 1u);
  EXPECT_EQ(cashier_->calls[0].cents, 100);
  EXPECT_TRUE(dialog_->loading());
  EXPECT_FALSE(dialog_->actions().confirmButton().get_sensitive());
  EXPECT_FALSE(dialog_->actions().cancelButton().get_sensitive());
  screenshot("open_cashier_dialog_loading");
  // `clicked()` emits the signal even on an insensitive button, so these two calls show that the
  // dialog itself ignores confirm and cancel while loading: still one call, still open.
  press();
  dialog_->actions().cancelButton().clicked();
  settle();
  EXPECT_EQ(cashier_->calls.size(), 1u);
  EXPECT_EQ(host_->openCount(), 1u);

  // A failure keeps the dialog open with the amount; the state's error is
  // the toast.
  cashier_->stateError = "Erro ao abrir caixa: disco cheio";
  cashier_->answer(std::nullopt);
  settle();
  EXPECT_EQ(host_->openCount(), 1u);
  EXPECT_FALSE(dialog_->loading());
  EXPECT_EQ(dialog_->amountField().get_text(), "1,00");
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Erro ao abrir caixa: disco cheio"}));

  // The same failure without a state error must fall back to the generic text. Pressing again
  // works because a failure ends the loading state and keeps the amount.
  cashier_->stateError.reset();
  press();
  cashier_->answer(std::nullopt);
  settle();
  EXPECT_EQ(toastTexts().back(), "Erro ao abrir caixa");

  press();
  // A model with default fields still counts as success; only nullopt means failure.
  cashier_->answer(CashierModel{});
  EXPECT_TRUE(test::runToCompletion(std::move(opened)).has_value());
}

TEST_F(OpenCashierDialogTest, WithoutUserTenantOrStoreNothingIsOpened) {
  struct Case {
    const char* name;
    std::function<void()> unset;
  };
  const std::vector<Case> cases{
      {"user", [this] { user_.reset(); }},
      {"tenant", [this] { tenant_.reset(); }},
      {"store", [this] { store_.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything is restored before one value is unset, so each case lacks exactly one. The
    // invalidations make the next dialog see the new members.
    user_ = operatorNamed("Marina Lopes");
    tenant_ = "t1";
    store_ = "s1";
    c.unset();
    container_.invalidate(currentUserProvider);
    container_.invalidate(currentTenantIdProvider);
    container_.invalidate(activeStoreIdProvider);
    auto opened = open();
    if (!user_) {
      EXPECT_EQ(dialog_->operatorLabel().get_text(), "Usuário");
    }
    typeAmount("500");
    press();
    // Holds across the whole loop, since the recorded calls are never cleared. The typed 5,00
    // rules out the zero-amount confirmation as the reason nothing opened.
    EXPECT_TRUE(cashier_->calls.empty());
    EXPECT_EQ(toastTexts().back(), "Erro: Usuário ou loja não configurado");
    EXPECT_EQ(host_->openCount(), 1u);
    dialog_->frame()->closeButton()->clicked();
    EXPECT_EQ(test::runToCompletion(std::move(opened)), std::nullopt);
  }
}

TEST_F(OpenCashierDialogTest, AnOpeningThatEndsAfterTheDialogClosedTouchesNothing) {
  auto opened = open();
  typeAmount("250");
  press();
  // Closes the dialog while the opening is still pending: its task ends with nullopt without
  // waiting for the cashier.
  host_->closeTop();
  settle();
  EXPECT_EQ(test::runToCompletion(std::move(opened)), std::nullopt);
  // A failure is the telling answer here, because with the dialog open it would raise a toast;
  // none may appear now.
  cashier_->answer(std::nullopt);
  settle();
  EXPECT_TRUE(toastTexts().empty());
}

}  // namespace
}  // namespace open_cashier_dialog_test
}  // namespace pdv
