/*
 * Tests the PIN dialog against a fake server that holds each check until the test answers it,
 * which makes the waiting state observable. open() shows the dialog and keeps a pointer to it,
 * type() submits a PIN, and server_.answer() resolves the oldest check. The task returned by
 * open() yields true for an authorised PIN and false when the dialog is cancelled or closed. It is
 * completed at the end of each test, after the dialog's own state has been inspected.
 */
#include "pdv/widgets/dialogs/pin_confirmation_dialog.h"

#include <deque>

#include "pdv/workflow/workflow_connection.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"

namespace pdv {
namespace pin_confirmation_dialog_test {
namespace {

// The server's side of "pin-verify": records each call and answers it when
// the test says so.
struct PinServer {
  bool connected = true;
  std::vector<boost::json::object> calls;
  // Checks not answered yet, oldest first. A deque keeps references to its other elements valid
  // while entries are added at the back and removed from the front.
  std::deque<Completer<RpcResult>> pending;

  WorkflowConnection connection() {
    // Both lambdas go through this, so flipping connected during a test affects the next check
    // without a new connection. The PinServer must outlive the connection and stay where it is.
    return WorkflowConnection{
        [this] { return connected; },
        [this](std::string action, boost::json::object params, std::chrono::milliseconds) {
          EXPECT_EQ(action, "pin-verify");
          calls.push_back(std::move(params));
          pending.emplace_back();
          return pending.back().task();
        }};
  }
  void answer(RpcResult result) {
    // Stops before front() is used on an empty deque, which would happen if the dialog had never
    // sent a check.
    ASSERT_FALSE(pending.empty());
    pending.front().complete(std::move(result));
    pending.pop_front();
  }
};

class PinConfirmationDialogTest : public test::DialogFixture {
 protected:
  // server_ is constructed after this base, so the override just captures this and uses the member
  // later, when the provider is read.
  PinConfirmationDialogTest()
      : DialogFixture({overrideWith(workflowConnectionProvider,
                                    [this](Ref&) { return server_.connection(); })}) {}

  Task<bool> open() {
    auto shown = PinConfirmationDialog::show(page_, container_, "Cancelar o pedido exige o PIN.",
                                             "cancel_orders");
    // The dialog has to be on screen before topmost() can find it, hence the settle between
    // showing it and looking it up.
    settle();
    dialog_ = dynamic_cast<PinConfirmationDialog*>(host_->topmost());
    EXPECT_NE(dialog_, nullptr);
    return shown;
  }

  void type(const std::string& pin) {
    // Leaves the dialog either refusing at once, as for a blank PIN, or waiting in its checking
    // state until the server answers.
    dialog_->pinEntry().set_text(pin);
    dialog_->submit();
    settle();
  }

  PinServer server_;
  PinConfirmationDialog* dialog_ = nullptr;
};

TEST_F(PinConfirmationDialogTest, ShowsTheMessageAndTheHiddenField) {
  auto answer = open();
  EXPECT_EQ(dialog_->frame()->titleLabel()->get_text(), "Confirmação com PIN");
  EXPECT_TRUE(showsText("Cancelar o pedido exige o PIN."));
  EXPECT_TRUE(showsText("PIN"));
  EXPECT_FALSE(dialog_->pinEntry().get_visibility());
  EXPECT_EQ(dialog_->pinEntry().get_invisible_char(), U'\u2022');
  EXPECT_EQ(dialog_->pinEntry().get_max_length(), 50);
  EXPECT_TRUE(dialog_->pinEntry().has_focus());
  EXPECT_TRUE(unresolvedIcons(*dialog_).empty());
  dialog_->pinEntry().set_text("1234");
  screenshot("pin_confirmation_dialog");
  dialog_->pinEntry().set_text("");
  // Submitting an empty field brings up the error, so the second screenshot shows that state.
  type("");
  screenshot("pin_confirmation_dialog_empty");
  dialog_->actions().cancelButton().clicked();
  EXPECT_FALSE(test::runToCompletion(std::move(answer)));
}

TEST_F(PinConfirmationDialogTest, ABlankPinAsksForOneWithoutCallingTheServer) {
  auto answer = open();
  // Whitespace counts as blank too: spaces and a tab get the same error as an empty field, and no
  // call reaches the server.
  for (const std::string& blank : {std::string(), std::string("   "), std::string("\t ")}) {
    type(blank);
    EXPECT_EQ(dialog_->errorLabel().get_text(), "Digite o PIN");
    EXPECT_TRUE(dialog_->errorLabel().get_visible());
  }
  EXPECT_TRUE(server_.calls.empty());
  EXPECT_EQ(host_->openCount(), 1u);
  dialog_->frame()->closeButton()->clicked();
  EXPECT_FALSE(test::runToCompletion(std::move(answer)));
}

TEST_F(PinConfirmationDialogTest, AnAuthorisedPinIsSentTrimmedAndAnswersTrue) {
  auto answer = open();
  type("  4321 ");
  ASSERT_EQ(server_.calls.size(), 1u);
  EXPECT_EQ(server_.calls[0].at("pin").as_string(), "4321");
  EXPECT_EQ(server_.calls[0].at("role").as_string(), "cancel_orders");
  // No PIN required: authorised whatever was typed.
  server_.answer(RpcResult::ok({{"required", false}}));
  EXPECT_TRUE(test::runToCompletion(std::move(answer)));
  EXPECT_EQ(host_->openCount(), 0u);
}

TEST_F(PinConfirmationDialogTest, EveryRefusalKeepsTheDialogOpenWithItsReasonAndAnEmptyField) {
  struct Case {
    const char* name;
    bool connected;
    RpcResult reply;
    const char* error;
  };
  // A missing connection, a lost one and a server failure share one message; a wrong PIN and a
  // lock each have their own. The offline row's reply is a placeholder that is never sent.
  const std::vector<Case> cases{
      {"wrong PIN", true, RpcResult::ok({{"required", true}, {"valid", false}}), "PIN incorreto"},
      {"locked", true, RpcResult::error("pin_locked", "x"),
       "Muitas tentativas erradas. Aguarde alguns minutos."},
      {"server failure", true, RpcResult::error("internal", "x"),
       "Não foi possível conferir o PIN. Tente novamente."},
      {"connection lost", true, RpcResult::error(RpcResult::kNotConnected, "x"),
       "Não foi possível conferir o PIN. Tente novamente."},
      {"offline", false, {}, "Não foi possível conferir o PIN. Tente novamente."},
  };
  auto answer = open();
  // One dialog goes through all the cases, so each refusal must leave it usable for the next:
  // field cleared and enabled, no check running.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.connected = c.connected;
    type("9999");
    // Offline, the dialog refuses without calling the server, so nothing is pending and answer()
    // would fail its assertion.
    if (c.connected) {
      server_.answer(c.reply);
    }
    settle();
    EXPECT_EQ(dialog_->errorLabel().get_text(), c.error);
    EXPECT_EQ(dialog_->pinEntry().get_text(), "");
    EXPECT_FALSE(dialog_->checking());
    EXPECT_TRUE(dialog_->pinEntry().get_sensitive());
    EXPECT_EQ(host_->openCount(), 1u);
  }
  screenshot("pin_confirmation_dialog_refused");
  dialog_->actions().cancelButton().clicked();
  EXPECT_FALSE(test::runToCompletion(std::move(answer)));
}

TEST_F(PinConfirmationDialogTest, WhileCheckingOnlyTheCloseControlWorks) {
  auto answer = open();
  type("1111");
  ASSERT_TRUE(dialog_->checking());
  EXPECT_FALSE(dialog_->pinEntry().get_sensitive());
  EXPECT_FALSE(dialog_->actions().confirmButton().get_sensitive());
  EXPECT_FALSE(dialog_->actions().cancelButton().get_sensitive());
  // Tries three routes while a check is running: Enter in the field, a direct submit and the
  // cancel button. None may start a second check or close the dialog.
  dialog_->pinEntry().activate();
  dialog_->submit();
  dialog_->actions().cancelButton().clicked();
  settle();
  EXPECT_EQ(server_.calls.size(), 1u) << "one check at a time";
  EXPECT_EQ(host_->openCount(), 1u);
  screenshot("pin_confirmation_dialog_checking");

  // Closing abandons the check and answers false straight away. The completer stays in pending,
  // which is what allows the late answer below.
  dialog_->frame()->closeButton()->clicked();
  EXPECT_FALSE(test::runToCompletion(std::move(answer)));
  // The late answer finds the dialog gone and changes nothing.
  server_.answer(RpcResult::ok());
  settle();
  EXPECT_EQ(host_->openCount(), 0u);
}

}  // namespace
}  // namespace pin_confirmation_dialog_test
}  // namespace pdv
