// Dialogs and side panels for the keyboard and for assistive technology:
// they take the focus when they open, keep it while open, give it back to
// the control that opened them however they close, and read as dialogs
// named by their title.
#include <atk/atk.h>

#include <functional>

#include "pdv/shell/platform_drawer.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/widget_fixture.h"
#include "tests/support/xtest_pointer.h"
#include "ui/dialog/app_dialog.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_roles.h"

namespace pdv {
namespace overlay_host_keyboard_test {
namespace {

std::string nameOf(Gtk::Widget* widget) {
  return widget == nullptr ? "(nothing)" : std::string(widget->get_name());
}

class OverlayHostKeyboardTest : public test::WidgetFixture {
 protected:
  void SetUp() override {
    host_ = std::make_unique<OverlayHost>(container_, time_);
    page_.set_name("page");
    for (auto* button : {&pageFirst_, &opener_}) {
      page_.pack_start(*button, false, false);
    }
    pageFirst_.set_name("page-first");
    pageFirst_.set_label("Novo Pedido");
    opener_.set_name("page-opener");
    opener_.set_label("Desconto");
    host_->setPages(page_);
    showInWindow(*host_);
    test::giveKeyboardFocus(*window_);
  }

  Gtk::Widget* focused() { return window_->get_focus(); }

  // A form dialog: two labelled fields, "Cancelar" and "Aplicar".
  Task<OverlayHost::Result> openForm(DialogOptions options = {}, Gtk::Widget* from = nullptr) {
    (from != nullptr ? *from : static_cast<Gtk::Widget&>(opener_)).grab_focus();
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    for (const char* name : {"percent", "value"}) {
      auto* entry = Gtk::make_managed<Gtk::Entry>();
      entry->set_name(name);
      content->pack_start(*entry, false, false);
    }
    DialogActionButtons::Options buttons;
    buttons.confirmLabel = "Aplicar";
    auto* actions = Gtk::make_managed<DialogActionButtons>(buttons);
    actions->cancelButton().set_name("cancel");
    actions->confirmButton().set_name("confirm");
    AppDialogOptions frame;
    frame.title = "Desconto no item";
    frame.content = content;
    frame.actions = actions;
    auto* dialog = Gtk::make_managed<AppDialog>(std::move(frame));
    dialog->closeButton()->set_name("close");
    actions->cancelButton().signal_clicked().connect([this, dialog] { host_->close(*dialog); });
    auto shown = host_->showDialog(dialog, options);
    settle();
    return shown;
  }

  // What has the focus after each of `presses` presses of `key`.
  std::vector<std::string> focusAfterEach(int presses, guint key,
                                          GdkModifierType modifiers = GdkModifierType(0)) {
    std::vector<std::string> seen;
    for (int i = 0; i < presses; ++i) {
      test::pressKey(*window_, key, modifiers);
      settle();
      seen.push_back(nameOf(focused()));
    }
    return seen;
  }

  Gtk::Widget& named(const std::string& name) {
    Gtk::Widget* found = nullptr;
    std::function<void(Gtk::Widget&)> visit = [&](Gtk::Widget& widget) {
      if (found == nullptr && widget.get_name() == name) {
        found = &widget;
      }
      if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
        for (Gtk::Widget* child : container->get_children()) {
          visit(*child);
        }
      }
    };
    visit(*host_);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }

  void clickCentre(Gtk::Widget& widget) {
    test::clickAt(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
    settle();
  }

  Gtk::Box page_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button pageFirst_;
  Gtk::Button opener_;
  std::unique_ptr<OverlayHost> host_;
};

TEST_F(OverlayHostKeyboardTest, OpensOnItsFirstFieldAndTabGoesRoundItsControlsOnly) {
  auto shown = openForm();
  EXPECT_EQ(nameOf(focused()), "percent") << "the content first, not the header's close control";

  EXPECT_EQ(focusAfterEach(5, GDK_KEY_Tab),
            (std::vector<std::string>{"value", "cancel", "confirm", "close", "percent"}));
  EXPECT_EQ(focusAfterEach(5, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK),
            (std::vector<std::string>{"close", "confirm", "cancel", "value", "percent"}));
  // Ctrl+Tab, which leaves a text view, does not leave the dialog either.
  EXPECT_EQ(focusAfterEach(5, GDK_KEY_Tab, GDK_CONTROL_MASK),
            (std::vector<std::string>{"value", "cancel", "confirm", "close", "percent"}));
  host_->closeTop();
  test::runToCompletion(std::move(shown));
}

TEST_F(OverlayHostKeyboardTest, NothingBeneathTakesTheFocusWhileItIsOpen) {
  auto shown = openForm();
  test::pressKey(*window_, GDK_KEY_Tab);
  settle();
  ASSERT_EQ(nameOf(focused()), "value");
  // A page that focuses a control of its own, and arrow keys that move the
  // focus between neighbours, find the dialog's control kept.
  pageFirst_.grab_focus();
  settle();
  EXPECT_EQ(nameOf(focused()), "value");
  for (guint arrow : {GDK_KEY_Up, GDK_KEY_Left, GDK_KEY_Down, GDK_KEY_Right}) {
    test::pressKey(*window_, arrow);
    settle();
    EXPECT_TRUE(focused() != nullptr && focused()->is_ancestor(*host_->topmost()))
        << nameOf(focused()) << " after arrow " << arrow;
  }
  host_->closeTop();
  test::runToCompletion(std::move(shown));
}

TEST_F(OverlayHostKeyboardTest, EveryWayOfClosingGivesTheFocusBackToTheOpener) {
  const struct {
    const char* way;
    std::function<void()> close;
  } ways[] = {
      {"Escape", [this] { test::pressKey(*window_, GDK_KEY_Escape); }},
      {"the close control", [this] { clickCentre(named("close")); }},
      {"Cancelar", [this] { clickCentre(named("cancel")); }},
      {"a tap on the barrier", [this] { pointAt(*host_, 5, 5, /*click=*/true); }},
      {"the program", [this] { host_->closeTop(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    auto shown = openForm();
    ASSERT_EQ(nameOf(focused()), "percent");
    way.close();
    EXPECT_EQ(test::runToCompletion(std::move(shown)), std::nullopt);
    settle();
    EXPECT_EQ(host_->openCount(), 0u);
    EXPECT_EQ(nameOf(focused()), "page-opener");
  }
}

TEST_F(OverlayHostKeyboardTest, AClosedDialogOverAnotherGivesTheFocusBackInsideIt) {
  auto outer = openForm();
  test::pressKey(*window_, GDK_KEY_Tab);
  settle();
  ASSERT_EQ(nameOf(focused()), "value");
  Gtk::Widget& outerValue = named("value");
  auto inner = openForm({}, &outerValue);
  EXPECT_EQ(host_->openCount(), 2u);
  EXPECT_TRUE(focused()->is_ancestor(*host_->topmost()));
  test::pressKey(*window_, GDK_KEY_Escape);
  test::runToCompletion(std::move(inner));
  settle();
  EXPECT_EQ(focused(), &outerValue);
  host_->closeTop();
  test::runToCompletion(std::move(outer));
}

TEST_F(OverlayHostKeyboardTest, WithTheOpenerGoneTheFocusGoesToThePage) {
  auto* gone = Gtk::make_managed<Gtk::Button>("Some");
  gone->set_name("gone");
  page_.pack_start(*gone, false, false);
  gone->show();
  settle();
  auto shown = openForm({}, gone);
  // The page rebuilt meanwhile: the opener is no more.
  delete gone;
  host_->closeTop();
  test::runToCompletion(std::move(shown));
  settle();
  EXPECT_EQ(nameOf(focused()), "page-first") << "never nothing focused";

  // An opener in a column of its own (a board card's button): the column's
  // next control takes it, where the operator goes on, not the window's
  // first control.
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* card = Gtk::make_managed<Gtk::Button>("#15");
  auto* next = Gtk::make_managed<Gtk::Button>("#16");
  next->set_name("next-card");
  column->pack_start(*card, false, false);
  column->pack_start(*next, false, false);
  page_.pack_start(*column, false, false);
  column->show_all();
  settle();
  auto again = openForm({}, card);
  delete card;
  host_->closeTop();
  test::runToCompletion(std::move(again));
  settle();
  EXPECT_EQ(nameOf(focused()), "next-card");
}

// A screen reader reads a dialog opened right after another closed by what
// differs from the place it read last: the closed dialog's last control. So
// that control alone outlives its dialog, out of the window and still
// readable, until the next dialog closes; everything else goes at once.
TEST_F(OverlayHostKeyboardTest, AClosedDialogsLastControlAloneOutlivesItUntilTheNextCloses) {
  auto watch = [](Gtk::Widget& widget, bool& gone) {
    widget.add_destroy_notify_callback(&gone, [](void* flag) -> void* {
      *static_cast<bool*>(flag) = true;
      return nullptr;
    });
  };
  bool firstFieldGone = false;
  bool cancelGone = false;
  auto shown = openForm();
  watch(named("percent"), firstFieldGone);
  Gtk::Widget& cancel = named("cancel");
  watch(cancel, cancelGone);
  for (int i = 0; i < 2; ++i) {
    test::pressKey(*window_, GDK_KEY_Tab);
    settle();
  }
  ASSERT_EQ(focused(), &cancel);
  test::pressKey(*window_, GDK_KEY_space);
  test::runToCompletion(std::move(shown));
  settle();
  EXPECT_TRUE(firstFieldGone) << "the dialog itself goes when it closes";
  ASSERT_FALSE(cancelGone);
  EXPECT_EQ(cancel.get_parent(), nullptr);
  EXPECT_EQ(nameOf(focused()), "page-opener");
  AtkStateSet* states = atk_object_ref_state_set(gtk_widget_get_accessible(cancel.gobj()));
  EXPECT_FALSE(atk_state_set_contains_state(states, ATK_STATE_DEFUNCT));
  EXPECT_FALSE(atk_state_set_contains_state(states, ATK_STATE_SHOWING));
  g_object_unref(states);

  bool secondFieldGone = false;
  auto next = openForm();
  Gtk::Widget& nextField = named("percent");
  watch(nextField, secondFieldGone);
  test::pressKey(*window_, GDK_KEY_Escape);
  test::runToCompletion(std::move(next));
  settle();
  EXPECT_TRUE(cancelGone) << "the place kept goes when the next dialog closes";
  EXPECT_FALSE(secondFieldGone) << "and that one's last control is kept instead";
  host_.reset();
  EXPECT_TRUE(secondFieldGone) << "the host takes it along";
}

// A dialog a tap beside it leaves open (a question the operator must
// answer) still has its cancel path on Escape: its frame's close control.
TEST_F(OverlayHostKeyboardTest, EscapeClosesANonDismissibleDialogAsItsCloseControlDoes) {
  DialogOptions options;
  options.barrierDismissible = false;
  auto shown = openForm(options);
  pointAt(*host_, 12, 400, /*click=*/true);
  EXPECT_EQ(host_->openCount(), 1u) << "the barrier leaves it open";
  bool closeRan = false;
  auto* frame = dynamic_cast<AppDialog*>(host_->topmost());
  ASSERT_NE(frame, nullptr);
  frame->closeButton()->signal_clicked().connect([&closeRan] { closeRan = true; });
  test::pressKey(*window_, GDK_KEY_Escape);
  EXPECT_EQ(test::runToCompletion(std::move(shown)), std::nullopt);
  EXPECT_TRUE(closeRan);
  settle();
  EXPECT_EQ(nameOf(focused()), "page-opener");

  // Without a close control on show (a wait with no way out) Escape does
  // nothing.
  auto waiting = openForm(options);
  dynamic_cast<AppDialog*>(host_->topmost())->closeButton()->hide();
  test::pressKey(*window_, GDK_KEY_Escape);
  settle();
  EXPECT_EQ(host_->openCount(), 1u);
  host_->closeTop();
  test::runToCompletion(std::move(waiting));
}

// What a screen reader is told of the frames: the role, the title as the
// name (following it), the message as the description, modal.
TEST_F(OverlayHostKeyboardTest, FramesAndPanelsReadAsModalDialogsNamedByTheirTitle) {
  opener_.grab_focus();
  auto asked = AppDialog::confirm(opener_, "CPF ou CNPJ na nota?",
                                  "Se o cliente não quiser documento na nota, toque em Cancelar.",
                                  "Confirmar");
  settle();
  auto* frame = dynamic_cast<AppDialog*>(host_->topmost());
  ASSERT_NE(frame, nullptr);
  AtkObject* dialog = gtk_widget_get_accessible(GTK_WIDGET(frame->gobj()));
  EXPECT_EQ(atk_object_get_role(dialog), ATK_ROLE_DIALOG);
  EXPECT_STREQ(atk_object_get_name(dialog), "CPF ou CNPJ na nota?");
  EXPECT_STREQ(atk_object_get_description(dialog),
               "Se o cliente não quiser documento na nota, toque em Cancelar.");
  AtkStateSet* states = atk_object_ref_state_set(dialog);
  EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_MODAL));
  EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_SHOWING));
  g_object_unref(states);
  AtkRelationSet* relations = atk_object_ref_relation_set(dialog);
  AtkRelation* labelled =
      atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY);
  ASSERT_NE(labelled, nullptr);
  GPtrArray* targets = atk_relation_get_target(labelled);
  ASSERT_EQ(targets->len, 1u);
  EXPECT_EQ(g_ptr_array_index(targets, 0),
            gtk_widget_get_accessible(GTK_WIDGET(frame->titleLabel()->gobj())));
  g_object_unref(relations);
  frame->titleLabel()->set_text("Emitir a nota fiscal novamente?");
  EXPECT_STREQ(atk_object_get_name(dialog), "Emitir a nota fiscal novamente?");
  host_->closeTop();
  test::runToCompletion(std::move(asked));
  settle();
  ASSERT_EQ(nameOf(focused()), "page-opener");

  // A side panel without a frame reads as a dialog named by its title.
  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* back = Gtk::make_managed<Gtk::Button>("Voltar");
  panel->pack_start(*back, false, false);
  panel->pack_start(*Gtk::make_managed<Gtk::Label>("Filtros"), false, false);
  panel->pack_start(*Gtk::make_managed<Gtk::Button>("Limpar filtros"), false, false);
  auto opened = host_->showSidePanel(panel);
  settle();
  AtkObject* sheet = gtk_widget_get_accessible(GTK_WIDGET(panel->gobj()));
  EXPECT_EQ(atk_object_get_role(sheet), ATK_ROLE_DIALOG);
  EXPECT_STREQ(atk_object_get_name(sheet), "Filtros") << "not the back button's text";
  AtkStateSet* sheetStates = atk_object_ref_state_set(sheet);
  EXPECT_TRUE(atk_state_set_contains_state(sheetStates, ATK_STATE_MODAL));
  g_object_unref(sheetStates);
  EXPECT_EQ(focused(), back);
  test::pressKey(*window_, GDK_KEY_Escape);
  test::runToCompletion(std::move(opened));
  settle();
  EXPECT_EQ(nameOf(focused()), "page-opener");
}

// The side drawer: its darker backdrop reads "Dismiss", the drawer a modal
// dialog named by its title, with the focus inside while it is open; Escape
// slides it out and the focus goes back to the control that opened it.
TEST_F(OverlayHostKeyboardTest, TheDrawerReadsAsADialogOverABackdropNamedDismiss) {
  opener_.grab_focus();
  Gtk::Button* refresh = nullptr;
  auto closed = showPlatformDrawer(opener_, [&refresh](Gtk::Widget&) -> Gtk::Widget* {
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    content->pack_start(*Gtk::make_managed<Gtk::Label>("Status da loja"), false, false);
    refresh = Gtk::make_managed<Gtk::Button>("Atualizar");
    refresh->set_name("refresh");
    content->pack_start(*refresh, false, false);
    return content;
  });
  settle();
  Gtk::Widget* drawer = host_->topmost();
  ASSERT_NE(drawer, nullptr);
  Gtk::Widget* backdrop = host_->barrierOf(*drawer);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(backdrop->gobj())), "Dismiss");
  AtkObject* dialog = gtk_widget_get_accessible(drawer->gobj());
  EXPECT_EQ(atk_object_get_role(dialog), ATK_ROLE_DIALOG);
  EXPECT_STREQ(atk_object_get_name(dialog), "Status da loja");
  EXPECT_EQ(focused(), refresh) << "the drawer's first control has the focus";
  EXPECT_EQ(focusAfterEach(2, GDK_KEY_Tab), (std::vector<std::string>{"refresh", "refresh"}))
      << "Tab stays inside";
  test::pressKey(*window_, GDK_KEY_Escape);
  test::runToCompletion(std::move(closed));
  settle();
  EXPECT_EQ(host_->openCount(), 0u);
  EXPECT_EQ(nameOf(focused()), "page-opener");
}

}  // namespace
}  // namespace overlay_host_keyboard_test
}  // namespace pdv
