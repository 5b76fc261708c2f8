/*
 * Opens the store status dialog over a hosted page and checks how its panel shows the delivery and
 * balcony legs, what its controls send and how failures are reported. The first tests run over a
 * recording command: gestures end up as strings in choices_, and command().put() plays progress
 * and errors back to the panel. The last test puts the real command behind the same panel, with
 * changes that fail at once. After a state change, settle() lets the panel redraw before it is
 * checked.
 */
#include "pdv/shell/store_status_dialog.h"

#include <algorithm>

#include "pdv/shell/status_dot.h"
#include "tests/gui/shell/chrome_fixture.h"
#include "tests/gui/shell/chrome_samples.h"
#include "tests/support/log_capture.h"

namespace pdv {
namespace store_status_dialog_test {
namespace {

using S = SyncConnectionState;

class StoreStatusDialogTest : public test::ChromeFixture {
 protected:
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL, 0};

  // Shows the page first, because the dialog opens in the host over it, and returns the panel the
  // tests work on. The cast is checked with EXPECT_NE since ASSERT_NE needs a function that
  // returns void.
  StoreStatusPanel& openDialog() {
    OverlayHost& host = showHosted(page_);
    closing_ = StoreStatusDialog::show(page_, container_);
    settle();
    auto* dialog = dynamic_cast<StoreStatusDialog*>(host.topmost());
    EXPECT_NE(dialog, nullptr);
    return dialog->panel();
  }

  // Empty until openDialog() runs, then holds the dialog's task for the rest of the test. Nothing
  // awaits it: the tests using it leave the dialog open.
  std::optional<Task<void>> closing_;
};

TEST_F(StoreStatusDialogTest, LegsTheirTextsAndWhatEachGestureSends) {
  chrome().update([](test::ChromeState& s) {
    s.connection = test::connection(S::realtime);
    s.store = test::mixedStore();
  });
  StoreStatusPanel& panel = openDialog();
  auto* dialog = dynamic_cast<StoreStatusDialog*>(host_->topmost());
  EXPECT_EQ(dialog->titleLabel()->get_text(), "Status da loja");
  EXPECT_EQ(test::findNamed(panel, "offline-notice"), nullptr);

  auto* delivery = test::findNamed(panel, "leg-delivery");
  auto* balcony = test::findNamed(panel, "leg-balcony");
  ASSERT_NE(delivery, nullptr);
  ASSERT_NE(balcony, nullptr);
  EXPECT_EQ(test::labelText(test::findNamed(*delivery, "leg-state")), "ABERTA");
  EXPECT_TRUE(hasClass(*test::findNamed(*delivery, "leg-state"), "fg-success"));
  // Text and dot tell different things: the text has the success colour because the leg is open,
  // the dot a warning colour because its hours say otherwise.
  EXPECT_EQ(dynamic_cast<StatusDot*>(test::findNamed(*delivery, "leg-dot"))->color(),
            AppPalette::warningDeep)
      << "opened outside its hours";
  EXPECT_EQ(test::labelText(test::findNamed(*delivery, "leg-subtitle")),
            "Aberta agora, o automático fecha em 3 dias às 23:00");
  EXPECT_EQ(test::labelText(test::findNamed(*delivery, "leg-today")),
            "Hoje: 11:00 – 14:00 · 18:00 – 23:00");
  EXPECT_EQ(test::labelText(test::findNamed(*balcony, "leg-state")), "FECHADA");
  EXPECT_EQ(test::labelText(test::findNamed(*balcony, "leg-subtitle")),
            "Fechada manualmente, ignora o horário");
  EXPECT_EQ(test::labelText(test::findNamed(*balcony, "leg-today")),
            "Hoje: sem horário programado");
  ASSERT_NE(panel.allAtOnceButton(), nullptr);
  EXPECT_TRUE(test::showsText(*panel.allAtOnceButton(), "Fechar tudo"));
  screenshot("chrome_store_status_dialog");
  EXPECT_TRUE(unresolvedIcons(panel).empty());

  // The selected segment cannot be pressed; "Manual" keeps the leg as it is.
  auto* deliveryAuto = dynamic_cast<Gtk::Button*>(test::findNamed(*delivery, "segment-auto"));
  auto* deliveryManual = dynamic_cast<Gtk::Button*>(test::findNamed(*delivery, "segment-manual"));
  auto* balconyAuto = dynamic_cast<Gtk::Button*>(test::findNamed(*balcony, "segment-auto"));
  EXPECT_FALSE(deliveryAuto->get_sensitive());
  // Four gestures give four entries, in the order made. "Manual" on the open delivery leg sends
  // "opened", which keeps it open but no longer automatic; the automatic segment on balcony sends
  // "auto"; the common button sends "both closed".
  deliveryManual->clicked();
  balconyAuto->clicked();
  panel.allAtOnceButton()->clicked();
  // The choices so far were recorded and not applied, so the switch still acts on an automatic
  // leg.
  auto* toggle = dynamic_cast<Gtk::Switch*>(test::findNamed(*delivery, "leg-switch"));
  toggle->set_active(false);  // automatic, open outside hours: back to the schedule
  EXPECT_EQ(choices_, (std::vector<std::string>{"delivery opened", "balcony auto", "both closed",
                                                "delivery auto"}));

  // While a leg changes, nothing else can be changed.
  command().put({StoreLeg::delivery, std::nullopt});
  settle();
  EXPECT_NE(test::findNamed(*test::findNamed(panel, "leg-delivery"), "leg-busy"), nullptr);
  EXPECT_FALSE(panel.allAtOnceButton()->get_sensitive());
  EXPECT_FALSE(
      test::findNamed(*test::findNamed(panel, "leg-balcony"), "segment-auto")->get_sensitive());
}

TEST_F(StoreStatusDialogTest, OfflineClosedStoreAndTheIfoodNotice) {
  // The connection is never set in this test. The state the fixture starts with counts as offline,
  // which brings the notice and locks the leg controls once a store arrives.
  StoreStatusPanel& panel = openDialog();
  EXPECT_NE(test::findNamed(panel, "store-status-loading"), nullptr) << "no status yet";

  IfoodStatus ifood;
  ifood.available = false;
  ifood.title = "Loja indisponível no iFood";
  ifood.messages = {"Cardápio sem itens ativos"};
  chrome().update([&](test::ChromeState& s) {
    s.store = test::closedStore();
    s.ifood = ifood;
  });
  settle();
  EXPECT_EQ(test::findNamed(panel, "store-status-loading"), nullptr);
  ASSERT_NE(test::findNamed(panel, "offline-notice"), nullptr);
  EXPECT_FALSE(panel.allAtOnceButton()->get_sensitive());
  EXPECT_TRUE(panel.scheduleButton()->get_sensitive()) << "the schedule link always works";
  EXPECT_TRUE(test::showsText(*panel.allAtOnceButton(), "Abrir tudo"));
  EXPECT_FALSE(test::findNamed(panel, "leg-switch")->get_sensitive());
  auto* notice = test::findNamed(panel, "ifood-notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(test::allTexts(*notice),
            (std::vector<std::string>{"IFOOD", "Loja indisponível no iFood",
                                      "Cardápio sem itens ativos"}));

  // An available merchant shows no notice, whatever its checks say.
  ifood.available = true;
  chrome().update([&](test::ChromeState& s) { s.ifood = ifood; });
  settle();
  EXPECT_EQ(test::findNamed(panel, "ifood-notice"), nullptr);
}

TEST_F(StoreStatusDialogTest, EachNewErrorIsToastedOnceAndTheLinkOpensThePanel) {
  std::vector<std::string> opened;
  bool opens = true;
  // Answers the launcher channel in place of the platform. Whatever the method, the reply is the
  // current value of opens, read through the reference, so the test can turn success into failure
  // later; the address is recorded for "launch" alone.
  channels_->setHandler("url_launcher", [&](const std::string& method, boost::json::value args) {
    if (method == "launch") {
      opened.push_back(std::string(args.as_object().at("url").as_string()));
    }
    return ready(boost::json::value(opens));
  });
  chrome().update([](test::ChromeState& s) {
    s.connection = test::connection(S::realtime);
    s.store = test::mixedStore();
  });
  StoreStatusPanel& panel = openDialog();
  const std::string denied = "Você não tem permissão para mudar o status da loja.";
  // An error that arrives while delivery is still marked as changing: after the toast the message
  // is cleared and changingLeg stays as it was. The clearing lets the same text count again, since
  // the state then goes from no message back to denied and a second toast follows.
  command().put({StoreLeg::delivery, denied});
  settle();
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{denied}));
  EXPECT_EQ(container_.read(storeStatusCommandProvider).errorMessage, std::nullopt)
      << "cleared after the toast";
  EXPECT_EQ(container_.read(storeStatusCommandProvider).changingLeg, StoreLeg::delivery);
  command().put({std::nullopt, std::nullopt});
  settle();
  command().put({std::nullopt, denied});  // the same text again is a new failure
  settle();
  EXPECT_EQ(toastTexts().size(), 2u);

  panel.scheduleButton()->clicked();
  settle();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://painel.corvel.com.br/stores/s-1");
  opens = false;
  panel.scheduleButton()->clicked();
  settle();
  EXPECT_EQ(toastTexts().back(), "Não foi possível abrir o painel neste dispositivo.");
}

// Stores nothing: the changes below never get an answer to store.
class NoStoreSink : public StoreStatusRecordSink {
 public:
  Task<void> storeFromServer(StoreModel) override { return ready(); }
};

// The panel over the real store status command, whose calls fail at once:
// the socket has just dropped while the indicator still says online.
class StoreStatusFailureTest : public test::ChromeFixture {
 protected:
  // The overrides go through the base constructor because the container belongs to the base. The
  // panel's actions come from the real command, which gets a sink that keeps nothing and "s-1" as
  // the active store.
  StoreStatusFailureTest()
      : ChromeFixture({
            overrideWith(storeStatusPanelActionsProvider,
                         [](Ref& ref) { return storeStatusCommandActions(ref.container()); }),
            overrideWithValue(storeStatusRecordSinkProvider, std::shared_ptr<StoreStatusRecordSink>(
                                                                 std::make_shared<NoStoreSink>())),
            overrideWithValue(activeStoreIdProvider, std::optional<std::string>("s-1")),
        }) {}
};

TEST_F(StoreStatusFailureTest, EachFailedChangeIsOneToastAndOneLogLine) {
  test::LogCapture logs;
  // The state says realtime, so the controls stay usable; an offline state would disable them, as
  // the offline test shows, and no failing call could be made.
  chrome().update([](test::ChromeState& s) {
    s.connection = test::connection(S::realtime);
    s.store = test::closedStore();
  });
  Gtk::Box page{Gtk::ORIENTATION_VERTICAL, 0};
  OverlayHost& host = showHosted(page);
  Task<void> closing = StoreStatusDialog::show(page, container_);
  settle();
  auto* dialog = dynamic_cast<StoreStatusDialog*>(host.topmost());
  ASSERT_NE(dialog, nullptr);
  StoreStatusPanel& panel = dialog->panel();
  // Counts from the first captured line at each call, so the result is a running total: 1 after
  // the switch, 2 after the button.
  auto failures = [&logs] {
    std::size_t count = 0;
    for (const auto& line : logs.lines()) {
      count += line.message.find("set-store-status") != std::string::npos ? 1 : 0;
    }
    return count;
  };
  const std::string lost = "Sem conexão com o servidor. Reconecte para mudar o status.";

  // The delivery switch, flipped with the pointer as an operator does.
  auto* toggle = dynamic_cast<Gtk::Switch*>(
      test::findNamed(*test::findNamed(panel, "leg-delivery"), "leg-switch"));
  ASSERT_NE(toggle, nullptr);
  pointAt(*toggle, toggle->get_allocated_width() / 2, toggle->get_allocated_height() / 2, true);
  settle();
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{lost}));
  EXPECT_EQ(failures(), 1u);

  // "Abrir tudo": the delivery leg fails, balcony is not attempted.
  ASSERT_NE(panel.allAtOnceButton(), nullptr);
  ASSERT_TRUE(test::showsText(*panel.allAtOnceButton(), "Abrir tudo"));
  pointAt(*panel.allAtOnceButton(), 10, 10, true);
  settle();
  // One more toast and one more log line, not two: had balcony been tried and failed after
  // delivery, both totals would be 3.
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{lost, lost}));
  EXPECT_EQ(failures(), 2u);
  // Equal to a default state: no leg is still marked as changing and no message is left over, so
  // the panel can take the next change.
  EXPECT_EQ(container_.read(storeStatusCommandProvider), StoreStatusCommandState{});
  screenshot("chrome_store_status_failed");
}

}  // namespace
}  // namespace store_status_dialog_test
}  // namespace pdv
