#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "pdv/widgets/auth/auth_backdrop.h"
#include "pdv/widgets/auth/auth_brand_panel.h"
#include "pdv/widgets/auth/auth_split_layout.h"
#include "pdv/widgets/auth/form_field.h"
#include "pdv/widgets/auth/primary_button.h"
#include "ui/motion/entry_motion.h"

namespace pdv {

// Whether the recovery page may be popped now; the shown screen answers
// (and steps back instead when it may not).
struct RecoveryExitHook {
  std::function<bool()> mayLeave;
};
inline const Provider<std::shared_ptr<RecoveryExitHook>> recoveryExitHookProvider{
    "recoveryExitHookProvider", [](Ref&) { return std::make_shared<RecoveryExitHook>(); }};

// Password recovery for e-mail sign-ins in three steps: the e-mail that
// receives the code, the pasted code, the new password. Company logins only
// get the advice to ask the store's manager.
class ForgotPasswordScreen : public AuthBackdrop {
 public:
  enum class Step { email, code, password };
  static constexpr int kResendSeconds = 60;

  ForgotPasswordScreen(ProviderContainer& container, Scheduler& scheduler, bool companyLogin);
  ~ForgotPasswordScreen() override;

  Step step() const { return step_; }
  bool isLoading() const { return isLoading_; }
  int resendSeconds() const { return resendSeconds_; }
  bool countdownRunning() const { return resendTimer_.active(); }
  bool wideLayout() const { return layout_.wide(); }
  // The entry animation has ended.
  bool entered() const { return entry_ != nullptr && entry_->done(); }

  FormField& emailField() { return email_; }
  FormField& codeField() { return code_; }
  FormField& passwordField() { return password_; }
  PrimaryButton& sendButton() { return send_; }
  PrimaryButton& verifyButton() { return verify_; }
  PrimaryButton& resetButton() { return reset_; }
  Gtk::Button& resendLink() { return resend_; }
  Gtk::Button& backButton() { return back_; }
  Gtk::Button& closeButton() { return close_; }
  Gtk::Label& codeSentence() { return codeSentence_; }
  Gtk::Widget& visibleStep() { return *steps_.get_visible_child(); }

  void sendCode();
  void verifyCode();
  void resend();
  void resetPassword();
  // The narrow layout's back button.
  void stepBack();
  // A pop from elsewhere: allowed only on the e-mail step, otherwise the
  // screen steps back.
  bool mayLeave();

 private:
  static Task<void> runSendCode(ForgotPasswordScreen* self, AliveToken::Guard alive,
                                std::string email);
  static Task<void> runResend(ForgotPasswordScreen* self, AliveToken::Guard alive,
                              std::string email);
  static Task<void> runReset(ForgotPasswordScreen* self, AliveToken::Guard alive,
                             std::string password, std::string token);
  void buildStep(Gtk::Box& box, const std::string& title, const std::string& text);
  void showStep(Step step);
  void setLoading(bool loading);
  void startResendTimer();
  void stopResendTimer();
  void updateResendLink();
  void leave();

  ProviderContainer& container_;
  Scheduler& scheduler_;
  bool companyLogin_;
  Step step_ = Step::email;
  bool isLoading_ = false;
  bool leaving_ = false;
  int resendSeconds_ = kResendSeconds;
  Timer resendTimer_;

  AuthBrandPanel brand_;
  Gtk::Stack steps_;
  Gtk::Box companyStep_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Box emailStep_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Box codeStep_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Box passwordStep_{Gtk::ORIENTATION_VERTICAL, 12};
  FormField email_{"Email", "mail-unread-symbolic"};
  FormField code_{"Código de redefinição", "dialog-password-symbolic"};
  FormField password_{"Nova senha", "system-lock-screen-symbolic"};
  Gtk::Label codeSentence_;
  Gtk::Label codeHint_;
  Gtk::Box resendRow_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Label resendPrefix_{"Não recebeu? "};
  Gtk::Button resend_;
  PrimaryButton send_{"Enviar código"};
  PrimaryButton verify_{"Verificar"};
  PrimaryButton reset_{"Redefinir senha"};
  Gtk::Button back_;
  Gtk::Button close_;
  AuthSplitLayout layout_;
  std::unique_ptr<EntryMotion> entry_;
  std::shared_ptr<RecoveryExitHook> exitHook_;
  AliveToken alive_;
};

}  // namespace pdv
