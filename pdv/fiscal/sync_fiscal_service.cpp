/*
 * Issues and cancels fiscal notes through server calls, and signs notes on this terminal when the
 * server gives no conclusive answer. An emission takes a number and asks the server; an
 * unreachable service leads to offline signing under that number, while an unclear outcome leads
 * to a substitute number, signed locally or else built by the server. Documents go to the
 * repository and records to the outgoing queue, where refused records of signed notes are kept
 * aside. A map lets callers of one order share a result, and a separate tracker of running orders
 * blocks a second run once the map entry has expired.
 */
#include "pdv/fiscal/sync_fiscal_service.h"

#include <spdlog/spdlog.h>

#include <array>
#include <boost/json.hpp>
#include <cstddef>
#include <exception>
#include <iterator>
#include <utility>
#include <vector>

#include "core/exceptions/order_wire_validation_exception.h"
#include "core/logging/logger.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/sync/sync_client.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_queue_service.h"
#include "core/utils/text_utils.h"
#include "pdv/fiscal/fiscal_allocator.h"
#include "pdv/fiscal/fiscal_contingency_signer.h"
#include "pdv/fiscal/fiscal_providers.h"
#include "pdv/fiscal/fiscal_unqueued_notes.h"

namespace pdv {

namespace {

namespace json = boost::json;

constexpr const char* kAmbiguousContingencyText = "Emitida em contingência: sem resposta da SEFAZ";

bool fiscalCodeIsOneOf(std::string_view code, std::initializer_list<std::string_view> codes) {
  for (std::string_view candidate : codes) {
    if (code == candidate) {
      return true;
    }
  }
  return false;
}

// The order's data were refused: the number stays reserved and is reported.
bool isFiscalDataErrorCode(std::string_view code) {
  // These codes become dataError in statusForError, which is conclusive, so the emission ends
  // without a contingency note. The seller has to correct the order and emit again.
  return fiscalCodeIsOneOf(code,
                           {"bad_request", "validation", "not_acceptable", "fiscal_data_refused"});
}

// The server stored nothing under the number: it can be given back.
bool releasesFiscalNumber(std::string_view code) {
  // None of these codes is named in statusForError, so each falls through to configError there and
  // ends the emission. attempt gives the number back before that result is returned.
  return fiscalCodeIsOneOf(
      code, {"precondition_failed", "order_canceled", "not_found", "order_previous_month",
             "fiscal_config_missing", "certificate_missing", "certificate_unreadable",
             "tax_profile_missing", "series_inactive"});
}

// A missing key, a JSON null and a value of another type all give nullopt, so callers treat a
// malformed reply field like an absent one.
std::optional<std::string> fiscalReplyText(const json::object& data, const char* key) {
  const json::value* value = data.if_contains(key);
  return value != nullptr && value->is_string() ? std::optional<std::string>(value->get_string())
                                                : std::nullopt;
}

// Only a signed 64-bit integer counts: a parsed 100 is returned, while 100.0 is a double and "100"
// a string, and both give nullopt.
std::optional<std::int64_t> fiscalReplyInteger(const json::object& data, const char* key) {
  const json::value* value = data.if_contains(key);
  return value != nullptr && value->is_int64() ? std::optional<std::int64_t>(value->get_int64())
                                               : std::nullopt;
}

// Sets only the status, text and document. The other fields, such as cStat, notQueued and
// notSaved, keep their defaults, and callers that need them set them afterwards.
FiscalEmissionResult fiscalResult(FiscalEmissionStatus status, std::string message,
                                  std::optional<FiscalDocumentModel> document = std::nullopt) {
  FiscalEmissionResult out;
  out.status = status;
  out.xMotivo = std::move(message);
  out.document = std::move(document);
  return out;
}

// A note signed here: `queuedText` when its records are in the queue,
// otherwise the truth about where they wait.
FiscalEmissionResult signedNoteResult(FiscalEmissionStatus status, std::string queuedText,
                                      FiscalDocumentModel document,
                                      SyncFiscalService::SignedNoteRecords records) {
  using Records = SyncFiscalService::SignedNoteRecords;
  // The status stays the same in all three cases, because the note is signed wherever its records
  // wait. Only the text and the flags change, and onlyInMemory sets both flags since such a note
  // is neither queued nor on disk.
  switch (records) {
    case Records::queued:
      break;
    case Records::keptOnDisk: {
      FiscalEmissionResult kept =
          fiscalResult(status, SyncFiscalService::kNotQueuedText, std::move(document));
      kept.notQueued = true;
      return kept;
    }
    case Records::onlyInMemory: {
      FiscalEmissionResult held =
          fiscalResult(status, SyncFiscalService::kNotSavedText, std::move(document));
      held.notQueued = true;
      held.notSaved = true;
      return held;
    }
  }
  return fiscalResult(status, std::move(queuedText), std::move(document));
}

}  // namespace

// One running emission as its callers see it. The first caller's completer is in the list like
// those of later callers, so a single loop answers them all.
struct SyncFiscalService::InFlight {
  std::vector<Completer<FiscalEmissionResult>> waiters;
  Timer limit;
};

// The sync client and the signer may be null: call answers for a missing client, and the signing
// steps test the signer first. The other collaborators are used without a check and must be
// present.
SyncFiscalService::SyncFiscalService(
    std::shared_ptr<SyncClient> sync, std::shared_ptr<FiscalAllocator> allocator,
    std::shared_ptr<FiscalDocumentRepository> documents, std::shared_ptr<SyncQueueService> queue,
    std::shared_ptr<FiscalContingencySigner> signer, std::shared_ptr<Scheduler> scheduler,
    std::shared_ptr<FiscalUnqueuedNotes> unqueued, std::shared_ptr<FiscalEmissionsRunning> running)
    : sync_(std::move(sync)),
      allocator_(std::move(allocator)),
      documents_(std::move(documents)),
      queue_(std::move(queue)),
      signer_(std::move(signer)),
      scheduler_(std::move(scheduler)),
      unqueued_(std::move(unqueued)),
      running_(std::move(running)),
      logger_(createLogger("SyncFiscalService")) {}

SyncFiscalService::~SyncFiscalService() = default;

// ---- Rules ----

FiscalEmissionStatus SyncFiscalService::statusForOutcome(
    const std::optional<std::string>& outcome) {
  static constexpr std::array<std::pair<std::string_view, FiscalEmissionStatus>, 7> kOutcomes{{
      {"authorized", FiscalEmissionStatus::authorized},
      {"contingency_clean", FiscalEmissionStatus::contingency},
      {"contingency_ambiguous", FiscalEmissionStatus::contingencyAmbiguous},
      {"rejected", FiscalEmissionStatus::rejected},
      {"denied", FiscalEmissionStatus::denied},
      {"config_error", FiscalEmissionStatus::configError},
      {"data_error", FiscalEmissionStatus::dataError},
  }};
  // An absent or unknown outcome ends up as timeout, which isConclusive rejects. A reply such as
  // "processing" would therefore lead to a substitute number instead of being taken for a final
  // answer.
  if (outcome) {
    for (const auto& [name, status] : kOutcomes) {
      if (*outcome == name) {
        return status;
      }
    }
  }
  return FiscalEmissionStatus::timeout;
}

// The status chosen here also decides whether the emission goes on, since timeout and serviceDown
// are the inconclusive ones. A missing code counts as serviceDown, while a code not named here,
// such as "conflict", counts as configError and stops the emission. A new server code that leaves
// the outcome open must be added here, or no contingency note will follow it.
FiscalEmissionStatus SyncFiscalService::statusForError(const std::optional<std::string>& code) {
  if (code && *code == "timeout") {
    return FiscalEmissionStatus::timeout;
  }
  if (code && isFiscalDataErrorCode(*code)) {
    return FiscalEmissionStatus::dataError;
  }
  if (!code || fiscalCodeIsOneOf(*code, {"not_connected", "unavailable", "internal", "unauthorized",
                                         "forbidden"})) {
    return FiscalEmissionStatus::serviceDown;
  }
  return FiscalEmissionStatus::configError;
}

// Tells emitOnce whether to stop at the server's answer. An inconclusive result goes on to offline
// signing or to a substitute number, depending on whether the server was contacted.
bool SyncFiscalService::isConclusive(const FiscalEmissionResult& result) {
  switch (result.status) {
    case FiscalEmissionStatus::timeout:
    case FiscalEmissionStatus::serviceDown:
      return false;
    // An ambiguous contingency is final only when the reply carried a readable document already in
    // "contingency". Without it there is no note to hand over, so emitOnce goes on to seek a
    // substitute.
    case FiscalEmissionStatus::contingencyAmbiguous:
      return result.document && result.document->statusCurrent == "contingency";
    default:
      return true;
  }
}

// Unlike statusForError, this maps "unavailable" and an empty code to rejected. Only
// "not_connected" counts as serviceDown for a cancellation.
FiscalCancellationStatus SyncFiscalService::cancellationStatusForError(std::string_view code) {
  if (code == "timeout") {
    return FiscalCancellationStatus::timeout;
  }
  if (code == "not_connected") {
    return FiscalCancellationStatus::serviceDown;
  }
  return FiscalCancellationStatus::rejected;
}

std::optional<std::string> SyncFiscalService::cancellationJustification(std::string_view text) {
  const std::string_view trimmed = trimUnicodeSpace(text);
  // The length is measured in code points after trimming, not in bytes: "ção" counts as 3 although
  // it takes 5 bytes in UTF-8. Counting bytes would let accented text that is too short pass.
  if (toCodePoints(trimmed).size() < kJustificationMinimum) {
    return std::nullopt;
  }
  return std::string(trimmed);
}

// ---- Records ----

json::object SyncFiscalService::allocationReport(const OrderModel& order,
                                                 const FiscalDocumentModel& document,
                                                 std::string_view status) {
  // Carries only the number and its state, with no key and no signed content. The callers use
  // "pending" for a number left without a settled note and "unknown" for an original replaced by a
  // locally signed substitute.
  return {{"store_id", document.storeId},
          {"order_id", order.id},
          {"serie", document.serie},
          {"n_nf", document.nNf},
          {"status", status}};
}

// Describes the signed note by its number and the reason for the contingency, without the XML.
// Optional fields that are empty are left out instead of being written as null.
json::object SyncFiscalService::contingencyRecord(const OrderModel& order,
                                                  const FiscalDocumentModel& document,
                                                  std::string_view reason) {
  json::object out{{"store_id", document.storeId},
                   {"order_id", order.id},
                   {"serie", document.serie},
                   {"n_nf", document.nNf}};
  if (document.cNf) {
    out["c_nf"] = *document.cNf;
  }
  if (document.key) {
    out["key"] = *document.key;
  }
  if (document.originalKey) {
    out["original_key"] = *document.originalKey;
  }
  if (document.tpEmis) {
    out["tp_emis"] = *document.tpEmis;
  }
  if (document.issuedAt) {
    out["issued_at"] = UtcDateTimeConverter::toJson(*document.issuedAt);
  }
  out["status"] = "contingency";
  out["reason"] = reason;
  return out;
}

json::object SyncFiscalService::signedContingencyRecord(const OrderModel& order,
                                                        const SignedContingency& signedNote) {
  json::object out{{"store_id", signedNote.document.storeId}, {"order_id", order.id}};
  // The document's own members are copied over the two set above, so on an equal name the
  // document's value wins. The status is written after this loop for the same reason: it must be
  // "contingency" whatever the document says.
  for (const auto& member : signedNote.document.toJson()) {
    out[member.key()] = member.value();
  }
  if (signedNote.xmlBase64) {
    out["xml_base64"] = *signedNote.xmlBase64;
  }
  out["status"] = "contingency";
  return out;
}

// ---- Emission ----

Task<FiscalEmissionResult> SyncFiscalService::emit(OrderModel order) {
  // Copied first because the order is moved into emitOnce below, while the callbacks still need
  // its id.
  const std::string orderId = order.id;
  // A joining caller gets the outcome of the emission already running. The order it passed in is
  // not looked at, so changes made since the first call have no effect on that note.
  if (auto running = inFlight_.find(orderId); running != inFlight_.end()) {
    logger_->warn("Emissão de {} já em andamento: aguardando a mesma", orderId);
    Completer<FiscalEmissionResult> joined;
    Task<FiscalEmissionResult> task = joined.task();
    running->second->waiters.push_back(std::move(joined));
    return task;
  }
  // Past the limit the earlier emission may still be sending or signing
  // under the number the order holds: a second one would reuse it.
  if (!running_->start(orderId)) {
    logger_->warn("Emissão de {} ainda em andamento depois do limite: nova emissão não iniciada",
                  orderId);
    // The answer is given at once and this caller joins no waiting list, so it will not hear how
    // the earlier emission ends.
    return ready(fiscalResult(FiscalEmissionStatus::serviceDown, kStillRunningText));
  }
  auto entry = std::make_shared<InFlight>();
  Completer<FiscalEmissionResult> first;
  Task<FiscalEmissionResult> task = first.task();
  entry->waiters.push_back(std::move(first));
  // The entry is registered before emitOnce starts, because the task could finish without
  // suspending, for example when the order has no valid wire form. The completion then still finds
  // an entry to remove.
  inFlight_[orderId] = entry;

  // The timer belongs to the entry, so a strong pointer to the entry in its callback would form a
  // cycle. The weak pointers also let a timer that fires late do nothing.
  const std::weak_ptr<SyncFiscalService> weak = weak_from_this();
  const std::weak_ptr<InFlight> weakEntry = entry;
  // The limit neither stops the emission nor answers its waiters: the completion callback below
  // keeps the entry and completes them whenever the work ends. It only removes the entry from the
  // map, so later calls reach the check on running_ and are turned away instead of joining a long
  // wait.
  entry->limit = scheduler_->after(kEmissionLimit, [weak, weakEntry, orderId] {
    auto self = weak.lock();
    auto expired = weakEntry.lock();
    if (self && expired) {
      self->logger_->error(
          "Emissão de {} passou do limite: novas emissões do pedido não esperam mais por ela",
          orderId);
      self->forget(orderId, expired);
    }
  });
  emitOnce(shared_from_this(), std::move(order))
      .onComplete(
          [weak, entry, orderId, running = running_](TaskResult<FiscalEmissionResult> outcome) {
            // Both marks are cleared before any waiter is completed, so a waiter that reacts by
            // emitting the same order again is neither joined to this finished run nor refused.
            // The tracker is captured on its own because the service may be gone by now.
            running->finish(orderId);
            entry->limit.cancel();
            if (auto self = weak.lock()) {
              self->forget(orderId, entry);
            }
            // Success and failure alike reach every waiter, including those that joined before the
            // limit expired. An exception from emitOnce is passed on as the task's error instead
            // of being turned into a result.
            for (Completer<FiscalEmissionResult>& waiter : entry->waiters) {
              if (outcome) {
                waiter.complete(*outcome);
              } else {
                waiter.fail(outcome.error());
              }
            }
          });
  return task;
}

// Compares the entry itself and not just the order id. If emission A expired and emission B of the
// same order was registered afterwards, A's completion finds B's entry and leaves it alone.
void SyncFiscalService::forget(const std::string& orderId, const std::shared_ptr<InFlight>& entry) {
  // A late completion never removes a newer emission of the order.
  if (auto found = inFlight_.find(orderId); found != inFlight_.end() && found->second == entry) {
    inFlight_.erase(found);
  }
}

// Runs one whole emission. self and order are taken by value so that they live in the coroutine
// for as long as it waits, even if the caller drops the service.
Task<FiscalEmissionResult> SyncFiscalService::emitOnce(Self self, OrderModel order) {
  json::object wire;
  try {
    // The order is converted before a number is taken, so an order that cannot be sent uses up no
    // number.
    wire = order.toWireJson();
  } catch (const OrderWireValidationException& invalid) {
    co_return fiscalResult(FiscalEmissionStatus::configError, invalid.message());
  }
  std::shared_ptr<FiscalAllocator> allocator = self->allocator_;
  const FiscalAllocationResult allocation =
      co_await allocator->allocate(order.id, order.storeId, order.tenantId);
  if (allocation.document() == nullptr) {
    co_return fiscalResult(FiscalEmissionStatus::serviceDown,
                           fiscalAllocationFailureText(*allocation.failure()));
  }
  const FiscalDocumentModel allocated = *allocation.document();

  Attempt tried = co_await attempt(self, order, allocated, wire);
  if (isConclusive(tried.result)) {
    co_return std::move(tried.result);
  }
  // When the service was not reached, the allocated number can be signed here as it is. When it
  // was reached, that number may already be in use on the server, so the path below takes a
  // substitute number instead.
  if (!tried.contacted) {
    const bool unavailable = tried.code == "unavailable";
    co_return co_await emitOffline(self, std::move(order), allocated, std::move(tried.result),
                                   unavailable);
  }
  self->logger_->warn("Emissão sem desfecho para {} ({})", order.id,
                      fiscalEmissionStatusName(tried.result.status));
  // The server's document is preferred because it may carry the key that a remote build requires.
  // After a timeout there is no reply document, and the allocated one stands in.
  FiscalDocumentModel original = tried.result.document ? *tried.result.document : allocated;
  std::optional<FiscalEmissionResult> substituted =
      co_await substituteFor(self, order, std::move(wire), std::move(original));
  if (substituted) {
    co_return std::move(*substituted);
  }
  // With no substitute note the first number is still unsettled, so it is reported, and the caller
  // gets the server's inconclusive result. If a substitute number was taken but not signed,
  // substituteFor has already reported that one separately.
  co_await reportAllocation(self, order, allocated, "pending");
  co_return std::move(tried.result);
}

Task<RpcResult> SyncFiscalService::call(std::string action, json::object params) {
  // A service without a sync client answers with an error reply, so callers handle it like any
  // other refused call and need no null check.
  if (!sync_) {
    return ready(RpcResult::error(RpcResult::kNotConnected, "Sem conexão"));
  }
  return sync_->sendRpcRequest(std::move(action), std::move(params),
                               std::chrono::duration_cast<SyncClient::Duration>(kRpcLimit));
}

// Returns the reply's document after applying it to the local repository, or nullopt when it is
// missing or unreadable. An unreadable document is logged and never applied, and it does not turn
// a successful reply into an exception.
std::optional<FiscalDocumentModel> SyncFiscalService::storeReplyDocument(const json::object& data) {
  const json::value* given = data.if_contains("document");
  if (given == nullptr || !given->is_object()) {
    return std::nullopt;
  }
  std::optional<FiscalDocumentModel> document;
  try {
    document = FiscalDocumentModel::fromJson(given->get_object());
  } catch (const std::exception& unreadable) {
    logger_->error("Documento ilegível na resposta: {}", unreadable.what());
    return std::nullopt;
  }
  documents_->apply(*document);
  return document;
}

// Makes the server call and settles the number where the error code allows it. The result says
// whether the server was contacted, which emitOnce uses to choose between the two fallback paths.
Task<SyncFiscalService::Attempt> SyncFiscalService::attempt(Self self, OrderModel order,
                                                            FiscalDocumentModel document,
                                                            json::object wire) {
  json::object params{{"order", std::move(wire)}, {"serie", document.serie}, {"nNf", document.nNf}};
  const RpcResult reply = co_await self->call("fiscal-emit", std::move(params));
  if (reply.success) {
    FiscalEmissionResult result;
    result.status = statusForOutcome(fiscalReplyText(reply.data, "outcome"));
    result.xMotivo = fiscalReplyText(reply.data, "x_motivo").value_or("");
    result.document = self->storeReplyDocument(reply.data);
    result.cStat = fiscalReplyInteger(reply.data, "c_stat");
    // A successful reply counts as contact whatever its outcome, so an inconclusive one leads to a
    // substitute and not to signing under the same number.
    co_return Attempt{std::move(result), true, std::nullopt};
  }

  const std::optional<std::string> code =
      reply.code.empty() ? std::nullopt : std::optional<std::string>(reply.code);
  self->logger_->warn("Emissão de {} recusada pelo servidor: {} {}", order.id, reply.code,
                      reply.message);
  std::shared_ptr<FiscalAllocator> allocator = self->allocator_;
  // Each branch treats the number differently: data errors report it as pending, codes under which
  // nothing was stored release it, and a conflict abandons it. Other codes, such as "timeout" or
  // "not_connected", leave it untouched because the later steps still need it and report it
  // themselves if they fail.
  if (isFiscalDataErrorCode(reply.code)) {
    co_await reportAllocation(self, order, document, "pending");
  } else if (releasesFiscalNumber(reply.code)) {
    co_await allocator->release(document);
    self->logger_->info("Número {} devolvido: {} não gravou nada no servidor", document.nNf,
                        reply.code);
  } else if (reply.code == "conflict") {
    co_await allocator->abandon(document);
    self->logger_->warn("Número {} abandonado: já é de outro pedido ou foi recusado como duplicado",
                        document.nNf);
  }
  FiscalEmissionResult result =
      fiscalResult(statusForError(code), FiscalMessages::forErrorCode(code));
  // An empty code or "internal" counts as contact, because the server may have acted on the number
  // before failing.
  const bool contacted = reply.code != "not_connected" && reply.code != "unavailable";
  co_return Attempt{std::move(result), contacted, code};
}

Task<FiscalEmissionResult> SyncFiscalService::emitOffline(Self self, OrderModel order,
                                                          FiscalDocumentModel document,
                                                          FiscalEmissionResult result,
                                                          bool unavailable) {
  FiscalEmissionResult outcome =
      co_await signOffline(self, order, document, std::move(result), unavailable);
  // A signed note carries its number in the records that pushSigned queues or keeps aside, so no
  // report is added for it. Every other outcome, including a refused signature, leaves the number
  // unused and reports it as pending.
  if (outcome.status != FiscalEmissionStatus::contingency) {
    co_await reportAllocation(self, std::move(order), std::move(document), "pending");
  }
  co_return outcome;
}

Task<FiscalEmissionResult> SyncFiscalService::signOffline(Self self, OrderModel order,
                                                          FiscalDocumentModel document,
                                                          FiscalEmissionResult result,
                                                          bool unavailable) {
  std::shared_ptr<FiscalContingencySigner> signer = self->signer_;
  if (!signer || !signer->isAvailable()) {
    // The server's result is returned unchanged when no signer is available, so its original
    // message reaches the caller.
    co_return result;
  }
  if (!co_await signer->canSign(order.storeId)) {
    self->logger_->warn("Contingência offline impossível para {}: sem certificado ou cadastro",
                        order.id);
    result.xMotivo = unavailable
                         ? "Não foi possível emitir agora, e este caixa não tem o certificado da "
                           "loja para emitir em contingência. O número fica reservado: tente de "
                           "novo em alguns minutos."
                         : "Sem conexão, e este caixa não tem o certificado da loja para emitir "
                           "em contingência. O número fica reservado.";
    co_return result;
  }

  std::optional<SignedContingency> signedNote;
  std::optional<FiscalSignatureRefused> refused;
  try {
    // No original key is given because this note replaces nothing: it is signed under the number
    // first allocated to the order.
    signedNote = co_await signer->sign(document, order, std::nullopt);
  } catch (const FiscalSignatureRefused& refusal) {
    refused = refusal;
  } catch (const std::exception& error) {
    self->logger_->error("Contingência offline falhou para {}: {}", order.id, error.what());
    co_return result;
  }
  // A refusal by the signer replaces the inconclusive result with configError or dataError and its
  // own message, so the caller learns what to correct. Other signing failures are only logged and
  // keep the earlier result.
  if (refused) {
    co_return fiscalResult(refused->isConfigError() ? FiscalEmissionStatus::configError
                                                    : FiscalEmissionStatus::dataError,
                           refused->message());
  }
  if (!signedNote) {
    co_return result;
  }
  // The document reaches the local repository before its records go to the queue, so the note is
  // known here even when the queue refuses it. The copy on the next line is needed because
  // signedNote is moved into pushSigned.
  self->documents_->apply(signedNote->document);
  FiscalDocumentModel stored = signedNote->document;
  const SignedNoteRecords records = co_await pushSigned(
      self, order, std::move(*signedNote),
      unavailable ? "Emitida em contingência: o serviço fiscal ou a SEFAZ não respondeu"
                  : "Emitida em contingência: sem conexão");
  co_return signedNoteResult(
      FiscalEmissionStatus::contingency,
      unavailable ? "Emitida em contingência" : "Emitida em contingência: sem conexão",
      std::move(stored), records);
}

Task<std::optional<FiscalEmissionResult>> SyncFiscalService::substituteFor(
    Self self, OrderModel order, json::object wire, FiscalDocumentModel original) {
  std::shared_ptr<FiscalAllocator> allocator = self->allocator_;
  const FiscalAllocationResult allocation =
      co_await allocator->allocateSubstitute(order.id, order.storeId, order.tenantId);
  if (allocation.document() == nullptr) {
    // Without a second number nothing can be signed, and emitOnce reports the original number
    // alone.
    co_return std::nullopt;
  }
  const FiscalDocumentModel substitute = *allocation.document();

  std::optional<FiscalEmissionResult> result;
  std::shared_ptr<FiscalContingencySigner> signer = self->signer_;
  bool local = false;
  // A failed certificate check only rules out signing here: local stays false and the remote build
  // is still tried.
  if (signer) {
    try {
      local = co_await signer->canSign(order.storeId);
    } catch (const std::exception& error) {
      self->logger_->error("Contingência local falhou para {}: {}", order.id, error.what());
    }
  }
  if (local) {
    result = co_await signLocally(self, order, original, substitute);
  }
  // Reached when this terminal cannot sign or when signing failed. The remote build uses the same
  // substitute number, so trying both ways takes only one.
  if (!result) {
    result = co_await signRemotely(self, order, std::move(wire), original, substitute);
  }
  if (!result) {
    co_await reportAllocation(self, order, substitute, "pending");
  }
  co_return result;
}

Task<std::optional<FiscalEmissionResult>> SyncFiscalService::signLocally(
    Self self, OrderModel order, FiscalDocumentModel original, FiscalDocumentModel substitute) {
  std::shared_ptr<FiscalContingencySigner> signer = self->signer_;
  std::optional<SignedContingency> signedNote;
  try {
    // The original's key is passed on so that the substitute can refer to it. It may be absent
    // here, whereas signRemotely requires it.
    signedNote = co_await signer->sign(substitute, order, original.key);
    if (signedNote) {
      self->documents_->apply(signedNote->document);
    }
  } catch (const std::exception& error) {
    self->logger_->error("Contingência local falhou para {}: {}", order.id, error.what());
    co_return std::nullopt;
  }
  if (!signedNote) {
    co_return std::nullopt;
  }
  FiscalDocumentModel stored = signedNote->document;
  // The original is reported as unknown because the server may have issued it. This is queued
  // before the substitute's records, so the doubtful number comes ahead of the note that replaces
  // it.
  co_await reportAllocation(self, order, std::move(original), "unknown");
  const SignedNoteRecords records =
      co_await pushSigned(self, order, std::move(*signedNote), kAmbiguousContingencyText);
  co_return signedNoteResult(FiscalEmissionStatus::contingencyAmbiguous, kAmbiguousContingencyText,
                             std::move(stored), records);
}

Task<std::optional<FiscalEmissionResult>> SyncFiscalService::signRemotely(
    Self self, OrderModel order, json::object wire, FiscalDocumentModel original,
    FiscalDocumentModel substitute) {
  // The server is asked to build a note that refers to the original by key, so without a key the
  // request is not sent and substituteFor reports the substitute as pending.
  if (!original.key) {
    self->logger_->warn("Contingência remota de {} sem chave da original", order.id);
    co_return std::nullopt;
  }
  try {
    json::object params{{"order", std::move(wire)},
                        {"serie", substitute.serie},
                        {"nNf", substitute.nNf},
                        {"originalKey", *original.key}};
    const RpcResult reply = co_await self->call("fiscal-contingency-build", std::move(params));
    std::optional<FiscalDocumentModel> built;
    if (reply.success) {
      built = self->storeReplyDocument(reply.data);
    }
    // A successful reply without a readable document counts as a refusal, since there would be no
    // note to hand over. When there is one, storeReplyDocument has already applied it, and no
    // record is queued from here.
    if (built) {
      co_return fiscalResult(FiscalEmissionStatus::contingencyAmbiguous, kAmbiguousContingencyText,
                             std::move(built));
    }
    self->logger_->warn("Contingência remota recusada para {}: {} {}", order.id, reply.code,
                        reply.message);
  } catch (const std::exception& error) {
    self->logger_->error("Contingência remota falhou para {}: {}", order.id, error.what());
  }
  co_return std::nullopt;
}

// Queues the records of a signed note and says where they ended up. A queue failure becomes a
// return value and not an exception, because the note is already signed and must still be returned
// to the caller.
Task<SyncFiscalService::SignedNoteRecords> SyncFiscalService::pushSigned(
    Self self, OrderModel order, SignedContingency signedNote, std::string reason) {
  std::shared_ptr<SyncQueueService> queue = self->queue_;
  std::vector<json::object> records{contingencyRecord(order, signedNote.document, reason),
                                    signedContingencyRecord(order, signedNote)};
  std::size_t queued = 0;
  std::string failure;
  try {
    // queued counts the records accepted so far and survives the exception, so it marks the first
    // one still to be sent. If the first record is accepted and the second refused, queued is 1
    // and only the second is kept; if the first is refused, both are kept in order.
    for (; queued < records.size(); ++queued) {
      co_await queue->enqueue(records[queued], ResourceType::fiscalDocuments);
    }
    co_return SignedNoteRecords::queued;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  self->logger_->error("Não consegui enfileirar a contingência de {}: {}", order.id, failure);
  // The customer holds this note: what the queue did not take waits aside,
  // where the transmission health shows it and the next start queues it.
  FiscalUnqueuedNote kept;
  // The kept notes are grouped and queued again by tenant, so a document without a tenant falls
  // back to the order's.
  kept.tenantId =
      signedNote.document.tenantId.empty() ? order.tenantId : signedNote.document.tenantId;
  kept.documentId = signedNote.document.id;
  kept.orderId = order.id;
  kept.serie = signedNote.document.serie;
  kept.nNf = signedNote.document.nNf;
  kept.failure = std::move(failure);
  kept.records.assign(
      std::make_move_iterator(records.begin() + static_cast<std::ptrdiff_t>(queued)),
      std::make_move_iterator(records.end()));
  if (self->unqueued_->keep(std::move(kept))) {
    co_return SignedNoteRecords::keptOnDisk;
  }
  self->logger_->error(
      "Contingência de {} (série {}, nº {}) só na memória deste caixa: nem a fila nem a pasta de "
      "dados a aceitaram",
      order.id, signedNote.document.serie, signedNote.document.nNf);
  co_return SignedNoteRecords::onlyInMemory;
}

// A refused report is logged and goes no further, so it never changes the result of the emission.
// Unlike a signed note, it is not kept aside for another try.
Task<void> SyncFiscalService::reportAllocation(Self self, OrderModel order,
                                               FiscalDocumentModel document, std::string status) {
  std::shared_ptr<SyncQueueService> queue = self->queue_;
  try {
    co_await queue->enqueue(allocationReport(order, document, status),
                            ResourceType::fiscalDocuments);
  } catch (const std::exception& error) {
    self->logger_->error("Não consegui enfileirar a alocação de {}: {}", order.id, error.what());
  }
}

// ---- Cancellation ----

Task<FiscalCancellationResult> SyncFiscalService::cancelNfce(OrderModel order,
                                                             std::string justification) {
  return cancelOnce(shared_from_this(), std::move(order), std::move(justification));
}

Task<FiscalCancellationResult> SyncFiscalService::cancelOnce(Self self, OrderModel order,
                                                             std::string justification) {
  std::optional<FiscalDocumentModel> issued;
  // Takes the first document of the order whose status is "issued". A note in contingency does not
  // qualify, so the cancellation is rejected here without a server call.
  for (const auto& document : self->documents_->forOrder(order.id)) {
    if (document->statusCurrent == "issued") {
      issued = *document;
      break;
    }
  }
  if (!issued) {
    self->logger_->warn("Cancelamento pedido para {} sem nota autorizada", order.id);
    co_return FiscalCancellationResult{
        FiscalCancellationStatus::rejected,
        "Este pedido não tem nota autorizada para cancelar. Uma nota em contingência precisa ser "
        "transmitida antes.",
        std::nullopt};
  }
  json::object params{{"documentId", issued->id}};
  // A text that is too short is left out of the request, but the request is still sent.
  if (std::optional<std::string> text = cancellationJustification(justification)) {
    params["justification"] = std::move(*text);
  }
  const RpcResult reply = co_await self->call("fiscal-cancel", std::move(params));
  if (!reply.success) {
    self->logger_->warn("Cancelamento recusado para {}: {} {}", order.id, reply.code,
                        reply.message);
    co_return FiscalCancellationResult{
        cancellationStatusForError(reply.code),
        FiscalMessages::forCancellationErrorCode(
            reply.code.empty() ? std::nullopt : std::optional<std::string>(reply.code)),
        std::nullopt};
  }
  std::optional<FiscalDocumentModel> cancelled = self->storeReplyDocument(reply.data);
  // The server has already cancelled the note, so an unreadable document does not change the
  // result: the caller gets cancelled with an empty document.
  if (!cancelled) {
    self->logger_->warn(
        "Cancelamento de {} aceito, mas sem documento legível na resposta: a réplica local fica "
        "sem canceledAt até o sync trazer",
        order.id);
  }
  co_return FiscalCancellationResult{FiscalCancellationStatus::cancelled, std::nullopt,
                                     std::move(cancelled)};
}

// Kept apart from the service so that services built one after another can share it. An order
// still being emitted by an earlier service is then refused by its successor, whose own map starts
// empty.
const Provider<std::shared_ptr<FiscalEmissionsRunning>> fiscalEmissionsRunningProvider{
    "fiscalEmissionsRunningProvider",
    [](Ref&) { return std::make_shared<FiscalEmissionsRunning>(); }};

const Provider<std::shared_ptr<FiscalService>> fiscalServiceProvider{
    "fiscalServiceProvider", [](Ref& ref) -> std::shared_ptr<FiscalService> {
      // With fiscal emission disabled, none of the providers below is asked for, so the signer,
      // queue and allocator are not built on account of this service.
      if (!ref.watch(fiscalEnabledProvider)) {
        return std::make_shared<DisabledFiscalService>();
      }
      return std::make_shared<SyncFiscalService>(
          ref.watch(syncClientProvider), ref.watch(fiscalAllocatorProvider),
          ref.watch(fiscalDocumentRepositoryProvider), ref.watch(syncQueueServiceProvider),
          ref.watch(fiscalContingencySignerProvider), ref.read(schedulerProvider),
          ref.watch(fiscalUnqueuedNotesProvider), ref.watch(fiscalEmissionsRunningProvider));
    }};

}  // namespace pdv
