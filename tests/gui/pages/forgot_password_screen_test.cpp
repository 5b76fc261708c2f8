/*
 * Drives the password recovery screen through its e-mail, code and password steps with typed text,
 * clicks and Enter, and reads back the step, labels, toasts and recorded account calls. Nearly
 * every test opens the screen and moves to the code step through one shared helper. Time is moved
 * by hand through advance(), so the resend countdown runs without real waiting. Work started by
 * sending or resetting needs settle() before its outcome can be read, while moving between steps
 * shows at once.
 */
#include "pdv/pages/auth/forgot_password_screen.h"

#include "tests/gui/support/gate_fixture.h"

namespace pdv {
namespace forgot_password_screen_test {
namespace {

using Step = ForgotPasswordScreen::Step;
using std::chrono::seconds;

class ForgotPasswordScreenTest : public test::GateFixture {
 protected:
  // The screen is held by the fixture, so the returned reference is valid until the next open()
  // replaces it. The default width of 1280 gives the wide layout; a test that needs the narrow one
  // passes its own width.
  ForgotPasswordScreen& open(bool companyLogin = false, int width = 1280) {
    screen_ = std::make_unique<ForgotPasswordScreen>(container_, time_, companyLogin);
    showInWindow(*screen_, width, 800);
    return *screen_;
  }
  // Sends the code for `email` and lands on the code step.
  void toCodeStep(ForgotPasswordScreen& screen, const std::string& email) {
    screen.emailField().entry().set_text(email);
    screen.sendButton().clicked();
    settle();
    // A failed ASSERT returns from this helper only, so the calling test still runs on, from
    // whichever step the screen is in.
    ASSERT_EQ(screen.step(), Step::code);
  }

  std::unique_ptr<ForgotPasswordScreen> screen_;
};

TEST_F(ForgotPasswordScreenTest, CompanyLoginOnlyGetsTheAdvice) {
  auto& screen = open(true);
  std::vector<std::string> texts;
  // A std::function rather than auto, because the lambda calls itself by name. Button captions are
  // found too, since GTK keeps them as labels inside the button.
  std::function<void(Gtk::Widget&)> collect = [&](Gtk::Widget& widget) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
      texts.push_back(label->get_text());
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (auto* child : container->get_children()) {
        collect(*child);
      }
    }
  };
  collect(screen.visibleStep());
  // The whole list is compared, so an extra label, such as a button's caption or a field's title,
  // fails the test as much as a missing one.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Redefinir senha", "Peça ao responsável da loja um novo link de senha."}));
  screenshot("forgot_password_company");
}

TEST_F(ForgotPasswordScreenTest, EmailIsValidatedAndSentTrimmedWithItsCapitals) {
  auto& screen = open();
  screen.sendButton().clicked();
  settle();
  EXPECT_EQ(screen.emailField().errorLabel().get_text(), "Email é obrigatório");
  EXPECT_TRUE(actions_->calls.empty());
  toCodeStep(screen, "  Ana@Loja.com ");
  // One entry in the list also shows that the earlier empty attempt recorded nothing. The blanks
  // around the address go, but its capitals stay.
  EXPECT_EQ(actions_->calls, (std::vector<std::string>{"requestPasswordRecovery Ana@Loja.com"}));
  EXPECT_EQ(screen.codeSentence().get_text(), "Cole o código enviado para Ana@Loja.com.");
  screenshot("forgot_password_code");
}

TEST_F(ForgotPasswordScreenTest, ResendCountdown) {
  auto& screen = open();
  toCodeStep(screen, "ana@loja.com");
  EXPECT_EQ(screen.resendLink().get_label(), "Reenviar em 01:00");
  EXPECT_FALSE(screen.resendLink().get_sensitive());
  advance(std::chrono::milliseconds(1000));
  EXPECT_EQ(screen.resendLink().get_label(), "Reenviar em 00:59");
  // 1 s and 59 s add up to exactly the 60 s of the countdown, so the link must come back on the
  // last tick and not one later.
  advance(std::chrono::milliseconds(59000));
  EXPECT_EQ(screen.resendLink().get_label(), "Reenviar código");
  EXPECT_TRUE(screen.resendLink().get_sensitive());
  EXPECT_FALSE(screen.countdownRunning());

  screen.resendLink().clicked();
  settle();
  // A single toast means that the first send showed none; only the resend reports itself this way.
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Código reenviado."}));
  EXPECT_EQ(screen.resendLink().get_label(), "Reenviar em 01:00") << "restarted";

  // Password step and back: the countdown keeps going.
  advance(std::chrono::milliseconds(5000));
  screen.codeField().entry().set_text(" 123456 ");
  screen.verifyButton().clicked();
  EXPECT_EQ(screen.step(), Step::password);
  // 5 s passed on the code step and 2 s pass here, so 60 - 7 leaves the 00:53 expected after
  // stepping back.
  advance(std::chrono::milliseconds(2000));
  screen.stepBack();
  EXPECT_EQ(screen.step(), Step::code);
  EXPECT_EQ(screen.resendLink().get_label(), "Reenviar em 00:53");
  EXPECT_EQ(screen.codeField().text(), " 123456 ") << "the code stays";

  // Back to the e-mail step and sending again starts at 60 seconds.
  screen.stepBack();
  EXPECT_EQ(screen.step(), Step::email);
  EXPECT_FALSE(screen.countdownRunning());
  screen.sendButton().clicked();
  settle();
  EXPECT_EQ(screen.resendLink().get_label(), "Reenviar em 01:00");
}

TEST_F(ForgotPasswordScreenTest, BlankCodeWarnsAndShortPasswordIsRefused) {
  auto& screen = open();
  toCodeStep(screen, "ana@loja.com");
  screen.codeField().entry().set_text("   ");
  screen.codeField().entry().activate();
  EXPECT_EQ(screen.step(), Step::code);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Cole o código enviado para seu e-mail."}));

  screen.codeField().entry().set_text("abc");
  screen.verifyButton().clicked();
  ASSERT_EQ(screen.step(), Step::password);
  // Seven characters, one below the minimum. The eight blanks tried next reach it, which shows
  // that the length is taken without trimming.
  screen.passwordField().entry().set_text("1234567");
  screen.resetButton().clicked();
  settle();
  EXPECT_EQ(screen.passwordField().errorLabel().get_text(),
            "A senha deve ter no mínimo 8 caracteres");
  screen.passwordField().entry().set_text("        ");
  actions_->resetFails = true;
  screen.resetButton().clicked();
  settle();
  // The recorded call holds one separating blank, the eight typed ones, then the code after the
  // bar. It is recorded even though the reset is set to fail.
  EXPECT_EQ(actions_->calls.back(), "confirmPasswordReset         |abc") << "8 spaces are accepted";
  EXPECT_EQ(toastTexts().back(),
            "Não foi possível redefinir a senha. Verifique sua conexão e tente novamente.");
  EXPECT_EQ(screen.step(), Step::password) << "the operator stays with what was typed";
  EXPECT_FALSE(screen.isLoading());
}

TEST_F(ForgotPasswordScreenTest, FailedSendStaysOnTheEmailStep) {
  actions_->recoveryFails = true;
  auto& screen = open();
  screen.emailField().entry().set_text("ana@loja.com");
  screen.emailField().entry().activate();
  settle();
  EXPECT_EQ(screen.step(), Step::email);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Verifique o e-mail e tente novamente."}));
  EXPECT_TRUE(screen.sendButton().get_sensitive());
}

TEST_F(ForgotPasswordScreenTest, PopIsRefusedBeyondTheEmailStep) {
  auto& screen = open();
  toCodeStep(screen, "ana@loja.com");
  auto hook = container_.read(recoveryExitHookProvider);
  // mayLeave() does more than answer: this refusal also moves the screen back to the e-mail step,
  // which is why the same question gets a yes further down.
  EXPECT_FALSE(hook->mayLeave());
  EXPECT_EQ(screen.step(), Step::email) << "the pop stepped back instead";
  EXPECT_FALSE(screen.countdownRunning());
  EXPECT_TRUE(hook->mayLeave());
}

TEST_F(ForgotPasswordScreenTest, SuccessfulResetGoesToSignIn) {
  auto router = container_.read(appRouterProvider);
  // The router has to be on the recovery route first, so that the later change to /login can only
  // come from the finished reset.
  test::runToCompletion(router->push("/forgot-password", std::any(false)));
  auto& screen = open();
  toCodeStep(screen, "ana@loja.com");
  screen.codeField().entry().set_text("tok");
  screen.verifyButton().clicked();
  screen.passwordField().entry().set_text("nova-senha");
  screen.passwordField().entry().activate();
  settle();
  EXPECT_EQ(toastTexts().back(), "Senha redefinida com sucesso.");
  EXPECT_EQ(router->location(), "/login");
  // No time was advanced in this test, so the countdown cannot have run out by itself; success has
  // to stop it.
  EXPECT_FALSE(screen.countdownRunning());
}

TEST_F(ForgotPasswordScreenTest, NarrowLayoutHasTheBackButton) {
  auto& screen = open(false, 700);
  settle();
  EXPECT_FALSE(screen.wideLayout());
  EXPECT_TRUE(screen.backButton().get_visible());
  EXPECT_FALSE(screen.closeButton().get_visible());
}

}  // namespace
}  // namespace forgot_password_screen_test
}  // namespace pdv
