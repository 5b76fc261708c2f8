/*
 * Tests the printing flow that follows an order and the question asked before finishing one.
 * Preferences, settings and the dispatcher are fakes held by the fixture, so a test sets them
 * first and then starts the flow with run(). That returns once the flow has either ended or
 * stopped at a dialog; the test clicks a button and runs the task to its end. Results are read
 * from the dispatcher's recorded calls, where one entry is one dispatch with its list of copies,
 * and from the toasts.
 */
#include "pdv/widgets/dialogs/print_prompt.h"

#include "core/providers/core_providers.h"
#include "core/store/preferences_service.h"
#include "core/utils/currency_utils.h"
#include "pdv/ports/print_dispatcher.h"
#include "pdv/settings/settings_notifier.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"
#include "tests/gui/widgets/dialogs/recording_services.h"

namespace pdv {
namespace print_prompt_test {
namespace {

using test::RecordingDispatcher;

using Copies = std::vector<PrintType>;

// The type is what the print rules look at, so it is the one thing that varies here. The total is
// 4590 cents, and there are no items unless a test adds them.
OrderModel orderOf(const std::string& type) {
  OrderModel order;
  order.id = "o1";
  order.type = type;
  order.totalPriceCents = 4590;
  return order;
}

class PrintPromptTest : public test::DialogFixture {
 protected:
  // The lambdas read settings_ and tableSettings_ when the provider is evaluated, not here, where
  // those members are not constructed yet. A test can therefore set them before its first run().
  PrintPromptTest()
      : DialogFixture({
            overrideWith(printDispatcherProvider,
                         [this](Ref&) -> std::shared_ptr<PrintDispatcher> { return printer_; }),
            overrideWith(
                preferencesServiceProvider,
                [this](Ref&) { return std::make_shared<PreferencesService>(preferences_); }),
            overrideWith(currentSettingsProvider, [this](Ref&) { return settings_; }),
            overrideWith(autoAcceptTableOrdersProvider, [this](Ref&) { return tableSettings_; }),
        }) {}

  PreferencesService preferences() { return PreferencesService(preferences_); }

  // Switches the question on. Without a mode, the stored one is left alone. The mode is written as
  // a raw string, which lets a test store a value the program does not know.
  void askWith(std::optional<std::string> mode) {
    preferences().saveAskToPrintAfterOrder(true);
    if (mode) {
      preferences().savePrintPromptModeRaw(*mode);
    }
  }

  Task<void> run(OrderModel order, std::set<std::string> newItemIds = {}) {
    auto flow = maybePromptAndPrint(page_, container_, std::move(order), std::move(newItemIds));
    // Lets the flow advance as far as it can, so callers can check the open dialog or the calls
    // made so far before they finish the task.
    settle();
    return flow;
  }

  std::shared_ptr<RecordingDispatcher> printer_ = std::make_shared<RecordingDispatcher>();
  std::optional<SettingsModel> settings_;
  std::optional<AutoAcceptTableOrderSettings> tableSettings_;
};

TEST_F(PrintPromptTest, WithoutAskingBothCopiesPrintAtOnceAndEachOutcomeIsOneToast) {
  struct Case {
    PrintDispatchResult result;
    bool throws;
    ToastType type;
    const char* toast;
  };
  // The last row pairs a sent result with a throwing dispatcher. The fake throws before it returns
  // its result, so the outcome is the failure toast; an exception must not escape the flow.
  const std::vector<Case> cases{
      {PrintDispatchResult::sent, false, ToastType::success, "Impressão enviada"},
      {PrintDispatchResult::queued, false, ToastType::success, "Pedido na fila de impressao"},
      {PrintDispatchResult::notConfigured, false, ToastType::error, "Impressora não configurada"},
      {PrintDispatchResult::error, false, ToastType::error, "Falha ao enviar impressao"},
      {PrintDispatchResult::noReceiver, false, ToastType::error,
       "Nenhum computador recebeu a impressão. Ligue \"Receber impressões do celular\" no PDV "
       "do computador."},
      {PrintDispatchResult::sent, true, ToastType::error, "Falha ao enviar impressao"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    printer_->calls.clear();
    printer_->result = c.result;
    printer_->throws = c.throws;
    test::runToCompletion(run(orderOf("delivery")));
    EXPECT_EQ(printer_->calls, (std::vector<Copies>{{PrintType::order, PrintType::production}}));
    // The recorded calls are cleared between cases but the toasts are not, so the newest one is
    // the one that belongs to this case.
    const auto toasts = container_.read(toastProvider);
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back().message, c.toast);
    EXPECT_EQ(toasts.back().type, c.type);
    EXPECT_EQ(host_->openCount(), 0u) << "nothing is asked";
  }
}

TEST_F(PrintPromptTest, TableOrdersFollowTheirPrintSettings) {
  struct Case {
    bool printOrder;
    bool printProduction;
    std::vector<Copies> expected;
  };
  const std::vector<Case> cases{{true, true, {{PrintType::order, PrintType::production}}},
                                {false, true, {{PrintType::production}}},
                                {true, false, {{PrintType::order}}},
                                {false, false, {}}};
  // Both types follow the table order settings. Copies that are switched off drop out of the list,
  // and with both off the dispatcher is not called at all, rather than called with an empty list.
  for (const std::string type : {"table", "command"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(type + (c.printOrder ? " order" : "") +
                   (c.printProduction ? " production" : ""));
      printer_->calls.clear();
      tableSettings_ = AutoAcceptTableOrderSettings{};
      tableSettings_->printOrder = c.printOrder;
      tableSettings_->printProduction = c.printProduction;
      // Makes the provider evaluate its override again; otherwise a value cached by an earlier
      // case could hide the new tableSettings_.
      container_.invalidate(autoAcceptTableOrdersProvider);
      test::runToCompletion(run(orderOf(type)));
      EXPECT_EQ(printer_->calls, c.expected);
    }
  }
}

TEST_F(PrintPromptTest, AutoProductionSendsTheProductionCopyAndAsksForTheOrderCopy) {
  askWith("autoProduction");
  auto declined = run(orderOf("balcony"));
  // Checked while the question is still open: the production copy goes out before the user
  // answers, and declining cannot take it back.
  EXPECT_EQ(printer_->calls, (std::vector<Copies>{{PrintType::production}}));
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Impressão enviada"}));
  EXPECT_EQ(topTitle(), "Imprimir também o pedido?");
  EXPECT_TRUE(showsText("A produção já foi enviada para impressão."));
  EXPECT_NE(button("Imprimir pedido"), nullptr);
  screenshot("print_prompt_also_order");
  click("Não");
  test::runToCompletion(std::move(declined));
  EXPECT_EQ(printer_->calls.size(), 1u) << "declining prints nothing more";

  auto accepted = run(orderOf("balcony"));
  click("Imprimir pedido");
  test::runToCompletion(std::move(accepted));
  // This second run sends its own production copy first, so the order copy is the last call
  // recorded and not the only new one.
  EXPECT_EQ(printer_->calls.back(), (Copies{PrintType::order}));
}

TEST_F(PrintPromptTest, AutoProductionWithoutAnOrderCopyAsksNothing) {
  askWith("autoProduction");
  tableSettings_ = AutoAcceptTableOrderSettings{};
  // With the order copy off, only production remains. It is sent automatically, which leaves
  // nothing to ask about.
  tableSettings_->printOrder = false;
  test::runToCompletion(run(orderOf("table")));
  EXPECT_EQ(printer_->calls, (std::vector<Copies>{{PrintType::production}}));
  EXPECT_EQ(host_->openCount(), 0u);
}

TEST_F(PrintPromptTest, TheChooserPrintsTheCopiesPicked) {
  askWith("chooseCopies");
  auto flow = run(orderOf("delivery"));
  EXPECT_EQ(topTitle(), "Imprimir pedido?");
  EXPECT_TRUE(showsText("Quais vias deseja imprimir?"));
  for (const char* label : {"Não", "Pedido", "Produção", "Todas"}) {
    EXPECT_NE(button(label), nullptr) << label;
  }
  screenshot("print_copy_chooser");
  click("Produção");
  test::runToCompletion(std::move(flow));
  EXPECT_EQ(printer_->calls, (std::vector<Copies>{{PrintType::production}}));

  auto all = run(orderOf("delivery"));
  click("Todas");
  test::runToCompletion(std::move(all));
  EXPECT_EQ(printer_->calls.back(), (Copies{PrintType::order, PrintType::production}));

  auto none = run(orderOf("delivery"));
  click("Não");
  test::runToCompletion(std::move(none));
  // One call from "Produção" and one from "Todas"; "Não" adds none.
  EXPECT_EQ(printer_->calls.size(), 2u);
}

TEST_F(PrintPromptTest, ASingleCopyOrAnUnknownModeGetsThePlainQuestion) {
  // An addition with only the production copy kept: one copy, so no chooser.
  askWith("chooseCopies");
  settings_ = SettingsModel::defaults();
  settings_->additionPrintOrder = false;
  settings_->additionPrintProduction = true;
  OrderModel addition = orderOf("delivery");
  // Two lines of which one is listed as new make this an addition to an order already sent, so the
  // addition settings decide the copies.
  addition.items.resize(2);
  addition.items[0].id = "sent-line";
  addition.items[1].id = "new-line";
  auto flow = run(addition, {"new-line"});
  EXPECT_EQ(topTitle(), "Imprimir pedido?");
  EXPECT_TRUE(showsText("Deseja imprimir o pedido agora?"));
  screenshot("print_prompt_plain");
  click("Imprimir");
  test::runToCompletion(std::move(flow));
  EXPECT_EQ(printer_->calls, (std::vector<Copies>{{PrintType::production}}));
  // Only the new line's id is passed on, although the order still holds both lines.
  EXPECT_EQ(printer_->itemIds.back(), (std::set<std::string>{"new-line"}));

  // An unknown mode falls back to the plain question, and saying yes prints both copies. The
  // addition settings still in place do not reduce them, since this run names no new items.
  preferences().savePrintPromptModeRaw("everything");
  auto unknown = run(orderOf("delivery"));
  EXPECT_EQ(topTitle(), "Imprimir pedido?");
  click("Imprimir");
  test::runToCompletion(std::move(unknown));
  EXPECT_EQ(printer_->calls.back(), (Copies{PrintType::order, PrintType::production}));

  auto closed = run(orderOf("delivery"));
  host_->closeTop();
  test::runToCompletion(std::move(closed));
  EXPECT_EQ(printer_->calls.size(), 2u) << "closing the question is a no";
}

TEST_F(PrintPromptTest, AskingWithoutAPrintClientDoesNothingSilently) {
  askWith("allCopies");
  // With asking on, a missing printer ends the flow before any question, call or toast. The
  // unasked flow differs: there a notConfigured result from the dispatcher does show an error
  // toast.
  printer_->configured = false;
  test::runToCompletion(run(orderOf("delivery")));
  EXPECT_TRUE(printer_->calls.empty());
  EXPECT_TRUE(toastTexts().empty());
  EXPECT_EQ(host_->openCount(), 0u);
}

TEST_F(PrintPromptTest, TheFinishQuestionNamesTheOrderAndItsTotal) {
  OrderModel plain = orderOf("balcony");
  // With the preference off the answer is true without a dialog, so finishing goes ahead.
  EXPECT_TRUE(test::runToCompletion(confirmFinishIfEnabled(page_, container_, plain)))
      << "off by default";
  EXPECT_EQ(host_->openCount(), 0u);

  preferences().saveConfirmBeforeFinish(true);
  struct Case {
    std::string control;
    std::optional<std::string> customer;
    std::string title;
    std::string message;
  };
  // The title carries a number only when control is not empty, and the message starts with the
  // customer only when the name is not blank. A name of two spaces gives the same text as no name.
  const std::vector<Case> cases{
      {"", std::nullopt, "Finalizar o pedido?", "Total " + CurrencyUtils::format(4590)},
      {"27", "Ana Souza", "Finalizar o pedido #27?",
       "Ana Souza · Total " + CurrencyUtils::format(4590)},
      {"", "  ", "Finalizar o pedido?", "Total " + CurrencyUtils::format(4590)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    OrderModel order = plain;
    order.control = c.control;
    order.customerName = c.customer;
    auto answer = confirmFinishIfEnabled(page_, container_, order);
    settle();
    EXPECT_EQ(topTitle(), c.title);
    EXPECT_TRUE(showsText(c.message)) << c.message;
    if (c.control == "27") {
      screenshot("finish_confirmation");
    }
    click("Finalizar");
    EXPECT_TRUE(test::runToCompletion(std::move(answer)));
  }
  // Cancelling and closing both answer false here, unlike a question that returns an empty
  // optional when dismissed.
  auto cancelled = confirmFinishIfEnabled(page_, container_, plain);
  settle();
  click("Cancelar");
  EXPECT_FALSE(test::runToCompletion(std::move(cancelled)));
  auto closed = confirmFinishIfEnabled(page_, container_, plain);
  settle();
  host_->closeTop();
  EXPECT_FALSE(test::runToCompletion(std::move(closed)));

  // The preference is still on, so a question is due but has no window to appear over. The answer
  // is false, so the order is not finished without the confirmation.
  Gtk::Label offscreen("not in a window");
  EXPECT_FALSE(test::runToCompletion(confirmFinishIfEnabled(offscreen, container_, plain)))
      << "a screen that is gone answers false";
}

}  // namespace
}  // namespace print_prompt_test
}  // namespace pdv
