/*
 * Drives the overlay dialog port from a test container and checks what the caller gets back after
 * a dialog is answered, cancelled or closed. The fixture swaps the printer, fiscal service, order
 * records and PIN connection for recording fakes, then reads the port through its provider. A
 * typical test starts a port call, settles the event loop so the dialog appears, presses a
 * control, and runs the returned task to its end. The task has to be kept while the dialog is
 * open, because the answer arrives through it. What the fakes recorded then shows which side
 * effects took place.
 */
#include "pdv/widgets/dialogs/overlay_dialog_port.h"

#include "core/providers/core_providers.h"
#include "core/store/preferences_service.h"
#include "pdv/settings/settings_notifier.h"
#include "pdv/widgets/dialogs/delivered_notes_dialog.h"
#include "pdv/widgets/dialogs/fiscal_emission_dialog.h"
#include "pdv/widgets/dialogs/pin_confirmation_dialog.h"
#include "pdv/widgets/dialogs/widget_context.h"
#include "pdv/workflow/workflow_connection.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"
#include "tests/gui/widgets/dialogs/recording_services.h"
#include "tests/pdv/workflow/support/recording_ports.h"

namespace pdv {
namespace overlay_dialog_port_test {
namespace {

using test::runToCompletion;

// A context that is not a widget's: nothing can be shown over it.
struct HeadlessContext : UiContext {
  // Answers true so that a mounted() check alone cannot explain the dismissed answers expected for
  // this context; they have to come from there being no widget behind it.
  bool mounted() const override { return true; }
  std::optional<std::string> orderTabId() const override { return std::nullopt; }
};

// The total is in cents: 1050 is shown as R$ 10,50 by the delivered notes dialog. Type and status
// are fixed, so tests vary just the id, the control number and the total.
OrderModel orderNumbered(const std::string& id, const std::string& control,
                         std::int64_t totalCents) {
  OrderModel order;
  order.id = id;
  order.control = control;
  order.type = "delivery";
  order.statusCurrent = "finished";
  order.totalPriceCents = totalCents;
  return order;
}

// The base order matters. FiscalDialogServices is built first, so its fakes already exist when the
// dialog fixture receives the overrides that point at them.
class OverlayDialogPortTest : public test::FiscalDialogServices, public test::DialogFixture {
 protected:
  OverlayDialogPortTest() : DialogFixture(overrides(this)) {}

  // Static: it runs before the dialog fixture's container exists.
  static std::vector<Override> overrides(OverlayDialogPortTest* self) {
    // Starts from the shared fiscal and printing fakes and appends to them. The lambdas may
    // capture self but must not read it here: pinCalls_ and the dialog fixture's members are not
    // constructed yet, and are touched once a provider is read.
    std::vector<Override> list = fiscalDialogOverrides(*self);
    for (Override& o : std::vector<Override>{
             overlayDialogPortOverride(),
             overrideWith(
                 preferencesServiceProvider,
                 [self](Ref&) { return std::make_shared<PreferencesService>(self->preferences_); }),
             overrideWith(currentSettingsProvider,
                          [](Ref&) { return std::optional<SettingsModel>(); }),
             overrideWith(autoAcceptTableOrdersProvider,
                          [](Ref&) { return std::optional<AutoAcceptTableOrderSettings>(); }),
             overrideWith(
                 workflowConnectionProvider,
                 [self](Ref&) {
                   // A connection that is up at all times and accepts any PIN at once. A false
                   // answer from the PIN flow therefore comes from the user cancelling, not from
                   // the server.
                   return WorkflowConnection{
                       [] { return true; },
                       [self](std::string action, boost::json::object params,
                              std::chrono::milliseconds) {
                         self->pinCalls_.emplace_back(std::move(action), std::move(params));
                         return ready(RpcResult::ok({{"required", true}, {"valid", true}}));
                       }};
                 }),
         }) {
      list.push_back(std::move(o));
    }
    return list;
  }

  // Read from the container, so the tests exercise the object installed by
  // overlayDialogPortOverride() and the providers it depends on.
  DialogPort& port() { return *container_.read(dialogPortProvider); }
  UiContextRef screen() { return WidgetContext::of(page_); }

  template <class T>
  T* top() {
    // The dialog is looked up after pending work has run. The result is null both when nothing is
    // open and when the topmost dialog is of another type, so callers assert on it before use.
    settle();
    return dynamic_cast<T*>(host_->topmost());
  }

  std::string settledTitle() {
    settle();
    return topTitle();
  }

  // Action name and parameters of each connection call, in call order.
  std::vector<std::pair<std::string, boost::json::object>> pinCalls_;
};

TEST_F(OverlayDialogPortTest, ConfirmAsksThroughTheStandardQuestion) {
  struct Case {
    const char* press;  // a button label, or nothing for the close control
    std::optional<bool> answer;
  };
  // Closing is a third outcome, apart from declining: "Manter" gives false while the close control
  // gives an empty optional. Comparing whole optionals below keeps the two from being mixed up.
  const Case cases[] = {{"Excluir", true}, {"Manter", false}, {nullptr, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press ? c.press : "close");
    auto asked = port().confirm(
        screen(), ConfirmRequest{"Excluir item?", "O item sai do pedido.", "Excluir", "Manter",
                                 /*isDangerous=*/true, /*barrierDismissible=*/false});
    EXPECT_EQ(settledTitle(), "Excluir item?");
    EXPECT_TRUE(showsText("O item sai do pedido."));
    ASSERT_NE(named<Gtk::Button>("confirm-ok"), nullptr);
    EXPECT_TRUE(named<Gtk::Button>("confirm-ok")->get_style_context()->has_class("pdv-danger"));
    if (c.press) {
      click(c.press);
    } else {
      // The close control is reached through the dialog rather than by a label. Since
      // barrierDismissible is false in the request, this is the way out that gives no answer.
      dynamic_cast<AppDialog*>(host_->topmost())->closeButton()->clicked();
    }
    EXPECT_EQ(runToCompletion(std::move(asked)), c.answer);
    EXPECT_EQ(host_->openCount(), 0u);
  }
}

TEST_F(OverlayDialogPortTest, WithoutAScreenNothingIsShownAndTheAnswerIsTheDismissedOne) {
  const UiContextRef headless = std::make_shared<HeadlessContext>();
  auto* gone = Gtk::manage(new Gtk::Label("gone"));
  const UiContextRef detached = WidgetContext::of(*gone);  // never in a window
  // Two ways of having no screen: a context that is not a widget's at all, and one for a real
  // widget outside any window. Both must end at once, with false from the yes-or-no calls and an
  // empty optional from those that return a value.
  for (const UiContextRef& context : {headless, detached}) {
    EXPECT_EQ(runToCompletion(port().confirm(context, ConfirmRequest{"T", "M", "OK"})),
              std::nullopt);
    EXPECT_FALSE(runToCompletion(port().pinConfirmation(context, "PIN?", "cancel_orders")));
    EXPECT_FALSE(runToCompletion(
        port().fiscalEmissionInfo(context, FiscalDocumentModel{}, orderNumbered("o1", "1", 100))));
    EXPECT_EQ(runToCompletion(port().cancellationReason(context, orderNumbered("o1", "1", 100))),
              std::nullopt);
    EXPECT_EQ(runToCompletion(port().deliveredNotes(context, FiscalEmissionMode::automatic,
                                                    {orderNumbered("o1", "1", 100)}, {"o1"})),
              std::nullopt);
    // These two calls return nothing, so the proof lies in the side effects: no dialog open, no
    // print call and no emission recorded.
    runToCompletion(port().maybePromptAndPrint(context, orderNumbered("o1", "1", 100), {}));
    runToCompletion(
        port().fiscalEmission(context, FiscalEmissionMode::automatic, orderNumbered("o1", "1", 1)));
    EXPECT_EQ(host_->openCount(), 0u);
    EXPECT_TRUE(printer_->calls.empty());
    EXPECT_TRUE(fiscal_->emitted.empty());
  }
  // No container ever adopted the managed label, so it is destroyed by hand, and not before the
  // loop has finished using the context made from it.
  delete gone;
}

TEST_F(OverlayDialogPortTest, PinConfirmationOpensThePinDialogAndAnswersTheServersVerdict) {
  auto asked = port().pinConfirmation(screen(), "Cancelar o pedido exige o PIN.", "cancel_orders");
  auto* dialog = top<PinConfirmationDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(showsText("Cancelar o pedido exige o PIN."));
  // The surrounding spaces are deliberate: " 4321 " must reach the connection as "4321".
  dialog->pinEntry().set_text(" 4321 ");
  dialog->submit();
  EXPECT_TRUE(runToCompletion(std::move(asked)));
  ASSERT_EQ(pinCalls_.size(), 1u);
  EXPECT_EQ(pinCalls_[0].first, "pin-verify");
  EXPECT_EQ(pinCalls_[0].second.at("role").as_string(), "cancel_orders");
  EXPECT_EQ(pinCalls_[0].second.at("pin").as_string(), "4321");

  auto cancelled = port().pinConfirmation(screen(), "Remover itens exige o PIN.", "delete_items");
  ASSERT_NE(top<PinConfirmationDialog>(), nullptr);
  click("Cancelar");
  EXPECT_FALSE(runToCompletion(std::move(cancelled)));
  // Still the one call from the first half, so cancelling sends nothing to the server.
  EXPECT_EQ(pinCalls_.size(), 1u);
}

TEST_F(OverlayDialogPortTest, MaybePromptAndPrintPrintsThroughTheDispatcherOrAsksFirst) {
  // With the preference untouched the flow prints both copies in a single dispatcher call and
  // opens no dialog.
  runToCompletion(port().maybePromptAndPrint(screen(), orderNumbered("o1", "7", 990), {}));
  EXPECT_EQ(printer_->calls,
            (std::vector<std::vector<PrintType>>{{PrintType::order, PrintType::production}}));
  EXPECT_EQ(host_->openCount(), 0u) << "asking is off";

  // This temporary service writes to the same preferences_ store that the provider's service is
  // built on, which is how the port comes to see the change.
  PreferencesService(preferences_).saveAskToPrintAfterOrder(true);
  auto flow = port().maybePromptAndPrint(screen(), orderNumbered("o2", "8", 990), {"line-1"});
  EXPECT_EQ(settledTitle(), "Imprimir pedido?");
  click("Imprimir");
  runToCompletion(std::move(flow));
  ASSERT_EQ(printer_->calls.size(), 2u);
  EXPECT_EQ(printer_->orders.back().id, "o2");
  // The new item ids must travel through the port and the question unchanged to the dispatcher.
  EXPECT_EQ(printer_->itemIds.back(), (std::set<std::string>{"line-1"}));
}

TEST_F(OverlayDialogPortTest, FiscalCallsOpenTheEmissionAndTheInformationDialogs) {
  FiscalDocumentModel rejected;
  rejected.nNf = 88;
  rejected.serie = 1;
  rejected.statusCurrent = "rejected";
  auto again = port().fiscalEmissionInfo(screen(), rejected, orderNumbered("o1", "3", 500));
  ASSERT_NE(top<FiscalEmissionInfoDialog>(), nullptr);
  EXPECT_EQ(settledTitle(), "Nota fiscal recusada");
  click("Emitir novamente");
  // True means the caller should emit again; closing the authorised document below gives false.
  EXPECT_TRUE(runToCompletion(std::move(again)));

  FiscalDocumentModel issued = rejected;
  issued.statusCurrent = "issued";
  auto closed = port().fiscalEmissionInfo(screen(), issued, orderNumbered("o1", "3", 500));
  EXPECT_EQ(settledTitle(), "Nota fiscal autorizada");
  click("Fechar");
  EXPECT_FALSE(runToCompletion(std::move(closed)));

  const OrderModel order = orderNumbered("o1", "3", 500);
  // Puts the order where a lookup by id through records_ finds it; otherwise orderById would
  // answer with nothing.
  records_->orders["o1"] = order.copy();
  auto emission = port().fiscalEmission(screen(), FiscalEmissionMode::forced, order.copy());
  auto* dialog = top<FiscalEmissionDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(button("Voltar"), nullptr) << "forced";
  // Emission takes two steps. "Emitir" moves on to the document phase, and "Confirmar" there is
  // what calls the fiscal service.
  click("Emitir");
  EXPECT_EQ(dialog->phase(), FiscalEmissionDialog::Phase::document);
  click("Confirmar");
  ASSERT_EQ(fiscal_->emitted.size(), 1u);
  // The fake holds the emission until now, so the recorded call has to be asserted first: answer()
  // needs a pending entry. Completing it lets the flow finish and the dialog close.
  fiscal_->answer(FiscalEmissionResult{FiscalEmissionStatus::authorized, "", rejected, 100});
  runToCompletion(std::move(emission));
  EXPECT_EQ(host_->openCount(), 0u);
}

TEST_F(OverlayDialogPortTest, DeliveredNotesTicksByModeAndAnswersTheChosenOrders) {
  OrderModel withCustomer = orderNumbered("a", "12", 1050);
  withCustomer.customer = OrderCustomer{};
  withCustomer.customer->name = "Maria";
  const std::vector<OrderModel> ready{withCustomer, orderNumbered("b", "13", 2000),
                                      orderNumbered("c", "14", 300)};
  // Order "c" is left out, so it still appears in the list as text but has no tick to find.
  const std::set<std::string> eligible{"a", "b"};
  struct Case {
    FiscalEmissionMode mode;
    bool startTicked;
    bool changeable;
  };
  // Confirm starts unticked and automatic starts ticked, both open to change. Forced starts ticked
  // and locked, so the user can accept the whole set or cancel.
  const Case cases[] = {{FiscalEmissionMode::confirm, false, true},
                        {FiscalEmissionMode::automatic, true, true},
                        {FiscalEmissionMode::forced, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(fiscalEmissionModeName(c.mode)));
    auto chosen = port().deliveredNotes(screen(), c.mode, ready, eligible);
    auto* dialog = top<DeliveredNotesDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(settledTitle(), "Finalizar entregues");
    EXPECT_TRUE(showsText("#12 · Maria · R$\u00A010,50"));
    EXPECT_TRUE(showsText("#14 · R$\u00A03,00"));
    EXPECT_EQ(dialog->tickOf("c"), nullptr) << "not eligible";
    ASSERT_NE(dialog->tickOf("a"), nullptr);
    EXPECT_EQ(dialog->tickOf("a")->get_active(), c.startTicked);
    EXPECT_EQ(dialog->tickOf("a")->get_sensitive(), c.changeable);
    if (c.mode == FiscalEmissionMode::confirm) {
      screenshot("delivered_notes_dialog");
      // Nothing was ticked at the start, so ticking "b" gives exactly {"b"}. The automatic branch
      // reaches the same set from the other side: it starts with {"a", "b"} and unticks "a".
      dialog->tickOf("b")->set_active(true);
      click("Finalizar");
      EXPECT_EQ(runToCompletion(std::move(chosen)), (std::set<std::string>{"b"}));
    } else if (c.mode == FiscalEmissionMode::automatic) {
      dialog->tickOf("a")->set_active(false);
      click("Finalizar");
      EXPECT_EQ(runToCompletion(std::move(chosen)), (std::set<std::string>{"b"}));
    } else {
      click("Cancelar");
      // Cancelling gives an empty optional, not an empty set, so a caller can tell it from
      // finishing with no order chosen.
      EXPECT_EQ(runToCompletion(std::move(chosen)), std::nullopt);
    }
  }
}

}  // namespace
}  // namespace overlay_dialog_port_test
}  // namespace pdv
