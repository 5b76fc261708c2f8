// The live values around the cash register: the store's flag, the movement
// list of the register shown, the report figures, and the seams other
// features read.

#include "pdv/cashier/cashier_providers.h"

#include <gtest/gtest.h>

#include "core/models/store/store_model.h"
#include "core/repositories/order_repository.h"
#include "core/repositories/store_repository.h"
#include "pdv/cashier/cashier_report_providers.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/ports/cashier_notifier_port.h"
#include "pdv/workflow/ports/cash_register_port.h"
#include "tests/pdv/cashier/cashier_fixture.h"

namespace pdv {
namespace cashier_providers_test {
namespace {

using namespace std::chrono_literals;

class CashierProvidersTest : public test::CashierFixture {
 protected:
  // Upserts one store record under the fixture's store id; an empty optional is written as false.
  void storeWithCashier(std::optional<bool> enabled) {
    auto store = std::make_shared<StoreModel>();
    store->id = test::kStore;
    store->tenantId = test::kTenant;
    store->config.cashier.enabled = enabled.value_or(false);
    // The counter makes each save later than the one before even when the test clock stands still:
    // the first call stamps now plus 1 s, the second now plus 2 s.
    store->updatedAt = now() + std::chrono::seconds(++storeVersion_);
    container_.read(storeRepositoryProvider)->saveAllFromSyncWithUpsert({store});
    // The notice goes out after the save, so a reader it wakes finds the new record.
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::stores);
  }
  // Subtotal and total are the same figure, so an order made here carries no fees or discount. The
  // id has to match the order id booked on the movements, otherwise the report goes on counting
  // that order as missing.
  void orderArrives(const std::string& id, const std::string& type, std::int64_t total) {
    auto order = std::make_shared<OrderModel>();
    order->id = id;
    order->tenantId = test::kTenant;
    order->storeId = test::kStore;
    order->type = type;
    order->subTotalCents = total;
    order->totalPriceCents = total;
    order->updatedAt = now();
    container_.read(orderRepositoryProvider)->saveAllFromSyncWithUpsert({order});
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::orders);
  }
  bool settle(const std::function<bool()>& done) { return test::pumpUntil(done); }

  // Keeps the list's own order, so comparing the result checks the sorting as well as the amounts.
  static std::vector<std::int64_t> amounts(const CashierMovementList& movements) {
    std::vector<std::int64_t> out;
    for (const auto& m : movements) {
      out.push_back(m->amountCents);
    }
    return out;
  }

  int storeVersion_ = 0;
};

TEST_F(CashierProvidersTest, TheStoresCashierFlagIsReadFromItsRecord) {
  // Only emissions that hold a value are recorded; loading and error states leave the list alone,
  // so its length counts the delivered flags.
  std::vector<bool> streamed;
  ProviderSubscription listening = container_.listen(
      activeStoreCashierFlagStreamProvider,
      [&](const AsyncValue<bool>& flag) {
        if (flag.hasValue()) {
          streamed.push_back(flag.value());
        }
      },
      true);
  ASSERT_TRUE(settle([&] { return !streamed.empty(); }));
  EXPECT_EQ(streamed, std::vector<bool>{false}) << "no store record";
  EXPECT_FALSE(await(container_.read(activeStoreCashierEnabledProvider.future())));
  EXPECT_EQ(container_.read(activeStoreCashierEnabledStreamProvider), false);

  storeWithCashier(std::nullopt);
  container_.invalidate(activeStoreCashierEnabledProvider);
  EXPECT_FALSE(await(container_.read(activeStoreCashierEnabledProvider.future())))
      << "a record without the flag";
  storeWithCashier(true);
  // The earlier save with the flag off must not have added a second false: going from {false}
  // straight to {false, true} shows that an unchanged value is not delivered again.
  ASSERT_TRUE(settle([&] { return streamed.size() == 2; }));
  EXPECT_EQ(streamed, (std::vector<bool>{false, true})) << "re-read on a change of stores";
  EXPECT_EQ(container_.read(activeStoreCashierEnabledStreamProvider), true);
  container_.invalidate(activeStoreCashierEnabledProvider);
  EXPECT_TRUE(await(container_.read(activeStoreCashierEnabledProvider.future())));
  EXPECT_TRUE(await(container_.read(cashRegisterPortProvider)->cashierEnabled()));

  // Without an active store there is no cash register control.
  activeStore_.reset();
  container_.invalidate(activeStoreIdProvider);
  // The last recorded value was true, so this can only pass on a fresh emission.
  ASSERT_TRUE(settle([&] { return streamed.back() == false; }));
  EXPECT_FALSE(await(container_.read(activeStoreCashierEnabledProvider.future())));
}

TEST_F(CashierProvidersTest, TheMovementListFollowsTheRegisterShown) {
  std::vector<CashierMovementList> seen;
  ProviderSubscription listening = container_.listen(
      cashierCashierMovementsProvider,
      [&](const AsyncValue<CashierMovementList>& list) {
        if (list.hasValue()) {
          seen.push_back(list.value());
        }
      },
      true);
  ASSERT_TRUE(settle([&] { return !seen.empty(); }));
  EXPECT_TRUE(seen.back().empty()) << "no register";

  // Opening books a movement of the opening amount, which is why 1000 and 2000 turn up in the
  // lists below.
  const CashierModel old = open(1000);
  time_->advance(1min);
  // The last argument leaves a movement of 400 on the old register, the newest one there when its
  // history is viewed further down.
  ASSERT_TRUE(await(cashier().closeCashier(old, 1000, test::kUser, test::kUserName, 400)));
  time_->advance(1h);
  const CashierModel current = open(2000);
  ASSERT_TRUE(settle([&] { return amounts(seen.back()) == std::vector<std::int64_t>{2000}; }));

  time_->advance(1min);
  book(current, "sale", "entry", "pix", 700);
  ASSERT_TRUE(settle([&] { return seen.back().size() == 2; })) << "live for the open register";
  EXPECT_EQ(amounts(seen.back()), (std::vector<std::int64_t>{700, 2000})) << "newest first";

  cashier().viewHistoricalCashier(*stored(old.id));
  ASSERT_TRUE(settle([&] { return amounts(seen.back()) == std::vector<std::int64_t>{400, 1000}; }));
  const std::size_t reads = seen.size();
  book(current, "sale", "entry", "pix", 900);
  // The check is that nothing is delivered, so it has to wait for idle; comparing the counts
  // earlier could pass merely because an update was still on its way.
  ASSERT_TRUE(test::pumpUntilIdle());
  EXPECT_EQ(seen.size(), reads) << "a viewed register is read once";

  cashier().clearHistoricalView();
  // The open register's 2000 and 700, plus the 900 booked while the old one was shown.
  ASSERT_TRUE(settle([&] { return seen.back().size() == 3; }));
}

TEST_F(CashierProvidersTest, ReportFiguresFollowMovementsAndOrders) {
  std::optional<CashierReport> report;
  std::optional<CashierSalesTotals> totals;
  // The outer optional is empty until the listener is first called; the inner one is the
  // provider's own answer, which may be that there is no report.
  std::optional<std::optional<CashierOrderTypeReport>> byType;
  ProviderSubscription a = container_.listen(
      cashierReportProvider, [&](const CashierReport& r) { report = r; }, true);
  ProviderSubscription b = container_.listen(
      cashierSalesTotalsProvider, [&](const CashierSalesTotals& t) { totals = t; }, true);
  ProviderSubscription c = container_.listen(
      cashierOrderTypeReportProvider,
      [&](const std::optional<CashierOrderTypeReport>& r) { byType = r; }, true);
  EXPECT_EQ(container_.read(cashierPaymentSummaryProvider).size(), 0u);

  const CashierModel opened = open(10000);
  book(opened, "sale", "entry", "money", 5000, "o1");
  book(opened, "change", "withdrawal", "money", 1500, "o1");
  book(opened, "sale", "entry", "credit_card", 3000, "o2");
  book(opened, "sangria", "withdrawal", "money", 2000);
  ASSERT_TRUE(settle([&] { return totals && totals->orderCount == 2; }));
  // 10000 opening + 5000 sale - 1500 change - 2000 sangria; the card sale stays out.
  EXPECT_EQ(report->expectedCashCents, 11500);
  // o1 nets 3500 after its change and o2 3000, so 6500 over 2 orders.
  EXPECT_EQ(totals->averageTicketCents, 3250);
  // The movements name o1 and o2, but neither order record is stored yet.
  ASSERT_TRUE(settle([&] { return byType && *byType && (*byType)->missingOrderCount == 2; }));

  orderArrives("o1", "delivery", 3500);
  ASSERT_TRUE(settle([&] { return (*byType)->missingOrderCount == 1; }));
  ASSERT_EQ((*byType)->summaries.size(), 1u);
  EXPECT_EQ((*byType)->summaries[0].type, OrderType::delivery);
  EXPECT_EQ((*byType)->summaries[0].totalCents, 3500);
  orderArrives("o2", "table", 3000);
  ASSERT_TRUE(settle([&] { return (*byType)->isComplete(); }));
  EXPECT_EQ((*byType)->summaries.size(), 2u);
}

TEST_F(CashierProvidersTest, TheSeamsOfOtherFeaturesReachTheNotifier) {
  std::shared_ptr<CashRegisterPort> registers = container_.read(cashRegisterPortProvider);
  std::shared_ptr<CashierNotifierPort> opening = container_.read(cashierNotifierPortProvider);

  const std::optional<CashierModel> opened =
      await(opening->openCashier(2500, test::kStore, test::kTenant, test::kUser, "Ana"));
  ASSERT_TRUE(opened);
  EXPECT_FALSE(opening->error());
  await(registers->loadOpenCashier(test::kStore, test::kUser));
  ASSERT_TRUE(registers->currentCashier());
  EXPECT_EQ(registers->currentCashier()->id, opened->id);
  // The lookup is per user: u2 has no open register, so the one loaded before is dropped from the
  // state. The status sheet check below starts from there.
  await(registers->loadOpenCashier(test::kStore, "u2"));
  EXPECT_FALSE(registers->currentCashier());

  failDiskAfter(0);
  // A failed save comes back as an empty result with the text in error(), not as an exception.
  EXPECT_FALSE(await(opening->openCashier(0, test::kStore, test::kTenant, test::kUser, "Ana")));
  EXPECT_EQ(opening->error(),
            "Erro ao abrir caixa: DatabaseException: Falha ao salvar Cashier (SAVE_FAILED)");
  healDisk();

  // The terminal status sheet: the open register's expected cash and count.
  std::optional<StatusSheetCashier> sheet;
  ProviderSubscription listening = container_.listen(
      statusSheetCashierProvider, [&](const std::optional<StatusSheetCashier>& s) { sheet = s; },
      true);
  EXPECT_FALSE(sheet) << "no open register in the state";
  await(cashier().loadOpenCashier(test::kStore, test::kUser));
  book(*opened, "others", "withdrawal", "money", 300);
  ASSERT_TRUE(settle([&] { return sheet && sheet->movementCount == 2; }));
  // 2500 opening less the 300 withdrawn; the two movements are the opening and that withdrawal.
  EXPECT_EQ(sheet->expectedCashCents, 2200);
  EXPECT_EQ(sheet->userName, "Ana");
  EXPECT_EQ(sheet->openedAt, opened->openDate);
}

}  // namespace
}  // namespace cashier_providers_test
}  // namespace pdv
