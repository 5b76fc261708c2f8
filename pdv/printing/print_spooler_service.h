#pragma once
// The queue of Bluetooth tickets waiting to be printed, retried up to three
// times. Nothing in this desktop build puts a job into it; its loop runs
// only while it holds a job that waits.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/async/value.h"
#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "core/constants/enums.h"
#include "core/models/order/order_model.h"

namespace spdlog {
class logger;
}

namespace pdv {

enum class PrintJobStatus { pending, printing, error };

struct PrintSpoolerJob {
  std::uint64_t id = 0;  // given by the spooler
  OrderModel order;
  PrintType type = PrintType::order;
  std::vector<std::string> additionItemIds;
  PrintJobStatus status = PrintJobStatus::pending;
  int attempts = 0;
};

class PrintSpoolerService : public std::enable_shared_from_this<PrintSpoolerService> {
 public:
  static constexpr int kMaxAttempts = 3;
  static constexpr std::chrono::seconds kInterval{1};

  using PrintCallback = std::function<Task<bool>(const PrintSpoolerJob& job)>;

  PrintSpoolerService(PrintCallback print, std::shared_ptr<Scheduler> scheduler);

  // Lets the loop run: one job a second while some job is pending.
  void initialize();
  void stop();
  void dispose() { stop(); }

  // Puts a job at the end of the queue.
  void enqueue(PrintSpoolerJob job);
  // Back to pending with no attempts.
  void retry(std::uint64_t jobId);
  void remove(std::uint64_t jobId);

  std::vector<PrintSpoolerJob> jobs() const { return jobs_.get(); }
  // The whole queue after every change; the empty list first.
  Value<std::vector<PrintSpoolerJob>>& jobsStream() { return jobs_; }
  // The loop is waiting for its next step.
  bool ticking() const { return tick_.active(); }

 private:
  void scheduleNext();
  static Task<void> processNext(std::shared_ptr<PrintSpoolerService> self);
  void publish(std::vector<PrintSpoolerJob> queue) { jobs_.set(std::move(queue)); }

  PrintCallback print_;
  std::shared_ptr<Scheduler> scheduler_;
  Value<std::vector<PrintSpoolerJob>> jobs_;
  Timer tick_;
  bool running_ = false;
  bool processing_ = false;
  std::uint64_t nextId_ = 1;
  std::shared_ptr<spdlog::logger> logger_;
};

// Started as soon as it is read; its print callback prints through the
// Bluetooth printer service with the stored copy counts.
extern const Provider<std::shared_ptr<PrintSpoolerService>> printSpoolerServiceProvider;

}  // namespace pdv
