/*
 * Walks the user through password recovery on a Gtk::Stack whose visible page follows step_.
 * Buttons and the Enter key share the public actions; those that need the server set isLoading_
 * and start a detached static coroutine, which after its await checks the alive guard before it
 * touches the screen again. The first sending and later ones share one resend countdown. The code
 * is collected on its own step but goes out only together with the new password. Leaving is
 * decided by leaving_ and step_, which mayLeave reads when a pop comes from elsewhere.
 */
#include "pdv/pages/auth/forgot_password_screen.h"

#include <cstdio>

#include "core/utils/text_utils.h"
#include "core/validation/email_input.h"
#include "core/validation/password_validator.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/session/gate_session_actions.h"
#include "ui/theme/theme_controller.h"
#include "ui/toast/toast_notifier.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace {

// "01:00" … "00:01".
std::string minutesAndSeconds(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

// An icon alone says nothing in words, so the tooltip text is a required argument here.
void iconButton(Gtk::Button& button, const char* icon, const char* tooltip) {
  button.set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  button.set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(button, tooltip);
  button.get_style_context()->add_class("pdv-icon-button");
}

}  // namespace

// layout_ receives references to brand_ and steps_, which therefore have to stay declared before
// it. All four pages are built for either kind of login; companyLogin_ only decides in showStep
// which one appears.
ForgotPasswordScreen::ForgotPasswordScreen(ProviderContainer& container, Scheduler& scheduler,
                                           bool companyLogin)
    : AuthBackdrop(container, false),
      container_(container),
      scheduler_(scheduler),
      companyLogin_(companyLogin),
      brand_(container, scheduler, false),
      layout_(brand_, steps_, false),
      exitHook_(container.read(recoveryExitHookProvider)) {
  set_name("forgot-password-screen");
  // The hook object is shared and can outlive the screen, while this lambda holds a bare pointer
  // to it; the destructor has to clear it again.
  exitHook_->mayLeave = [this] { return mayLeave(); };

  buildStep(companyStep_, "Redefinir senha", "Peça ao responsável da loja um novo link de senha.");

  buildStep(emailStep_, "Redefinir senha",
            "Digite o e-mail registrado para receber um código de verificação.");
  email_.entry().set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
  email_.entry().signal_activate().connect([this] { sendCode(); });
  emailStep_.pack_start(email_, false, false);
  send_.signal_clicked().connect([this] { sendCode(); });
  emailStep_.pack_start(send_, false, false);

  // The empty text makes buildStep add the heading alone. codeSentence_ takes the place of the
  // sentence, because it names the typed address and is filled in by showStep.
  buildStep(codeStep_, "Digite o código", "");
  codeSentence_ = Gtk::Label();
  codeStep_.pack_start(codeSentence_, false, false);
  codeSentence_.set_halign(Gtk::ALIGN_START);
  codeSentence_.set_line_wrap(true);
  codeSentence_.get_style_context()->add_class("pdv-outline-text");
  code_.entry().signal_activate().connect([this] { verifyCode(); });
  codeHint_.set_text("Cole o código enviado para seu e-mail");
  codeHint_.set_lines(2);
  codeHint_.set_line_wrap(true);
  codeHint_.set_halign(Gtk::ALIGN_START);
  codeHint_.get_style_context()->add_class("body-small");
  code_.pack_start(codeHint_, false, false);
  // Positions count from 0, so 2 makes the hint the third child of the field's own box.
  code_.reorder_child(codeHint_, 2);
  codeStep_.pack_start(code_, false, false);
  resendPrefix_.get_style_context()->add_class("pdv-outline-text");
  resend_.set_relief(Gtk::RELIEF_NONE);
  resend_.get_style_context()->add_class("pdv-text");
  resend_.signal_clicked().connect([this] { resend(); });
  resendRow_.set_halign(Gtk::ALIGN_CENTER);
  resendRow_.pack_start(resendPrefix_, false, false);
  resendRow_.pack_start(resend_, false, false);
  codeStep_.pack_start(resendRow_, false, false);
  verify_.signal_clicked().connect([this] { verifyCode(); });
  codeStep_.pack_start(verify_, false, false);

  buildStep(passwordStep_, "Crie sua nova senha",
            "Para sua segurança, use uma senha forte de no mínimo 8 caracteres.");
  password_.makeSecret();
  password_.entry().signal_activate().connect([this] { resetPassword(); });
  passwordStep_.pack_start(password_, false, false);
  reset_.signal_clicked().connect([this] { resetPassword(); });
  passwordStep_.pack_start(reset_, false, false);

  steps_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  steps_.set_transition_duration(250);
  // A non-homogeneous stack takes the size of the page on show instead of the largest one.
  steps_.set_homogeneous(false);
  steps_.set_vhomogeneous(false);
  steps_.set_valign(Gtk::ALIGN_CENTER);
  steps_.add(companyStep_, "company");
  steps_.add(emailStep_, "email");
  steps_.add(codeStep_, "code");
  steps_.add(passwordStep_, "password");

  iconButton(back_, "go-previous-symbolic", "Voltar");
  back_.signal_clicked().connect([this] { stepBack(); });
  titleStart().pack_start(back_, false, false);
  iconButton(close_, "window-close-symbolic", "Fechar");
  close_.set_halign(Gtk::ALIGN_END);
  close_.set_valign(Gtk::ALIGN_START);
  close_.set_margin_top(8);
  close_.set_margin_end(8);
  close_.signal_clicked().connect([this] {
    stopResendTimer();
    leave();
  });
  layout_.cardOverlay().add_overlay(close_);
  layout_.onLayoutChanged = [this](bool wide) {
    back_.set_visible(!wide);
    close_.set_visible(wide);
  };
  setContent(layout_);
  show_all();
  // show_all has just made both buttons visible, so the callback is run once by hand: wide keeps
  // the close button, narrow the back button.
  layout_.onLayoutChanged(layout_.wide());
  // Has to follow show_all, since a Gtk::Stack does not switch to a child that is still hidden.
  showStep(Step::email);
  updateResendLink();

  auto guard = alive_.guard();
  // Runs from the main loop, after the constructor has returned; the guard covers a screen
  // destroyed before that turn comes.
  Glib::signal_idle().connect_once([this, guard] {
    if (!guard) {
      return;
    }
    email_.entry().grab_focus();
    entry_ = std::make_unique<EntryMotion>(scheduler_, layout_.animated());
    entry_->play();
  });
}

ForgotPasswordScreen::~ForgotPasswordScreen() {
  if (exitHook_) {
    exitHook_->mayLeave = nullptr;
  }
}

void ForgotPasswordScreen::buildStep(Gtk::Box& box, const std::string& title,
                                     const std::string& text) {
  auto* heading = Gtk::manage(new Gtk::Label(title));
  heading->set_halign(Gtk::ALIGN_START);
  heading->get_style_context()->add_class("title-large");
  box.pack_start(*heading, false, false);
  if (!text.empty()) {
    auto* sentence = Gtk::manage(new Gtk::Label(text));
    sentence->set_halign(Gtk::ALIGN_START);
    sentence->set_line_wrap(true);
    sentence->set_xalign(0);
    sentence->get_style_context()->add_class("pdv-outline-text");
    box.pack_start(*sentence, false, false);
  }
}

// step_ is recorded even for company logins, but their page never changes.
void ForgotPasswordScreen::showStep(Step step) {
  step_ = step;
  if (companyLogin_) {
    steps_.set_visible_child(companyStep_);
    return;
  }
  switch (step) {
    case Step::email:
      steps_.set_visible_child(emailStep_);
      break;
    case Step::code: {
      // The address goes into Pango markup, where a bare ampersand or angle bracket would make the
      // whole text invalid, so it is escaped first.
      const auto email = Glib::Markup::escape_text(std::string(trimUnicodeSpace(email_.text())));
      const bool dark = brightnessOf(container_.read(themeModeProvider)) == Brightness::dark;
      const std::string textColour = dark ? "#FAFAFA" : "#171717";
      codeSentence_.set_markup("Cole o código enviado para <span weight=\"600\" foreground=\"" +
                               textColour + "\">" + email + "</span>.");
      steps_.set_visible_child(codeStep_);
      code_.entry().grab_focus();
      break;
    }
    case Step::password:
      steps_.set_visible_child(passwordStep_);
      break;
  }
}

// The flag is stored before updateResendLink runs, because that method reads it to decide whether
// the link can be clicked.
void ForgotPasswordScreen::setLoading(bool loading) {
  isLoading_ = loading;
  send_.setBusy(loading);
  verify_.setBusy(loading);
  reset_.setBusy(loading);
  updateResendLink();
}

// The countdown takes precedence over loading: with 42 seconds left the link reads "Reenviar em
// 00:42" and is disabled either way. Only at 0 does isLoading_ decide.
void ForgotPasswordScreen::updateResendLink() {
  auto style = resend_.get_style_context();
  if (resendSeconds_ > 0) {
    resend_.set_label("Reenviar em " + minutesAndSeconds(resendSeconds_));
    style->remove_class("pdv-accent-text");
    style->add_class("pdv-outline-text");
    resend_.set_sensitive(false);
  } else {
    resend_.set_label("Reenviar código");
    style->remove_class("pdv-outline-text");
    style->add_class("pdv-accent-text");
    resend_.set_sensitive(!isLoading_);
  }
}

// Starts again from 60 and drops a countdown already running, so two timers never count the same
// field down. The 59th tick leaves 1; the 60th cancels the timer and sets 0, which enables the
// link unless a call is running.
void ForgotPasswordScreen::startResendTimer() {
  resendTimer_.cancel();
  resendSeconds_ = kResendSeconds;
  updateResendLink();
  resendTimer_ = scheduler_.every(std::chrono::seconds(1), [this] {
    if (resendSeconds_ > 1) {
      --resendSeconds_;
    } else {
      resendTimer_.cancel();
      resendSeconds_ = 0;
    }
    updateResendLink();
  });
}

// Keeps resendSeconds_ at its last value. That is enough because the e-mail step leads to the code
// step only through runSendCode, which restarts the count.
void ForgotPasswordScreen::stopResendTimer() {
  resendTimer_.cancel();
}

void ForgotPasswordScreen::sendCode() {
  if (isLoading_) {
    return;
  }
  auto error = EmailInput::validator(email_.text());
  // A valid address passes nullopt, which removes the message of an earlier attempt.
  email_.setError(error ? std::optional<std::string>(validationMessage(*error)) : std::nullopt);
  if (error) {
    return;
  }
  setLoading(true);
  // The coroutine is detached and may outlast the screen, so it gets the guard and its own trimmed
  // copy of the address instead of reading the field later.
  runSendCode(this, alive_.guard(), std::string(trimUnicodeSpace(email_.text()))).detach();
}

Task<void> ForgotPasswordScreen::runSendCode(ForgotPasswordScreen* self, AliveToken::Guard alive,
                                             std::string email) {
  auto actions = self->container_.read(gateSessionActionsProvider);
  // The outcome is kept in a flag so that one alive check after the try block covers success and
  // failure alike.
  bool sent = true;
  try {
    co_await actions->requestPasswordRecovery(email);
  } catch (const std::exception&) {
    sent = false;
  }
  if (!alive) {
    co_return;
  }
  if (sent) {
    // A code typed for an earlier message is cleared before the step is shown again.
    self->code_.entry().set_text("");
    self->startResendTimer();
    self->showStep(Step::code);
  } else {
    self->container_.read(toastProvider.notifier()).error("Verifique o e-mail e tente novamente.");
  }
  self->setLoading(false);
}

// Nothing is sent from here: the code is only checked for being non-blank. The server first
// receives it from resetPassword, so a mistyped code passes this step.
void ForgotPasswordScreen::verifyCode() {
  if (isLoading_) {
    return;
  }
  if (trimUnicodeSpace(code_.text()).empty()) {
    container_.read(toastProvider.notifier()).warning("Cole o código enviado para seu e-mail.");
    return;
  }
  // Going back to the code and forward again starts with an empty password field.
  password_.entry().set_text("");
  showStep(Step::password);
  auto guard = alive_.guard();
  Glib::signal_idle().connect_once([this, guard] {
    if (guard) {
      password_.entry().grab_focus();
    }
  });
}

void ForgotPasswordScreen::resend() {
  if (isLoading_ || resendSeconds_ > 0) {
    return;
  }
  const auto email = std::string(trimUnicodeSpace(email_.text()));
  // The address field is read again rather than remembered, so a blank one sends the user back to
  // fill it in.
  if (email.empty()) {
    showStep(Step::email);
    return;
  }
  setLoading(true);
  runResend(this, alive_.guard(), email).detach();
}

Task<void> ForgotPasswordScreen::runResend(ForgotPasswordScreen* self, AliveToken::Guard alive,
                                           std::string email) {
  auto actions = self->container_.read(gateSessionActionsProvider);
  bool sent = true;
  try {
    co_await actions->requestPasswordRecovery(email);
  } catch (const std::exception&) {
    sent = false;
  }
  if (!alive) {
    co_return;
  }
  auto& toasts = self->container_.read(toastProvider.notifier());
  // Only a success restarts the countdown. After a failure resendSeconds_ is still 0, and
  // setLoading(false) makes the link clickable again at once.
  if (sent) {
    self->startResendTimer();
    toasts.success("Código reenviado.");
  } else {
    toasts.error("Não foi possível reenviar o código.");
  }
  self->setLoading(false);
}

// Uses the strong rule, and its message replaces or clears the previous one under the field.
void ForgotPasswordScreen::resetPassword() {
  if (isLoading_) {
    return;
  }
  auto error = PasswordValidator::validateStrong(password_.text());
  password_.setError(error ? std::optional<std::string>(validationMessage(*error)) : std::nullopt);
  if (error) {
    return;
  }
  setLoading(true);
  // The password is passed exactly as typed, since spaces may belong to it; the code is trimmed,
  // because pasting easily brings spaces along.
  runReset(this, alive_.guard(), password_.text(), std::string(trimUnicodeSpace(code_.text())))
      .detach();
}

Task<void> ForgotPasswordScreen::runReset(ForgotPasswordScreen* self, AliveToken::Guard alive,
                                          std::string password, std::string token) {
  auto actions = self->container_.read(gateSessionActionsProvider);
  bool done = true;
  try {
    co_await actions->confirmPasswordReset(password, token);
  } catch (const std::exception&) {
    done = false;
  }
  if (!alive) {
    co_return;
  }
  auto& toasts = self->container_.read(toastProvider.notifier());
  // A failure stays on this step with both texts kept, so the user can try again or step back and
  // correct the code.
  if (!done) {
    toasts.error("Não foi possível redefinir a senha. Verifique sua conexão e tente novamente.");
    self->setLoading(false);
    co_return;
  }
  self->stopResendTimer();
  toasts.success("Senha redefinida com sucesso.");
  self->setLoading(false);
  // Set before navigating: on the password step mayLeave would otherwise answer false and go back
  // to the code.
  self->leaving_ = true;
  // Replaces the whole stack: nothing of this screen stays behind.
  self->container_.read(appRouterProvider)->go("/login").detach();
}

// Going from the password to the code leaves the countdown running, as the code step still
// displays it. Company logins stay at Step::email, so their first press leaves the page.
void ForgotPasswordScreen::stepBack() {
  switch (step_) {
    case Step::password:
      showStep(Step::code);
      break;
    case Step::code:
      stopResendTimer();
      showStep(Step::email);
      break;
    case Step::email:
      stopResendTimer();
      leave();
      break;
  }
}

// A refusal is also an action: the step has already changed when false is returned. From the
// password step the first call shows the code, the second the e-mail, and the third returns true.
// Call it once per attempt to leave, not as a plain query.
bool ForgotPasswordScreen::mayLeave() {
  if (leaving_ || step_ == Step::email || companyLogin_) {
    return true;
  }
  if (step_ == Step::code) {
    stopResendTimer();
    showStep(Step::email);
  } else {
    showStep(Step::code);
  }
  return false;
}

// leaving_ comes before the pop so that mayLeave agrees from whichever step the close button was
// pressed.
void ForgotPasswordScreen::leave() {
  leaving_ = true;
  container_.read(appRouterProvider)->pop().detach();
}

}  // namespace pdv
