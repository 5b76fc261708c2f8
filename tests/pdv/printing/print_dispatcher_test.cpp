/*
 * Runs the print dispatcher against a fake print client program and checks both the payloads that
 * program receives and the result reported for each job. The fixture wires a real client service,
 * running on a virtual clock, into a dispatcher whose payload sources need no session. A test
 * scripts how the fake answers, runs the dispatcher's task and then reads the recorded calls.
 * Hanging programs are ended by moving the virtual clock past their limit, so no test waits in
 * real time. The last test takes the dispatcher from the providers instead, to cover the payload
 * sources that read the session.
 */
#include "pdv/printing/print_dispatcher.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>

#include "base/time/virtual_time.h"
#include "core/models/json/json_text.h"
#include "core/models/order/order_model.h"
#include "core/models/table/table_model.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/fiscal_document_repository.h"
#include "pdv/session/session_providers.h"
#include "tests/pdv/printing/fake_print_client.h"
#include "tests/pdv/printing/print_test_records.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace print_dispatcher_test {
namespace {

using boost::json::array;
using boost::json::object;
using test::FakePrintClient;
using test::printOrderWith;
using test::runToCompletion;

// The id follows from the number, so 3 gives "t-3".
TableModel tableNumbered(std::int64_t number) {
  TableModel table;
  table.id = "t-" + std::to_string(number);
  table.number = number;
  return table;
}

CashierModel openCashier() {
  return test::printCashier();
}

// The amount is in cents; 2500 is expected as 25.0 in the printed payload.
CashierMovementModel withdrawal() {
  return test::printMovement("sangria", "withdrawal", 2500, "money");
}

class PrintDispatcherTest : public ::testing::Test {
 protected:
  // Declaration order matters from here on: the client is built from the clock and the dispatcher
  // from the client, so each has to come after what it uses.
  FakePrintClient fake_;
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
  std::shared_ptr<PrintClientCliService> client_ = std::make_shared<PrintClientCliService>(time_);
  // The order map is built with empty sources, which is why the tests here expect a branch with an
  // empty name. The freight lookup answers "Centro" for whatever id it is given.
  PrintDispatcher dispatcher_{PrintDispatcherSources{
      .printClient = client_,
      .orderPayload = [](const OrderModel& order) { return orderPrintMap(order, {}); },
      .cashierPayload =
          [](const CashierModel& cashier, const std::vector<CashierMovementModel>& movements,
             std::optional<std::int64_t> counted, const OrdersById& orders) {
            return buildLegacyCashierPrintPayload(cashier, movements, counted, orders, {}, "Loja");
          },
      .movementPayload =
          [](const CashierModel& cashier, const CashierMovementModel& movement) {
            return buildLegacyCashierMovementPrintPayload(cashier, movement, {}, "Loja");
          },
      .freightPlaceName = [](const std::string&) { return std::optional<std::string>("Centro"); },
  }};

  template <class T>
  T run(Task<T> task) {
    // The virtual clock is not handed over, so it stands still and no time limit passes. A job
    // that is meant to hang needs runPastLimits instead.
    return runToCompletion(std::move(task));
  }

  // Lets virtual time pass once `calls` programs have recorded their call.
  template <class T>
  T runPastLimits(Task<T> task, std::size_t calls) {
    // The wait comes first because the clock may run as soon as the task is driven with it. A
    // program that had not yet recorded its call could otherwise be killed before the test could
    // count it.
    EXPECT_TRUE(
        test::pumpUntil([&] { return fake_.calls().size() >= calls; }));
    return runToCompletion(std::move(task), test::kHangGuard, time_.get());
  }
};

TEST_F(PrintDispatcherTest, OrderCopiesRunOneAfterTheOtherWithTheirPayloads) {
  // The line l-5 is already in preparation, so the two new lines count as an addition to a running
  // order.
  OrderModel order = printOrderWith({{"l-5", "preparing"}, {"l-9", "new"}, {"l-1", "new"}});
  order.shippingAddress.emplace();
  order.shippingAddress->freightPlaceId = "place-1";

  const PrintDispatchResult result = run(dispatcher_.printOrder(
      order, {PrintType::order, PrintType::production, PrintType::nfce}, {"l-1", "l-9"}));
  EXPECT_EQ(result, PrintDispatchResult::sent);

  // The copies are recorded in the order in which the types were requested, so the index tells
  // which copy is which.
  const auto calls = fake_.jobCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].at("type"), "order");
  EXPECT_EQ(calls[1].at("type"), "production");
  EXPECT_EQ(calls[2].at("type"), "nfce");
  // The printed map names the delivery place; the caller's order does not.
  const object& map = calls[2].at("payload").as_object();
  EXPECT_EQ(map.at("shipping_address").at("place_name"), "Centro");
  EXPECT_FALSE(order.shippingAddress->placeName.has_value());
  // The id comes from the order itself; the name is empty because the fixture supplies no store.
  EXPECT_EQ(map.at("branch"), (object{{"id", "store-1"}, {"name", ""}}));
  EXPECT_EQ(calls[0].at("payload"), (object{{"order", map}}));
  // The new ids were passed as l-1, l-9 but come out as l-9, l-1, which is the order of the lines
  // in the order.
  EXPECT_EQ(calls[1].at("payload"), (object{{"order", map},
                                            {"items", array{{{"id", "l-9"}}, {{"id", "l-1"}}}},
                                            {"isAddition", true}}));
}

TEST_F(PrintDispatcherTest, NothingToPrintOrNoPrintClientIsNotConfigured) {
  const OrderModel order = printOrderWith({{"l-1", "new"}});
  // An empty list of types, or a table without orders, ends before the program is started, as the
  // empty call list below confirms.
  EXPECT_EQ(run(dispatcher_.printOrder(order, {})), PrintDispatchResult::notConfigured);
  EXPECT_EQ(run(dispatcher_.printTable({}, tableNumbered(3))), TablePrintResult::notConfigured);
  EXPECT_TRUE(fake_.calls().empty());

  // With the program gone, every entry point has to answer notConfigured rather than error.
  fake_.uninstall();
  EXPECT_FALSE(run(dispatcher_.hasConfiguredPrinter()));
  EXPECT_EQ(run(dispatcher_.printOrder(order, {PrintType::order})),
            PrintDispatchResult::notConfigured);
  EXPECT_EQ(run(dispatcher_.printTable({order}, tableNumbered(3))),
            TablePrintResult::notConfigured);
  EXPECT_EQ(run(dispatcher_.printCashier(openCashier(), {})), PrintDispatchResult::notConfigured);
  EXPECT_EQ(run(dispatcher_.printCashierMovement(openCashier(), withdrawal())),
            PrintDispatchResult::notConfigured);
  // A dispatcher built without any sources behaves as if no printer were set up.
  EXPECT_EQ(run(PrintDispatcher().printOrder(order, {PrintType::order})),
            PrintDispatchResult::notConfigured);
}

// Orders and the report count as sent once the print client ran; a cash
// movement only when it printed.
TEST_F(PrintDispatcherTest, ExitCodesMeanDifferentThingsPerJob) {
  // The failing exit code applies to jobs; the check for a printer still answers yes.
  fake_.jobs({{"exit", 1}});
  EXPECT_TRUE(run(dispatcher_.hasConfiguredPrinter()));
  EXPECT_EQ(run(dispatcher_.printOrder(printOrderWith({{"l-1", "new"}}), {PrintType::order})),
            PrintDispatchResult::sent);
  EXPECT_EQ(run(dispatcher_.printCashierMovement(openCashier(), withdrawal())),
            PrintDispatchResult::error);
  fake_.jobs({{"exit", 3}});
  // The last argument is the counted amount in cents, so 1000 shows up as 10.0 in the report's
  // payload.
  EXPECT_EQ(run(dispatcher_.printCashier(openCashier(), {withdrawal()}, 1000)),
            PrintDispatchResult::sent);
  fake_.jobs({{"exit", 0}});
  EXPECT_EQ(run(dispatcher_.printCashierMovement(openCashier(), withdrawal())),
            PrintDispatchResult::sent);

  // The printer check adds no job, so the four entries are the order, the failed movement, the
  // report and the movement that printed.
  const auto calls = fake_.jobCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1].at("type"), "movimentation");
  EXPECT_EQ(calls[1].at("payload").at("movimentation").at("value"), 25.0);
  EXPECT_EQ(calls[2].at("type"), "cashier");
  EXPECT_EQ(calls[2].at("payload").at("resume").at("cashier").at("toldByTheShopkeeper"), 10.0);
}

// A copy that hangs is killed at its limit; the copy after it still prints.
TEST_F(PrintDispatcherTest, HungCopyDoesNotBlockTheNextOne) {
  // Only the order copy hangs; the production copy ends at once with exit code 0.
  fake_.scenario({{"jobs", {{"order", {{"hang", true}}}, {"production", {{"exit", 0}}}}}});
  const OrderModel order = printOrderWith({{"l-1", "new"}});
  // The task is kept in a variable so that the clock can be moved while the first copy is still
  // running.
  Task<PrintDispatchResult> printing =
      dispatcher_.printOrder(order, {PrintType::order, PrintType::production});
  ASSERT_TRUE(test::pumpUntil([&] { return !fake_.calls().empty(); }));
  // The record of the call is copied now because it is what identifies the hung program when the
  // test later asks whether it is gone.
  const object hung = fake_.calls().front();
  // Only its limit passes: letting virtual time run freely until it is gone
  // could also pass the next copy's limit before that copy got to print.
  ASSERT_TRUE(time_->timeUntilNextTimer());
  // Moves the clock by a single timer, the limit of the hung copy, and leaves the next copy its
  // full time.
  time_->advanceToNextTimer();
  ASSERT_TRUE(
      test::pumpUntil([&] { return FakePrintClient::gone(hung); }));
  // One printed copy is enough for the whole request to count as sent.
  EXPECT_EQ(run(std::move(printing)), PrintDispatchResult::sent);
  ASSERT_EQ(fake_.jobCalls().size(), 2u);
  EXPECT_EQ(fake_.jobCalls()[1].at("type"), "production");

  // When no copy prints because they hang, that is an error, not "no
  // printer".
  fake_.jobs({{"hang", true}});
  // The count of 3 covers the two copies recorded above plus the new one, so time starts to pass
  // only after the third program is running.
  EXPECT_EQ(runPastLimits(dispatcher_.printOrder(order, {PrintType::order}), 3),
            PrintDispatchResult::error);
}

TEST_F(PrintDispatcherTest, TableBillOutcomes) {
  const OrderModel order = printOrderWith({{"l-1", "new"}}, "o-1", "table");
  // Each case pairs what the version query answers with what the table job does, the result
  // expected from both, and whether the job may be started at all.
  struct Case {
    object version;
    object job;
    TablePrintResult result;
    bool jobRuns;
  };
  // Version 1.9.0 is the lowest accepted one, with or without a leading v and surrounding blanks.
  // A version query that fails counts as outdated. Once the job runs, exit code 2 means that no
  // order printer is set, while 4 is a plain error.
  const Case cases[] = {
      {{{"stdout", "1.9.0\n"}}, {{"exit", 0}}, TablePrintResult::sent, true},
      {{{"stdout", " v1.9.0 \n"}}, {{"exit", 0}}, TablePrintResult::sent, true},
      {{{"stdout", "1.8.9\n"}}, {{"exit", 0}}, TablePrintResult::printClientOutdated, false},
      {{{"stdout", "v1.8.4\n"}}, {{"exit", 0}}, TablePrintResult::printClientOutdated, false},
      {{{"exit", 1}}, {{"exit", 0}}, TablePrintResult::printClientOutdated, false},
      {{{"stdout", "1.9.0\n"}}, {{"exit", 2}}, TablePrintResult::noOrderPrinter, true},
      {{{"stdout", "2.0.0\n"}}, {{"exit", 4}}, TablePrintResult::error, true},
  };
  for (const Case& c : cases) {
    fake_.scenario({{"version", c.version}, {"jobs", {{"table", c.job}}}});
    // Recorded calls pile up over the cases, so the count is compared with the one before. An
    // outdated client must leave it unchanged, as the job is then never started.
    const std::size_t before = fake_.jobCalls().size();
    EXPECT_EQ(run(dispatcher_.printTable({order, order}, tableNumbered(12))), c.result)
        << toJsonText(c.version) << toJsonText(c.job);
    EXPECT_EQ(fake_.jobCalls().size(), before + (c.jobRuns ? 1 : 0));
  }
  // This is the job of the last case. The same order was passed twice and has to appear twice,
  // since the bill does not merge orders.
  const object payload = fake_.jobCalls().back().at("payload").as_object();
  EXPECT_EQ(payload.at("table"), (object{{"number", 12}}));
  EXPECT_EQ(payload.at("orders").as_array().size(), 2u);

  fake_.scenario({{"jobs", {{"table", {{"hang", true}}}}}});
  const std::size_t calls = fake_.calls().size();
  // Two further calls are awaited, the version query and then the table job, so that the limit
  // that passes is the one of the hanging job.
  EXPECT_EQ(runPastLimits(dispatcher_.printTable({order}, tableNumbered(12)), calls + 2),
            TablePrintResult::error);
}

// The provider's payload sources: the store record (or the user's entry for
// it), the signed-in user and the order's settled note, read when the print
// runs.
TEST_F(PrintDispatcherTest, ProviderBuildsTheOrderMapFromTheSession) {
  AuthUser user;
  user.id = "u-1";
  user.name = "Ana";
  // No store record is put into the container, so the branch name has to come from this entry of
  // the user.
  user.stores = {AuthStore{.id = "store-1", .name = "Filial Centro"}};
  // The container gets the virtual clock too, so that the limits of the print client it builds do
  // not depend on real time.
  ProviderContainer container({
      overrideWithValue(schedulerProvider, std::shared_ptr<Scheduler>(time_)),
      overrideWithValue(currentUserProvider, std::optional<AuthUser>(user)),
  });
  FiscalDocumentModel note;
  note.id = "n-1";
  // Matches the default id of printOrderWith; the note is found through this id.
  note.orderId = "o-1";
  note.statusCurrent = "authorized";
  container.read(fiscalDocumentRepositoryProvider)->apply(note);

  auto dispatcher = container.read(printDispatcherProvider);
  EXPECT_EQ(run(dispatcher->printOrder(printOrderWith({{"l-1", "new"}}), {PrintType::nfce})),
            PrintDispatchResult::sent);
  const object map = fake_.jobCalls().at(0).at("payload").as_object();
  EXPECT_EQ(map.at("branch"), (object{{"id", "store-1"}, {"name", "Filial Centro"}}));
  EXPECT_EQ(map.at("user"), (object{{"id", "u-1"}, {"name", "Ana"}}));
  EXPECT_EQ(map.at("nfce").at("id"), "n-1");
}

}  // namespace
}  // namespace print_dispatcher_test
}  // namespace pdv
