#include "ui/dialog/app_dialog.h"

#include "tests/gui/support/widget_fixture.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {
namespace {

Gtk::Widget* findByName(Gtk::Widget& root, const std::string& name) {
  if (root.get_name() == name) {
    return &root;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Widget* found = findByName(*child, name)) {
        return found;
      }
    }
  }
  return nullptr;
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
    event->key.window = GDK_WINDOW(g_object_ref(window_->get_window()->gobj()));
    event->key.keyval = keyval;
    event->key.send_event = TRUE;
    gdk_event_set_device(
        event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(GTK_WIDGET(window_->gobj()), event);
    gdk_event_free(event);
  }

  void clickBarrier() {
    auto* dialog = host_->topmost();
    ASSERT_NE(dialog, nullptr);
    std::function<Gtk::Widget*(Gtk::Widget&)> find = [&](Gtk::Widget& w) -> Gtk::Widget* {
      if (hasClass(w, "pdv-barrier")) {
        return &w;
      }
      if (auto* container = dynamic_cast<Gtk::Container*>(&w)) {
        for (Gtk::Widget* child : container->get_children()) {
          if (Gtk::Widget* found = find(*child)) {
            return found;
          }
        }
      }
      return nullptr;
    };
    Gtk::Widget* barrier = find(*host_);
    ASSERT_NE(barrier, nullptr);
    GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
    event->button.window = GDK_WINDOW(g_object_ref(window_->get_window()->gobj()));
    event->button.button = 1;
    gdk_event_set_device(
        event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(GTK_WIDGET(barrier->gobj()), event);
    gdk_event_free(event);
  }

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
  EXPECT_EQ(test::runToCompletion(std::move(yes)), std::optional<bool>(true));
  EXPECT_EQ(host_->openCount(), 0u);

  auto no = ask();
  button("confirm-cancel").clicked();
  EXPECT_EQ(test::runToCompletion(std::move(no)), std::optional<bool>(false));
}

TEST_F(AppDialogTest, CloseButtonEscapeAndBarrierGiveNoAnswer) {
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

TEST_F(AppDialogTest, NotDismissibleIgnoresBarrierAndEscape) {
  auto answer = ask(/*barrierDismissible=*/false);
  clickBarrier();
  pressKey(GDK_KEY_Escape);
  settle();
  EXPECT_FALSE(answer.isReady());
  EXPECT_EQ(host_->openCount(), 1u);
  button("confirm-ok").clicked();
  EXPECT_EQ(test::runToCompletion(std::move(answer)), std::optional<bool>(true));
}

TEST_F(AppDialogTest, NarrowWindowUsesTheSmallerTitle) {
  window_->resize(500, 700);
  auto answer = ask();
  settle();
  auto* dialog = dynamic_cast<AppDialog*>(host_->topmost());
  EXPECT_TRUE(hasClass(*dialog->titleLabel(), "title-medium"));
  EXPECT_FALSE(hasClass(*dialog->titleLabel(), "title-large"));
  host_->closeTop();
  EXPECT_EQ(test::runToCompletion(std::move(answer)), std::nullopt);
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
  buttons.confirmButton().clicked();
  EXPECT_EQ(confirmed, 0);
  buttons.setLoading(false);
  buttons.confirmButton().clicked();
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(buttons.cancelButton().get_label(), "Cancelar");
}

}  // namespace
}  // namespace pdv
