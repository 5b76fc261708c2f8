// The exit's question on the desktop: asked over the pages even though the
// context it is given is the session shell, which wraps the overlay host
// rather than lying inside it; without any window to ask over, the exit goes
// on without asking.
#include "pdv/shell/gtk_app_exit_host.h"

#include "tests/gui/support/widget_fixture.h"
#include "ui/dialog/app_dialog.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {
namespace gtk_app_exit_host_test {
namespace {

Gtk::Widget* namedWidget(Gtk::Widget& root, const std::string& name) {
  if (root.get_name() == name) {
    return &root;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Widget* found = namedWidget(*child, name)) {
        return found;
      }
    }
  }
  return nullptr;
}

class GtkAppExitHostTest : public test::WidgetFixture {};

TEST_F(GtkAppExitHostTest, AsksOverTheOverlayHostTheShellWraps) {
  Gtk::Label page("Painel");
  OverlayHost overlays(container_, time_);
  overlays.setPages(page);
  Gtk::EventBox shell;
  shell.add(overlays);
  showInWindow(shell);
  GtkAppExitHost host(nullptr);
  host.setContext(shell);

  struct Case {
    const char* button;
    bool answer;
  };
  for (const Case& c : {Case{"confirm-ok", true}, Case{"confirm-cancel", false}}) {
    Task<std::optional<bool>> asked = host.confirm(pendingSyncQuestion(2));
    settle();
    auto* dialog = dynamic_cast<AppDialog*>(overlays.topmost());
    ASSERT_NE(dialog, nullptr) << c.button;
    EXPECT_EQ(dialog->titleLabel()->get_text(), "Dados não sincronizados");
    auto* button = dynamic_cast<Gtk::Button*>(namedWidget(*dialog, c.button));
    ASSERT_NE(button, nullptr) << c.button;
    if (c.answer) {
      EXPECT_EQ(button->get_label(), "Fechar mesmo assim");
    }
    button->clicked();
    EXPECT_EQ(test::runToCompletion(std::move(asked)), std::optional<bool>(c.answer)) << c.button;
    settle();
  }
}

TEST_F(GtkAppExitHostTest, WithoutAWindowToAskOverTheExitGoesOn) {
  GtkAppExitHost host(nullptr);
  EXPECT_EQ(test::runToCompletion(host.confirm(pendingSyncQuestion(1))), std::nullopt)
      << "no root shown";
  Gtk::Label lone("Sem páginas");
  showInWindow(lone);
  host.setContext(lone);
  EXPECT_EQ(test::runToCompletion(host.confirm(pendingSyncQuestion(1))), std::nullopt)
      << "no overlay host anywhere";
}

}  // namespace
}  // namespace gtk_app_exit_host_test
}  // namespace pdv
