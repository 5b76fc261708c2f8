/*
 * Opens confirmation dialogs over a page in a real overlay host and checks how they answer, close
 * and lay themselves out. Most dialog tests open one and let the loop settle, then act through a
 * button, a synthetic event or the host, and finally run the pending task to completion to read
 * its answer. That answer has three values: true, false, and nullopt for a dialog closed without a
 * choice. The last tests need no host: they measure the row of action buttons on its own, in its
 * pixel boxes and in how it breaks into lines.
 */
#include "ui/dialog/app_dialog.h"

#include "tests/gui/support/widget_fixture.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_controller.h"

namespace pdv {
namespace app_dialog_test {
namespace {

// The first widget under `root` (itself included) that `matches`.
Gtk::Widget* findFirst(Gtk::Widget& root, const std::function<bool(Gtk::Widget&)>& matches) {
  // The root is tested before its children and each branch is followed to its end, so of two
  // nested matches the outer one is returned. Null means that nothing matched.
  if (matches(root)) {
    return &root;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Widget* found = findFirst(*child, matches)) {
        return found;
      }
    }
  }
  return nullptr;
}

Gtk::Widget* findByName(Gtk::Widget& root, const std::string& name) {
  // GTK reports the type name for a widget that was given no name, so a search only finds one
  // whose name was set on purpose.
  return findFirst(root, [&name](Gtk::Widget& w) { return w.get_name() == name; });
}

Gtk::Widget* findWithClass(Gtk::Widget& root, const std::string& cssClass) {
  return findFirst(
      root, [&cssClass](Gtk::Widget& w) { return w.get_style_context()->has_class(cssClass); });
}

class AppDialogTest : public test::WidgetFixture {
 protected:
  void SetUp() override {
    host_ = std::make_unique<OverlayHost>(container_, time_);
    page_.set_text("page");
    host_->setPages(page_);
    showInWindow(*host_);
  }

  Task<std::optional<bool>> ask(bool barrierDismissible = true) {
    // The task is still pending when it is returned. Settling first lets the dialog be built and
    // laid out, so that the test can find its buttons straight away.
    auto answer = AppDialog::confirm(page_, "Cancelar pedido?", "O pedido será cancelado.",
                                     "Confirmar", "Cancelar", nullptr, true, barrierDismissible);
    settle();
    return answer;
  }

  Gtk::Button& button(const std::string& name) {
    auto* widget = findByName(*host_, name);
    EXPECT_NE(widget, nullptr) << name;
    return *dynamic_cast<Gtk::Button*>(widget);
  }

  void pressKey(guint keyval) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // gdk_event_free drops a reference on the event's window, so the event must own one. Without
    // the extra ref the free would take away a reference that belongs to the real window.
    event->key.window = GDK_WINDOW(g_object_ref(window_->get_window()->gobj()));
    event->key.keyval = keyval;
    event->key.send_event = TRUE;
    // An event made by hand carries no device; this gives it the seat's keyboard, as a real key
    // press would have.
    gdk_event_set_device(
        event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(GTK_WIDGET(window_->gobj()), event);
    gdk_event_free(event);
  }

  void clickBarrier() {
    auto* dialog = host_->topmost();
    // An ASSERT leaves only this helper, not the test that called it. The test goes on and fails
    // later at its own checks.
    ASSERT_NE(dialog, nullptr);
    Gtk::Widget* barrier = findWithClass(*host_, "pdv-barrier");
    ASSERT_NE(barrier, nullptr);
    GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
    event->button.window = GDK_WINDOW(g_object_ref(window_->get_window()->gobj()));
    event->button.button = 1;
    gdk_event_set_device(
        event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    // The press goes straight to the barrier widget, so no pointer position is looked up and the
    // zero coordinates of the new event do not matter.
    gtk_widget_event(GTK_WIDGET(barrier->gobj()), event);
    gdk_event_free(event);
  }

  // Declared before the host that contains it: members are destroyed in reverse order, so the host
  // goes first and never holds a dead page.
  Gtk::Label page_;
  std::unique_ptr<OverlayHost> host_;
};

TEST_F(AppDialogTest, ButtonsAnswerTrueAndFalse) {
  auto yes = ask();
  auto* dialog = dynamic_cast<AppDialog*>(host_->topmost());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->titleLabel()->get_text(), "Cancelar pedido?");
  EXPECT_TRUE(hasClass(*dialog->titleLabel(), "title-large"));
  EXPECT_TRUE(hasClass(*dialog->titleLabel(), "bold"));
  EXPECT_TRUE(hasClass(button("confirm-ok"), "pdv-danger"));
  EXPECT_EQ(button("confirm-cancel").get_label(), "Cancelar");
  button("confirm-ok").clicked();
  // The task is moved in, so each answer can be read once. A second question needs a new call to
  // ask().
  EXPECT_EQ(test::runToCompletion(std::move(yes)), std::optional<bool>(true));
  EXPECT_EQ(host_->openCount(), 0u);

  auto no = ask();
  button("confirm-cancel").clicked();
  EXPECT_EQ(test::runToCompletion(std::move(no)), std::optional<bool>(false));
}

TEST_F(AppDialogTest, CloseButtonEscapeAndBarrierGiveNoAnswer) {
  // Each way out gets its own dialog, since closing one ends its task. All three must give
  // nullopt, which a caller can tell from the false of the cancel button.
  auto closed = ask();
  dynamic_cast<AppDialog*>(host_->topmost())->closeButton()->clicked();
  EXPECT_EQ(test::runToCompletion(std::move(closed)), std::nullopt) << "not false";

  auto escaped = ask();
  pressKey(GDK_KEY_Escape);
  EXPECT_EQ(test::runToCompletion(std::move(escaped)), std::nullopt);

  auto clicked = ask();
  clickBarrier();
  EXPECT_EQ(test::runToCompletion(std::move(clicked)), std::nullopt);
}

TEST_F(AppDialogTest, AClosedDialogIsDestroyedOnceTheLoopRuns) {
  // Taking a managed child out of its container does not delete it: a host
  // that only removed its layers kept every dialog ever shown alive.
  auto answer = ask();
  Gtk::Widget* dialog = host_->topmost();
  ASSERT_NE(dialog, nullptr);
  bool destroyed = false;
  // The callback runs when the C++ object itself is destroyed, not when the widget is merely taken
  // out of its container. The flag serves as both key and data, and it has to outlive the dialog.
  dialog->add_destroy_notify_callback(&destroyed, [](void* flag) -> void* {
    *static_cast<bool*>(flag) = true;
    return nullptr;
  });
  button("confirm-ok").clicked();
  EXPECT_EQ(test::runToCompletion(std::move(answer)), std::optional<bool>(true));
  // The answer may be ready before the dialog is deleted, so the loop gets another turn before the
  // flag is checked.
  settle();
  EXPECT_TRUE(destroyed);
}

// A question a tap beside it leaves open keeps its cancel path on Escape:
// the header's close control, which gives no answer.
TEST_F(AppDialogTest, NotDismissibleIgnoresTheBarrierAndTakesEscapeAsItsCloseControl) {
  auto answer = ask(/*barrierDismissible=*/false);
  clickBarrier();
  settle();
  EXPECT_FALSE(answer.isReady());
  EXPECT_EQ(host_->openCount(), 1u);
  // The same task is answered here after the ignored click, which shows that the click neither
  // closed the dialog nor used up its answer.
  button("confirm-ok").clicked();
  EXPECT_EQ(test::runToCompletion(std::move(answer)), std::optional<bool>(true));

  auto escaped = ask(/*barrierDismissible=*/false);
  pressKey(GDK_KEY_Escape);
  EXPECT_EQ(test::runToCompletion(std::move(escaped)), std::nullopt) << "not false";
}

TEST_F(AppDialogTest, NarrowWindowUsesTheSmallerTitle) {
  // The window is narrowed before the question is asked, so the dialog is opened for the small
  // width rather than adapted to it afterwards.
  window_->resize(500, 700);
  auto answer = ask();
  settle();
  auto* dialog = dynamic_cast<AppDialog*>(host_->topmost());
  EXPECT_TRUE(hasClass(*dialog->titleLabel(), "title-medium"));
  EXPECT_FALSE(hasClass(*dialog->titleLabel(), "title-large"));
  host_->closeTop();
  EXPECT_EQ(test::runToCompletion(std::move(answer)), std::nullopt);
}

// The body is as tall as its text at the dialog's real width, up to the
// dialog's maximum; only a longer text scrolls.
TEST_F(AppDialogTest, TheBodyGrowsWithItsTextAndScrollsOnlyPastTheMaximum) {
  ThemeController theme(container_);
  // Thirty sentences of 56 characters make 1680, far more than the body can show at its maximum
  // height.
  std::string longText;
  for (int i = 0; i < 30; ++i) {
    longText += "Uma frase que se repete para encher a caixa de diálogo. ";
  }
  const struct {
    std::string message;
    bool scrolls;
  } cases[] = {
      {"O pedido será cancelado.", false},
      {"Existem 2 itens pendentes de sincronização.\n\nSe você fechar o aplicativo agora, esses "
       "dados serão sincronizados quando você abrir novamente.",
       false},
      {longText, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.substr(0, 30));
    auto answer = AppDialog::confirm(page_, "Dados não sincronizados", c.message,
                                     "Fechar mesmo assim", "Cancelar", nullptr, false, false);
    settle();
    auto* dialog = host_->topmost();
    ASSERT_NE(dialog, nullptr);
    auto* text = findWithClass(*dialog, "pdv-dialog-message");
    ASSERT_NE(text, nullptr);
    // The message sits somewhere inside the scrolling body, so the body is found by climbing from
    // the text rather than by a name of its own.
    auto* body =
        dynamic_cast<Gtk::ScrolledWindow*>(text->get_ancestor(Gtk::ScrolledWindow::get_type()));
    ASSERT_NE(body, nullptr);
    const auto adjustment = body->get_vadjustment();
    // The height that is out of sight: the full content less the visible page. Content 420 high in
    // a body of 300 would leave 120 hidden; zero or less means that the whole text shows.
    const double hidden = adjustment->get_upper() - adjustment->get_page_size();
    if (c.scrolls) {
      EXPECT_GT(hidden, 0);
      EXPECT_EQ(body->get_allocated_height(), 300);
    } else {
      EXPECT_LE(hidden, 0.0) << "the last line is cut";
      // Only the second message contains a line break, so the screenshot is taken once.
      if (c.message.find('\n') != std::string::npos) {
        screenshot("dialog_pending_sync_question");
      }
    }
    host_->closeTop();
    EXPECT_EQ(test::runToCompletion(std::move(answer)), std::nullopt);
  }
}

TEST_F(AppDialogTest, DialogActionButtonsIgnorePressesWhileLoading) {
  int confirmed = 0;
  DialogActionButtons::Options options;
  options.confirmLabel = "Salvar";
  options.onConfirm = [&] { ++confirmed; };
  options.loading = true;
  DialogActionButtons buttons(options);
  EXPECT_FALSE(buttons.confirmButton().get_sensitive());
  EXPECT_FALSE(buttons.cancelButton().get_sensitive());
  // clicked() emits the signal even on an insensitive button, so the count staying at 0 shows that
  // loading holds the callback back by more than greying the button out.
  buttons.confirmButton().clicked();
  EXPECT_EQ(confirmed, 0);
  buttons.setLoading(false);
  buttons.confirmButton().clicked();
  EXPECT_EQ(confirmed, 1);
  // No cancel label was set in the options, so this is the default one.
  EXPECT_EQ(buttons.cancelButton().get_label(), "Cancelar");
}

class DialogButtonRowTest : public test::WidgetFixture {
 protected:
  // `widget`'s box in `root`'s coordinates.
  static Gdk::Rectangle boxIn(Gtk::Widget& widget, Gtk::Widget& root) {
    int x = 0;
    int y = 0;
    // Maps the widget's top left corner into root's coordinates. Both must be realized in the same
    // window for the result to mean anything.
    widget.translate_coordinates(root, 0, 0, x, y);
    return Gdk::Rectangle(x, y, widget.get_allocated_width(), widget.get_allocated_height());
  }
};

TEST_F(DialogButtonRowTest, ActionButtonsStayInsideTheWidthAndWrapOnlyWhenTheyDoNotFit) {
  struct Case {
    int width;
    bool oneLine;
  };
  // 420 holds both buttons side by side; 200 holds the wider one alone.
  const Case cases[] = {{420, true}, {200, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    DialogActionButtons::Options options;
    options.confirmLabel = "Abrir com R$ 0,00";
    options.confirmIcon = "changes-allow-symbolic";
    auto* buttons = Gtk::manage(new DialogActionButtons(options));
    auto* frame = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
    frame->pack_start(*buttons, false, false);
    showInWindow(*frame, c.width, 160);
    // GTK widens a window whose content needs more room than was asked for. The checks below
    // compare against the requested width, so they only hold if the frame really got it.
    ASSERT_EQ(frame->get_allocated_width(), c.width);
    const Gdk::Rectangle cancel = boxIn(buttons->cancelButton(), *frame);
    const Gdk::Rectangle confirm = boxIn(buttons->confirmButton(), *frame);
    for (const Gdk::Rectangle& box : {cancel, confirm}) {
      EXPECT_GE(box.get_x(), 0);
      EXPECT_LE(box.get_x() + box.get_width(), c.width) << "nothing is clipped at the right";
      // The row is packed first in the frame, so both start at the same top edge and a y taken in
      // the frame can be compared with the row's height.
      EXPECT_LE(box.get_y() + box.get_height(), buttons->get_allocated_height());
    }
    EXPECT_EQ(confirm.get_x() + confirm.get_width(), c.width) << "pushed to the right";
    if (c.oneLine) {
      EXPECT_EQ(cancel.get_y(), confirm.get_y());
      // The gap is 8: if confirm were 200 wide in 420, it would start at 220 and cancel would end
      // at 212.
      EXPECT_EQ(cancel.get_x() + cancel.get_width() + 8, confirm.get_x());
      EXPECT_EQ(buttons->get_allocated_height(), confirm.get_height());
    } else {
      EXPECT_EQ(cancel.get_x() + cancel.get_width(), c.width) << "each line right-aligned";
      EXPECT_EQ(cancel.get_y() + cancel.get_height() + 8, confirm.get_y()) << "confirm below";
    }
    // Drops this window and the frame in it before the next width is tried in a new one.
    window_.reset();
  }
}

TEST_F(DialogButtonRowTest, LinesFillGreedilyAndHiddenButtonsTakeNoPlace) {
  DialogButtonRow row(Gtk::ALIGN_START, 8);
  std::vector<Gtk::Button*> buttons;
  for (int i = 0; i < 4; ++i) {
    auto* button = Gtk::manage(new Gtk::Button());
    button->set_size_request(100, 30);
    row.add(*button);
    buttons.push_back(button);
  }
  // Hidden buttons are left out of the lines, so they must be visible before anything is measured.
  row.show_all();
  auto lineSizes = [&](int width) {
    std::vector<std::size_t> sizes;
    for (const auto& line : row.linesFor(width)) {
      sizes.push_back(line.size());
    }
    return sizes;
  };
  // Four buttons of 100 and three gaps of 8 take exactly 424. One pixel less sends the last button
  // to a second line, and 208 is exactly two buttons and one gap.
  EXPECT_EQ(lineSizes(424), (std::vector<std::size_t>{4}));
  EXPECT_EQ(lineSizes(423), (std::vector<std::size_t>{3, 1}));
  EXPECT_EQ(lineSizes(208), (std::vector<std::size_t>{2, 2}));
  // Narrower than a single button: each still gets a line of its own, and no line is left empty.
  EXPECT_EQ(lineSizes(90), (std::vector<std::size_t>{1, 1, 1, 1}));
  int minimum = 0;
  int natural = 0;
  row.get_preferred_width(minimum, natural);
  // The minimum is the widest button alone, as the row can always wrap down to that; the natural
  // width is everything on one line.
  EXPECT_EQ(minimum, 100);
  EXPECT_EQ(natural, 424);
  int buttonHeight = 0;
  // The height is measured rather than taken as the requested 30, because the theme may make a
  // button taller.
  buttons[0]->get_preferred_height(minimum, buttonHeight);
  row.get_preferred_height_for_width(208, minimum, natural);
  EXPECT_EQ(natural, 2 * buttonHeight + 8) << "two lines, 8 apart";
  buttons[1]->hide();
  // Three visible buttons and two gaps make 316. The hidden one takes its gap with it, or the row
  // would need 324.
  EXPECT_EQ(lineSizes(316), (std::vector<std::size_t>{3}));
  row.get_preferred_width(minimum, natural);
  EXPECT_EQ(natural, 316);
}

}  // namespace
}  // namespace app_dialog_test
}  // namespace pdv
