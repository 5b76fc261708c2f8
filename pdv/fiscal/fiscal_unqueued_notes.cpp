/*
 * Keeps fiscal notes the sync queue refused, in memory and as one JSON file per note in a folder
 * per tenant, until the queue takes them. `keep` stores a note, `notesOf` lists them and `requeue`
 * offers them again, removing what was accepted. A tenant's files are read once per run, on first
 * use, and after that the map in memory leads and the files follow it. Notes whose write failed
 * are tracked apart and retried on a timer. Changes to the kept notes emit a signal so that views
 * can read again.
 */
#include "pdv/fiscal/fiscal_unqueued_notes.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <boost/json.hpp>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "core/app/app_paths.h"
#include "core/logging/logger.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/store/atomic_file.h"
#include "core/sync/resource_type.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/ports/fiscal_service.h"

namespace pdv {

namespace {

namespace fs = std::filesystem;
namespace json = boost::json;

// Tenant and document ids name a folder and a file: each must stay one
// plain name inside the notes folder, whatever a record says.
bool isPlainUnqueuedName(std::string_view part) {
  // The explicit length 2 makes the NUL character part of the search set; a plain C string would
  // end before it.
  return !part.empty() && part != "." && part != ".." &&
         part.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::string unqueuedText(const json::object& json, const char* key) {
  // A missing key and a value of another type both read as empty text, so one odd field does not
  // make the whole note unreadable.
  const json::value* value = json.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->get_string()) : std::string();
}

std::int64_t unqueuedInteger(const json::object& json, const char* key) {
  const json::value* value = json.if_contains(key);
  // A number stored as a fraction or as text counts as 0, like a missing one.
  return value != nullptr && value->is_int64() ? value->get_int64() : 0;
}

std::string readUnqueuedFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Only the file name goes into the message, not the full path.
    throw std::runtime_error("cannot open " + path.filename().string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

FiscalPendingKind kindOfRecord(const json::object& record) {
  // Status is tested first: a record that is not in contingency is numbering, even if it carries
  // XML.
  if (unqueuedText(record, "status") != "contingency") {
    return FiscalPendingKind::numbering;
  }
  const json::value* xml = record.if_contains("xml_base64");
  // A null `xml_base64` counts as absent, which makes the record an identity and not a signed
  // note.
  return xml != nullptr && !xml->is_null() ? FiscalPendingKind::signedNote
                                           : FiscalPendingKind::noteIdentity;
}

}  // namespace

// ---- One note ----

FiscalUnqueuedNote FiscalUnqueuedNote::fromJson(const json::object& json) {
  FiscalUnqueuedNote note;
  note.tenantId = unqueuedText(json, "tenant_id");
  note.documentId = unqueuedText(json, "document_id");
  note.orderId = unqueuedText(json, "order_id");
  note.serie = unqueuedInteger(json, "serie");
  note.nNf = unqueuedInteger(json, "n_nf");
  note.keptAt = UtcDateTimeConverter::fromJson(unqueuedText(json, "kept_at"));
  note.failure = unqueuedText(json, "failure");
  const json::value* records = json.if_contains("records");
  if (records == nullptr || !records->is_array()) {
    // The records are what the queue must receive, so a note without a list of them is rejected
    // and not loaded as an empty one.
    throw std::runtime_error("kept note without records");
  }
  for (const json::value& record : records->get_array()) {
    if (!record.is_object()) {
      throw std::runtime_error("kept note record is not an object");
    }
    note.records.push_back(record.get_object());
  }
  return note;
}

json::object FiscalUnqueuedNote::toJson() const {
  json::array list;
  for (const json::object& record : records) {
    list.push_back(record);
  }
  // The keys must match those `fromJson` reads, since these files are loaded again on the next
  // start.
  return {{"tenant_id", tenantId}, {"document_id", documentId},
          {"order_id", orderId},   {"serie", serie},
          {"n_nf", nNf},           {"kept_at", UtcDateTimeConverter::toJson(keptAt)},
          {"failure", failure},    {"records", std::move(list)}};
}

FiscalPendingTransmission FiscalUnqueuedNote::transmission() const {
  FiscalPendingTransmission out;
  out.orderId = orderId;
  out.serie = std::to_string(serie);
  out.nNf = std::to_string(nNf);
  out.createdAt = keptAt;
  out.status = "pending";
  out.lastError = "Não entrou na fila de envio: " + failure;
  out.notQueued = true;
  // Numbering is the lowest rank and so the starting point. With records of kinds numbering,
  // signed and identity, the result moves to signed and the identity does not lower it again.
  out.kind = FiscalPendingKind::numbering;
  for (const json::object& record : records) {
    const FiscalPendingKind kind = kindOfRecord(record);
    // The signed note outranks its identity, which outranks numbering.
    if (kind == FiscalPendingKind::signedNote ||
        (kind == FiscalPendingKind::noteIdentity && out.kind == FiscalPendingKind::numbering)) {
      out.kind = kind;
    }
  }
  return out;
}

// ---- The notes ----

FiscalUnqueuedNotes::FiscalUnqueuedNotes(std::shared_ptr<Clock> clock,
                                         std::shared_ptr<Scheduler> scheduler,
                                         std::optional<fs::path> root)
    : clock_(std::move(clock)),
      scheduler_(std::move(scheduler)),
      root_(std::move(root)),
      logger_(createLogger("FiscalUnqueuedNotes")) {}

FiscalUnqueuedNotes::~FiscalUnqueuedNotes() = default;

std::optional<fs::path> FiscalUnqueuedNotes::folderOf(const std::string& tenantId) const {
  // The id becomes a path component, so a name that could leave the notes folder gets no folder at
  // all. Callers must handle the empty result.
  if (!isPlainUnqueuedName(tenantId)) {
    return std::nullopt;
  }
  // A root given to the constructor replaces the application's data folder and is used without the
  // `kFolder` level.
  if (root_) {
    return *root_ / tenantId;
  }
  if (std::optional<fs::path> data = AppPaths::cachedDataDir()) {
    return *data / kFolder / tenantId;
  }
  return std::nullopt;
}

void FiscalUnqueuedNotes::load(const std::string& tenantId) {
  // `insert` reports whether the tenant is new, so later calls return at once and the folder is
  // read once per run.
  if (!loaded_.insert(tenantId).second) {
    return;
  }
  const std::optional<fs::path> folder = folderOf(tenantId);
  std::error_code ec;
  // The error code overload turns an unreadable folder into "no notes" instead of an exception.
  if (!folder || !fs::is_directory(*folder, ec)) {
    return;
  }
  std::map<std::string, FiscalUnqueuedNote>& known = notes_[tenantId];
  for (const auto& entry : fs::directory_iterator(*folder, ec)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file(ec) || path.extension() != ".json") {
      continue;
    }
    // The try block covers one file, so a damaged one is logged and the rest still load.
    try {
      const json::value parsed = json::parse(readUnqueuedFile(path));
      if (!parsed.is_object()) {
        throw std::runtime_error("not an object");
      }
      FiscalUnqueuedNote note = FiscalUnqueuedNote::fromJson(parsed.get_object());
      // Folder and file name win over the ids inside the file, so a later rewrite or removal
      // addresses the very file the note came from.
      note.tenantId = tenantId;
      note.documentId = path.stem().string();
      // A note kept in this run is newer than its file.
      known.emplace(note.documentId, std::move(note));
    } catch (const std::exception& error) {
      // Left in place for support: it may be the only copy of a note.
      logger_->error("Contingência guardada ilegível em {}: {}", path.filename().string(),
                     error.what());
    }
  }
}

// Returns whether the note is on disk, and reports failure by that result instead of throwing.
// `quietly` silences the log only.
bool FiscalUnqueuedNotes::write(const FiscalUnqueuedNote& note, bool quietly) {
  const std::optional<fs::path> folder = folderOf(note.tenantId);
  if (!folder || !isPlainUnqueuedName(note.documentId)) {
    if (!quietly) {
      logger_->error("Contingência de {} guardada só na memória: sem pasta para ela", note.orderId);
    }
    return false;
  }
  try {
    fs::create_directories(*folder);
    // Replaces the folder's permissions on each write, leaving access to the owner alone even if
    // the folder already existed with wider ones.
    fs::permissions(*folder, fs::perms::owner_all, fs::perm_options::replace);
    writeJsonFileAtomically(*folder / (note.documentId + ".json"), note.toJson());
    return true;
  } catch (const std::exception& error) {
    if (!quietly) {
      logger_->error("Não consegui guardar a contingência de {} fora da fila: {}", note.orderId,
                     error.what());
    }
    return false;
  }
}

bool FiscalUnqueuedNotes::writeAndFollow(const FiscalUnqueuedNote& note) {
  std::pair<std::string, std::string> key{note.tenantId, note.documentId};
  // A successful write also clears an earlier failure for the same note, so the timer does not
  // write it again.
  if (write(note)) {
    unwritten_.erase(key);
    return true;
  }
  unwritten_.insert(std::move(key));
  // The note is lost with this run unless a later write takes: a full disk
  // or a blocked folder may well be fixed while the application runs.
  if (!rewriting_.active()) {
    rewriting_ = scheduler_->every(kRewritePeriod, [this] { rewrite(); });
  }
  return false;
}

void FiscalUnqueuedNotes::rewrite() {
  bool written = false;
  // Works on a copy because the loop erases from `unwritten_`, which would invalidate the iterator
  // in use.
  for (const auto& key : std::set<std::pair<std::string, std::string>>(unwritten_)) {
    const FiscalUnqueuedNote* note = nullptr;
    if (auto tenant = notes_.find(key.first); tenant != notes_.end()) {
      if (auto found = tenant->second.find(key.second); found != tenant->second.end()) {
        note = &found->second;
      }
    }
    // The note has left the map since its write failed, so there is nothing to save and the key is
    // dropped.
    if (note == nullptr) {
      unwritten_.erase(key);
    } else if (write(*note, true)) {
      logger_->info("Contingência de {} (série {}, nº {}) gravada neste caixa", note->orderId,
                    note->serie, note->nNf);
      unwritten_.erase(key);
      written = true;
    }
  }
  if (unwritten_.empty()) {
    rewriting_.cancel();
  }
  // One signal covers the whole round, however many notes were written.
  if (written) {
    changes_.emit();
  }
}

void FiscalUnqueuedNotes::forget(const FiscalUnqueuedNote& note) {
  // Memory first, then the retry list, then the file: the timer can no longer write the note back
  // once its file is gone.
  if (auto tenant = notes_.find(note.tenantId); tenant != notes_.end()) {
    tenant->second.erase(note.documentId);
  }
  unwritten_.erase({note.tenantId, note.documentId});
  if (unwritten_.empty()) {
    rewriting_.cancel();
  }
  const std::optional<fs::path> folder = folderOf(note.tenantId);
  if (!folder || !isPlainUnqueuedName(note.documentId)) {
    return;
  }
  std::error_code ec;
  const fs::path path = *folder / (note.documentId + ".json");
  // `remove` returns false with no error when the file does not exist, which is normal for a note
  // that was never written; only a real error is logged.
  if (fs::remove(path, ec)) {
    syncDirectory(*folder);
  } else if (ec) {
    // Left behind, the next start would queue the note a second time.
    logger_->error("Não consegui apagar a contingência guardada de {}: {}", note.orderId,
                   ec.message());
  }
}

// The result says whether the note is on disk. On false it is still kept in memory, listed and
// retried, so the caller must not take false as a lost note.
bool FiscalUnqueuedNotes::keep(FiscalUnqueuedNote note) {
  load(note.tenantId);
  note.keptAt = std::chrono::floor<std::chrono::microseconds>(clock_->nowUtc());
  const bool written = writeAndFollow(note);
  // The id is copied out beforehand because the next line uses it as the key while moving the note
  // it belongs to.
  std::string documentId = note.documentId;
  notes_[note.tenantId].insert_or_assign(std::move(documentId), std::move(note));
  changes_.emit();
  return written;
}

std::vector<FiscalUnqueuedNote> FiscalUnqueuedNotes::notesOf(const std::string& tenantId) {
  load(tenantId);
  std::vector<FiscalUnqueuedNote> out;
  if (auto tenant = notes_.find(tenantId); tenant != notes_.end()) {
    for (const auto& [id, note] : tenant->second) {
      out.push_back(note);
    }
  }
  // Oldest first, which is also the order they are offered to the queue. Notes with equal stamps
  // keep the map's order by document id.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a.keptAt < b.keptAt; });
  return out;
}

Task<std::size_t> FiscalUnqueuedNotes::requeue(std::shared_ptr<SyncQueueService> queue,
                                               std::string tenantId) {
  // Needs the object to be owned by a `shared_ptr`, as the provider does. The captured share keeps
  // it alive until the pass has ended.
  std::shared_ptr<FiscalUnqueuedNotes> self = shared_from_this();
  return passes_.run([self, queue = std::move(queue), tenantId = std::move(tenantId)] {
    return requeuePass(self, queue, tenantId);
  });
}

Task<std::size_t> FiscalUnqueuedNotes::requeuePass(std::shared_ptr<FiscalUnqueuedNotes> self,
                                                   std::shared_ptr<SyncQueueService> queue,
                                                   std::string tenantId) {
  std::size_t queued = 0;
  // Iterates over copies from `notesOf`, so notes kept or forgotten while the loop is suspended
  // cannot disturb it. A note added meanwhile waits for another pass.
  for (FiscalUnqueuedNote note : self->notesOf(tenantId)) {
    std::string failure;
    try {
      while (!note.records.empty()) {
        co_await queue->enqueue(note.records.front(), ResourceType::fiscalDocuments);
        // Erased only after the queue took it, and always from the front, so the order holds. If
        // the second of three records is refused, the first is gone and two remain to be kept.
        note.records.erase(note.records.begin());
      }
    } catch (const std::exception& error) {
      failure = error.what();
    }
    // Emptiness is the test for success, so a note that had no records to begin with is forgotten
    // as well.
    if (note.records.empty()) {
      self->logger_->info("Contingência de {} (série {}, nº {}) entrou na fila de envio",
                          note.orderId, note.serie, note.nNf);
      self->forget(note);
      self->changes_.emit();
      ++queued;
      continue;
    }
    self->logger_->error("A fila de envio ainda recusa a contingência de {}: {}", note.orderId,
                         failure);
    // Keeps only what the queue has not taken yet, under its first stamp.
    note.failure = failure;
    // Saves the shortened list to the file and the map, so records already queued are not offered
    // again. `keptAt` is left alone and the note keeps its place in the order.
    self->writeAndFollow(note);
    self->notes_[tenantId].insert_or_assign(note.documentId, note);
    self->changes_.emit();
    // Stops at the first refusal; newer notes stay untouched for a later pass and do not overtake
    // this one.
    break;
  }
  co_return queued;
}

const Provider<std::shared_ptr<FiscalUnqueuedNotes>> fiscalUnqueuedNotesProvider{
    "fiscalUnqueuedNotesProvider", [](Ref& ref) {
      // No root is passed, so the notes go under the application's data folder.
      return std::make_shared<FiscalUnqueuedNotes>(ref.read(clockProvider),
                                                   ref.read(schedulerProvider));
    }};

const Provider<std::function<std::size_t()>> fiscalNotesOnlyInMemoryProvider{
    "fiscalNotesOnlyInMemoryProvider", [](Ref& ref) -> std::function<std::size_t()> {
      std::shared_ptr<FiscalUnqueuedNotes> notes = ref.watch(fiscalUnqueuedNotesProvider);
      // The provider hands out a function and not a number, so the count is taken at the moment of
      // the call; the captured share keeps the notes alive for it.
      return [notes] { return notes->onlyInMemory(); };
    }};

// The callback holds the container by reference, so the container must outlive the returned
// subscription.
ProviderSubscription keepFiscalNotesQueued(ProviderContainer& container) {
  return container.listen(
      sessionTenantIdProvider,
      [&container](const std::optional<std::string>& tenantId) {
        // Without a session there is no tenant whose notes could be offered.
        if (!tenantId) {
          return;
        }
        try {
          // The pass is detached, so the listener returns without waiting for the queue. The catch
          // covers what throws while the providers are read and the pass is started.
          container.read(fiscalUnqueuedNotesProvider)
              ->requeue(container.read(syncQueueServiceProvider), *tenantId)
              .detach();
        } catch (const std::exception& error) {
          // The notes stay kept and shown; the next start tries again.
          createLogger("FiscalUnqueuedNotes")
              ->error("Contingências guardadas não voltaram para a fila: {}", error.what());
        }
      },
      true);
}

}  // namespace pdv
