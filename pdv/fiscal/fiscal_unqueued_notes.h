#pragma once
// Notes signed on this terminal whose records the outgoing queue refused
// (a full disk, a queue folder that takes no writes). The customer already
// holds such a note, so it must never be left to a log line: its records
// wait here, one file per note under
// <data dir>/fiscal_unqueued/<tenant>/<document id>.json, the transmission
// health shows each one as critical, and every start of a session queues
// them again (keepFiscalNotesQueued). A note the folder refuses too lives
// only in memory: its file is tried again every kRewritePeriod for as long
// as the application runs, and the exit and the sign-out warn meanwhile.

#include <boost/json/object.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/async/async_chain.h"
#include "base/async/signal.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "base/time/scheduler.h"
#include "core/utils/utc_time.h"
#include "pdv/ports/fiscal_transmission_health.h"

namespace spdlog {
class logger;
}

namespace pdv {

class SyncQueueService;

struct FiscalUnqueuedNote {
  std::string tenantId;
  std::string documentId;  // names its file
  std::string orderId;
  std::int64_t serie = 0;
  std::int64_t nNf = 0;
  UtcTime keptAt{};
  std::string failure;  // what the queue answered
  // The "fiscal-documents" records still to be queued, in queue order.
  std::vector<boost::json::object> records;

  static FiscalUnqueuedNote fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
  // As the transmission health lists it: critical until it is queued.
  FiscalPendingTransmission transmission() const;

  friend bool operator==(const FiscalUnqueuedNote&, const FiscalUnqueuedNote&) = default;
};

// Always held by a shared_ptr: a requeue pass holds it while it runs.
class FiscalUnqueuedNotes : public std::enable_shared_from_this<FiscalUnqueuedNotes> {
 public:
  static constexpr const char* kFolder = "fiscal_unqueued";
  // How often a note held only in memory is tried on disk again.
  static constexpr std::chrono::seconds kRewritePeriod{30};

  // `root` none: <data dir>/fiscal_unqueued, resolved on every use; before
  // the data dir exists the notes live in memory only.
  FiscalUnqueuedNotes(std::shared_ptr<Clock> clock, std::shared_ptr<Scheduler> scheduler,
                      std::optional<std::filesystem::path> root = std::nullopt);
  ~FiscalUnqueuedNotes();
  FiscalUnqueuedNotes(const FiscalUnqueuedNotes&) = delete;
  FiscalUnqueuedNotes& operator=(const FiscalUnqueuedNotes&) = delete;

  // Keeps the note (in place of an earlier one of the same document),
  // stamped now. It stays in memory for this run whatever the disk says;
  // false when it could not be written to disk too (logged), and then the
  // write is tried again until it succeeds.
  bool keep(FiscalUnqueuedNote note);
  // The notes of every tenant that are not on disk yet.
  std::size_t onlyInMemory() const { return unwritten_.size(); }
  // The tenant's notes, oldest first (read from disk on first use).
  std::vector<FiscalUnqueuedNote> notesOf(const std::string& tenantId);

  // Hands each of the tenant's notes back to the queue, record by record;
  // a note leaves once every record is queued. A refusal ends the pass and
  // keeps what is left for the next one. Passes run one at a time. How many
  // notes were queued; never throws.
  Task<std::size_t> requeue(std::shared_ptr<SyncQueueService> queue, std::string tenantId);

  // After every keep and every note that leaves.
  Signal<void>& changes() { return changes_; }

 private:
  static Task<std::size_t> requeuePass(std::shared_ptr<FiscalUnqueuedNotes> self,
                                       std::shared_ptr<SyncQueueService> queue,
                                       std::string tenantId);
  std::optional<std::filesystem::path> folderOf(const std::string& tenantId) const;
  void load(const std::string& tenantId);
  // Logged when it fails, unless `quietly` (the periodic retries).
  bool write(const FiscalUnqueuedNote& note, bool quietly = false);
  // Writes the note and follows whether it is on disk: false when it is not
  // (tried again every kRewritePeriod).
  bool writeAndFollow(const FiscalUnqueuedNote& note);
  void rewrite();
  void forget(const FiscalUnqueuedNote& note);

  std::shared_ptr<Clock> clock_;
  std::shared_ptr<Scheduler> scheduler_;
  std::optional<std::filesystem::path> root_;
  std::shared_ptr<spdlog::logger> logger_;
  // tenant → document id → note
  std::map<std::string, std::map<std::string, FiscalUnqueuedNote>> notes_;
  std::set<std::string> loaded_;
  // (tenant, document id) of the notes that are not on disk.
  std::set<std::pair<std::string, std::string>> unwritten_;
  Timer rewriting_;
  AsyncChain passes_;
  Signal<void> changes_;
};

// One per container, shared by the fiscal service (writer), the
// transmission health (reader) and the session start (requeue).
extern const Provider<std::shared_ptr<FiscalUnqueuedNotes>> fiscalUnqueuedNotesProvider;

// The session service: queues the kept notes again when a session starts
// and whenever its tenant changes.
ProviderSubscription keepFiscalNotesQueued(ProviderContainer& container);

}  // namespace pdv
