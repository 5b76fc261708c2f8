/*
 * Filters relayed print jobs, queues them and runs them in sequence, reporting failures as toasts.
 * The provider at the end subscribes handle to the job stream; handle queues matching events and
 * starts drain, which passes them one by one to runOne for the checks and the printing. The
 * receiver reaches the rest of the application through its callbacks, which the provider fills
 * with lookups in the container. Disposal cancels the subscription before it empties the queue,
 * and the receiver takes no jobs afterwards.
 */
#include "pdv/printing/remote_print_receiver.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <string_view>

#include "base/error_text.h"
#include "core/logging/logger.h"
#include "core/models/json/json_text.h"
#include "core/sync/sync_orchestrator_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/printing/print_client_cli_service.h"
#include "pdv/printing/print_payloads.h"
#include "pdv/workflow/ports/toast_port.h"

namespace pdv {

namespace {

constexpr std::array<std::string_view, 7> kPhoneJobTypes{
    "order", "production", "cashier", "nfce", "movimentation", "table", "layout-test"};

// The cast through unsigned char matters: std::tolower is undefined for negative values, which a
// plain char can hold.
std::string lowerCaseStoreId(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool RemotePrintReceiver::isKnownJobType(const std::string& type) {
  // The match is exact, including case: "order" is accepted and "Order" is not.
  return std::find(kPhoneJobTypes.begin(), kPhoneJobTypes.end(), type) != kPhoneJobTypes.end();
}

RemotePrintReceiver::RemotePrintReceiver(RemotePrintCallbacks callbacks)
    : callbacks_(std::move(callbacks)), logger_(createLogger("RemotePrint")) {}

bool RemotePrintReceiver::forThisComputer(const PrintJobEvent& event) const {
  const std::optional<std::string> store = callbacks_.printStoreId();
  // The lower-casing applies to the configured store alone, so a stored "AB1" matches an event
  // whose branch is "ab1". Without a store nothing matches.
  return store && lowerCaseStoreId(*store) == event.branch;
}

void RemotePrintReceiver::handle(const PrintJobEvent& event) {
  if (disposed_ || !forThisComputer(event)) {
    return;
  }
  queue_.push_back(event);
  // A single drain loop is what keeps jobs from overlapping. While it runs, a new event just joins
  // the queue and the loop picks it up.
  if (!draining_) {
    drain(shared_from_this()).detach();
  }
}

void RemotePrintReceiver::dispose() {
  disposed_ = true;
  queue_.clear();
}

// Static with a shared pointer parameter, so the detached coroutine keeps the receiver alive while
// a job is awaited, even if its other owners let go.
Task<void> RemotePrintReceiver::drain(std::shared_ptr<RemotePrintReceiver> self) {
  self->draining_ = true;
  while (!self->queue_.empty() && !self->disposed_) {
    PrintJobEvent event = std::move(self->queue_.front());
    self->queue_.pop_front();
    // Caught per job, so that one failure does not end the loop and strand the jobs behind it.
    try {
      Task<void> running = self->runOne(std::move(event));
      co_await std::move(running);
    } catch (const std::exception& error) {
      self->logger_->warn("Remote print job failed: {}", error.what());
      self->callbacks_.showFailure();
    }
  }
  self->draining_ = false;
}

Task<void> RemotePrintReceiver::runOne(PrintJobEvent event) {
  // The print store may have changed (or been withdrawn) while it waited.
  if (!forThisComputer(event)) {
    co_return;
  }
  if (!isKnownJobType(event.print)) {
    logger_->warn("Remote print job of an unknown type refused");
    callbacks_.showFailure();
    co_return;
  }
  // Measured on the data serialised again as JSON text; exactly 1,048,576 bytes still pass.
  if (toJsonText(event.data).size() > kMaxPayloadBytes) {
    logger_->warn("Remote print job {} refused: its payload is over {} bytes", event.print,
                  kMaxPayloadBytes);
    callbacks_.showFailure();
    co_return;
  }
  // This job type depends on the print client's version, so the others skip the extra query. An
  // outdated client gets its own message and the job is dropped.
  if (event.print == "table") {
    const std::optional<std::string> version = co_await callbacks_.printClientVersion();
    if (!supportsTableBill(version)) {
      callbacks_.showOutdated();
      co_return;
    }
  }
  Task<bool> running = callbacks_.runJob(event.print, std::move(event.data));
  const bool printed = co_await std::move(running);
  // A job can fail without throwing; drain reports the ones that throw.
  if (!printed) {
    callbacks_.showFailure();
  }
}

const Provider<PrintJobSource> printJobsProvider{
    "printJobsProvider", [](Ref& ref) {
      auto orchestrator = ref.watch(syncOrchestratorProvider);
      return PrintJobSource([orchestrator](auto onJob) {
        return orchestrator->printJobs().listen(std::move(onJob));
      });
    }};

namespace {

// Falls back to the log when the toast cannot be shown. drain calls this from its catch block,
// where an escaping exception would leave draining_ set and later jobs waiting.
void remotePrintToast(ProviderContainer* container, const char* message) {
  try {
    container->read(toastPortProvider)->error(message);
  } catch (const std::exception& error) {
    createLogger("RemotePrint")->warn("{} (no remotePrintToast: {})", message, error.what());
  }
}

// The client is taken by value so that the coroutine holds it until the job has ended.
Task<bool> runPhoneJob(std::shared_ptr<PrintClientCliService> client, std::string type,
                       boost::json::object data) {
  Task<bool> running = client->printJobSucceeded(std::move(data), std::move(type),
                                                 PrintClientCliService::kShortJobLimit);
  co_return co_await std::move(running);
}

}  // namespace

const Provider<std::shared_ptr<RemotePrintReceiver>> remotePrintReceiverProvider{
    "remotePrintReceiverProvider", [](Ref& ref) {
      const PrintJobSource source = ref.watch(printJobsProvider);
      ProviderContainer* container = &ref.container();
      auto receiver = std::make_shared<RemotePrintReceiver>(RemotePrintCallbacks{
          .printStoreId = [container] { return container->read(syncPrintStoreProvider); },
          .runJob =
              [container](std::string type, boost::json::object data) {
                return runPhoneJob(container->read(printClientCliServiceProvider), std::move(type),
                                   std::move(data));
              },
          .printClientVersion =
              [container] { return container->read(printClientCliServiceProvider)->getVersion(); },
          .showFailure =
              [container] {
                remotePrintToast(container,
                                 "Uma impressão enviada pelo celular falhou neste computador.");
              },
          .showOutdated =
              [container] {
                remotePrintToast(container,
                                 "Atualize o print client para imprimir a conta da mesa");
              },
      });
      // The stream's listener holds the receiver weakly, so the subscription alone does not keep
      // it alive.
      std::weak_ptr<RemotePrintReceiver> weak = receiver;
      auto subscription = std::make_shared<Subscription>(source([weak](const PrintJobEvent& event) {
        if (auto held = weak.lock()) {
          held->handle(event);
        }
      }));
      ref.onDispose([receiver, subscription] {
        subscription->cancel();
        receiver->dispose();
      });
      return receiver;
    }};

ProviderSubscription keepRemotePrintReceiver(ProviderContainer& container) {
  // The value callback is empty because the subscription exists to keep the provider in use; a
  // receiver that cannot be built is logged here.
  return container.listen(
      remotePrintReceiverProvider, [](const std::shared_ptr<RemotePrintReceiver>&) {},
      [](std::exception_ptr error) {
        createLogger("RemotePrint")
            ->warn("Print jobs from phones unavailable: {}", errorText(error, "unknown"));
      },
      true);
}

}  // namespace pdv
