#include <gtest/gtest.h>

#include <memory>

#include "base/time/virtual_time.h"
#include "core/store/preferences_store.h"
#include "pdv/printing/bluetooth_printer_service.h"
#include "pdv/printing/print_spooler_service.h"
#include "tests/pdv/printing/print_test_records.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace bluetooth_printing_test {
namespace {

using test::runToCompletion;

TEST(BluetoothPrinterServiceTest, EveryPrintRendersAndAnswersError) {
  auto preferences = PreferencesStore::inMemory();
  preferences->setString("bt_printer_device", R"({"name":"MPT-II","address":"00:11"})");
  auto repository = std::make_shared<BluetoothPrinterRepository>(preferences);
  int rendered = 0;
  BluetoothPrinterService service(
      repository, BluetoothTicketRenderer{
                      .orderTicket =
                          [&rendered](const OrderModel&) {
                            ++rendered;
                            return Bytes{1};
                          },
                      .productionTicket =
                          [&rendered](const OrderModel&, const std::vector<std::string>&) {
                            ++rendered;
                            return Bytes{2};
                          },
                      .testPage = [] { return Bytes{3}; },
                  });
  const OrderModel order = test::printOrderWith({{"l-1", "new"}});
  EXPECT_EQ(runToCompletion(service.printOrderTicket(order, 2)), BluetoothPrintResult::error);
  EXPECT_EQ(runToCompletion(service.printProductionTicket(order, {"l-1"}, 1)),
            BluetoothPrintResult::error);
  EXPECT_EQ(runToCompletion(service.testPrint()), BluetoothPrintResult::error);
  EXPECT_EQ(rendered, 3);

  service.removePairedDevice();
  EXPECT_FALSE(repository->getDevice().has_value());
}

PrintSpoolerJob spoolerJob(PrintType type) {
  PrintSpoolerJob job;
  job.order = test::printOrderWith({{"l-1", "new"}});
  job.type = type;
  return job;
}

class PrintSpoolerTest : public ::testing::Test {
 protected:
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
  std::vector<std::uint64_t> printed_;
  bool succeed_ = false;
  std::shared_ptr<PrintSpoolerService> spooler_ = std::make_shared<PrintSpoolerService>(
      [this](const PrintSpoolerJob& job) {
        printed_.push_back(job.id);
        return ready(succeed_);
      },
      time_);

  void step() {
    time_->advance(PrintSpoolerService::kInterval);
    test::pumpPending();
  }
};

// Nothing ever puts a job in here, so the loop never wakes: no timer runs
// while the queue is empty.
TEST_F(PrintSpoolerTest, EmptyQueueKeepsNoTimer) {
  std::vector<std::size_t> published;
  Subscription listening = spooler_->jobsStream().listen(
      [&published](const std::vector<PrintSpoolerJob>& jobs) { published.push_back(jobs.size()); });
  spooler_->initialize();
  test::pumpPending();
  EXPECT_EQ(published, std::vector<std::size_t>{0});
  EXPECT_FALSE(spooler_->ticking());
  EXPECT_FALSE(time_->timeUntilNextTimer().has_value());
}

TEST_F(PrintSpoolerTest, JobGivesUpAfterThreeFailuresUntilRetried) {
  test::LogCapture logs;
  spooler_->initialize();
  spooler_->enqueue(spoolerJob(PrintType::production));
  const std::uint64_t id = spooler_->jobs().at(0).id;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(spooler_->ticking()) << i;
    step();
  }
  EXPECT_EQ(printed_.size(), 3u);
  EXPECT_EQ(spooler_->jobs().at(0).status, PrintJobStatus::error);
  EXPECT_EQ(spooler_->jobs().at(0).attempts, 3);
  EXPECT_FALSE(spooler_->ticking());
  EXPECT_TRUE(logs.contains(spdlog::level::warn,
                            "Spooler giving up on production for order o-1 after 3 attempts"));

  succeed_ = true;
  spooler_->retry(id);
  EXPECT_EQ(spooler_->jobs().at(0).status, PrintJobStatus::pending);
  EXPECT_EQ(spooler_->jobs().at(0).attempts, 0);
  step();
  EXPECT_TRUE(spooler_->jobs().empty());
  EXPECT_FALSE(spooler_->ticking());
}

TEST_F(PrintSpoolerTest, StoppedSpoolerPrintsNothing) {
  spooler_->enqueue(spoolerJob(PrintType::order));
  spooler_->initialize();
  spooler_->stop();
  step();
  EXPECT_TRUE(printed_.empty());
  spooler_->remove(spooler_->jobs().at(0).id);
  EXPECT_TRUE(spooler_->jobs().empty());
}

}  // namespace
}  // namespace bluetooth_printing_test
}  // namespace pdv
