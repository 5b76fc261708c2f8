#pragma once
// The NFC-e of an order through the sync server ("fiscal-emit"), with the
// contingency fall-backs: a note signed on this terminal when the server
// cannot be reached, and a substitute number issued in contingency when the
// server was reached but gave no outcome. Every number whose fate the
// server may not know, and every note signed here, goes to the server
// through the outgoing queue as "fiscal-documents" records. Cancellation
// goes through "fiscal-cancel".

#include <boost/json/object.hpp>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/time/scheduler.h"
#include "core/sync/rpc_result.h"
#include "pdv/ports/fiscal_service.h"

namespace spdlog {
class logger;
}

namespace pdv {

class FiscalAllocator;
class FiscalContingencySigner;
class FiscalDocumentRepository;
class FiscalUnqueuedNotes;
class SyncClient;
class SyncQueueService;
struct SignedContingency;

// The orders whose emission is still running on this terminal. It outlives
// any one service (the provider rebuilds the service when its inputs
// change, and a running emission keeps going on the old one), so no second
// emission of an order, and no second use of its number, starts while the
// first runs, however long that takes.
class FiscalEmissionsRunning {
 public:
  // False when one of the order already runs.
  bool start(const std::string& orderId) { return orders_.insert(orderId).second; }
  void finish(const std::string& orderId) { orders_.erase(orderId); }
  bool isRunning(const std::string& orderId) const { return orders_.count(orderId) > 0; }

 private:
  std::set<std::string> orders_;
};

extern const Provider<std::shared_ptr<FiscalEmissionsRunning>> fiscalEmissionsRunningProvider;

class SyncFiscalService final : public FiscalService,
                                public std::enable_shared_from_this<SyncFiscalService> {
 public:
  // Every remote call of the service.
  static constexpr std::chrono::seconds kRpcLimit{20};
  // How long a new emission of an order waits for the running one; past it
  // the new one is answered at once (kStillRunningText).
  static constexpr std::chrono::seconds kEmissionLimit{180};
  static constexpr const char* kStillRunningText =
      "A emissão anterior deste pedido ainda está em andamento. O número continua reservado para "
      "ela: aguarde alguns minutos e emita de novo.";
  // A note signed here whose records the outgoing queue refused.
  static constexpr const char* kNotQueuedText =
      "A nota vale para o cliente, mas não foi possível colocá-la na fila de envio à SEFAZ. Ela "
      "ficou guardada neste caixa e volta para a fila quando o sistema for aberto de novo. Se o "
      "alerta de notas fiscais continuar, chame o suporte.";
  // The same, when the data folder refused the note too.
  static constexpr const char* kNotSavedText =
      "A nota vale para o cliente, mas não foi possível colocá-la na fila de envio à SEFAZ nem "
      "gravá-la neste caixa: por enquanto ela existe só na memória do aplicativo e se perde se ele "
      "for fechado. Não feche o aplicativo nem saia da sessão. Libere espaço no disco ou confira a "
      "pasta de dados do aplicativo: o caixa tenta gravar a nota de novo sozinho. Chame o suporte.";
  // A justification shorter than this (trimmed, in characters) is left out
  // of the cancellation and the server decides.
  static constexpr std::size_t kJustificationMinimum = 15;

  // `signer` is none when the terminal keeps no certificate; `sync` none
  // counts as no connection. `unqueued` keeps the notes the queue refuses;
  // `running` is shared with the services built before and after this one.
  SyncFiscalService(std::shared_ptr<SyncClient> sync, std::shared_ptr<FiscalAllocator> allocator,
                    std::shared_ptr<FiscalDocumentRepository> documents,
                    std::shared_ptr<SyncQueueService> queue,
                    std::shared_ptr<FiscalContingencySigner> signer,
                    std::shared_ptr<Scheduler> scheduler,
                    std::shared_ptr<FiscalUnqueuedNotes> unqueued,
                    std::shared_ptr<FiscalEmissionsRunning> running);
  ~SyncFiscalService() override;

  // A second emission of an order while one runs gets that one's result
  // when it comes within kEmissionLimit, and serviceDown with
  // kStillRunningText after it (nothing is reserved, sent or signed).
  Task<FiscalEmissionResult> emit(OrderModel order) override;
  Task<FiscalCancellationResult> cancelNfce(OrderModel order, std::string justification) override;

  // ---- Rules ----
  // "fiscal-emit"'s outcome; anything else or none is timeout.
  static FiscalEmissionStatus statusForOutcome(const std::optional<std::string>& outcome);
  // A failed "fiscal-emit"; none for a failure without a code.
  static FiscalEmissionStatus statusForError(const std::optional<std::string>& code);
  // Whether the result ends the emission (no contingency needed).
  static bool isConclusive(const FiscalEmissionResult& result);
  static FiscalCancellationStatus cancellationStatusForError(std::string_view code);
  // The trimmed text when it is long enough to be sent.
  static std::optional<std::string> cancellationJustification(std::string_view text);

  // ---- Records queued as "fiscal-documents" ----
  // A reserved number whose fate the server may not know.
  static boost::json::object allocationReport(const OrderModel& order,
                                              const FiscalDocumentModel& document,
                                              std::string_view status);
  static boost::json::object contingencyRecord(const OrderModel& order,
                                               const FiscalDocumentModel& document,
                                               std::string_view reason);
  static boost::json::object signedContingencyRecord(const OrderModel& order,
                                                     const SignedContingency& signedNote);

  // Where the records of a note signed here went.
  enum class SignedNoteRecords { queued, keptOnDisk, onlyInMemory };

  // What one "fiscal-emit" gave.
  struct Attempt {
    FiscalEmissionResult result;
    bool contacted = false;
    std::optional<std::string> code;
  };
  struct InFlight;

 private:
  using Self = std::shared_ptr<SyncFiscalService>;

  static Task<FiscalEmissionResult> emitOnce(Self self, OrderModel order);
  static Task<Attempt> attempt(Self self, OrderModel order, FiscalDocumentModel document,
                               boost::json::object wire);
  static Task<FiscalEmissionResult> emitOffline(Self self, OrderModel order,
                                                FiscalDocumentModel document,
                                                FiscalEmissionResult result, bool unavailable);
  static Task<FiscalEmissionResult> signOffline(Self self, OrderModel order,
                                                FiscalDocumentModel document,
                                                FiscalEmissionResult result, bool unavailable);
  static Task<std::optional<FiscalEmissionResult>> substituteFor(Self self, OrderModel order,
                                                                 boost::json::object wire,
                                                                 FiscalDocumentModel original);
  static Task<std::optional<FiscalEmissionResult>> signLocally(Self self, OrderModel order,
                                                               FiscalDocumentModel original,
                                                               FiscalDocumentModel substitute);
  static Task<std::optional<FiscalEmissionResult>> signRemotely(Self self, OrderModel order,
                                                                boost::json::object wire,
                                                                FiscalDocumentModel original,
                                                                FiscalDocumentModel substitute);
  // What the queue refused is kept aside (on disk when the folder takes it).
  static Task<SignedNoteRecords> pushSigned(Self self, OrderModel order,
                                            SignedContingency signedNote, std::string reason);
  static Task<void> reportAllocation(Self self, OrderModel order, FiscalDocumentModel document,
                                     std::string status);
  static Task<FiscalCancellationResult> cancelOnce(Self self, OrderModel order,
                                                   std::string justification);

  // The remote call, or "not_connected" without a sync client.
  Task<RpcResult> call(std::string action, boost::json::object params);
  // The reply's "document" when readable, stored; none otherwise.
  std::optional<FiscalDocumentModel> storeReplyDocument(const boost::json::object& data);
  void forget(const std::string& orderId, const std::shared_ptr<InFlight>& entry);

  std::shared_ptr<SyncClient> sync_;
  std::shared_ptr<FiscalAllocator> allocator_;
  std::shared_ptr<FiscalDocumentRepository> documents_;
  std::shared_ptr<SyncQueueService> queue_;
  std::shared_ptr<FiscalContingencySigner> signer_;
  std::shared_ptr<Scheduler> scheduler_;
  std::shared_ptr<FiscalUnqueuedNotes> unqueued_;
  std::shared_ptr<FiscalEmissionsRunning> running_;
  std::shared_ptr<spdlog::logger> logger_;
  std::map<std::string, std::shared_ptr<InFlight>> inFlight_;
};

}  // namespace pdv
