#pragma once
// Print jobs sent from the store's phones: the server relays each to the
// one computer that receives the store's phone jobs, and this receiver runs
// them through the print client one at a time, in arrival order.

#include <boost/json/object.hpp>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/sync/print_job_event.h"

namespace spdlog {
class logger;
}

namespace pdv {

struct RemotePrintCallbacks {
  // The store whose phone jobs this computer takes, lower case; none when
  // it takes none.
  std::function<std::optional<std::string>()> printStoreId;
  // Runs one job; true when it printed.
  std::function<Task<bool>(std::string type, boost::json::object data)> runJob;
  std::function<Task<std::optional<std::string>>()> printClientVersion;
  std::function<void()> showFailure;
  std::function<void()> showOutdated;
};

class RemotePrintReceiver : public std::enable_shared_from_this<RemotePrintReceiver> {
 public:
  // The job types a phone may ask for.
  static bool isKnownJobType(const std::string& type);
  // The most JSON text one phone job may carry.
  static constexpr std::size_t kMaxPayloadBytes = 1024 * 1024;

  explicit RemotePrintReceiver(RemotePrintCallbacks callbacks);

  // Takes one event of the print job stream: queued when it is for this
  // computer's print store, ignored otherwise.
  void handle(const PrintJobEvent& event);

  // Drops what waits; a job already running ends on its own.
  void dispose();

  bool draining() const { return draining_; }
  std::size_t waiting() const { return queue_.size(); }

 private:
  static Task<void> drain(std::shared_ptr<RemotePrintReceiver> self);
  Task<void> runOne(PrintJobEvent event);
  bool forThisComputer(const PrintJobEvent& event) const;

  RemotePrintCallbacks callbacks_;
  std::deque<PrintJobEvent> queue_;
  bool draining_ = false;
  bool disposed_ = false;
  std::shared_ptr<spdlog::logger> logger_;
};

// How the print job stream is listened to: the sync engine's relayed jobs.
using PrintJobSource = std::function<Subscription(std::function<void(const PrintJobEvent&)> onJob)>;
extern const Provider<PrintJobSource> printJobsProvider;

// Subscribed to the print job stream while it exists; the app shell keeps
// it while an operator is signed in and the store is resolved.
extern const Provider<std::shared_ptr<RemotePrintReceiver>> remotePrintReceiverProvider;

// Keeps the receiver for as long as the subscription lives: one of the app
// shell's session services.
ProviderSubscription keepRemotePrintReceiver(ProviderContainer& container);

}  // namespace pdv
