/*
 * Signs a user in by e-mail or by company and user name, using one form whose visible fields
 * follow companyMode_. The screen opens on a loading page, reads the remembered choices from an
 * idle callback and then shows the form. A submission validates, saves the choices, asks for
 * connectivity and either goes to the server or checks stored credentials locally. refresh is the
 * one place that turns the session status and the local flags into visible widgets, so code that
 * changes a flag calls it afterwards. Coroutines hold an alive guard, as the screen may be gone
 * when they resume.
 */
#include "pdv/pages/auth/login_screen.h"

#include <spdlog/spdlog.h>

#include "core/logging/logger.h"
#include "core/logging/login_error_log.h"
#include "core/store/preference_keys.h"
#include "core/utils/text_utils.h"
#include "core/validation/email_input.h"
#include "core/validation/password_validator.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/session/auth_notifier.h"
#include "pdv/session/connectivity_monitor.h"
#include "pdv/session/gate_session_actions.h"
#include "ui/app/ui_providers.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

void textButton(Gtk::Button& button) {
  button.set_relief(Gtk::RELIEF_NONE);
  button.get_style_context()->add_class("pdv-text");
}

}  // namespace

// The watch callback calls refresh whenever a watched provider changes. Nothing is watched until
// the first refresh at the end of this constructor, when the widgets it touches are set up.
LoginScreen::LoginScreen(ProviderContainer& container, Scheduler& scheduler)
    : AuthBackdrop(container, false),
      container_(container),
      scheduler_(scheduler),
      watches_(container, [this] { refresh(); }),
      brand_(container, scheduler, true),
      layout_(brand_, form_, true) {
  set_name("login-screen");

  // The form, top to bottom.
  form_.set_valign(Gtk::ALIGN_CENTER);
  // The fields of both modes are packed once; refresh shows the ones that apply. The password
  // field serves both.
  form_.pack_start(company_, false, false);
  form_.pack_start(user_, false, false);
  form_.pack_start(email_, false, false);
  email_.entry().set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
  password_.makeSecret();
  form_.pack_start(password_, false, false);
  company_.entry().signal_activate().connect([this] { user_.entry().grab_focus(); });
  user_.entry().signal_activate().connect([this] { password_.entry().grab_focus(); });
  email_.entry().signal_activate().connect([this] { password_.entry().grab_focus(); });
  password_.entry().signal_activate().connect([this] {
    if (!sessionBusy()) {
      submit();
    }
  });

  textButton(forgot_);
  forgot_.signal_clicked().connect([this] {
    // The mode is read at the time of the click and travels as a std::any holding a bool, so the
    // receiving side has to cast to exactly bool.
    container_.read(appRouterProvider)->push("/forgot-password", std::any(companyMode_)).detach();
  });
  optionsRow_.pack_start(remember_, false, false);
  optionsRow_.pack_end(forgot_, false, false);
  form_.pack_start(optionsRow_, false, false);

  errorLine_.set_justify(Gtk::JUSTIFY_CENTER);
  errorLine_.set_line_wrap(true);
  errorLine_.get_style_context()->add_class("pdv-auth-error");
  form_.pack_start(errorLine_, false, false);
  detailsLine_.set_selectable(true);
  detailsLine_.set_line_wrap(true);
  // A file path may have no spaces to break at, so lines may break between characters.
  detailsLine_.set_line_wrap_mode(Pango::WRAP_CHAR);
  detailsLine_.set_justify(Gtk::JUSTIFY_CENTER);
  detailsLine_.get_style_context()->add_class("pdv-auth-details");
  form_.pack_start(detailsLine_, false, false);

  offlineIcon_.set_from_icon_name("network-offline-symbolic", Gtk::ICON_SIZE_BUTTON);
  offlineIcon_.get_style_context()->add_class("pdv-auth-warning");
  offlineText_.get_style_context()->add_class("pdv-auth-warning");
  offlineNotice_.set_halign(Gtk::ALIGN_CENTER);
  offlineNotice_.pack_start(offlineIcon_, false, false);
  offlineNotice_.pack_start(offlineText_, false, false);
  form_.pack_start(offlineNotice_, false, false);

  submit_.signal_clicked().connect([this] { submit(); });
  form_.pack_start(submit_, false, false);

  textButton(mode_);
  mode_.set_halign(Gtk::ALIGN_CENTER);
  mode_.signal_clicked().connect([this] { switchMode(); });
  form_.pack_start(mode_, false, false);

  version_.set_text(std::string("Versão ") + kVersion);
  version_.get_style_context()->add_class("body-small");
  version_.get_style_context()->add_class("pdv-outline-text");
  form_.pack_start(version_, false, false);

  // refresh alone decides whether these are visible. Without the flag, the show_all below would
  // reveal the fields of both modes and the empty messages.
  for (Gtk::Widget* stateful : std::initializer_list<Gtk::Widget*>{
           &errorLine_, &detailsLine_, &offlineNotice_, &company_, &user_, &email_, &remember_}) {
    stateful->set_no_show_all(true);
  }
  // show_all skips offlineNotice_ together with its children, so these two are shown here;
  // otherwise the notice would appear empty.
  offlineIcon_.show();
  offlineText_.show();
  auto* loading = Gtk::manage(new CorvelLoading());
  loading->set_halign(Gtk::ALIGN_CENTER);
  loading->set_valign(Gtk::ALIGN_CENTER);
  loadingBox_.pack_start(*loading, true, true);
  // The stack takes the size of the page it shows. The first frame shows
  // only the loading state, and measuring the hidden form for it (every
  // caption's font and text) was most of that frame's layout; the form is
  // measured when it is shown, after the remembered choices are read.
  pages_.set_hhomogeneous(false);
  pages_.set_vhomogeneous(false);
  pages_.add(loadingBox_, "loading");
  pages_.add(layout_, "form");
  setContent(pages_);
  show_all();
  // Comes after show_all because a Gtk::Stack only switches to a visible child.
  pages_.set_visible_child("loading");
  refresh();

  // The remembered choices are read after the first frame.
  auto guard = alive_.guard();
  Glib::signal_idle().connect_once([this, guard] {
    if (guard) {
      loadPreferences(this, guard).detach();
    }
  });
}

LoginScreen::~LoginScreen() = default;

// Reads into locals first and fills the widgets only after the alive check. If a read throws, the
// values read before it are kept and the others stay at their defaults.
Task<void> LoginScreen::loadPreferences(LoginScreen* self, AliveToken::Guard alive) {
  bool remember = false;
  bool company = false;
  std::string slug;
  std::string saved;
  try {
    auto preferences = self->container_.read(preferencesStoreProvider);
    remember = preferences->get(PreferenceKeys::kRememberEmail).value_or(false);
    // Any stored text other than "company", or none, means e-mail mode.
    company = preferences->get(PreferenceKeys::kLastLoginMode).value_or("") == "company";
    slug = preferences->get(PreferenceKeys::kLastTenantSlug).value_or("");
    saved = preferences->get(PreferenceKeys::kSavedEmail).value_or("");
  } catch (const std::exception&) {
    // An unreadable store reads as empty: the screen must still open.
    createLogger("LoginScreen")->warn("Remembered sign-in choices could not be read");
  }
  // The main loop gets a turn here, during which the screen may be destroyed; self must not be
  // used before the check that follows.
  co_await yieldToLoop();
  if (!alive) {
    co_return;
  }
  self->remember_.set_active(remember);
  self->companyMode_ = company;
  // The slug is filled in for either mode, so it is already there when the user switches to the
  // company form.
  self->company_.entry().set_text(slug);
  if (!company && remember && !saved.empty()) {
    self->email_.entry().set_text(saved);
  }
  self->showForm();
}

void LoginScreen::showForm() {
  loadingPreferences_ = false;
  pages_.set_visible_child("form");
  refresh();
  auto guard = alive_.guard();
  Glib::signal_idle().connect_once([this, guard] {
    if (!guard) {
      return;
    }
    // Focus goes to the first field that still needs typing: with a remembered company it is the
    // user name, with a remembered e-mail the password.
    if (companyMode_) {
      (company_.text().empty() ? company_ : user_).entry().grab_focus();
    } else if (remember_.get_active() && !email_.text().empty()) {
      password_.entry().grab_focus();
    } else {
      email_.entry().grab_focus();
    }
  });
  entry_ = std::make_unique<EntryMotion>(scheduler_, layout_.animated());
  entry_->play();
}

// The mode is read when the idle callback runs, not when it is queued, so two quick switches both
// focus the field of the final mode.
void LoginScreen::focusForMode() {
  auto guard = alive_.guard();
  Glib::signal_idle().connect_once([this, guard] {
    if (guard) {
      (companyMode_ ? company_ : email_).entry().grab_focus();
    }
  });
}

void LoginScreen::switchMode() {
  companyMode_ = !companyMode_;
  localError_.reset();
  // The messages under the fields judged the other mode's submission; the
  // new mode starts without them (the typed texts stay).
  for (FormField* field : {&company_, &user_, &email_, &password_}) {
    field->setError(std::nullopt);
  }
  // refresh has to come first, as it makes the new mode's field visible and a hidden widget cannot
  // take the focus.
  refresh();
  focusForMode();
}

// Works on the copy of the status taken by the last refresh, not on the provider itself.
bool LoginScreen::sessionBusy() const {
  return status_.state == AuthState::preAuthenticating ||
         status_.state == AuthState::authenticating || status_.state == AuthState::connectingSync;
}

// Checks every field of the current mode instead of stopping at the first error, so all messages
// appear together. Fields of the other mode are hidden and just have theirs cleared.
bool LoginScreen::validate() {
  bool valid = true;
  auto check = [&valid](FormField& field, std::optional<std::string> message) {
    field.setError(message);
    // Once false, valid stays false: a blank company followed by a good user name still fails the
    // form.
    valid = valid && !message;
  };
  const std::string required = "Campo obrigatório";
  if (companyMode_) {
    check(company_,
          trimUnicodeSpace(company_.text()).empty() ? std::optional(required) : std::nullopt);
    check(user_, trimUnicodeSpace(user_.text()).empty() ? std::optional(required) : std::nullopt);
    email_.setError(std::nullopt);
  } else {
    auto error = EmailInput::validator(email_.text());
    check(email_, error ? std::optional<std::string>(validationMessage(*error)) : std::nullopt);
    company_.setError(std::nullopt);
    user_.setError(std::nullopt);
  }
  auto passwordError = PasswordValidator::validate(password_.text());
  check(password_, passwordError ? std::optional<std::string>(validationMessage(*passwordError))
                                 : std::nullopt);
  return valid;
}

// Runs before the sign-in is tried, so the choices are kept even if it fails. An error while
// writing is only logged and does not stop the submission.
void LoginScreen::savePreferences() {
  try {
    auto preferences = container_.read(preferencesStoreProvider);
    preferences->setString(PreferenceKeys::kLastLoginMode.name, companyMode_ ? "company" : "email");
    if (companyMode_) {
      // Stores the tenant as CompanyIdentity holds it rather than the raw field text; the user
      // part is not needed for that and stays empty.
      preferences->setString(PreferenceKeys::kLastTenantSlug.name,
                             CompanyIdentity(company_.text(), "").tenant);
    } else {
      preferences->setBool(PreferenceKeys::kRememberEmail.name, remember_.get_active());
      if (remember_.get_active()) {
        preferences->setString(PreferenceKeys::kSavedEmail.name, email_.text());
      } else {
        // Signing in by e-mail with the box unticked also forgets an address saved earlier. The
        // company branch leaves it untouched.
        preferences->remove(PreferenceKeys::kSavedEmail.name);
      }
    }
  } catch (const std::exception&) {
    createLogger("LoginScreen")->error("Failed to save email preference");
  }
}

void LoginScreen::submit() {
  if (sessionBusy() || isSubmitting_) {
    return;
  }
  runSubmission(this, alive_.guard()).detach();
}

Task<void> LoginScreen::runSubmission(LoginScreen* self, AliveToken::Guard alive) {
  if (!self->validate()) {
    co_return;
  }
  self->savePreferences();
  // Mode, identity and password are copied before the first await, so edits made while the calls
  // run do not change this submission.
  const bool company = self->companyMode_;
  LoginIdentity identity =
      company ? LoginIdentity(CompanyIdentity(self->company_.text(), self->user_.text()))
              : LoginIdentity(EmailIdentity(self->email_.text()));
  const std::string password = self->password_.text();
  auto actions = self->container_.read(gateSessionActionsProvider);

  bool online = true;
  try {
    const auto kinds = co_await actions->connectivity();
    online = isOnlineConnectivity(kinds);
  } catch (const std::exception&) {
    // Without an answer the server decides: the online path runs.
    online = true;
  }
  // Between the two awaits only locals are used; the single alive check below therefore covers
  // both before self is touched again.
  const bool stored = co_await actions->hasOfflineCredentials();
  if (!alive) {
    co_return;
  }
  self->isSubmitting_ = true;
  self->showOfflineNotice_ = false;
  self->localError_.reset();
  self->refresh();

  // The local check runs only when the device is offline and credentials are stored. Offline with
  // nothing stored still takes the server path, whose failure is then reported through the session
  // status.
  if (online || !stored) {
    co_await actions->preAuthenticate(identity, password);
    if (alive) {
      // Cleared before refresh, which hides errors while a submission is marked as running.
      self->isSubmitting_ = false;
      self->refresh();
    }
    co_return;
  }
  self->showOfflineNotice_ = true;
  self->refresh();
  const auto result = co_await actions->tryOfflineLoginWithTenants(identity, password);
  if (!alive) {
    co_return;
  }
  self->isSubmitting_ = false;
  self->showOfflineNotice_ = false;
  // The remaining results set no local message, so what is shown then depends on the session
  // status alone.
  if (result == OfflineLoginResult::invalidCredentials) {
    self->localError_ = "Credenciais offline inválidas";
  } else if (result == OfflineLoginResult::noCachedTenants) {
    self->localError_ = "Conecte-se à internet para acessar pela primeira vez";
  }
  self->refresh();
}

void LoginScreen::refresh() {
  // Watching also returns the current value. It has to be stored before sessionBusy is asked,
  // because that reads status_.
  status_ = watches_.watch(authNotifierProvider);
  const bool busy = sessionBusy();

  company_.set_visible(companyMode_);
  user_.set_visible(companyMode_);
  email_.set_visible(!companyMode_);
  remember_.set_visible(!companyMode_);
  forgot_.set_sensitive(!busy);
  mode_.set_label(companyMode_ ? "Entrar com email" : "Entrar com empresa");
  mode_.set_sensitive(!busy);

  submit_.setBusy(busy);

  // Old errors stay hidden while a submission runs. Afterwards a local message wins over the
  // session's own, and the general text remains for an error state that carries none.
  const bool showError =
      !isSubmitting_ && (status_.state == AuthState::error || localError_.has_value());
  std::string message = "Erro ao fazer login";
  if (localError_) {
    message = *localError_;
  } else if (status_.error) {
    message = *status_.error;
  }
  errorLine_.set_text(message);
  errorLine_.set_visible(showError);
  const auto logFile = LoginErrorLog::filePath();
  detailsLine_.set_text(logFile ? "Detalhes em: " + logFile->string() : "");
  // The log line needs both an error on show and a known file path; without a path it stays hidden
  // and the message stands alone.
  detailsLine_.set_visible(showError && logFile.has_value());
  offlineNotice_.set_visible(showOfflineNotice_);
}

}  // namespace pdv
