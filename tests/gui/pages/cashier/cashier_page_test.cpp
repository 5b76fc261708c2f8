/*
 * Drives the cash register page, its dialogs and its open and close flows as an operator would,
 * then checks the texts shown, the movements listed and the records queued for the server. The
 * page suite replaces the fixture's plain page with a real `CashierPage`; the other suites open
 * dialogs or flows over the plain one. A dialog or flow started directly returns a task: the test
 * settles, works on the topmost dialog, and then runs the task to completion to see what the
 * caller gets. Amounts are typed and stored as cents, so "10000" stands for R$ 100,00.
 */
#include "pdv/pages/cashier/cashier_page.h"

#include <algorithm>
#include <functional>

#include "core/repositories/payment_repository.h"
#include "pdv/pages/cashier/cashier_flows.h"
#include "pdv/pages/cashier/cashier_history_dialog.h"
#include "pdv/pages/cashier/cashier_movement_dialogs.h"
#include "pdv/pages/cashier/cashier_movements_view.h"
#include "pdv/pages/cashier/close_cashier_dialog.h"
#include "pdv/pages/cashier/resume_panel.h"
#include "pdv/shell/app_sidebar.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/widgets/dialogs/open_cashier_dialog.h"
#include "pdv/widgets/dialogs/widget_context.h"
#include "tests/gui/pages/cashier/cashier_gui_fixture.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/screen_fit.h"
#include "ui/widgets/state_panels.h"

namespace pdv {
namespace cashier_page_test {
namespace {

using Action = CashierPage::Action;
using test::runToCompletion;

class CashierPageTest : public test::CashierGuiFixture {
 protected:
  // Does not call the base `SetUp`: the theme, the host and the window content are built here so
  // that the register page itself is what the host shows. The 1280 pixel window gives the wide
  // layout that most steps rely on, and tests of the narrow one call `setWide(false)`.
  void SetUp() override {
    theme_ = std::make_unique<ThemeController>(container_);
    host_ = std::make_unique<OverlayHost>(container_, time_);
    page_ = Gtk::manage(new CashierPage(container_));
    host_->setPages(*page_);
    showInWindow(*host_, 1280, 800);
  }

  std::vector<std::string> labelsUnder(Gtk::Widget& root) { return texts(&root); }
  // Matches a whole text, not a part of it, so the expected string must carry the same kind of
  // space after "R$" as the widget does.
  bool shows(Gtk::Widget& root, const std::string& text) {
    const std::vector<std::string> all = texts(&root);
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  // Null both when no dialog is open and when the topmost one is of another type, so tests assert
  // the result before using it.
  template <class T>
  T* topDialog() {
    return dynamic_cast<T*>(host_->topmost());
  }

  // The movements the page lists, by operation.
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (const auto& movement : page_->pager().movements()) {
      out.push_back(movement->operation);
    }
    return out;
  }

  // Hides the fixture's `page_`, which the other suites pass to their dialogs. The widget is
  // managed by GTK and belongs to its container; this pointer does not own it.
  CashierPage* page_ = nullptr;
};


// A cash payment method active at the register's store, as the sync brings it.
template <typename Container>
void offerCashHere(Container& container) {
  // The method is active twice, in itself and in its availability at the store, and the id is what
  // tests later select in the drop-down.
  PaymentModel cash;
  cash.id = "pm-cash";
  cash.name = "Dinheiro";
  cash.kind = "money";
  cash.tenantId = test::kCashierGuiTenant;
  cash.isActive = true;
  PaymentAvailability here;
  here.storeId = test::kCashierGuiStore;
  here.isActive = true;
  cash.availabilities.push_back(here);
  container.read(paymentRepositoryProvider)
      ->saveAllFromSyncWithUpsert({std::make_shared<PaymentModel>(cash)});
  // Sent after the save, so whoever reloads on the change finds the method already stored.
  container.read(dataChangeNotifierProvider)->notify(ResourceType::payments);
}

// Follows one register through opening, sales, movements, closing, printing and history. Later
// amounts build on earlier steps: the drawer should hold 10000 + 3800 - 2000 + 500 = 12300 cents,
// since the cash sale leaves 3800 after change and the PIX sale adds no cash. A changed amount
// early on therefore shifts the expected total, the difference and the report below.
TEST_F(CashierPageTest, ADayOfTheRegisterFromOpeningToThePrintedReport) {
  printClient_.jobs({{"exit", 0}});
  EXPECT_TRUE(shows(*page_, "Abra o caixa para ver movimentações"));
  EXPECT_EQ(page_->offeredActions(), (std::vector<Action>{Action::history, Action::openClose}));

  // Open with R$ 100,00.
  page_->run(Action::openClose);
  settle();
  auto* opening = topDialog<OpenCashierDialog>();
  ASSERT_NE(opening, nullptr);
  type(opening->amountField(), "10000");
  opening->actions().confirmButton().clicked();
  // Waits for both the state and the toast, as the opening finishes through the event loop and not
  // within the click.
  waitFor([&] { return state().hasOpenCashier() && toastShown("Caixa aberto com sucesso!"); });
  ASSERT_TRUE(state().hasOpenCashier());
  // A copy, because the state's `cashier` is replaced as the register changes and is empty once it
  // has been closed.
  const CashierModel register_ = *state().cashier;

  // Two orders sold: R$ 38,00 paid with R$ 50,00 in cash, R$ 25,00 by PIX.
  sell(register_.id, "ord-1", 3800, 5000, "money");
  sell(register_.id, "ord-2", 2500, 2500, "pix");

  // A sangria of R$ 20,00 and a manual cash entry of R$ 5,00.
  page_->run(Action::sangria);
  settle();
  auto* sangria = topDialog<CashierMovementDialog>();
  ASSERT_NE(sangria, nullptr);
  EXPECT_EQ(topTitle(), "Sangria");
  type(sangria->amount().entry(), "2000");
  click("Registrar");
  waitFor([&] { return toastShown("Sangria registrada com sucesso!"); });
  EXPECT_TRUE(toastShown("Sangria registrada com sucesso!"));

  // The method must be stored before the dialog opens; the drop-down then appears once the methods
  // have loaded, hence the wait for its visibility before choosing.
  offerCashHere(container_);
  page_->run(Action::newCashierMovement);
  settle();
  auto* manual = topDialog<CashierMovementDialog>();
  ASSERT_NE(manual, nullptr);
  EXPECT_EQ(topTitle(), "Nova Movimentação");
  waitFor([&] { return manual->paymentChoice().get_visible(); });
  manual->paymentChoice().set_active_id("pm-cash");
  type(manual->amount().entry(), "500");
  manual->description().get_buffer()->set_text("Troco trazido do banco");
  click("Registrar");
  waitFor([&] { return toastShown("Movimentação registrada com sucesso!"); });

  settle();
  // Six movements from five steps and not seven: the cash sale books a "sale" of its own and a
  // "change" for the 1200 cents given back, while the PIX sale, paid exactly, books just the
  // "sale".
  EXPECT_EQ(listed(), (std::vector<std::string>{"others", "sangria", "sale", "sale", "change",
                                                "cashier_opening"}))
      << "newest first, the list following every movement of the register";
  EXPECT_EQ(page_->offeredActions(),
            (std::vector<Action>{Action::newCashierMovement, Action::sangria, Action::print,
                                 Action::history, Action::openClose}));
  EXPECT_TRUE(shows(page_->resumePanel(), "Esperado no caixa"));
  EXPECT_TRUE(shows(page_->resumePanel(), "R$ 123,00"));
  EXPECT_TRUE(unresolvedIcons(*page_).empty());
  screenshot("cashier_page_open");

  // Close counting R$ 120,00 (R$ 3,00 short), taking R$ 100,00 out, and print.
  page_->run(Action::openClose);
  settle();
  auto* closing = topDialog<CloseCashierDialog>();
  ASSERT_NE(closing, nullptr);
  // The counted field starts with the expected amount, so the difference reads "OK" until the
  // operator types another count.
  EXPECT_EQ(closing->countedField().get_text(), "123,00");
  EXPECT_EQ(closing->differenceAmount(), "OK");
  type(closing->countedField(), "12000");
  type(closing->withdrawnField(), "10000");
  // Counted 12000 against 12300 expected is 300 short. The withdrawal plays no part in that
  // difference; it only lowers what remains, 12000 - 10000 = 2000.
  EXPECT_EQ(closing->differenceLabel(), "Falta");
  EXPECT_EQ(closing->differenceAmount(), "R$\u00A03,00");
  EXPECT_EQ(closing->remainingLabel(), "Fica no caixa");
  EXPECT_EQ(closing->remainingAmount(), "R$\u00A020,00");
  EXPECT_TRUE(unresolvedIcons(*closing).empty());
  screenshot("cashier_close_dialog");
  closing->closeAndPrintButton().clicked();
  waitFor([&] { return toastShown("Impressão do caixa enviada"); });
  // Closing has its own toast besides the printing one, and the state no longer holds a register
  // even though its report was printed after "Fechar e imprimir".
  EXPECT_TRUE(toastShown("Caixa fechado com sucesso!"));
  EXPECT_TRUE(toastShown("Impressão do caixa enviada"));
  EXPECT_FALSE(state().cashier.has_value());

  // The print client got the closed register's report.
  const auto jobs = printClient_.jobCalls();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].at("type"), "cashier");
  const std::string payload = boost::json::serialize(jobs[0].at("payload"));
  // The report carries amounts in reais as floating-point numbers, which Boost.JSON writes with an
  // exponent: 12000 cents become 1.2E2, and the 300 missing become -3E0. The queue records checked
  // below hold whole cents instead.
  EXPECT_NE(payload.find("\"toldByTheShopkeeper\":1.2E2"), std::string::npos) << payload;
  EXPECT_NE(payload.find("\"difference\":-3E0"), std::string::npos) << payload;

  // What went to the server: the closing withdrawal, the shortage, the register.
  std::vector<std::pair<std::string, std::int64_t>> closingMovements;
  for (const auto& record : queued("cashier-movements")) {
    // Filters out the opening, the sales and the earlier sangria, leaving the movements that the
    // closing itself wrote, in queue order.
    const std::string operation(record.at("operation").as_string());
    if (operation == "closing_sangria" || operation == "cashier_closing") {
      closingMovements.emplace_back(operation, record.at("amount_cents").as_int64());
    }
  }
  // The shortage is queued as 300 without a sign, unlike the report's negative difference.
  EXPECT_EQ(closingMovements, (std::vector<std::pair<std::string, std::int64_t>>{
                                  {"closing_sangria", 10000}, {"cashier_closing", 300}}));
  const auto registers = queued("cashiers");
  ASSERT_FALSE(registers.empty());
  // The last queued record of the register is the one that must carry the count; earlier ones may
  // stem from its opening.
  EXPECT_EQ(registers.back().at("close_amount_cents").as_int64(), 12000);

  // The history shows the closed register; picking it shows it read-only.
  settle();
  EXPECT_TRUE(shows(*page_, "Abra o caixa para ver movimentações"));
  page_->run(Action::history);
  settle();
  auto* history = topDialog<CashierHistoryDialog>();
  ASSERT_NE(history, nullptr);
  settle();
  ASSERT_EQ(history->cashiers().size(), 1u);
  EXPECT_TRUE(showsText("R$\u00A0120,00"));
  screenshot("cashier_history_dialog");
  history->list().get_row_at_index(0)->activate();
  settle();
  // Picking a row only starts the change: the page has switched to the old register once
  // `viewedCashier` is set. Sangria and new movements are then no longer offered, and "return to
  // current" takes the place of opening or closing.
  waitFor([&] { return state().viewedCashier.has_value(); });
  settle();
  EXPECT_EQ(page_->offeredActions(),
            (std::vector<Action>{Action::returnToCurrent, Action::print, Action::history}));
  EXPECT_EQ(page_->resumePanel().statusBadge().get_text(), "FECHADO");
  EXPECT_TRUE(shows(page_->resumePanel(), "Falta"));
  EXPECT_TRUE(shows(page_->resumePanel(), "R$ 3,00"));
  EXPECT_TRUE(shows(page_->resumePanel(), "Ficou no caixa"));
  EXPECT_TRUE(shows(page_->resumePanel(), "R$ 20,00"));
  screenshot("cashier_page_closed_summary");
}

TEST_F(CashierPageTest, ChangesOfOtherRegistersKeepThePagesScrolledIn) {
  // An opening of zero cents adds no movement, so the 40 sangrias below are the whole list. With
  // an opening amount the second page would end at 41.
  const CashierModel mine = openRegister(0);
  for (int i = 0; i < 40; ++i) {
    book(mine, "sangria", "withdrawal", 100 + i);
  }
  settle();
  // The first page holds 30 of the 40 movements; `loadMore` appends the remaining 10.
  waitFor([&] { return page_->pager().movements().size() == 30; });
  EXPECT_TRUE(page_->pager().hasMore());
  page_->loadMore();
  settle();
  ASSERT_EQ(page_->pager().movements().size(), 40u);

  // Another operator's register takes a movement: nothing moves here.
  CashierModel other = storedRegister("other", now());
  other.userId = "u2";
  // Written through the same repository as this register's own movements, so the page has to tell
  // by the register that the change is not its concern. A reload here would show as a drop from 40
  // to 30.
  book(other, "sangria", "withdrawal", 999);
  settle();
  EXPECT_EQ(page_->pager().movements().size(), 40u);

  // One of this register's: back to the first 30, the new one on top.
  book(mine, "sangria", "withdrawal", 777);
  // Falling back to 30 is the sign that the list was reloaded. The amount 777 is used by no
  // earlier sangria, whose amounts run from 100 to 139, so it identifies the new one.
  waitFor([&] { return page_->pager().movements().size() == 30; });
  EXPECT_EQ(page_->pager().movements().front()->amountCents, 777);
}

TEST_F(CashierPageTest, FiltersListTheWholeRegisterWithoutPaging) {
  const CashierModel mine = openRegister(5000);
  for (int i = 0; i < 35; ++i) {
    // Of the 35 bookings, i = 0, 5, ..., 30 are entries, which makes 7, and the other 28 are
    // withdrawals. The opening of 5000 brings the register to 36 movements.
    book(mine, i % 5 == 0 ? "others" : "sangria", i % 5 == 0 ? "entry" : "withdrawal", 100);
  }
  waitFor([&] { return page_->pager().movements().size() == 30; });
  page_->chooseKindFilter("entry");
  // The second choice replaces the first instead of adding to it; both together would list all 35
  // bookings.
  page_->chooseKindFilter("withdrawal");
  settle();
  // The newest 30 movements are i = 5 to 34 and hold just 24 withdrawals. Reaching 28 needs i = 1
  // to 4 as well, so the filter must look beyond the page already loaded.
  EXPECT_EQ(page_->pager().movements().size(), 28u);
  EXPECT_FALSE(page_->pager().hasMore());
  page_->paymentFilter().set_active_id("");
  page_->chooseKindFilter("");
  settle();
  // With both filters cleared the list pages again and shows 30 of the 36 movements.
  EXPECT_EQ(page_->pager().movements().size(), 30u);
}

// The two filters stand under their names, "Pagamento" and "Tipo", which
// also name them for a screen reader: in the wide toolbar, in the narrow
// row above the list and in each window of the screen-fit checks.
TEST_F(CashierPageTest, TheFiltersAreLabelledPagamentoAndTipo) {
  const CashierModel mine = openRegister(5000);
  book(mine, "sangria", "withdrawal", 1000);
  // Finds the caption by the widget its mnemonic points to, not by its text, so a label that
  // merely has the right words without being tied to the filter is not accepted.
  const auto captionOf = [&](Gtk::Widget& filter) -> Gtk::Label* {
    Gtk::Label* found = nullptr;
    visit(*page_, [&](Gtk::Widget& w) {
      auto* label = dynamic_cast<Gtk::Label*>(&w);
      if (found == nullptr && label != nullptr && label->get_mnemonic_widget() == &filter) {
        found = label;
      }
    });
    return found;
  };
  // Runs once per window size and layout. A failed ASSERT leaves just this lambda, so the
  // remaining sizes are still checked, and the trace names the place that failed.
  const auto expectLabelled = [&](const char* where) {
    SCOPED_TRACE(where);
    settle();
    for (const auto& [filter, name] :
         {std::pair<Gtk::Widget*, std::string>{&page_->paymentFilter(), "Pagamento"},
          std::pair<Gtk::Widget*, std::string>{&page_->kindFilter(), "Tipo"}}) {
      Gtk::Label* caption = captionOf(*filter);
      ASSERT_NE(caption, nullptr) << name;
      EXPECT_EQ(caption->get_text(), name);
      EXPECT_EQ(test::accessibleName(*filter), name) << "not by the value it shows";
      EXPECT_EQ(test::labelledBy(*filter), name);
      ASSERT_TRUE(caption->get_mapped()) << name;
      ASSERT_TRUE(filter->get_mapped()) << name;
      int x = 0;
      int y = 0;
      // Gives the caption's top left corner in the filter's coordinates, where above means
      // negative: a caption 16 pixels high at y = -20 ends at -4 and passes, while one beside the
      // filter would end below 0 and fail. The call fails if the two share no common ancestor.
      ASSERT_TRUE(caption->translate_coordinates(*filter, 0, 0, x, y));
      EXPECT_LE(y + caption->get_allocated_height(), 0) << name << " stands above its filter";
      EXPECT_EQ(x, 0) << name << " starts where its filter starts";
    }
  };
  test::expectFitsEverySize(
      *window_, [&] { expectLabelled("wide or narrow by the window"); },
      [&](const test::FitSize& size) {
        screenshot(std::string("cashier_filters_labelled_") + size.name);
      });
  // Sets the narrow layout directly, whatever width the size checks have left the window with.
  page_->setWide(false);
  settle();
  expectLabelled("narrow");
  screenshot("cashier_filters_labelled_narrow");
}

// With the register closed the wide page has no summary column, and a new
// frame must not rebuild its body: it did, on every frame, for as long as the
// screen stayed open.
TEST_F(CashierPageTest, AClosedRegisterKeepsItsWideBodyFromFrameToFrame) {
  // Searches the page anew on each call. Keeping the pointer instead would leave it dangling if
  // the body were rebuilt, which is the very case under test.
  auto emptyState = [&] {
    EmptyState* found = nullptr;
    visit(*page_, [&](Gtk::Widget& widget) {
      if (found == nullptr) {
        found = dynamic_cast<EmptyState*>(&widget);
      }
    });
    return found;
  };
  // Guards the premise: below `kWideFrom` the page would not be in the layout this test is about.
  ASSERT_TRUE(page_->get_allocated_width() >= CashierPage::kWideFrom);
  ASSERT_NE(emptyState(), nullptr);
  // Marks this one instance. A rebuilt body would hold another `EmptyState` without the name, so
  // the name still being there after ten frames proves it is the same widget.
  emptyState()->set_name("cashier-first-empty-state");
  int frames = 0;
  const guint ticking = window_->add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
    ++frames;
    // Returning true keeps the callback running for further frames; it is removed once ten have
    // passed, before `frames`, which it captures by reference, goes out of scope.
    return true;
  });
  waitFor([&] { return frames >= 10; });
  window_->remove_tick_callback(ticking);
  ASSERT_NE(emptyState(), nullptr);
  EXPECT_EQ(emptyState()->get_name().raw(), "cashier-first-empty-state")
      << "the body was built again";
  screenshot("cashier_page_no_register");
}

TEST_F(CashierPageTest, NarrowLayoutHasTheMenuAndTabs) {
  const CashierModel mine = openRegister(5000);
  book(mine, "sangria", "withdrawal", 1000);
  page_->setWide(false);
  // Two movements: the opening of 5000, which is listed because it is not zero, and the sangria.
  waitFor([&] { return page_->pager().movements().size() == 2; });
  settle();
  EXPECT_FALSE(page_->toolbar().get_mapped());
  // The cast checks that the narrow layout uses its own list class and not just a narrower version
  // of the wide view.
  auto* list = dynamic_cast<MobileCashierMovementsList*>(&page_->movementsView());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(shows(*page_, "Sangria"));
  EXPECT_TRUE(shows(*page_, "- R$\u00A010,00"));
  screenshot("cashier_page_narrow");

  // The top bar's leading button brings the sections in a drawer.
  Gtk::Button* drawerButton = nullptr;
  // Takes the first top bar that has a button as its leading control; later bars are passed over
  // once one is found.
  visit(*page_, [&](Gtk::Widget& widget) {
    if (auto* bar = dynamic_cast<AppTopBar*>(&widget); bar != nullptr && drawerButton == nullptr) {
      drawerButton = dynamic_cast<Gtk::Button*>(bar->leadingControl());
    }
  });
  ASSERT_NE(drawerButton, nullptr);
  drawerButton->clicked();
  settle();
  EXPECT_NE(named<AppSidebar>("app-sidebar-drawer"), nullptr);
  screenshot("cashier_page_narrow_drawer");
}

// --- closing dialog ---------------------------------------------------------------

class CloseCashierDialogTest : public test::CashierGuiFixture {
 protected:
  CloseCashierDialog* open(std::int64_t expected) {
    CashierModel register_;
    register_.id = "c1";
    register_.openAmountCents = 10000;
    shown_ = CloseCashierDialog::show(page_, container_, register_, expected);
    settle();
    return dynamic_cast<CloseCashierDialog*>(host_->topmost());
  }
  // Holds the dialog's pending result so that a test can finish it after pressing a button. It is
  // optional because there is no task until `open` is called.
  std::optional<Task<std::optional<CloseCashierResult>>> shown_;
};

TEST_F(CloseCashierDialogTest, TheDifferenceBoxAndTheRemainingRowFollowTheFields) {
  CloseCashierDialog* dialog = open(25000);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->countedField().get_text(), "250,00");
  EXPECT_TRUE(showsText("Operador: Ana Souza"));
  // The opening amount of 10000 cents, shown beside the expected 25000.
  EXPECT_TRUE(showsText("R$\u00A0100,00"));
  struct Step {
    const char* counted;
    const char* withdrawn;
    bool box;
    const char* label;
    const char* amount;
    const char* remainingLabel;
    const char* remaining;
  };
  // With 25000 expected, one cent off still counts as correct and two cents do not, in either
  // direction. Withdrawing 2000 from a count of 1000 changes the label and leaves -1000. An empty
  // count hides the difference box rather than showing the full 25000 as missing.
  const Step steps[] = {
      {"25000", "", true, "Caixa fechando corretamente", "OK", "Fica no caixa", "R$\u00A0250,00"},
      {"24999", "", true, "Caixa fechando corretamente", "OK", "Fica no caixa", "R$\u00A0249,99"},
      {"24998", "", true, "Falta", "R$\u00A00,02", "Fica no caixa", "R$\u00A0249,98"},
      {"25002", "5000", true, "Sobra", "R$\u00A00,02", "Fica no caixa", "R$\u00A0200,02"},
      {"1000", "2000", true, "Falta", "R$\u00A0240,00", "Retirado maior que o contado",
       "-R$\u00A010,00"},
      {"", "", false, "", "", "Fica no caixa", "R$\u00A00,00"},
  };
  for (const Step& step : steps) {
    // Both fields are typed in every step, empty ones too, since the empty string clears what the
    // step before left, such as the 2000 ahead of the last step.
    type(dialog->countedField(), step.counted);
    type(dialog->withdrawnField(), step.withdrawn);
    EXPECT_EQ(dialog->differenceShown(), step.box) << step.counted;
    // A hidden box has no meaningful text, so its label and amount are compared only while it is
    // shown.
    if (step.box) {
      EXPECT_EQ(dialog->differenceLabel(), step.label) << step.counted;
      EXPECT_EQ(dialog->differenceAmount(), step.amount) << step.counted;
    }
    EXPECT_EQ(dialog->remainingLabel(), step.remainingLabel) << step.counted;
    EXPECT_EQ(dialog->remainingAmount(), step.remaining) << step.counted;
  }
  dialog->cancelButton().clicked();
  // Cancelling gives the caller no result, and the task must be finished for that to be seen.
  EXPECT_EQ(runToCompletion(std::move(*shown_)), std::nullopt);
}

TEST_F(CloseCashierDialogTest, ThePrintingCloseShowsItsText) {
  CloseCashierDialog* dialog = open(0);
  ASSERT_NE(dialog, nullptr);
  Gtk::Button& button = dialog->closeAndPrintButton();
  EXPECT_EQ(button.get_label(), "Fechar e imprimir");
  std::vector<std::string> shown;
  // A `std::function`, because the lambda calls itself for the children. Only mapped labels are
  // collected: the button's label property can be right while nothing readable is drawn, and this
  // checks what the operator sees.
  std::function<void(Gtk::Widget&)> collect = [&](Gtk::Widget& widget) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_mapped()) {
      shown.emplace_back(label->get_text());
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) {
        collect(*child);
      }
    }
  };
  collect(button);
  EXPECT_EQ(shown, std::vector<std::string>{"Fechar e imprimir"});
  dialog->cancelButton().clicked();
  EXPECT_EQ(runToCompletion(std::move(*shown_)), std::nullopt);
}

TEST_F(CloseCashierDialogTest, RefusalsStayInTheDialogWithTheirToasts) {
  CloseCashierDialog* dialog = open(0);
  ASSERT_NE(dialog, nullptr);
  // With nothing expected the field stays empty instead of showing "0,00", and so there is no
  // difference box either.
  EXPECT_EQ(dialog->countedField().get_text(), "");
  EXPECT_FALSE(dialog->differenceShown());
  type(dialog->countedField(), "1000");
  // One cent over the count is enough for a refusal. Both closing buttons go through the same
  // check, hence two equal toasts and the dialog still on top.
  type(dialog->withdrawnField(), "1001");
  for (Gtk::Button* button : {&dialog->closeButton(), &dialog->closeAndPrintButton()}) {
    button->clicked();
    settle();
    EXPECT_EQ(host_->topmost(), dialog);
  }
  EXPECT_EQ(toastTexts(), (std::vector<std::string>(
                              2, "O valor retirado não pode ser maior que o valor contado")));

  // The register is unknown to the repository: the state's error.
  type(dialog->withdrawnField(), "");
  dialog->closeButton().clicked();
  waitFor([&] { return toastTexts().size() == 3; });
  ASSERT_EQ(toastTexts().size(), 3u);
  // Only the start of the message is compared: `rfind` with position 0 matches nowhere but at the
  // beginning.
  EXPECT_EQ(toastTexts().back().rfind("Erro ao fechar caixa", 0), 0u) << toastTexts().back();
  EXPECT_EQ(host_->topmost(), dialog);
  // After a failed attempt the dialog must be usable again, with its closing state ended and the
  // button enabled, or the operator could not try once more.
  EXPECT_FALSE(dialog->closing());
  EXPECT_TRUE(dialog->closeButton().get_sensitive());

  user_.reset();
  // Without this the container could go on serving the user it has already computed, and the
  // missing user would not reach the dialog.
  container_.invalidate(currentUserProvider);
  dialog->closeButton().clicked();
  settle();
  EXPECT_EQ(toastTexts().back(), "Erro: Usuário não configurado");
  dialog->cancelButton().clicked();
  settle();
}

// --- flows -------------------------------------------------------------------------

class CashierFlowsTest : public test::CashierGuiFixture {
 protected:
  // Initialized after the base classes, so the fixture's plain `page_` already exists here. The
  // flows take this context instead of the widget itself.
  std::shared_ptr<WidgetContext> context_ = WidgetContext::of(page_);
};

TEST_F(CashierFlowsTest, ClosingAsksAboutRunningAndDeliveredOrdersFirst) {
  EXPECT_FALSE(runToCompletion(runCloseCashierFlow(context_, container_)))
      << "no register: nothing asked";
  EXPECT_EQ(host_->topmost(), nullptr);

  // In progress: the two running orders and the delivered one not yet
  // finished; a scheduled order is not.
  const CashierModel register_ = openRegister(1000);
  // Sold with no register id, so these payments do not enter the open register; that is why the
  // closing dialog further down still expects 1000 cents, the opening amount alone.
  sell(std::nullopt, "running-1", 1000, 1000, "money", "preparing");
  sell(std::nullopt, "running-2", 1000, 1000, "money", "ready");
  sell(std::nullopt, "later", 1000, 1000, "money", "scheduled");
  OrderModel delivered = sell(std::nullopt, "delivered", 1000, 1000, "money", "delivery");
  // The order keeps its "delivery" status and gains a delivery time, which puts it in both
  // questions: it is one of the three open orders and the single delivered one.
  delivered.deliveredAt = now();
  await(container_.read(orderRepositoryProvider)->saveOrder(delivered));

  // Each round goes one question further before backing out: at the first question, at the second,
  // then in the closing dialog. All three end in false and change nothing, so the next round meets
  // the same counts.
  for (const char* answerAt : {"first", "second", "none"}) {
    auto closing = runCloseCashierFlow(context_, container_);
    settle();
    EXPECT_EQ(topTitle(), "Pedidos em aberto");
    EXPECT_TRUE(
        showsText("Existem 3 pedidos em aberto. Os que forem finalizados depois entram "
                  "no próximo caixa. Fechar mesmo assim?"));
    if (std::string(answerAt) == "first") {
      click("Voltar");
      EXPECT_FALSE(runToCompletion(std::move(closing)));
      continue;
    }
    // Agreeing to the first question leads to the second; the dialog with the amounts comes only
    // after both.
    click("Fechar caixa");
    EXPECT_EQ(topTitle(), "Entregues sem finalizar");
    EXPECT_TRUE(showsText(
        "Existe 1 pedido entregue pelo motoboy ainda não finalizado. Fechar mesmo assim?"));
    if (std::string(answerAt) == "second") {
      click("Voltar");
      EXPECT_FALSE(runToCompletion(std::move(closing)));
      continue;
    }
    click("Fechar caixa");
    auto* dialog = dynamic_cast<CloseCashierDialog*>(host_->topmost());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->countedField().get_text(), "10,00");
    dialog->cancelButton().clicked();
    EXPECT_FALSE(runToCompletion(std::move(closing)));
  }
  EXPECT_TRUE(cashier().state().hasOpenCashier());
  EXPECT_EQ(state().cashier->id, register_.id);
}

TEST_F(CashierFlowsTest, AStaleRegisterIsOfferedForClosingBeforeOpening) {
  // Taken once, so both registers below are aged from the same moment. Nothing here books a
  // movement, so the first one stays at exactly 24 hours.
  const UtcTime at = now();
  storedRegister("exactly-a-day", at - std::chrono::hours(24));
  {
    // Open exactly 24 hours: not stale, straight to the opening dialog.
    auto opening = runOpenCashierFlow(context_, container_);
    settle();
    ASSERT_NE(dynamic_cast<OpenCashierDialog*>(host_->topmost()), nullptr);
    click("Cancelar");
    EXPECT_EQ(runToCompletion(std::move(opening)), std::nullopt);
  }
  // At 30 hours this one is past the limit, so from here on the flow asks about it before it
  // offers a new opening.
  storedRegister("stale", at - std::chrono::hours(30));
  {
    // "Fechar caixa", then leaving the closing dialog: no opening dialog.
    auto opening = runOpenCashierFlow(context_, container_);
    settle();
    EXPECT_EQ(topTitle(), "Caixa anterior aberto");
    click("Fechar caixa");
    ASSERT_NE(dynamic_cast<CloseCashierDialog*>(host_->topmost()), nullptr);
    click("Cancelar");
    // Leaving the closing dialog ends the whole flow with no register, instead of falling through
    // to an opening while the old one is still open.
    EXPECT_EQ(runToCompletion(std::move(opening)), std::nullopt);
    EXPECT_EQ(host_->topmost(), nullptr);
  }
  {
    // "Depois": a new register opens, the stale one stays open.
    auto opening = runOpenCashierFlow(context_, container_);
    settle();
    EXPECT_EQ(topTitle(), "Caixa anterior aberto");
    click("Depois");
    auto* dialog = dynamic_cast<OpenCashierDialog*>(host_->topmost());
    ASSERT_NE(dialog, nullptr);
    type(dialog->amountField(), "500");
    dialog->actions().confirmButton().clicked();
    // The flow's result is the register just opened, so its id has to differ from the stale one.
    const std::optional<CashierModel> opened = runToCompletion(std::move(opening));
    ASSERT_TRUE(opened.has_value());
    EXPECT_NE(opened->id, "stale");
    // Read back from the repository, since the flow's result says nothing about the register that
    // was put off.
    EXPECT_TRUE(container_.read(cashierRepositoryProvider)->getById("stale")->isOpen());
  }
}

// --- movement dialogs --------------------------------------------------------------

class CashierMovementDialogTest : public test::CashierGuiFixture {};

// Goes through the refusals in the order the dialog meets them: empty amount, zero amount, then no
// open register. The first two show under the field without a toast, so the toast list holds
// exactly one entry at the end. The dialog stays open throughout and the same press succeeds once
// a register exists.
TEST_F(CashierMovementDialogTest, AmountChecksAndAClosedRegister) {
  auto shown = SangriaDialog::show(page_, container_);
  settle();
  auto* dialog = dynamic_cast<CashierMovementDialog*>(host_->topmost());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->description().get_buffer()->get_text(), "Sangria");
  EXPECT_TRUE(unresolvedIcons(*dialog).empty());
  screenshot("cashier_sangria_dialog");
  for (const auto& [typed, problem] : std::vector<std::pair<std::string, std::string>>{
           {"", "Informe o valor"}, {"0", "Valor deve ser maior que zero"}}) {
    type(dialog->amount().entry(), typed);
    click("Registrar");
    EXPECT_EQ(dialog->amount().errorLabel().get_text(), problem);
  }
  // One cent is the smallest amount that passes the field's check, so the press gets as far as the
  // missing register.
  type(dialog->amount().entry(), "1");
  click("Registrar");
  EXPECT_EQ(toastTexts(),
            (std::vector<std::string>{"Erro ao registrar sangria: Caixa não está aberto"}));
  EXPECT_TRUE(queued("cashier-movements").empty());
  EXPECT_EQ(host_->topmost(), dialog);

  // Opened with zero so that no opening movement is queued; the single record found below is then
  // the sangria itself. The dialog was opened earlier and still picks up the new register.
  openRegister(0);
  click("Registrar");
  EXPECT_TRUE(runToCompletion(std::move(shown)));
  const auto written = queued("cashier-movements");
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].at("amount_cents").as_int64(), 1);
  EXPECT_EQ(written[0].at("description").as_string(), "Sangria");
}

// The payment method's check runs on "Registrar": the dialog opens without
// its red text, a press with no method chosen shows it under the drop-down
// and writes nothing, and choosing a method takes it away.
TEST_F(CashierMovementDialogTest, ThePaymentCheckWaitsForRegistrar) {
  openRegister(0);
  offerCashHere(container_);
  auto shown = NewCashierMovementDialog::show(page_, container_);
  settle();
  auto* dialog = dynamic_cast<CashierMovementDialog*>(host_->topmost());
  ASSERT_NE(dialog, nullptr);
  waitFor([&] { return dialog->paymentChoice().get_mapped(); });
  ASSERT_TRUE(dialog->paymentChoice().get_mapped());
  // Looks for a mapped label, as the text may exist in a hidden label before the check has run.
  const auto checkShown = [&] {
    bool shownText = false;
    visit(*dialog, [&](Gtk::Widget& w) {
      auto* label = dynamic_cast<Gtk::Label*>(&w);
      shownText = shownText || (label != nullptr && label->get_mapped() &&
                                label->get_text() == "Selecione uma forma de pagamento");
    });
    return shownText;
  };
  EXPECT_FALSE(checkShown()) << "nothing is checked before \"Registrar\"";
  type(dialog->amount().entry(), "500");
  EXPECT_FALSE(checkShown());
  screenshot("cashier_movement_dialog_opened");

  // Later counts are compared with this one, so the test does not depend on what the opening
  // queued.
  const std::size_t written = queued("cashier-movements").size();
  pressWithPointer("Registrar");
  EXPECT_TRUE(checkShown());
  // Red, as the amount's own check is.
  type(dialog->amount().entry(), "");
  pressWithPointer("Registrar");
  ASSERT_TRUE(dialog->amount().errorLabel().get_mapped());
  Gtk::Label* check = nullptr;
  visit(*dialog, [&](Gtk::Widget& w) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&w);
        label != nullptr && label->get_text() == "Selecione uma forma de pagamento") {
      check = label;
    }
  });
  ASSERT_NE(check, nullptr);
  const auto colourOf = [](Gtk::Widget& widget) {
    // The colour is resolved through the style context for the widget's present state, so it is
    // the one GTK draws with and not just the name of a style class.
    return widget.get_style_context()->get_color(widget.get_state_flags()).to_string().raw();
  };
  EXPECT_EQ(colourOf(*check), colourOf(dialog->amount().errorLabel()));
  // The amount is put back so that the payment method is again the one thing missing for the final
  // press.
  type(dialog->amount().entry(), "500");
  EXPECT_EQ(queued("cashier-movements").size(), written);
  EXPECT_TRUE(toastTexts().empty()) << "the text under the drop-down says it";
  EXPECT_EQ(host_->topmost(), dialog);
  screenshot("cashier_movement_dialog_no_method");

  dialog->paymentChoice().set_active_id("pm-cash");
  settle();
  EXPECT_FALSE(checkShown());
  pressWithPointer("Registrar");
  EXPECT_TRUE(runToCompletion(std::move(shown)));
  // Exactly one more record: the refused presses left nothing behind that a later success would
  // send along.
  EXPECT_EQ(queued("cashier-movements").size(), written + 1);
}

// Escape leaves either dialog, as the frame's close button does, with
// nothing written and false for the caller.
TEST_F(CashierMovementDialogTest, EscapeLeavesTheDialogWithNothingWritten) {
  openRegister(0);
  offerCashHere(container_);
  // The window needs the keyboard focus before the key press below can reach the dialog.
  test::giveKeyboardFocus(*window_);
  using Show = Task<bool> (*)(Gtk::Widget&, ProviderContainer&);
  // Both `show` functions have the same signature, so one loop covers the two dialogs. The first
  // round must leave no dialog and no record, or the second would start from a different state.
  for (const auto& [name, show] : std::vector<std::pair<std::string, Show>>{
           {"Nova Movimentação", &NewCashierMovementDialog::show},
           {"Sangria", &SangriaDialog::show}}) {
    SCOPED_TRACE(name);
    auto shown = show(page_, container_);
    settle();
    auto* dialog = dynamic_cast<CashierMovementDialog*>(host_->topmost());
    ASSERT_NE(dialog, nullptr);
    // A valid amount is typed first, so the empty queue shows that Escape discards the entry
    // rather than that there was nothing to write.
    type(dialog->amount().entry(), "500");
    test::pressKey(*window_, GDK_KEY_Escape);
    settle();
    ASSERT_EQ(host_->topmost(), nullptr) << "Escape closes the dialog";
    EXPECT_FALSE(runToCompletion(std::move(shown)));
    EXPECT_TRUE(queued("cashier-movements").empty());
  }
}

// --- history -----------------------------------------------------------------------

class CashierHistoryDialogTest : public test::CashierGuiFixture {};

TEST_F(CashierHistoryDialogTest, PagesOfThirtyNewestFirst) {
  const UtcTime start = UtcDateTimeConverter::fromJson("2026-01-01T08:00:00Z");
  for (int i = 0; i < 31; ++i) {
    // Register i opens at 08:00 on day i and closes ten hours later, counting 1000 * i cents;
    // "closed-0" has no count at all. There are 31 of them, one more than a page.
    storedRegister("closed-" + std::to_string(i), start + std::chrono::hours(24 * i),
                   start + std::chrono::hours(24 * i + 10),
                   i == 0 ? std::nullopt : std::optional<std::int64_t>(1000 * i));
  }
  // The latest of all by opening time, yet it must not appear: the first entry below is
  // "closed-30", because the history lists closed registers.
  storedRegister("open-now", start + std::chrono::hours(24 * 40));
  auto shown = CashierHistoryDialog::show(page_, container_);
  settle();
  auto* dialog = dynamic_cast<CashierHistoryDialog*>(host_->topmost());
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->cashiers().size(), 30u);
  EXPECT_EQ(dialog->cashiers().front().id, "closed-30");
  EXPECT_TRUE(dialog->hasMore());
  auto adjustment = dialog->scroller().get_vadjustment();
  // Scrolling to the end is what loads the next page. GTK limits the value to the upper bound less
  // the visible height, so asking for the upper bound lands at the bottom.
  adjustment->set_value(adjustment->get_upper());
  settle();
  ASSERT_EQ(dialog->cashiers().size(), 31u);
  EXPECT_EQ(dialog->cashiers().back().id, "closed-0");
  EXPECT_FALSE(dialog->hasMore());
  // Only "closed-0" can show this amount; a missing count reads as zero instead of leaving the row
  // blank.
  EXPECT_TRUE(showsText("R$\u00A00,00")) << "a register without a counted amount";
  click("Fechar");
  EXPECT_EQ(runToCompletion(std::move(shown)), std::nullopt);

  // With no active store the dialog shows the same empty text as a store without closed registers,
  // and as this is not an error there is no retry button.
  store_.reset();
  container_.invalidate(activeStoreIdProvider);
  auto none = CashierHistoryDialog::show(page_, container_);
  settle();
  EXPECT_TRUE(showsText("Nenhum caixa fechado encontrado"));
  EXPECT_EQ(button("Tentar novamente"), nullptr);
  click("Fechar");
  EXPECT_EQ(runToCompletion(std::move(none)), std::nullopt);
}

// An open register beside the navigation rail fits the default, the
// narrowest wide and the smallest window.
TEST_F(CashierPageTest, AnOpenRegisterFitsEveryWindowBesideTheRail) {
  // An opened register gives the wide page its summary column, which makes it a tighter fit than
  // the closed one.
  openRegister(15000);
  settle();
  test::expectFitsEverySize(
      *window_, [&] { settle(); },
      [&](const test::FitSize& size) { screenshot(std::string("fit_cashier_") + size.name); });
}

}  // namespace
}  // namespace cashier_page_test
}  // namespace pdv
