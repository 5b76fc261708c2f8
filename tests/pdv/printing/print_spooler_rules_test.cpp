/*
 * Checks the texts shown for a queued print job and the queue operations behind them. The first
 * test formats hand-made jobs; the second runs a real spooler on a virtual clock with a print
 * function that always fails. That job goes from pending through its attempts to error, is retried
 * and is then removed, while a listener records each queue the spooler publishes.
 */
#include "pdv/printing/print_spooler_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "base/time/virtual_time.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace print_spooler_rules_test {
namespace {

PrintSpoolerJob spoolerJob(PrintJobStatus status, int attempts, PrintType type) {
  PrintSpoolerJob job;
  // The control number is what the card titles show after the "#".
  job.order.control = "42";
  job.status = status;
  job.attempts = attempts;
  job.type = type;
  return job;
}

TEST(PrintSpoolerRulesTest, CardsTellStatusKindAndAttempts) {
  struct Case {
    PrintSpoolerJob job;
    std::string title;
    std::string subtitle;
    bool retry;
  };
  // The title depends on the kind of copy and the subtitle on status and attempts. A retry is
  // offered for the error status whatever the count, so 2 of 3 attempts offers it as well.
  const Case cases[] = {
      {spoolerJob(PrintJobStatus::pending, 0, PrintType::order), "Pedido #42 — Pedido",
       "Pendente (tentativas: 0/3)", false},
      {spoolerJob(PrintJobStatus::printing, 1, PrintType::production),
       "Pedido #42 — Ordem de Produção", "Imprimindo (tentativas: 1/3)", false},
      {spoolerJob(PrintJobStatus::error, 3, PrintType::cashier), "Pedido #42 — Caixa",
       "Erro (tentativas: 3/3)", true},
      {spoolerJob(PrintJobStatus::error, 2, PrintType::nfce), "Pedido #42 — Nota Fiscal",
       "Erro (tentativas: 2/3)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(printSpoolerJobTitle(c.job), c.title);
    EXPECT_EQ(printSpoolerJobSubtitle(c.job), c.subtitle);
    EXPECT_EQ(printSpoolerJobLook(c.job.status).retryOffered, c.retry);
  }
}

// The page's operations on the queue: a job that failed three times is
// "Erro" with 3 of 3; retried it is pending with none; removing the last
// job publishes the empty queue.
TEST(PrintSpoolerRulesTest, RetryAndRemoveRepublishTheQueue) {
  auto time = std::make_shared<VirtualTime>();
  auto spooler = std::make_shared<PrintSpoolerService>(
      [](const PrintSpoolerJob&) { return ready(false); }, time);
  // Declared before the subscription, whose callback writes to it, so that it is destroyed after
  // the subscription.
  std::vector<std::vector<PrintSpoolerJob>> seen;
  Subscription listening = spooler->jobsStream().listen(
      [&](const std::vector<PrintSpoolerJob>& jobs) { seen.push_back(jobs); });
  spooler->initialize();
  spooler->enqueue(spoolerJob(PrintJobStatus::pending, 0, PrintType::production));
  // The clock is passed along so that the time between attempts goes by at once; the job turns to
  // error after the third failure.
  ASSERT_TRUE(
      test::pumpUntil([&] { return spooler->jobs().front().status == PrintJobStatus::error; },
                      test::kHangGuard, time.get()));
  EXPECT_EQ(printSpoolerJobSubtitle(spooler->jobs().front()), "Erro (tentativas: 3/3)");
  // The queue is stopped before the retry. Otherwise the job could be tried again and its count of
  // 0 would no longer hold.
  spooler->stop();
  // The id is read from the queued job because the helper that built it sets none.
  const std::uint64_t id = spooler->jobs().front().id;
  spooler->retry(id);
  EXPECT_EQ(printSpoolerJobSubtitle(spooler->jobs().front()), "Pendente (tentativas: 0/3)");
  spooler->remove(id);
  // Lets pending deliveries to the listener run; the last published queue is read only after that.
  test::pumpPending();
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.back().empty());
  EXPECT_TRUE(spooler->jobs().empty());
}

}  // namespace
}  // namespace print_spooler_rules_test
}  // namespace pdv
