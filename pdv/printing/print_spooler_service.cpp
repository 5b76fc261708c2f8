/*
 * Runs a print queue one job at a time, with a timer step between jobs. Every change copies the
 * queue, edits the copy and publishes it whole, so listeners see complete states. scheduleNext
 * arms the timer, the timer starts processNext, and processNext calls scheduleNext again when its
 * print ends, until no job is pending or the service is stopped.
 */
#include "pdv/printing/print_spooler_service.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/logging/logger.h"
#include "core/providers/time_providers.h"
#include "pdv/printing/bluetooth_printer_service.h"

namespace pdv {

PrintSpoolerService::PrintSpoolerService(PrintCallback print, std::shared_ptr<Scheduler> scheduler)
    : print_(std::move(print)),
      scheduler_(std::move(scheduler)),
      logger_(createLogger("PrintSpooler")) {}

void PrintSpoolerService::initialize() {
  running_ = true;
  scheduleNext();
}

// A print already under way is not aborted: it still records its result, but scheduleNext then
// arms no new step.
void PrintSpoolerService::stop() {
  running_ = false;
  tick_.cancel();
}

void PrintSpoolerService::enqueue(PrintSpoolerJob job) {
  // Whatever id, status and attempts the caller set are overwritten; ids only count up, so a
  // removed job's id is not given to a later one.
  job.id = nextId_++;
  job.status = PrintJobStatus::pending;
  job.attempts = 0;
  std::vector<PrintSpoolerJob> queue = jobs_.get();
  queue.push_back(std::move(job));
  publish(std::move(queue));
  scheduleNext();
}

void PrintSpoolerService::retry(std::uint64_t jobId) {
  std::vector<PrintSpoolerJob> queue = jobs_.get();
  for (PrintSpoolerJob& job : queue) {
    if (job.id == jobId) {
      job.status = PrintJobStatus::pending;
      job.attempts = 0;
    }
  }
  publish(std::move(queue));
  scheduleNext();
}

void PrintSpoolerService::remove(std::uint64_t jobId) {
  std::vector<PrintSpoolerJob> queue = jobs_.get();
  std::erase_if(queue, [jobId](const PrintSpoolerJob& job) { return job.id == jobId; });
  publish(std::move(queue));
}

void PrintSpoolerService::scheduleNext() {
  const std::vector<PrintSpoolerJob>& queue = jobs_.get();
  const bool pending = std::any_of(queue.begin(), queue.end(), [](const PrintSpoolerJob& job) {
    return job.status == PrintJobStatus::pending;
  });
  // At most one step is waiting or printing at any time, so it is harmless to call this after
  // every change.
  if (!running_ || processing_ || tick_.active() || !pending) {
    return;
  }
  // The timer holds only a weak pointer, so a waiting step does not keep the service alive. The
  // service must be owned by a shared_ptr, or the lock fails and nothing prints.
  std::weak_ptr<PrintSpoolerService> weak = weak_from_this();
  tick_ = scheduler_->after(kInterval, [weak] {
    if (auto self = weak.lock(); self && self->running_) {
      processNext(self).detach();
    }
  });
}

Task<void> PrintSpoolerService::processNext(std::shared_ptr<PrintSpoolerService> self) {
  std::vector<PrintSpoolerJob> queue = self->jobs_.get();
  auto it = std::find_if(queue.begin(), queue.end(), [](const PrintSpoolerJob& job) {
    return job.status == PrintJobStatus::pending;
  });
  if (it == queue.end()) {
    co_return;
  }
  // Set before the first suspension, so a job queued during the print cannot start a second one.
  self->processing_ = true;
  it->status = PrintJobStatus::printing;
  const PrintSpoolerJob job = *it;
  self->publish(std::move(queue));
  bool printed = false;
  try {
    Task<bool> printing = self->print_(job);
    printed = co_await std::move(printing);
  } catch (const std::exception& error) {
    self->logger_->warn("Spooler print threw: {}", error.what());
  }
  self->processing_ = false;
  // The queue is read again because jobs may have been added, retried or removed during the await.
  // The job is found by id, and if it was removed meanwhile nothing matches.
  queue = self->jobs_.get();
  if (printed) {
    std::erase_if(queue, [&job](const PrintSpoolerJob& held) { return held.id == job.id; });
  } else {
    for (PrintSpoolerJob& held : queue) {
      if (held.id != job.id) {
        continue;
      }
      held.attempts += 1;
      // With a limit of 3, the first and second failures return the job to pending in its old
      // place, ahead of later jobs; the third makes it an error.
      if (held.attempts < kMaxAttempts) {
        held.status = PrintJobStatus::pending;
      } else {
        held.status = PrintJobStatus::error;
        self->logger_->warn("Spooler giving up on {} for order {} after {} attempts",
                            job.type.wire(), job.order.id, kMaxAttempts);
      }
    }
  }
  self->publish(std::move(queue));
  self->scheduleNext();
}

namespace {

// Any result but success becomes false, which the spooler counts as a failed attempt.
Task<bool> bluetoothPrinted(Task<BluetoothPrintResult> printing) {
  const BluetoothPrintResult result = co_await std::move(printing);
  co_return result == BluetoothPrintResult::success;
}

}  // namespace

const Provider<std::shared_ptr<PrintSpoolerService>> printSpoolerServiceProvider{
    "printSpoolerServiceProvider", [](Ref& ref) {
      auto bluetooth = ref.watch(bluetoothPrinterServiceProvider);
      auto repository = ref.watch(bluetoothPrinterRepositoryProvider);
      auto print = [bluetooth, repository](const PrintSpoolerJob& job) -> Task<bool> {
        // Read for each job, so changed copy counts apply from the next print on.
        const BluetoothPrinterConfig config = repository->getConfig();
        Task<BluetoothPrintResult> printing =
            job.type == PrintType::production
                ? bluetooth->printProductionTicket(job.order, job.additionItemIds,
                                                   static_cast<int>(config.quantityViaProduction))
                : bluetooth->printOrderTicket(job.order, static_cast<int>(config.quantityViaOrder));
        return bluetoothPrinted(std::move(printing));
      };
      auto spooler = std::make_shared<PrintSpoolerService>(print, ref.read(schedulerProvider));
      spooler->initialize();
      ref.onDispose([spooler] { spooler->dispose(); });
      return spooler;
    }};

}  // namespace pdv
