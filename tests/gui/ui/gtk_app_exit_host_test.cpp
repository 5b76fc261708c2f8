// The exit's question on the desktop: asked over the pages even though the
// context it is given is the session shell, which wraps the overlay host
// rather than lying inside it; without any window to ask over, the exit goes
// on without asking.
#include "pdv/shell/gtk_app_exit_host.h"

#include "core/logging/log_persistence_service.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "pdv/fiscal/fiscal_unqueued_notes.h"
#include "pdv/ports/fiscal_service.h"
#include "pdv/session/session_sync_port.h"
#include "tests/gui/support/screen_fit.h"
#include "tests/gui/support/widget_fixture.h"
#include "tests/pdv/fiscal/unwritable_kept_notes.h"
#include "tests/support/temp_home.h"
#include "ui/dialog/app_dialog.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_controller.h"

namespace pdv {
namespace gtk_app_exit_host_test {
namespace {

// Searches depth first, testing a widget before its children, so the first match in child order
// wins when names repeat. The result is null when nothing matches, which callers check before
// using it.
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
  // The context is an ancestor of the overlay host, so a search going only upwards from it would
  // find no place for the dialog.
  host.setContext(shell);

  struct Case {
    const char* button;
    bool answer;
  };
  for (const Case& c : {Case{"confirm-ok", true}, Case{"confirm-cancel", false}}) {
    Task<std::optional<bool>> asked = host.confirm(pendingSyncQuestion(2));
    // The question is still unanswered here. Settling the main loop puts the dialog on screen, so
    // that topmost() has something to return and a button can be clicked before the task is waited
    // for.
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
    // A refusal is an optional holding false, distinct from the empty optional that means nobody
    // could be asked.
    EXPECT_EQ(test::runToCompletion(std::move(asked)), std::optional<bool>(c.answer)) << c.button;
    settle();
  }
}

// Two ways to have nowhere to ask: no context set yet, then a context shown in a window that holds
// no overlay host. Both give an empty optional rather than false, which would read as a refusal.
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

// The desktop's question, with the end of the process recorded instead.
class ScreenExit final : public AppExitHost {
 public:
  // Public so that a test can give the real host its context; confirm() forwards to it, and the
  // buttons clicked are therefore the real dialog's.
  GtkAppExitHost screen{nullptr};
  std::vector<std::string> steps;

  Task<void> hideWindow() override {
    steps.push_back("hide");
    return ready();
  }
  Task<std::optional<bool>> confirm(PendingSyncQuestion question) override {
    return screen.confirm(std::move(question));
  }
  // Only records the step, since really exiting would end the test program too.
  void exitProcess(int) override { steps.push_back("exit"); }
};

// Every operation completes at once, so closing never waits on synchronisation. It reports itself
// disconnected even after connect() has answered true.
class IdleSyncPort final : public SessionSyncPort {
 public:
  Task<bool> connect(SyncClient::TokenProvider, std::string, std::string, bool) override {
    return ready(true);
  }
  Task<void> disconnect(bool) override { return ready(); }
  Task<void> dispose() override { return ready(); }
  Task<void> fullSync() override { return ready(); }
  bool isConnected() const override { return false; }
};

// A note signed here that neither the queue nor its folder took (a file
// stands where the folder goes), and an exit that records how it ends.
struct UnsavedNoteParts {
  // Declaration order matters: the folder path is built from home, and the notes take both the
  // clock and that path, so each member must follow the ones it uses.
  test::TempHome home;
  VirtualTime exitTime;
  std::filesystem::path notesFolder = home.path() / "kept_notes";
  std::shared_ptr<FiscalUnqueuedNotes> notes = test::notesWithoutTheirFolder(exitTime, notesFolder);
  std::shared_ptr<ScreenExit> exit = std::make_shared<ScreenExit>();
};

// The parts are the first base, so they exist before the fixture's constructor receives them as
// overrides and are destroyed only after the fixture is gone.
class UnsavedNoteExitTest : protected UnsavedNoteParts, public test::WidgetFixture {
 protected:
  // The scheduler override is a shared pointer with no owner that merely points at exitTime: it
  // never deletes the clock and relies on the base order to keep it alive.
  UnsavedNoteExitTest()
      : WidgetFixture({
            overrideWithValue(appExitHostProvider, std::shared_ptr<AppExitHost>(exit)),
            overrideWithValue(fiscalUnqueuedNotesProvider, notes),
            overrideWithValue(sessionSyncPortProvider,
                              std::shared_ptr<SessionSyncPort>(std::make_shared<IdleSyncPort>())),
            overrideWithValue(sessionSnapshotServiceProvider,
                              std::shared_ptr<CacheSnapshotService>()),
            overrideWithValue(logPersistenceServiceProvider, LogPersistenceService::create()),
            overrideWithValue(schedulerProvider,
                              std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &exitTime)),
        }) {
    // The folder cannot take the note, so it stays in memory; the test confirms that count before
    // it closes anything.
    notes->keep(test::refusedContingencyNote(100));
  }
};

// Closing with the note in memory warns, in full, over the pages; the
// operator answers with the mouse: "Cancelar" keeps the application,
// "Fechar mesmo assim" still leaves.
TEST_F(UnsavedNoteExitTest, TheOperatorIsWarnedAndStillChooses) {
  ASSERT_EQ(notes->onlyInMemory(), 1u);
  ThemeController theme(container_);
  Gtk::Label page("Painel");
  OverlayHost overlays(container_, time_);
  overlays.setPages(page);
  showInWindow(overlays);
  exit->screen.setContext(overlays);

  struct Case {
    const char* button;
    std::vector<std::string> steps;
  };
  // Cancelling has to come first. The recorded steps are never cleared between rounds, so after a
  // confirmed exit the list would already hold "hide" and "exit" and the empty expectation would
  // fail.
  for (const Case& c : {Case{"confirm-cancel", {}}, Case{"confirm-ok", {"hide", "exit"}}}) {
    SCOPED_TRACE(c.button);
    // closeApp finds the recording exit host through the container's overrides, so the whole
    // closing path runs up to the recorded exit.
    Task<void> closing = closeApp(container_);
    settle();
    auto* dialog = dynamic_cast<AppDialog*>(overlays.topmost());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->get_text(), "Nota fiscal não gravada");
    std::string shown;
    collectText(*dialog, shown);
    EXPECT_NE(shown.find(fiscalNotesOnlyInMemoryText(1)), std::string::npos) << shown;
    EXPECT_NE(shown.find("Mantenha o aplicativo aberto"), std::string::npos) << shown;
    // Finding the text in the labels does not show that it is readable, so cut-off labels and
    // words broken across lines are checked separately.
    EXPECT_TRUE(test::ellipsizedLabels(*dialog).empty());
    EXPECT_TRUE(test::wordsBrokenInside(*dialog).empty());
    auto* button = dynamic_cast<Gtk::Button*>(namedWidget(*dialog, c.button));
    ASSERT_NE(button, nullptr);
    if (c.steps.empty()) {
      screenshot("exit_warning_unsaved_fiscal_note");
    } else {
      EXPECT_EQ(button->get_label(), "Fechar mesmo assim");
    }
    // Clicks the middle of the button through the pointer instead of emitting its signal. The
    // allocated size is meaningful only once the dialog has been laid out, which the earlier
    // settle() provides.
    pointAt(*button, button->get_allocated_width() / 2, button->get_allocated_height() / 2, true);
    test::runToCompletion(std::move(closing));
    // The order counts as well: the window is hidden before the process ends.
    EXPECT_EQ(exit->steps, c.steps);
    EXPECT_EQ(overlays.topmost(), nullptr);
  }
}

}  // namespace
}  // namespace gtk_app_exit_host_test
}  // namespace pdv
