/*
 * Opens the sign-in screen in a real window and checks what it draws, what it remembers between
 * starts and which sign-in calls it makes. A test first seeds preferences_ or the scripted answers
 * in actions_, then calls open(), fills the form, submits and settles before it looks. Results are
 * read from three places: the screen's widgets, the call log and identity kept by actions_, and
 * the values written back to preferences_. auth().put() sets a session state directly, so busy and
 * failed sessions need no sign-in. Seeding has to come before open(), because the screen loads its
 * remembered choices while it opens.
 */
#include "pdv/pages/auth/login_screen.h"

#include "core/store/preference_keys.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/gate_fixture.h"
#include "tests/gui/support/keyboard.h"

namespace pdv {
namespace login_screen_test {
namespace {

class LoginScreenTest : public test::GateFixture {
 protected:
  // The screen in a window, past its loading of the remembered choices.
  LoginScreen& open(int width = 1280, int height = 800) {
    // A second open() in the same test replaces the screen: the new one is built first, then the
    // old one is destroyed. References returned by an earlier open() must not be used after that.
    screen_ = std::make_unique<LoginScreen>(container_, time_);
    showInWindow(*screen_, width, height);
    // The wait is bounded to 20 rounds, so a load that never ends fails the expectation below
    // instead of hanging the test run.
    for (int i = 0; i < 20 && screen_->loadingPreferences(); ++i) {
      settle();
    }
    settle();
    EXPECT_FALSE(screen_->loadingPreferences());
    return *screen_;
  }
  // Replaces the whole text at once, without key events or focus. A test about the keyboard itself
  // needs test::typeText instead.
  void type(FormField& field, const std::string& text) { field.entry().set_text(text); }

  // What `widget` draws now, as bytes of an image.
  static std::string drawn(Gtk::Widget& widget) {
    // The image takes the widget's allocated size, so the widget must have been laid out before
    // this is called. Two results compare meaningfully only if the size stayed the same between
    // them.
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, widget.get_allocated_width(),
                                               widget.get_allocated_height());
    auto cr = Cairo::Context::create(surface);
    gtk_widget_draw(widget.gobj(), cr->cobj());
    // Cairo may hold back drawing until it is flushed; reading the bytes earlier could miss part
    // of it.
    surface->flush();
    const auto* data = reinterpret_cast<const char*>(surface->get_data());
    // The length is passed explicitly because pixel data contains zero bytes, at which a plain C
    // string would end.
    return std::string(data, data + surface->get_stride() * surface->get_height());
  }

  std::unique_ptr<LoginScreen> screen_;
};

TEST_F(LoginScreenTest, FirstStartIsEmailModeWithFocusOnTheEmail) {
  auto& screen = open();
  EXPECT_FALSE(screen.companyMode());
  EXPECT_TRUE(screen.emailField().get_visible());
  EXPECT_FALSE(screen.companyField().get_visible());
  EXPECT_FALSE(screen.rememberCheck().get_active());
  EXPECT_TRUE(screen.emailField().entry().is_focus());
  EXPECT_EQ(screen.modeButton().get_label(), "Entrar com empresa");
  EXPECT_TRUE(screen.wideLayout());
  EXPECT_FALSE(screen.errorLine().get_visible());
  screenshot("login");
}

// Visible is not enough: a field can be visible while its entry was never
// shown, which leaves an empty gap where the field should be drawn.
TEST_F(LoginScreenTest, EachModeDrawsExactlyItsFields) {
  auto& screen = open();
  struct Field {
    // Serves twice: it labels the trace of a failure and is the caption text expected on the
    // screen.
    const char* name;
    FormField& field;
    bool company;
  };
  const Field fields[] = {{"Empresa", screen.companyField(), true},
                          {"Usuário", screen.userField(), true},
                          {"Email", screen.emailField(), false}};
  // E-mail mode comes first because a fresh screen starts there: the first round needs no click,
  // the second clicks the mode switch once.
  for (const bool company : {false, true}) {
    if (screen.companyMode() != company) {
      screen.modeButton().clicked();
      settle();
    }
    ASSERT_EQ(screen.companyMode(), company);
    for (const auto& f : fields) {
      // This local flag hides the fixture's drawn() inside the loop. It is true when the field
      // belongs to the current mode, so one table row covers both the shown and the hidden case.
      const bool drawn = f.company == company;
      SCOPED_TRACE(std::string(f.name) + (company ? " in company mode" : " in e-mail mode"));
      // Mapped is stricter than visible: GTK maps a widget only when it and all its parents are
      // shown. Field, caption and entry are checked apart, since one can be missing while the
      // others are there.
      EXPECT_EQ(f.field.get_mapped(), drawn);
      EXPECT_EQ(f.field.caption().get_mapped(), drawn);
      EXPECT_EQ(f.field.entry().get_mapped(), drawn);
      if (drawn) {
        EXPECT_EQ(f.field.caption().get_text(), f.name);
        EXPECT_GT(f.field.entry().get_allocated_height(), 0);
      }
    }
    // The password belongs to both modes, so it stays out of the table and is checked in each
    // round.
    EXPECT_TRUE(screen.passwordField().entry().get_mapped());
    EXPECT_GT(screen.passwordField().entry().get_allocated_height(), 0);
    EXPECT_EQ(screen.rememberCheck().get_mapped(), !company);
    EXPECT_EQ(unresolvedIcons(screen), std::vector<std::string>{});
  }
}

TEST_F(LoginScreenTest, RemembersCompanyModeAndSlug) {
  // Both values are needed for this start: the mode picks the form, and the slug fills the
  // company, which moves the focus on to the user.
  preferences_->setString("last_login_mode", "company");
  preferences_->setString("last_tenant_slug", "pizzaria-centro");
  auto& screen = open();
  EXPECT_TRUE(screen.companyMode());
  EXPECT_EQ(screen.companyField().text(), "pizzaria-centro");
  EXPECT_TRUE(screen.userField().entry().is_focus()) << "the slug is known: the user is next";
  EXPECT_EQ(screen.modeButton().get_label(), "Entrar com email");
}

TEST_F(LoginScreenTest, RememberedEmailFillsTheFieldOnlyWhenSaved) {
  preferences_->setBool("remember_email", true);
  {
    // The block ends the life of this reference before the second open() below destroys the screen
    // it refers to.
    auto& screen = open();
    EXPECT_TRUE(screen.rememberCheck().get_active());
    EXPECT_EQ(screen.emailField().text(), "");
    EXPECT_TRUE(screen.emailField().entry().is_focus()) << "nothing saved: the e-mail field";
  }
  preferences_->setString("saved_email", "Ana@Loja.com");
  auto& screen = open();
  EXPECT_EQ(screen.emailField().text(), "Ana@Loja.com");
  EXPECT_TRUE(screen.passwordField().entry().is_focus());
}

TEST_F(LoginScreenTest, ValidationRunsOnSubmitOnly) {
  struct Case {
    bool company;
    // `first` goes into the company or the e-mail field, depending on the mode; `second` is the
    // user and is typed in company mode only.
    std::string first, second, password;
    std::string firstError, secondError, passwordError;
  };
  // The rows mark the edges of each rule. An e-mail with spaces around it passes, yet four spaces
  // pass as a password because they count as four characters; a company of two spaces counts as
  // empty. Rows of one mode stand together, so the loop switches mode once, before the fourth.
  const Case cases[] = {
      {false, "", "", "", "Email é obrigatório", "", "Senha é obrigatória"},
      {false, "ana@", "", "abc", "Email inválido", "", "Senha deve ter pelo menos 4 caracteres"},
      {false, "  ana@loja.com ", "", "    ", "", "", ""},
      {true, "  ", "", "1234", "Campo obrigatório", "Campo obrigatório", ""},
      {true, "loja", " bia ", "1234", "", "", ""},
  };
  auto& screen = open();
  for (const auto& c : cases) {
    if (screen.companyMode() != c.company) {
      screen.modeButton().clicked();
    }
    auto& first = c.company ? screen.companyField() : screen.emailField();
    type(first, c.first);
    if (c.company) {
      type(screen.userField(), c.second);
    }
    type(screen.passwordField(), c.password);
    // Comparing addresses singles out the first row, the one moment when nothing has been
    // submitted on this screen yet.
    if (&c == &cases[0]) {
      EXPECT_FALSE(screen.passwordField().errorLabel().get_visible()) << "not before submitting";
    }
    // The screen and its call log are shared by all rows; without clearing, the calls of a valid
    // row would make the next invalid one look signed in.
    actions_->calls.clear();
    screen.submitButton().clicked();
    settle();
    // A hidden label reads as an empty string, so text left in it from an earlier row does not
    // count as an error shown.
    auto shown = [](FormField& field) {
      return field.errorLabel().get_visible() ? field.errorLabel().get_text() : Glib::ustring();
    };
    EXPECT_EQ(shown(first), c.firstError) << c.first;
    if (c.company) {
      EXPECT_EQ(shown(screen.userField()), c.secondError);
    }
    EXPECT_EQ(shown(screen.passwordField()), c.passwordError) << c.password;
    const bool valid = c.firstError.empty() && c.secondError.empty() && c.passwordError.empty();
    EXPECT_EQ(!actions_->calls.empty(), valid) << "only a valid form signs in";
  }
}

TEST_F(LoginScreenTest, EmailIsSentTrimmedAndLowerCasedButSavedAsTyped) {
  auto& screen = open();
  type(screen.emailField(), "  Ana@Loja.COM ");
  screen.rememberCheck().set_active(true);
  type(screen.passwordField(), " pw ");
  screen.passwordField().entry().activate();  // Enter submits
  settle();
  // The order matters as well as the content: the connection is looked up first, and its answer
  // decides between the online and the offline way in.
  ASSERT_EQ(actions_->calls, (std::vector<std::string>{"connectivity", "preAuthenticate"}));
  ASSERT_TRUE(actions_->identity && actions_->identity->email());
  EXPECT_EQ(actions_->identity->email()->email, "ana@loja.com");
  EXPECT_EQ(actions_->password, " pw ") << "the password as typed";
  EXPECT_EQ(preferences_->getString("saved_email"), "  Ana@Loja.COM ");
  EXPECT_EQ(preferences_->getString("last_login_mode"), "email");
  EXPECT_EQ(preferences_->getBool("remember_email"), true);

  // The form is submitted again with its fields unchanged. contains() is asked rather than the
  // text, because an empty saved value would still be a remembered one.
  screen.rememberCheck().set_active(false);
  screen.submitButton().clicked();
  settle();
  EXPECT_FALSE(preferences_->contains("saved_email")) << "unchecked: the e-mail is forgotten";
}

TEST_F(LoginScreenTest, CompanyLoginStoresTheSlugLowerCased) {
  auto& screen = open();
  screen.modeButton().clicked();
  // Spaces and capitals are given on purpose: the trimmed, lower-cased slug is both sent and
  // stored, whereas the saved e-mail keeps its typed form.
  type(screen.companyField(), " Pizzaria-Centro ");
  type(screen.userField(), "Bia");
  type(screen.passwordField(), "1234");
  screen.submitButton().clicked();
  settle();
  ASSERT_TRUE(actions_->identity && actions_->identity->company());
  EXPECT_EQ(actions_->identity->company()->tenant, "pizzaria-centro");
  EXPECT_EQ(actions_->identity->company()->username, "bia");
  EXPECT_EQ(preferences_->getString("last_tenant_slug"), "pizzaria-centro");
  EXPECT_EQ(preferences_->getString("last_login_mode"), "company");
}

TEST_F(LoginScreenTest, OfflineOutcomes) {
  struct Case {
    std::vector<std::string> kinds;
    bool stored;
    OfflineLoginResult result;
    std::string expectedCall;
    std::optional<std::string> localError;
  };
  // With nothing stored, even a machine without a connection goes the online way. With stored
  // credentials and no connection the offline result decides the message. In the last row "wifi"
  // beside "none" is enough to count as connected.
  const Case cases[] = {
      {{"none"}, false, OfflineLoginResult::success, "preAuthenticate", std::nullopt},
      {{"none"},
       true,
       OfflineLoginResult::invalidCredentials,
       "tryOfflineLoginWithTenants",
       "Credenciais offline inválidas"},
      {{"none"},
       true,
       OfflineLoginResult::noCachedTenants,
       "tryOfflineLoginWithTenants",
       "Conecte-se à internet para acessar pela primeira vez"},
      {{"none"}, true, OfflineLoginResult::success, "tryOfflineLoginWithTenants", std::nullopt},
      {{"none", "wifi"}, true, OfflineLoginResult::success, "preAuthenticate", std::nullopt},
  };
  // One screen serves all rows, so they also check that an error goes away: the third row ends
  // with a message and the fourth, a success, expects none.
  auto& screen = open();
  for (const auto& c : cases) {
    actions_->kinds = c.kinds;
    actions_->storedCredentials = c.stored;
    actions_->offlineResult = c.result;
    actions_->calls.clear();
    type(screen.emailField(), "ana@loja.com");
    type(screen.passwordField(), "errada");
    screen.submitButton().clicked();
    settle();
    // Has to stop the test here, because the next line reads the second entry of the list.
    ASSERT_EQ(actions_->calls.size(), 2u);
    EXPECT_EQ(actions_->calls[1], c.expectedCall);
    EXPECT_EQ(screen.localError(), c.localError);
    EXPECT_EQ(screen.errorLine().get_visible(), c.localError.has_value());
    if (c.localError) {
      EXPECT_EQ(screen.errorLine().get_text(), *c.localError);
    }
    EXPECT_FALSE(screen.offlineNotice().get_visible());
  }
}

TEST_F(LoginScreenTest, SwitchingModeClearsOnlyTheLocalError) {
  // This trio of answers is the way to an error made by the screen itself; the session's own error
  // comes further down through auth().
  actions_->kinds = {"none"};
  actions_->storedCredentials = true;
  actions_->offlineResult = OfflineLoginResult::invalidCredentials;
  auto& screen = open();
  type(screen.emailField(), "ana@loja.com");
  type(screen.passwordField(), "errada");
  screen.submitButton().clicked();
  settle();
  EXPECT_TRUE(screen.errorLine().get_visible());
  screen.modeButton().clicked();
  settle();
  EXPECT_FALSE(screen.errorLine().get_visible());
  EXPECT_EQ(screen.emailField().text(), "ana@loja.com") << "fields keep their text";
  EXPECT_TRUE(screen.companyField().entry().is_focus());

  AuthStatus failed;
  // The same line on the screen now shows an error held by the session. Switching mode drops the
  // screen's own message but must leave this one.
  failed.state = AuthState::error;
  failed.error = "Sem conexão com o servidor";
  auth().put(failed);
  settle();
  EXPECT_TRUE(screen.errorLine().get_visible());
  EXPECT_EQ(screen.errorLine().get_text(), "Sem conexão com o servidor");
  screen.modeButton().clicked();
  settle();
  EXPECT_TRUE(screen.errorLine().get_visible()) << "the session's error stays";
}

TEST_F(LoginScreenTest, BusySessionDisablesTheButtonsButNotTheEye) {
  auto& screen = open();
  AuthStatus busy;
  busy.state = AuthState::preAuthenticating;
  auth().put(busy);
  settle();
  EXPECT_FALSE(screen.submitButton().get_sensitive());
  EXPECT_TRUE(screen.submitButton().busy());
  EXPECT_FALSE(screen.modeButton().get_sensitive());
  EXPECT_FALSE(screen.forgotButton().get_sensitive());
  EXPECT_TRUE(screen.rememberCheck().get_sensitive());
  // Both fields are filled with valid values, so the empty call log can only come from the busy
  // session and not from a failed validation.
  type(screen.emailField(), "ana@loja.com");
  type(screen.passwordField(), "1234");
  screen.passwordField().entry().activate();
  settle();
  EXPECT_TRUE(actions_->calls.empty()) << "Enter is ignored while busy";
  screenshot("login_busy");
}

// The eye shows and hides the password; the other icon position does not.
TEST_F(LoginScreenTest, TheEyeShowsAndHidesThePassword) {
  auto& screen = open();
  Gtk::Entry& entry = screen.passwordField().entry();
  EXPECT_FALSE(entry.get_visibility());
  EXPECT_EQ(entry.get_icon_tooltip_text(Gtk::ENTRY_ICON_SECONDARY), "Mostrar senha");
  GdkEventButton press{};
  press.type = GDK_BUTTON_PRESS;
  // Emits the entry's signal directly, so no pointer has to hit the icon and both icon positions
  // can be tried, including the one that must do nothing.
  auto pressIcon = [&](GtkEntryIconPosition position) {
    g_signal_emit_by_name(entry.gobj(), "icon-press", position, &press);
  };
  pressIcon(GTK_ENTRY_ICON_SECONDARY);
  EXPECT_TRUE(entry.get_visibility());
  EXPECT_EQ(entry.get_icon_tooltip_text(Gtk::ENTRY_ICON_SECONDARY), "Ocultar senha");
  pressIcon(GTK_ENTRY_ICON_PRIMARY);
  EXPECT_TRUE(entry.get_visibility());
  pressIcon(GTK_ENTRY_ICON_SECONDARY);
  EXPECT_FALSE(entry.get_visibility());
}

TEST_F(LoginScreenTest, NarrowWindowStacksBrandAboveTheForm) {
  // At 799 pixels the form is stacked, while the 1280 of the first test gives the wide layout.
  auto& screen = open(799, 700);
  settle();
  EXPECT_FALSE(screen.wideLayout());
  screenshot("login_narrow");
}

TEST_F(LoginScreenTest, ForgotPasswordOpensRecoveryWithTheMode) {
  auto router = container_.read(appRouterProvider);
  auto& screen = open();
  screen.modeButton().clicked();
  screen.forgotButton().clicked();
  settle();
  EXPECT_EQ(router->location(), "/forgot-password");
}

// The form from the keyboard alone, in both modes: Tab walks the controls in
// reading order, each one shows that it has the focus, typed text lands in
// the focused field, and Enter in the password signs in.
TEST_F(LoginScreenTest, TheKeyboardAloneFillsAndSubmitsTheForm) {
  auto& screen = open();
  test::giveKeyboardFocus(*window_);
  settle();
  ASSERT_TRUE(screen.emailField().entry().is_focus());
  // Each field is read by its caption, the first one by its own word.
  EXPECT_EQ(test::accessibleName(screen.emailField().entry()), "Email");
  EXPECT_EQ(test::labelledBy(screen.emailField().entry()), "Email");
  EXPECT_EQ(test::accessibleName(screen.passwordField().entry()), "Senha");

  // Expects the focus to be on the first widget already and presses Tab once for each of the
  // others, so six widgets take five presses. An ASSERT in here leaves the lambda, not the test.
  auto tabs = [&](std::vector<Gtk::Widget*> order) {
    for (std::size_t i = 1; i < order.size(); ++i) {
      const Gtk::Widget* before = window_->get_focus();
      // Has to be taken before the Tab: it is the picture without focus that the later one must
      // differ from.
      const std::string drawnBefore = drawn(*order[i]);
      test::pressKey(*window_, GDK_KEY_Tab);
      settle();
      ASSERT_EQ(window_->get_focus(), order[i])
          << "Tab number " << i << " from " << (before ? before->get_name() : "nothing");
      EXPECT_TRUE(order[i]->has_visible_focus());
      EXPECT_NE(drawn(*order[i]), drawnBefore) << "a focus ring is drawn on Tab number " << i;
    }
  };
  // E-mail mode, from the e-mail field to the mode switch.
  tabs({&screen.emailField().entry(), &screen.passwordField().entry(), &screen.rememberCheck(),
        &screen.forgotButton(), &screen.submitButton(), &screen.modeButton()});
  // The mode switch by Enter: company mode starts in the company field.
  test::pressKey(*window_, GDK_KEY_Return);
  settle();
  ASSERT_TRUE(screen.companyMode());
  ASSERT_TRUE(screen.companyField().entry().is_focus());
  // The remember box is missing from this order because company mode does not show it.
  tabs({&screen.companyField().entry(), &screen.userField().entry(),
        &screen.passwordField().entry(), &screen.forgotButton(), &screen.submitButton(),
        &screen.modeButton()});
  // The walk above ended on the mode switch, so Return presses it and leads back to e-mail mode.
  test::pressKey(*window_, GDK_KEY_Return);
  settle();
  ASSERT_FALSE(screen.companyMode());

  // Typing, Tab, typing, Enter: the sign-in starts with what was typed.
  ASSERT_TRUE(screen.emailField().entry().is_focus());
  test::typeText(*window_, "ana@loja.com");
  test::pressKey(*window_, GDK_KEY_Tab);
  test::typeText(*window_, "senha-1234");
  settle();
  EXPECT_EQ(screen.emailField().text(), "ana@loja.com");
  EXPECT_EQ(screen.passwordField().text(), "senha-1234");
  screenshot("login_keyboard");
  test::pressKey(*window_, GDK_KEY_Return);
  settle();
  // The log is not cleared in this test, so two entries also prove that the two Returns on the
  // mode switch submitted nothing.
  EXPECT_EQ(actions_->calls, (std::vector<std::string>{"connectivity", "preAuthenticate"}));
  EXPECT_EQ(actions_->password, "senha-1234");
}

}  // namespace
}  // namespace login_screen_test
}  // namespace pdv
