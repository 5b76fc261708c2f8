/*
 * Holds the sign-in form as value members next to the flags that describe its state, and exposes
 * both through accessors. Two static coroutines carry the slow work, loading the preferences and
 * running a submission, and each gets the screen as a pointer with an alive guard. The remaining
 * private methods are plain calls on the screen itself, and submit() is the one public way to
 * start a sign-in.
 */
#pragma once

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "pdv/session/auth_status.h"
#include "pdv/widgets/auth/auth_backdrop.h"
#include "pdv/widgets/auth/auth_brand_panel.h"
#include "pdv/widgets/auth/auth_split_layout.h"
#include "pdv/widgets/auth/form_field.h"
#include "pdv/widgets/auth/primary_button.h"
#include "ui/motion/entry_motion.h"

namespace pdv {

// The sign-in screen: company login or e-mail, the password, the remembered
// choices, and the start of an online or offline sign-in. It never
// navigates after a sign-in: the gate follows the session.
class LoginScreen : public AuthBackdrop {
 public:
  static constexpr const char* kVersion = "3.21.0";

  LoginScreen(ProviderContainer& container, Scheduler& scheduler);
  ~LoginScreen() override;

  bool loadingPreferences() const { return loadingPreferences_; }
  bool companyMode() const { return companyMode_; }
  bool isSubmitting() const { return isSubmitting_; }
  const std::optional<std::string>& localError() const { return localError_; }
  bool wideLayout() const { return layout_.wide(); }
  // The form is shown and its entry animation has ended.
  bool entered() const { return entry_ != nullptr && entry_->done(); }

  FormField& companyField() { return company_; }
  FormField& userField() { return user_; }
  FormField& emailField() { return email_; }
  FormField& passwordField() { return password_; }
  Gtk::CheckButton& rememberCheck() { return remember_; }
  Gtk::Button& forgotButton() { return forgot_; }
  PrimaryButton& submitButton() { return submit_; }
  Gtk::Button& modeButton() { return mode_; }
  Gtk::Label& errorLine() { return errorLine_; }
  Gtk::Label& detailsLine() { return detailsLine_; }
  Gtk::Box& offlineNotice() { return offlineNotice_; }
  AuthBrandPanel& brandPanel() { return brand_; }

  // What Enter in the password field and the "Entrar" button run.
  void submit();

 private:
  // Static with an explicit `self`, so the coroutine frame stores the pointer and the guard as its
  // own parameters. The pointer alone cannot tell whether the screen still exists after a
  // suspension, which is why the guard travels with it.
  static Task<void> loadPreferences(LoginScreen* self, AliveToken::Guard alive);
  static Task<void> runSubmission(LoginScreen* self, AliveToken::Guard alive);
  void showForm();
  void focusForMode();
  void switchMode();
  bool validate();
  void savePreferences();
  void refresh();
  bool sessionBusy() const;

  ProviderContainer& container_;
  Scheduler& scheduler_;
  ProviderSubscriptionSet watches_;
  AuthStatus status_;

  // Starts as true, so a new screen reports that it is loading before any coroutine has run.
  bool loadingPreferences_ = true;
  bool companyMode_ = false;
  bool isSubmitting_ = false;
  bool showOfflineNotice_ = false;
  std::optional<std::string> localError_;

  Gtk::Stack pages_;
  Gtk::Box loadingBox_;
  AuthBrandPanel brand_;
  Gtk::Box form_{Gtk::ORIENTATION_VERTICAL, 16};
  FormField company_{"Empresa", "go-home-symbolic"};
  FormField user_{"Usuário", "avatar-default-symbolic"};
  FormField email_{"Email", "mail-unread-symbolic"};
  FormField password_{"Senha", "dialog-password-symbolic"};
  Gtk::Box optionsRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::CheckButton remember_{"Lembrar email"};
  Gtk::Button forgot_{"Esqueci minha senha"};
  Gtk::Label errorLine_;
  Gtk::Label detailsLine_;
  Gtk::Box offlineNotice_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Image offlineIcon_;
  Gtk::Label offlineText_{"Entrando em modo offline..."};
  PrimaryButton submit_{"Entrar"};
  Gtk::Button mode_;
  Gtk::Label version_;
  AuthSplitLayout layout_;
  // Null until an entry animation is created; entered() reads null as "not yet entered".
  std::unique_ptr<EntryMotion> entry_;
  // Declared last and therefore destroyed first: members go in reverse order, so the token is gone
  // before the widgets, the subscriptions and the flags above. Keep new members above it to
  // preserve that order.
  AliveToken alive_;
};

}  // namespace pdv
