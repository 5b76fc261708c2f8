// Opening, closing, withdrawing and loading the operator's cash register,
// checked on what reaches the outgoing queue.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pdv/cashier/cashier_report_service.h"
#include "tests/pdv/cashier/cashier_fixture.h"

namespace pdv {
namespace cashier_notifier_test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Adds nothing to the fixture; it gives these tests their suite name. Each test gets a new
// fixture, and with it an empty queue and a clock back at its start.
class CashierNotifierTest : public test::CashierFixture {};

TEST_F(CashierNotifierTest, OpeningQueuesTheRegisterThenItsOpeningCash) {
  // An opening amount of zero is a valid opening. It writes the register alone, since a movement
  // of 0 would say nothing.
  const CashierModel empty = open(0);
  std::vector<test::QueuedRecord> items = queued();
  ASSERT_EQ(items.size(), 1u) << "no movement for an empty drawer";
  EXPECT_EQ(items[0].resource, "cashiers");
  EXPECT_EQ(textAt(items[0].record, "id"), empty.id);
  EXPECT_EQ(intAt(items[0].record, "open_amount_cents"), 0);

  time_->advance(1min);
  // Opens a second register while the first is still open. That is allowed, and the new one
  // becomes the current one.
  const CashierModel opened = open(5000);
  items = queuedSince(1);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].resource, "cashiers");
  const boost::json::object& record = items[0].record;
  EXPECT_EQ(textAt(record, "id"), opened.id);
  EXPECT_EQ(textAt(record, "tenant_id"), test::kTenant);
  EXPECT_EQ(textAt(record, "store_id"), test::kStore);
  EXPECT_EQ(textAt(record, "user_id"), test::kUser);
  EXPECT_EQ(textAt(record, "user_name"), test::kUserName);
  EXPECT_EQ(intAt(record, "open_amount_cents"), 5000);
  EXPECT_EQ(textAt(record, "open_date"), stamp(now()));
  // The key must be absent, not present with a null value: if_contains() returns a null pointer
  // just when there is no such key.
  EXPECT_EQ(record.if_contains("close_date"), nullptr);
  // The movement refers to the register by id, so it has to be queued after it.
  EXPECT_EQ(items[1].resource, "cashier-movements");
  EXPECT_EQ(withoutId(items[1].record),
            cashRecord(opened.id, "entry", "cashier_opening", "Abertura de caixa", 5000, now()));

  EXPECT_EQ(state().cashier->id, opened.id);
  EXPECT_FALSE(state().isLoading);
  EXPECT_FALSE(state().error);
}

TEST_F(CashierNotifierTest, AFailedOpeningKeepsTheCurrentRegisterAndSaysWhy) {
  const CashierModel current = open(0);

  // Refuses the very first write, so the register itself cannot be saved and nothing is added to
  // the queue.
  failDiskAfter(0);
  EXPECT_FALSE(
      await(cashier().openCashier(100, test::kStore, test::kTenant, test::kUser, test::kUserName)));
  EXPECT_EQ(state().error,
            "Erro ao abrir caixa: DatabaseException: Falha ao salvar Cashier (SAVE_FAILED)");
  EXPECT_EQ(state().cashier->id, current.id);
  EXPECT_FALSE(state().isLoading);

  // The register is stored, its opening cash is not: the register stays.
  failDiskAfter(1);
  EXPECT_FALSE(
      await(cashier().openCashier(100, test::kStore, test::kTenant, test::kUser, test::kUserName)));
  EXPECT_THAT(state().error.value_or(""), StartsWith("Erro ao abrir caixa: "));
  EXPECT_EQ(state().cashier->id, current.id);
  // One register from open(0) and one from the attempt that got through its first write. The
  // stored register is not taken back, but it does not become the current one either, since the
  // opening as a whole failed.
  EXPECT_EQ(queued().size(), 2u);
  EXPECT_EQ(queued()[1].resource, "cashiers");
}

// One closing: the register's money, what is counted and withdrawn, and the
// movements it must write. booked: (operation, kind, payment kind, amount);
// written: (kind, operation, description, amount).
struct ClosingCase {
  const char* why;
  std::int64_t opening;
  // Movements entered between opening and closing, on top of the opening cash that open() writes
  // itself.
  std::vector<std::tuple<const char*, const char*, const char*, std::int64_t>> booked;
  std::int64_t counted;
  std::int64_t withdrawn;
  // In the order they must be queued. The register record that follows them is not listed, which
  // is why the checks expect one item more.
  std::vector<std::tuple<const char*, const char*, const char*, std::int64_t>> written;
};

TEST_F(CashierNotifierTest, ClosingWritesTheWithdrawalAndTheDifferenceThenTheRegister) {
  // The difference is the counted amount minus the expected cash, before the withdrawal is taken
  // into account. In the second case that is 9000 - 10000, a shortage of 1000, whatever is
  // withdrawn. In the card case just money counts: 5000 + 2500 - 500 = 7000, so there is no
  // difference. In the last case the surplus is the full 350 although 100 of it leaves the drawer.
  const ClosingCase cases[] = {
      {"counted as expected, nothing withdrawn", 10000, {}, 10000, 0, {}},
      {"expected 10000, counted 9000, withdrawn 3000",
       10000,
       {},
       9000,
       3000,
       {{"withdrawal", "closing_sangria", "Retirado no fechamento", 3000},
        {"withdrawal", "cashier_closing", "Falta no fechamento", 1000}}},
      {"one cent over",
       10000,
       {},
       10001,
       0,
       {{"entry", "cashier_closing", "Sobra no fechamento", 1}}},
      {"everything counted is withdrawn",
       2000,
       {},
       2000,
       2000,
       {{"withdrawal", "closing_sangria", "Retirado no fechamento", 2000}}},
      {"card, PIX and voucher sales are not in the drawer; change is",
       5000,
       {{"sale", "entry", "credit_card", 4000},
        {"sale", "entry", "pix", 3000},
        {"sale", "entry", "meal_voucher", 2000},
        {"sale", "entry", "money", 2500},
        {"change", "withdrawal", "money", 500}},
       7000,
       0,
       {}},
      {"nothing opened, a surplus found",
       0,
       {},
       350,
       100,
       {{"withdrawal", "closing_sangria", "Retirado no fechamento", 100},
        {"entry", "cashier_closing", "Sobra no fechamento", 350}}},
  };
  for (const ClosingCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Sets the registers of successive cases an hour apart, so that their opening times differ.
    time_->advance(1h);
    const CashierModel opened = open(c.opening);
    for (const auto& [operation, kind, paymentKind, cents] : c.booked) {
      book(opened, operation, kind, paymentKind, cents);
    }
    time_->advance(5min);
    // Taken once before the closing. The clock stands still while the task runs, so the movements
    // and the register must all carry this time.
    const UtcTime closedAt = now();
    // Read after the opening and the bookings, so that what follows this point comes from the
    // closing alone.
    const std::size_t before = queued().size();

    ASSERT_TRUE(await(
        cashier().closeCashier(opened, c.counted, test::kUser, test::kUserName, c.withdrawn)));

    const std::vector<test::QueuedRecord> items = queuedSince(before);
    // An assertion that stops the test, because the loop below indexes items by the length of
    // c.written.
    ASSERT_EQ(items.size(), c.written.size() + 1);
    for (std::size_t i = 0; i < c.written.size(); ++i) {
      const auto& [kind, operation, description, cents] = c.written[i];
      EXPECT_EQ(items[i].resource, "cashier-movements");
      EXPECT_EQ(withoutId(items[i].record),
                cashRecord(opened.id, kind, operation, description, cents, closedAt));
    }
    // With the register last, a closing that breaks off halfway leaves it open and can be tried
    // again.
    EXPECT_EQ(items.back().resource, "cashiers") << "the register is queued last";
    EXPECT_EQ(intAt(items.back().record, "close_amount_cents"), c.counted);
    EXPECT_EQ(textAt(items.back().record, "close_date"), stamp(closedAt));
    EXPECT_EQ(stored(opened.id)->closeAmountCents, c.counted);

    // What stays in the drawer, and what the report compares the count with.
    const CashierMovementList movements = movementsOf(opened.id);
    // The closing movements bring the balance to what is physically left. For the second case:
    // 10000 - 3000 - 1000 = 6000, which is 9000 counted minus 3000 withdrawn.
    EXPECT_EQ(calculateMoneyBalanceCents(movements), c.counted - c.withdrawn);
    const CashierReport report = CashierReportService::calculateCashierReport(movements);
    EXPECT_EQ(report.closingSangriaCents, c.withdrawn);
    // Adds up the closing differences with their sign, a shortage as negative. The report's
    // expected cash leaves out both the withdrawal and the difference, so counted minus expected
    // must give the same figure: 9000 - 10000 = -1000.
    std::int64_t signedDifference = 0;
    for (const auto& movement : movements) {
      if (movement->operation == "cashier_closing") {
        signedDifference +=
            movement->kind == "withdrawal" ? -movement->amountCents : movement->amountCents;
      }
    }
    EXPECT_EQ(c.counted - report.expectedCashCents, signedDifference);

    EXPECT_FALSE(state().cashier) << "the register closed was the current one";
    EXPECT_FALSE(state().isLoading);
    EXPECT_FALSE(state().error);
  }
}

TEST_F(CashierNotifierTest, ClosingRefusalsWriteNothing) {
  const CashierModel opened = open(10000);
  const std::size_t before = queued().size();

  // The withdrawn amount must lie between zero and the counted amount.
  for (std::int64_t withdrawn : {std::int64_t{9001}, std::int64_t{-1}}) {
    EXPECT_FALSE(
        await(cashier().closeCashier(opened, 9000, test::kUser, test::kUserName, withdrawn)));
    EXPECT_EQ(state().error, "O valor retirado não pode passar do valor contado");
    // A refused amount leaves the register current, so the operator can correct the figure and
    // close again.
    EXPECT_EQ(state().cashier->id, opened.id);
  }

  // A register this terminal does not hold.
  CashierModel unknown = opened;
  unknown.id = "cx-unknown";
  EXPECT_FALSE(await(cashier().closeCashier(unknown, 9000, test::kUser, test::kUserName, 3000)));
  EXPECT_EQ(state().error,
            "Erro ao fechar caixa: DatabaseException: Cashier não encontrado (ID: cx-unknown) "
            "(NOT_FOUND)");

  // Closed on another terminal meanwhile: the sync brought the closed record.
  auto closedElsewhere = std::make_shared<CashierModel>(opened);
  closedElsewhere->closeDate = now() + 1min;
  closedElsewhere->closeAmountCents = 10000;
  // Newer than the stored record, so that the sync upsert takes it over the local copy.
  closedElsewhere->updatedAt = now() + 1min;
  container_.read(cashierRepositoryProvider)->saveAllFromSyncWithUpsert({closedElsewhere});
  // The model passed in still looks open. The refusal therefore has to come from the stored record
  // and not from the argument.
  EXPECT_FALSE(await(cashier().closeCashier(opened, 9000, test::kUser, test::kUserName, 3000)));
  EXPECT_EQ(state().error,
            "Erro ao fechar caixa: ValidationException: Caixa já está fechado (ALREADY_CLOSED)");
  EXPECT_FALSE(state().isLoading);
  EXPECT_FALSE(state().cashier) << "no longer the operator's open register";

  // The five refused attempts queued nothing, and a record that arrives by sync is not sent out
  // again.
  EXPECT_EQ(queued().size(), before);
  EXPECT_EQ(movementsOf(opened.id).size(), 1u) << "the opening cash only";
}

TEST_F(CashierNotifierTest, ARetryAfterAFailedClosingWritesOnlyWhatIsMissing) {
  struct Case {
    const char* why;
    // Counts in the order of writing: 0 refuses the withdrawal, 1 lets it through and refuses the
    // shortage, 2 lets both through and refuses the register.
    int writesBeforeFailure;  // of the first attempt (sangria, shortage, register)
    std::int64_t retryCounted;
    std::vector<std::tuple<const char*, const char*, const char*, std::int64_t>> retryWrites;
  };
  // The retry compares what the closing needs with the movements already stored and writes what is
  // left over. In the last case a shortage of 1000 is stored, but 9500 counted against 10000 is a
  // shortage of 500, so an entry of 500 is added: -1000 + 500 = -500. The stored movement is not
  // changed.
  const Case cases[] = {
      {"failed on the register: the retry closes it alone", 2, 9000, {}},
      {"failed on the shortage",
       1,
       9000,
       {{"withdrawal", "cashier_closing", "Falta no fechamento", 1000}}},
      {"failed on the withdrawal",
       0,
       9000,
       {{"withdrawal", "closing_sangria", "Retirado no fechamento", 3000},
        {"withdrawal", "cashier_closing", "Falta no fechamento", 1000}}},
      {"recounted 500 more after the failure: the shortage is corrected",
       2,
       9500,
       {{"entry", "cashier_closing", "Sobra no fechamento", 500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    time_->advance(1h);
    const CashierModel opened = open(10000);
    time_->advance(1min);

    failDiskAfter(c.writesBeforeFailure);
    EXPECT_FALSE(await(cashier().closeCashier(opened, 9000, test::kUser, test::kUserName, 3000)));
    EXPECT_THAT(state().error.value_or(""), StartsWith("Erro ao fechar caixa: "));
    // The register is still open after the failure even when both movements were stored; this is
    // what lets the retry run.
    EXPECT_TRUE(stored(opened.id)->isOpen());
    EXPECT_EQ(state().cashier->id, opened.id);

    healDisk();
    time_->advance(1min);
    // Movements that got through in the first attempt are already in this count, so the items
    // after it belong to the retry.
    const std::size_t before = queued().size();
    EXPECT_TRUE(
        await(cashier().closeCashier(opened, c.retryCounted, test::kUser, test::kUserName, 3000)));
    const std::vector<test::QueuedRecord> items = queuedSince(before);
    ASSERT_EQ(items.size(), c.retryWrites.size() + 1);
    for (std::size_t i = 0; i < c.retryWrites.size(); ++i) {
      const auto& [kind, operation, description, cents] = c.retryWrites[i];
      // Stamped with the time of the retry, a minute after the failed attempt.
      EXPECT_EQ(withoutId(items[i].record),
                cashRecord(opened.id, kind, operation, description, cents, now()));
    }
    EXPECT_EQ(items.back().resource, "cashiers");

    const CashierMovementList movements = movementsOf(opened.id);
    // Holds whichever attempt wrote the movements. For the recount: 10000 - 3000 - 1000 + 500 =
    // 6500, which is 9500 - 3000.
    EXPECT_EQ(calculateMoneyBalanceCents(movements), c.retryCounted - 3000);
    const CashierReport report = CashierReportService::calculateCashierReport(movements);
    EXPECT_EQ(report.closingSangriaCents, 3000);
    // Closing movements from the failed attempt must not change the expected cash; otherwise the
    // retry would work out a wrong difference.
    EXPECT_EQ(report.expectedCashCents, 10000);
  }
}

TEST_F(CashierNotifierTest, TwoClosingsOfOneRegisterWriteOneSet) {
  const CashierModel opened = open(10000);
  const std::size_t before = queued().size();
  // Both closings are started before either is awaited, like a double tap. The second has to find
  // the register closed by the first; if both worked from the open register, the withdrawal and
  // the shortage would be written twice.
  Task<bool> first = cashier().closeCashier(opened, 9000, test::kUser, test::kUserName, 3000);
  Task<bool> second = cashier().closeCashier(opened, 9000, test::kUser, test::kUserName, 3000);
  EXPECT_TRUE(await(std::move(first)));
  EXPECT_FALSE(await(std::move(second)));
  EXPECT_THAT(state().error.value_or(""), HasSubstr("ALREADY_CLOSED"));
  EXPECT_EQ(queuedSince(before).size(), 3u) << "withdrawal, shortage, register";
}

TEST_F(CashierNotifierTest, ClosingAnOldRegisterLeavesTheCurrentOne) {
  const CashierModel old = open(0);
  // Takes the first register past the 24 hours within which one counts as current. It can still be
  // closed when it is passed in directly.
  time_->advance(25h);
  const CashierModel current = open(0);
  ASSERT_TRUE(await(cashier().closeCashier(old, 0, test::kUser, test::kUserName, 0)));
  // Closing clears the current register just when it is the one being closed.
  EXPECT_EQ(state().cashier->id, current.id);
  EXPECT_FALSE(stored(old.id)->isOpen());
}

TEST_F(CashierNotifierTest, OnlyARegisterOpenedWithinTheLastDayIsLoaded) {
  const CashierModel opened = open(0);
  auto load = [&] { await(cashier().loadOpenCashier(test::kStore, test::kUser)); };

  // The limit is inclusive: at exactly 24 hours the register still loads, and the single second
  // added further down makes it stale.
  time_->advance(24h);
  load();
  ASSERT_TRUE(state().cashier);
  EXPECT_EQ(state().cashier->id, opened.id) << "exactly 24 hours old is current";
  EXPECT_TRUE(await(cashier().hasOpenCashierFor(test::kStore, test::kUser)));

  time_->advance(1s);
  load();
  // Loading clears the register the state held before; it does not leave the old one there when
  // nothing is found.
  EXPECT_FALSE(state().cashier) << "24 hours and a second is stale";
  EXPECT_FALSE(await(cashier().hasOpenCashierFor(test::kStore, test::kUser)));
  // A stale register takes no withdrawals either: the call returns false, as it does when no
  // register was opened at all.
  EXPECT_FALSE(await(cashier().withdrawFromOpenCashier(500, "Motoboy", test::kStore, test::kUser,
                                                       test::kUserName)));

  // The newest of the user's registers in that store; not another user's or
  // another store's.
  const CashierModel first = open(0);
  time_->advance(1min);
  const CashierModel newest = open(0);
  load();
  EXPECT_EQ(state().cashier->id, newest.id);
  EXPECT_NE(first.id, newest.id);
  // User and store must both match, as the two checks show by changing one at a time.
  EXPECT_FALSE(await(cashier().hasOpenCashierFor(test::kStore, "u2")));
  EXPECT_FALSE(await(cashier().hasOpenCashierFor("store-2", test::kUser)));
  EXPECT_FALSE(state().isLoading);
  EXPECT_FALSE(state().error);
}

TEST_F(CashierNotifierTest, ACourierPaidFromTheDrawerIsAWithdrawalOfTheOpenRegister) {
  // Without an open register this returns false and queues nothing, so the caller can tell that
  // the payment was not booked.
  EXPECT_FALSE(await(cashier().withdrawFromOpenCashier(1800, "Acerto motoboy João", test::kStore,
                                                       test::kUser, test::kUserName)));
  EXPECT_TRUE(queued().empty());

  const CashierModel opened = open(1000);
  time_->advance(2h);
  ASSERT_TRUE(await(cashier().withdrawFromOpenCashier(1800, "Acerto motoboy João", test::kStore,
                                                      test::kUser, test::kUserName)));
  const std::vector<test::QueuedRecord> items = queued();
  // The register, its opening cash of 1000 and the withdrawal, in that order.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].resource, "cashier-movements");
  EXPECT_EQ(withoutId(items[2].record),
            cashRecord(opened.id, "withdrawal", "others", "Acerto motoboy João", 1800, now()));
  // 1000 in the drawer minus 1800 paid out. The balance may go below zero.
  EXPECT_EQ(calculateMoneyBalanceCents(movementsOf(opened.id)), -800)
      << "the amount is not checked against the drawer";

  // A failed write reaches the caller; the state is left as it was.
  failDiskAfter(0);
  // Unlike openCashier() and closeCashier(), which return false and put the reason into the state,
  // this lets the exception through, so callers have to handle it.
  EXPECT_ANY_THROW(await(cashier().withdrawFromOpenCashier(100, "Motoboy", test::kStore,
                                                           test::kUser, test::kUserName)));
  EXPECT_EQ(state().cashier->id, opened.id);
  EXPECT_FALSE(state().error);
}

TEST_F(CashierNotifierTest, TheViewedRegisterIsSetAndClearedAlone) {
  const CashierModel opened = open(0);
  CashierModel old = opened;
  old.id = "cx-old";
  cashier().viewHistoricalCashier(old);
  EXPECT_EQ(state().viewedCashier->id, "cx-old");
  // shownCashier() prefers the viewed register and falls back to the current one once the view is
  // cleared. The current register stays in place meanwhile.
  EXPECT_EQ(state().shownCashier()->id, "cx-old");
  EXPECT_EQ(state().cashier->id, opened.id);
  cashier().clearHistoricalView();
  EXPECT_FALSE(state().viewedCashier);
  EXPECT_EQ(state().shownCashier()->id, opened.id);
}

TEST(CashierStateTest, CopyWithKeepsWhatIsNotGivenAndFlagsWin) {
  CashierModel a;
  a.id = "a";
  CashierModel b;
  b.id = "b";
  // Every field is filled, so a copy that loses one of them shows up below.
  const CashierState start{a, b, true, std::string("falhou")};
  const CashierState same = start.copyWith({});
  EXPECT_EQ(same.cashier->id, "a");
  EXPECT_EQ(same.viewedCashier->id, "b");
  EXPECT_TRUE(same.isLoading);
  EXPECT_EQ(same.error, "falhou");

  // Gives a new value and the matching clear flag together for the cashier and the error; the flag
  // wins in both. isLoading is not given and so stays true.
  const CashierState cleared = start.copyWith({.cashier = b,
                                               .error = "outro",
                                               .clearCashier = true,
                                               .clearViewedCashier = true,
                                               .clearError = true});
  EXPECT_FALSE(cleared.cashier);
  EXPECT_FALSE(cleared.viewedCashier);
  EXPECT_FALSE(cleared.error);
  EXPECT_TRUE(cleared.isLoading);

  CashierModel closed = a;
  // The value is just the epoch. Having a close date at all is what makes a register closed,
  // whatever the date.
  closed.closeDate = UtcTime{};
  const CashierState withClosed{closed, {}, false, {}};
  const CashierState withOpen{a, {}, false, {}};
  // A register in the state is not enough for hasOpenCashier(): a closed one gives false.
  EXPECT_FALSE(withClosed.hasOpenCashier());
  EXPECT_TRUE(withOpen.hasOpenCashier());
}

}  // namespace
}  // namespace cashier_notifier_test
}  // namespace pdv
