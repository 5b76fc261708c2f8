// The NFC-e emission and cancellation over the stand-in server's remote
// calls, the real number allocator and document store, and an outgoing
// queue that records what it is given; the fiscal signer is scripted here
// (its own tests drive the real program).
#include "pdv/fiscal/sync_fiscal_service.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/value.h"
#include "core/app/app_paths.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/store/in_memory_secret_store.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "core/sync/queue/file_sync_queue_service.h"
#include "core/sync/sync_orchestrator_providers.h"
#include "pdv/fiscal/fiscal_allocator.h"
#include "pdv/fiscal/fiscal_certificate_cache.h"
#include "pdv/fiscal/fiscal_contingency_signer.h"
#include "pdv/fiscal/fiscal_dialog_texts.h"
#include "pdv/fiscal/fiscal_transmission_health_binding.h"
#include "pdv/fiscal/fiscal_unqueued_notes.h"
#include "pdv/ports/fiscal_transmission_health.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tests/support/temp_home.h"
#include "tools/standin-server/fiscal_calls.h"

namespace pdv {
namespace sync_fiscal_service_test {
namespace {

using namespace std::chrono_literals;
using standin::RpcCall;
using standin::RpcReply;
using Status = FiscalEmissionStatus;

// Signs by copying the allocated document as a contingency note; every
// answer can be held, refused or left out.
class ScriptedSigner : public FiscalContingencySigner {
 public:
  // One request to sign. The original key is empty for a note signed offline and set when the note
  // substitutes one whose outcome is unknown.
  struct Call {
    FiscalDocumentModel document;
    std::optional<std::string> originalKey;
  };

  // The base class gets null collaborators because the overrides below answer from the fields of
  // this class without using them.
  ScriptedSigner() : FiscalContingencySigner(nullptr, nullptr, nullptr, nullptr, nullptr) {}

  bool isAvailable() const override { return installed; }
  Task<bool> canSign(std::string) override { return ready(hasCertificate); }
  // The call is recorded before any answer is chosen, so refused and held requests are counted
  // too. A refusal comes first, then a hold, then the plain answer.
  Task<std::optional<SignedContingency>> sign(FiscalDocumentModel document, OrderModel,
                                              std::optional<std::string> originalKey) override {
    calls.push_back({document, originalKey});
    if (refusal) {
      // The refusal travels inside the task as a failed result; sign itself does not throw.
      return failed<std::optional<SignedContingency>>(std::make_exception_ptr(*refusal));
    }
    if (hold) {
      // The task stays open until the test completes the matching entry. Adding to the end of a
      // deque leaves references to its earlier elements valid.
      held.emplace_back();
      return held.back().task();
    }
    if (!signs) {
      return ready(std::optional<SignedContingency>());
    }
    return ready(std::optional<SignedContingency>(signedCopy(document, originalKey)));
  }

  // Keeps the id and number it was given, so the signed note takes the place of the pending
  // document in the store. The key follows from the number: 100 gives "KEY-100". The fixed XML
  // string is what the tests look for in queued, kept and pushed records.
  static SignedContingency signedCopy(FiscalDocumentModel document,
                                      std::optional<std::string> originalKey) {
    document.statusCurrent = "contingency";
    document.key = "KEY-" + std::to_string(document.nNf);
    document.cNf = "12345678";
    document.tpEmis = 9;
    document.originalKey = std::move(originalKey);
    return SignedContingency{std::move(document), "PE5GZT4="};
  }

  bool installed = true;
  bool hasCertificate = true;
  bool signs = true;
  bool hold = false;
  // In the tests the flag passed with the message separates a configuration refusal (true,
  // configError) from a data refusal (false, dataError).
  std::optional<FiscalSignatureRefused> refusal;
  std::vector<Call> calls;
  std::deque<Completer<std::optional<SignedContingency>>> held;
};

// Fixture for emission and cancellation. The base harness supplies the client, the server, the
// virtual time and the captured log. This class adds the numbering, the document store, the fake
// queue and the scripted signer. The same state is shared by all services a test builds, so a
// number or a kept note outlives the service that made it.
class SyncFiscalServiceTest : public test::SyncHarness {
 protected:
  SyncFiscalServiceTest() {
    // Series 1 starts at 100. The first emission of a test therefore takes 100, and a substitute
    // for it takes 101.
    preferences_->saveFiscalSerie(1);
    preferences_->saveFiscalNextNumber(100);
    // An empty script means no answer at all, which is how a test makes the call run into its time
    // limit.
    server_->handleRpc("fiscal-emit", [this](const RpcCall& call) -> std::optional<RpcReply> {
      if (emitReplies_.empty()) {
        return std::nullopt;
      }
      RpcReply reply = emitReplies_.front();
      // The last reply stays in the script and answers all later calls, so a test with one reply
      // need not count how often the server is asked.
      if (emitReplies_.size() > 1) {
        emitReplies_.pop_front();
      }
      (void)call;
      return reply;
    });
  }

  // Each call builds a new service over the shared allocator, documents, queue, kept notes and
  // register of running emissions. Without a signer the service gets a null pointer and must find
  // another way, or report the number.
  std::shared_ptr<SyncFiscalService> service(bool withSigner = true) {
    // The client and the scheduler are passed as shared pointers that own nothing. They point into
    // the fixture, so no service may outlive it.
    return std::make_shared<SyncFiscalService>(
        std::shared_ptr<SyncClient>(std::shared_ptr<void>(), client_.get()),
        container_.read(fiscalAllocatorProvider), container_.read(fiscalDocumentRepositoryProvider),
        queue_, withSigner ? signer_ : nullptr,
        std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_), unqueued_, running_);
  }
  // A pointer without ownership to the harness's time object, which also serves as the scheduler.
  // It belongs to the base class and so exists before the members below that ask for it.
  std::shared_ptr<Clock> clock() { return std::shared_ptr<Clock>(std::shared_ptr<void>(), &time_); }
  std::shared_ptr<Scheduler> scheduler() {
    return std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_);
  }
  // Virtual time cut down to whole microseconds before it is returned as a UtcTime.
  UtcTime now() const { return std::chrono::floor<std::chrono::microseconds>(time_.nowUtc()); }

  // The smallest order that can be emitted: ids and no payments. The test of invalid orders adds a
  // payment to it to have it refused.
  static OrderModel order(std::string id = "order-1") {
    OrderModel out;
    out.id = std::move(id);
    out.storeId = "store-1";
    out.tenantId = "tenant-1";
    return out;
  }

  // A document as the server stores it.
  static boost::json::object serverDocument(std::int64_t number, std::string status,
                                            std::optional<std::string> key = std::nullopt) {
    FiscalDocumentModel document;
    // The id is computed from number, series and store, the same way the tests look a document up.
    // A server document for number 100 therefore replaces the pending one for 100 and does not
    // stand beside it.
    document.id = FiscalNumbering::documentIdFor(number, 1, "store-1");
    document.tenantId = "tenant-1";
    document.storeId = "store-1";
    document.orderId = "order-1";
    document.serie = 1;
    document.nNf = number;
    document.key = std::move(key);
    document.statusCurrent = std::move(status);
    return document.toJson();
  }

  // Builds nothing itself: the caller passes the service, so a test can emit twice through one
  // service or once through each of two.
  FiscalEmissionResult emit(std::shared_ptr<SyncFiscalService> fiscal, OrderModel given = order()) {
    return await(fiscal->emit(std::move(given)));
  }

  FiscalDocumentRepository& documents() {
    return *container_.read(fiscalDocumentRepositoryProvider);
  }
  // Empty when no document exists under that number, which is how the tests see that a number was
  // given back or abandoned.
  std::optional<FiscalDocumentModel> stored(std::int64_t number) {
    auto found = documents().getById(FiscalNumbering::documentIdFor(number, 1, "store-1"));
    return found ? std::optional<FiscalDocumentModel>(*found) : std::nullopt;
  }
  // The fiscal records in the order the queue took them. Order matters to the tests: the report on
  // an original goes before its substitute, and a note's identity before its XML.
  std::vector<boost::json::object> queued() const {
    std::vector<boost::json::object> out;
    for (const auto& item : queue_->itemsOf(ResourceType::fiscalDocuments)) {
      out.push_back(item.record);
    }
    return out;
  }
  // The server's list grows through the whole test, so tests that loop over cases look at the last
  // entry or compare counts.
  std::vector<boost::json::object> calls(const std::string& action) const {
    std::vector<boost::json::object> out;
    for (const RpcCall& call : server_->rpcCalls()) {
      if (call.action == action) {
        out.push_back(call.frame);
      }
    }
    return out;
  }
  // The exact allocation report. Records are compared as whole objects, so a field too many fails
  // as surely as a wrong one.
  static boost::json::object report(std::int64_t number, const char* status) {
    return {{"store_id", "store-1"},
            {"order_id", "order-1"},
            {"serie", 1},
            {"n_nf", number},
            {"status", status}};
  }

  // Declared first because the preferences file and the folder of kept notes are both placed
  // inside it.
  test::TempHome home_;
  std::shared_ptr<PreferencesService> preferences_ = std::make_shared<PreferencesService>(
      PreferencesStore::open(home_.path() / "preferences.json"));
  ProviderContainer container_{{
      overrideWithValue(preferencesServiceProvider, preferences_),
      overrideWithValue(cacheSnapshotServiceProvider, std::shared_ptr<CacheSnapshotService>()),
  }};
  std::shared_ptr<test::FakeSyncQueueService> queue_ =
      std::make_shared<test::FakeSyncQueueService>();
  std::shared_ptr<ScriptedSigner> signer_ = std::make_shared<ScriptedSigner>();
  // Replies to "fiscal-emit", used from the front. Assigning a new list starts the script again.
  std::deque<RpcReply> emitReplies_;
  // Not fixed for the whole test: a test may put another object here, and services built after
  // that use it.
  std::shared_ptr<FiscalUnqueuedNotes> unqueued_ =
      std::make_shared<FiscalUnqueuedNotes>(clock(), scheduler(), home_.path() / "unqueued");
  // Shared by all services of the fixture, so that a second service knows of an emission the first
  // has not finished.
  std::shared_ptr<FiscalEmissionsRunning> running_ = std::make_shared<FiscalEmissionsRunning>();
};

// The plain path: the number is reserved, sent with the order, and the server's document replaces
// the reservation. There is nothing left to report, and the signer is not asked.
TEST_F(SyncFiscalServiceTest, AnAuthorisedNoteIsStoredAndNothingIsQueued) {
  ASSERT_TRUE(connect());
  emitReplies_ = {RpcReply::result(boost::json::object{{"outcome", "authorized"},
                                                       {"document", serverDocument(100, "issued")},
                                                       {"x_motivo", "Autorizado o uso da NFC-e"},
                                                       {"c_stat", 100}})};
  const FiscalEmissionResult result = emit(service());

  EXPECT_EQ(result.status, Status::authorized);
  EXPECT_EQ(result.xMotivo, "Autorizado o uso da NFC-e");
  EXPECT_EQ(result.cStat, 100);
  ASSERT_TRUE(result.document);
  EXPECT_EQ(stored(100)->statusCurrent, "issued");
  // The terminal chooses the number and the server receives it; the reply's document merely
  // confirms 100.
  const boost::json::object sent = calls("fiscal-emit").at(0);
  EXPECT_EQ(sent.at("serie"), 1);
  EXPECT_EQ(sent.at("nNf"), 100);
  EXPECT_EQ(sent.at("order").as_object().at("id"), "order-1");
  EXPECT_TRUE(queued().empty());
  EXPECT_TRUE(signer_->calls.empty());
}

// The id is a number where a string is expected, so the document cannot be read. The authorisation
// still stands, but the store keeps the pending document for 100 and the problem is logged.
TEST_F(SyncFiscalServiceTest, AnUnreadableReplyDocumentLeavesTheStagedNumber) {
  ASSERT_TRUE(connect());
  emitReplies_ = {
      RpcReply::result(boost::json::object{{"outcome", "authorized"}, {"document", {{"id", 7}}}})};
  const FiscalEmissionResult result = emit(service());

  EXPECT_EQ(result.status, Status::authorized);
  EXPECT_TRUE(result.documentMissing());
  EXPECT_EQ(stored(100)->statusCurrent, "pending");
  EXPECT_TRUE(queued().empty());
  EXPECT_TRUE(logs_.contains(spdlog::level::err, "Documento ilegível na resposta"));
}

// A refused number can be kept for the order, given back or abandoned. After "validation" the
// pending document keeps 100. After "fiscal_config_missing" the document is gone and the counter
// returns to 100. After "conflict" the document is gone too, but the next emission takes 101.
TEST_F(SyncFiscalServiceTest, ServerRefusalsDecideTheFateOfTheNumber) {
  struct Case {
    const char* code;
    Status status;
    bool reported;            // an allocation report "pending" is queued
    bool keptStaged;          // the "pending" document stays
    std::int64_t nextNumber;  // what the order's next emission takes
  };
  const Case cases[] = {
      {"validation", Status::dataError, true, true, 100},
      {"fiscal_data_refused", Status::dataError, true, true, 100},
      {"fiscal_config_missing", Status::configError, false, false, 100},
      {"series_inactive", Status::configError, false, false, 100},
      {"conflict", Status::configError, false, false, 101},
      {"quota_exceeded", Status::configError, false, true, 100},
  };
  ASSERT_TRUE(connect());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Counter, documents and queue are all reset, because a pending document left by one row would
    // give its number to the next row's emission.
    preferences_->saveFiscalNextNumber(100);
    documents().store().clear();
    queue_->items.clear();
    emitReplies_ = {RpcReply::error(c.code, "recusado")};
    const FiscalEmissionResult result = emit(service(false));

    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.xMotivo, FiscalMessages::forErrorCode(std::string(c.code)));
    EXPECT_FALSE(result.document);
    EXPECT_EQ(stored(100).has_value(), c.keptStaged);
    EXPECT_EQ(queued(), c.reported ? std::vector<boost::json::object>{report(100, "pending")}
                                   : std::vector<boost::json::object>{});

    // A second emission of the same order shows what became of the number: the value sent to the
    // server is either the kept one or a new one. Its own outcome plays no part in the row.
    emitReplies_ = {RpcReply::result(boost::json::object{{"outcome", "rejected"}})};
    EXPECT_EQ(emit(service(false)).status, Status::rejected);
    EXPECT_EQ(calls("fiscal-emit").back().at("nNf"), c.nextNumber);
  }
  // Giving a number back and abandoning it leave different log lines, which tell the two apart
  // when the store looks the same after both.
  EXPECT_TRUE(logs_.contains("Número 100 devolvido: fiscal_config_missing não gravou nada"));
  EXPECT_TRUE(logs_.contains("Número 100 abandonado"));
}

// No connection is opened in this test. The number is reserved as usual, and the signer turns that
// reservation into a contingency note without an original key.
TEST_F(SyncFiscalServiceTest, WithoutAConnectionTheTerminalSignsUnderTheReservedNumber) {
  const FiscalEmissionResult result = emit(service());

  EXPECT_EQ(result.status, Status::contingency);
  EXPECT_EQ(result.xMotivo, "Emitida em contingência: sem conexão");
  ASSERT_EQ(signer_->calls.size(), 1u);
  EXPECT_EQ(signer_->calls[0].document.nNf, 100);
  EXPECT_FALSE(signer_->calls[0].originalKey);
  EXPECT_EQ(stored(100)->statusCurrent, "contingency");
  const std::vector<boost::json::object> records = queued();
  // A signed note makes two records: first a short one with its identity and reason, then the
  // whole document with its XML.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], (boost::json::object{{"store_id", "store-1"},
                                             {"order_id", "order-1"},
                                             {"serie", 1},
                                             {"n_nf", 100},
                                             {"c_nf", "12345678"},
                                             {"key", "KEY-100"},
                                             {"tp_emis", 9},
                                             {"status", "contingency"},
                                             {"reason", "Emitida em contingência: sem conexão"}}));
  // Reading the keys one by one checks their order in the written record, which a comparison of
  // whole objects would not show.
  std::vector<std::string> keys;
  for (const auto& member : records[1]) {
    keys.emplace_back(member.key());
  }
  EXPECT_EQ(keys.front(), "store_id");
  EXPECT_EQ(keys.at(1), "order_id");
  EXPECT_EQ(keys.at(keys.size() - 2), "xml_base64");
  EXPECT_EQ(records[1].at("xml_base64"), "PE5GZT4=");
  EXPECT_EQ(records[1].at("status"), "contingency");
  EXPECT_EQ(records[1].at("status_current"), "contingency");
  EXPECT_EQ(records[1].at("id"), boost::json::value(stored(100)->id));
}

// The operator's text and the queued reason differ here: the operator reads the short sentence,
// while the record says what did not respond.
TEST_F(SyncFiscalServiceTest, AnUnavailableServiceIsSignedWithItsOwnTexts) {
  ASSERT_TRUE(connect());
  emitReplies_ = {RpcReply::error("unavailable", "SEFAZ fora")};
  const FiscalEmissionResult result = emit(service());

  EXPECT_EQ(result.status, Status::contingency);
  EXPECT_EQ(result.xMotivo, "Emitida em contingência");
  ASSERT_EQ(queued().size(), 2u);
  // The identity record is the first of the two and carries the reason.
  EXPECT_EQ(queued()[0].at("reason"),
            "Emitida em contingência: o serviço fiscal ou a SEFAZ não respondeu");
}

// When no note can be signed the pending document must stay and be reported. A missing signer or
// certificate gives serviceDown; a refusal by the signer passes on its own text, with the status
// set by its flag.
TEST_F(SyncFiscalServiceTest, OfflineWithoutSigningTheNumberStaysReservedAndIsReported) {
  struct Case {
    const char* why;
    bool withSigner;
    bool hasCertificate;
    std::optional<FiscalSignatureRefused> refusal;
    Status status;
    std::string message;
  };
  const Case cases[] = {
      {"no signer", false, true, std::nullopt, Status::serviceDown,
       FiscalMessages::forErrorCode(std::string("not_connected"))},
      {"no certificate", true, false, std::nullopt, Status::serviceDown,
       "Sem conexão, e este caixa não tem o certificado da loja para emitir em contingência. O "
       "número fica reservado."},
      {"configuration refused", true, true, FiscalSignatureRefused("CSC ausente", true),
       Status::configError, "CSC ausente"},
      {"data refused", true, true, FiscalSignatureRefused("NCM inválido", false), Status::dataError,
       "NCM inválido"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Only the queue is cleared between rows. Documents and counter are left alone, so the later
    // attempts find the order's reservation of 100.
    queue_->items.clear();
    signer_->hasCertificate = c.hasCertificate;
    // A row without a refusal also clears the one left by an earlier row.
    signer_->refusal = c.refusal;
    const FiscalEmissionResult result = emit(service(c.withSigner));

    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.xMotivo, c.message);
    // The order keeps its number: every attempt reports the same one.
    EXPECT_EQ(queued(), std::vector<boost::json::object>{report(100, "pending")});
    EXPECT_EQ(stored(100)->statusCurrent, "pending");
  }
  EXPECT_TRUE(logs_.contains(spdlog::level::warn,
                             "Contingência offline impossível para order-1: sem certificado"));
  // Four attempts used one number: 100 was taken by the first, and the counter has stood at 101
  // since.
  EXPECT_EQ(preferences_->getFiscalNextNumber(), 101);
}

// The reply says the note is still processing, so number 100 may or may not end up authorised. The
// service takes 101 for a substitute and signs it against the original's key, linking the two.
TEST_F(SyncFiscalServiceTest, WithoutOutcomeASubstituteIsSignedLocallyAgainstTheOriginalKey) {
  ASSERT_TRUE(connect());
  emitReplies_ = {RpcReply::result(boost::json::object{
      {"outcome", "processing"}, {"document", serverDocument(100, "unknown", "KEY-ORIGINAL")}})};
  const FiscalEmissionResult result = emit(service());

  EXPECT_EQ(result.status, Status::contingencyAmbiguous);
  EXPECT_EQ(result.xMotivo, "Emitida em contingência: sem resposta da SEFAZ");
  ASSERT_EQ(signer_->calls.size(), 1u);
  EXPECT_EQ(signer_->calls[0].document.nNf, 101);
  // The key is known only because the reply included the original document. Without it the
  // substitute could not name what it replaces.
  EXPECT_EQ(signer_->calls[0].originalKey, "KEY-ORIGINAL");
  EXPECT_EQ(stored(101)->originalKey, "KEY-ORIGINAL");
  const std::vector<boost::json::object> records = queued();
  // One report that 100 has an unknown outcome, then the identity and the document of 101. The
  // report is first, so the original is known before its substitute arrives.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], report(100, "unknown"));
  EXPECT_EQ(records[1].at("n_nf"), 101);
  EXPECT_EQ(records[1].at("original_key"), "KEY-ORIGINAL");
  EXPECT_EQ(records[1].at("reason"), "Emitida em contingência: sem resposta da SEFAZ");
  EXPECT_EQ(records[2].at("n_nf"), 101);
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Emissão sem desfecho para order-1 (timeout)"));
}

// With no local signer the server is asked to build the substitute. The terminal still supplies
// the number, 101, and the original's key. The finished document comes back in the reply, and
// nothing is queued.
TEST_F(SyncFiscalServiceTest, WithoutOutcomeAndSignerTheServerBuildsTheSubstitute) {
  ASSERT_TRUE(connect());
  server_->handleRpc("fiscal-contingency-build", [](const RpcCall&) {
    return std::optional<RpcReply>(RpcReply::result(
        boost::json::object{{"document", serverDocument(101, "contingency", "KEY-101")}}));
  });
  // The outcome alone is not decisive. This document has status "unknown", so it is an original
  // that needs a substitute; the same outcome with a contingency document is already the final
  // note.
  emitReplies_ = {RpcReply::result(
      boost::json::object{{"outcome", "contingency_ambiguous"},
                          {"document", serverDocument(100, "unknown", "KEY-ORIGINAL")}})};
  const FiscalEmissionResult result = emit(service(false));

  EXPECT_EQ(result.status, Status::contingencyAmbiguous);
  ASSERT_TRUE(result.document);
  EXPECT_EQ(result.document->nNf, 101);
  EXPECT_EQ(stored(101)->statusCurrent, "contingency");
  const boost::json::object build = calls("fiscal-contingency-build").at(0);
  EXPECT_EQ(build.at("serie"), 1);
  EXPECT_EQ(build.at("nNf"), 101);
  EXPECT_EQ(build.at("originalKey"), "KEY-ORIGINAL");
  EXPECT_EQ(build.at("order").as_object().at("id"), "order-1");
  EXPECT_TRUE(queued().empty());
}

// No document came back, so the original's key is unknown, and the server cannot be asked for a
// substitute. Number 101 had been reserved for it by then, so both numbers are left pending.
TEST_F(SyncFiscalServiceTest, ATimeOutWithNoWayToSubstituteReportsBothNumbers) {
  ASSERT_TRUE(connect());
  // No reply: the call's own 20 s limit passes on virtual time.
  const FiscalEmissionResult result = emit(service(false));

  EXPECT_EQ(result.status, Status::timeout);
  EXPECT_EQ(result.xMotivo, FiscalMessages::forErrorCode(std::string("timeout")));
  EXPECT_TRUE(calls("fiscal-contingency-build").empty());
  EXPECT_TRUE(
      logs_.contains(spdlog::level::warn, "Contingência remota de order-1 sem chave da original"));
  // The substitute's number is reported first, then the original's. Both reports say "pending",
  // since neither note has a known outcome.
  EXPECT_EQ(queued(),
            (std::vector<boost::json::object>{report(101, "pending"), report(100, "pending")}));
}

// The document in the reply is itself a contingency note with a key, so it is stored as the
// result. No second number is reserved: the counter moved from 100 to 101 for this emission alone.
TEST_F(SyncFiscalServiceTest, AnAmbiguousContingencyNoteOfTheServerIsFinal) {
  ASSERT_TRUE(connect());
  emitReplies_ = {RpcReply::result(
      boost::json::object{{"outcome", "contingency_ambiguous"},
                          {"document", serverDocument(100, "contingency", "KEY-100")}})};
  const FiscalEmissionResult result = emit(service());

  EXPECT_EQ(result.status, Status::contingencyAmbiguous);
  EXPECT_EQ(result.document->nNf, 100);
  EXPECT_TRUE(signer_->calls.empty());
  EXPECT_TRUE(queued().empty());
  EXPECT_EQ(preferences_->getFiscalNextNumber(), 101);
}

// Two failures that must come before any number is used: an order that does not pass the checks,
// and a terminal without a series.
TEST_F(SyncFiscalServiceTest, NothingIsReservedWhenTheOrderOrTheSeriesCannotBeSent) {
  OrderModel unpaid = order();
  OrderPayment payment;
  // The payment has a kind but names no registered payment method, which the check rejects.
  payment.paymentKind = "money";
  unpaid.payments = std::vector<OrderPayment>{payment};
  const FiscalEmissionResult invalid = emit(service(), unpaid);
  EXPECT_EQ(invalid.status, Status::configError);
  EXPECT_NE(invalid.xMotivo.find("está sem forma de pagamento cadastrada"), std::string::npos);
  // The counter is untouched and no pending document exists, so the corrected order can still take
  // 100.
  EXPECT_EQ(preferences_->getFiscalNextNumber(), 100);
  EXPECT_TRUE(documents().forOrder("order-1").empty());

  // A separate preferences file without a series, in its own container, because the fixture's
  // constructor has already set series 1.
  auto fresh =
      std::make_shared<PreferencesService>(PreferencesStore::open(home_.path() / "no-series.json"));
  ProviderContainer bare{
      {overrideWithValue(preferencesServiceProvider, fresh),
       overrideWithValue(cacheSnapshotServiceProvider, std::shared_ptr<CacheSnapshotService>())}};
  // This service has neither client nor signer. The text expected below is the allocator's own, so
  // the missing series is what ends the emission, not the missing connection.
  auto noSeries = std::make_shared<SyncFiscalService>(
      nullptr, bare.read(fiscalAllocatorProvider), bare.read(fiscalDocumentRepositoryProvider),
      queue_, nullptr, std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_), unqueued_,
      running_);
  const FiscalEmissionResult unnumbered = emit(noSeries);
  EXPECT_EQ(unnumbered.status, Status::serviceDown);
  EXPECT_EQ(unnumbered.xMotivo, fiscalAllocationFailureText(FiscalAllocationFailure::noSerie));
  EXPECT_TRUE(queued().empty());
  EXPECT_TRUE(signer_->calls.empty());
}

// A signed note is a valid fiscal document, so a queue that refuses it must not lose it or turn
// the emission into a failure. The rows vary how many records the queue takes first and whether
// the folder for kept notes can be written.
TEST_F(SyncFiscalServiceTest, ASignedNoteTheQueueRefusesIsKeptAsideAndTheOperatorIsTold) {
  struct Case {
    const char* why;
    bool reachServer;      // reached without an outcome: a substitute is signed
    std::size_t accepted;  // records the queue takes before it refuses
    bool folderRefuses;    // the kept notes' folder takes no file either
    Status status;
    std::int64_t number;    // of the signed note
    std::size_t keptCount;  // records kept aside
    // Null where the identity record was queued: that record holds the reason, and what is kept
    // then begins with the document itself.
    const char* reason;
  };
  const Case cases[] = {
      {"offline, nothing queued", false, 0, false, Status::contingency, 100, 2,
       "Emitida em contingência: sem conexão"},
      {"offline, only the identity queued", false, 1, false, Status::contingency, 100, 1, nullptr},
      {"offline, written nowhere", false, 0, true, Status::contingency, 100, 2,
       "Emitida em contingência: sem conexão"},
      // Connected from here on. The original's allocation report goes in
      // first.
      {"substitute, only the report queued", true, 1, false, Status::contingencyAmbiguous, 101, 2,
       "Emitida em contingência: sem resposta da SEFAZ"},
      {"substitute, written nowhere", true, 1, true, Status::contingencyAmbiguous, 101, 2,
       "Emitida em contingência: sem resposta da SEFAZ"},
  };
  // Gives every row a folder of its own, so notes kept by one row are not read back by the next.
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.reachServer) {
      ASSERT_TRUE(connect());
    }
    emitReplies_ = {RpcReply::result(boost::json::object{
        {"outcome", "processing"}, {"document", serverDocument(100, "unknown", "KEY-ORIGINAL")}})};
    preferences_->saveFiscalNextNumber(100);
    documents().store().clear();
    queue_->items.clear();
    // The queue has just been emptied, so this is the number of records it takes in this row. With
    // 1 offline, the identity goes in and the XML is kept, leaving 1. With 1 for a substitute, the
    // report on 100 goes in and both records of 101 are kept.
    queue_->refuseAfter(c.accepted);
    const std::filesystem::path folder = home_.path() / "unqueued" / std::to_string(++run);
    if (c.folderRefuses) {
      std::filesystem::create_directories(folder.parent_path());
      // A regular file at the folder's path makes every attempt to write inside it fail.
      std::ofstream(folder) << "a file where the folder goes";
    }
    // Must come before service() below, which copies this pointer into the new service.
    unqueued_ = std::make_shared<FiscalUnqueuedNotes>(clock(), scheduler(), folder);
    const FiscalEmissionResult result = emit(service());

    // The note is valid and goes to the customer, but the operator sees it
    // did not reach the queue, and whether this terminal kept it.
    const char* text =
        c.folderRefuses ? SyncFiscalService::kNotSavedText : SyncFiscalService::kNotQueuedText;
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(result.notQueued);
    EXPECT_EQ(result.notSaved, c.folderRefuses);
    EXPECT_EQ(result.xMotivo, text);
    ASSERT_TRUE(result.document);
    EXPECT_EQ(result.document->nNf, c.number);
    // The same result as the dialog shows it. The title stays that of an emitted note but says
    // what went wrong, and the colour is red although the status is a success.
    const FiscalResultView view = fiscalResultView(result);
    EXPECT_EQ(view.title, c.folderRefuses
                              ? "Nota emitida em contingência, mas não gravada neste caixa."
                              : "Nota emitida em contingência, mas fora da fila de envio.");
    EXPECT_EQ(view.detail, text);
    EXPECT_EQ(view.colour, kFiscalRed);
    // Nothing is taken back from the queue: the records it accepted before refusing are still
    // there.
    EXPECT_EQ(queued().size(), c.accepted);

    // What the queue did not take waits aside as a critical signed note:
    // on disk, or in memory only while the folder refuses it.
    const std::vector<FiscalUnqueuedNote> kept = unqueued_->notesOf("tenant-1");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].nNf, c.number);
    EXPECT_EQ(kept[0].orderId, "order-1");
    ASSERT_EQ(kept[0].records.size(), c.keptCount);
    // The XML is in the last kept record in all rows, even where the identity was queued, because
    // without it the signed note could not be sent.
    EXPECT_EQ(kept[0].records.back().at("xml_base64"), "PE5GZT4=");
    if (c.reason != nullptr) {
      EXPECT_EQ(kept[0].records.front().at("reason"), c.reason);
    }
    const FiscalPendingTransmission shown = kept[0].transmission();
    EXPECT_EQ(shown.kind, FiscalPendingKind::signedNote);
    EXPECT_EQ(shown.label(), "Série 1 · nº " + std::to_string(c.number));
    // Critical from the first moment, with no waiting time, since no queue entry exists that would
    // send the note.
    EXPECT_TRUE(shown.isCritical(now()));
    EXPECT_TRUE(FiscalTransmissionHealth{{shown}}.hasAlert(now()));
    EXPECT_EQ(unqueued_->onlyInMemory(), c.folderRefuses ? 1u : 0u);
    // A second object on the same folder reads what a restarted terminal would find: the same
    // notes when the folder could be written, none when they were in memory.
    EXPECT_EQ(
        std::make_shared<FiscalUnqueuedNotes>(clock(), scheduler(), folder)->notesOf("tenant-1"),
        c.folderRefuses ? std::vector<FiscalUnqueuedNote>{} : kept);
  }
  EXPECT_TRUE(
      logs_.contains(spdlog::level::err, "Não consegui enfileirar a contingência de order-1"));
  EXPECT_TRUE(logs_.contains(
      spdlog::level::err, "Contingência de order-1 (série 1, nº 100) só na memória deste caixa"));
}

// A lost report is less serious than a lost note: no document was signed, so nothing is kept aside
// and the result does not carry the notQueued flag.
TEST_F(SyncFiscalServiceTest, AnAllocationReportTheQueueRefusesIsOnlyLogged) {
  // Refuses every record whatever its content. With the certificate missing as well, the one
  // record attempted is the report on the pending number.
  queue_->refuseWhen = [](ResourceType, const boost::json::object&) { return true; };
  signer_->hasCertificate = false;
  const FiscalEmissionResult result = emit(service(), order("order-2"));

  EXPECT_EQ(result.status, Status::serviceDown);
  EXPECT_FALSE(result.notQueued);
  EXPECT_TRUE(logs_.contains(spdlog::level::err, "Não consegui enfileirar a alocação de order-2"));
  EXPECT_TRUE(unqueued_->notesOf("tenant-1").empty());
}

// Guards against two emissions of one order at once. While the first is within its limit a second
// call waits for the same result; past the limit it is answered at once, because starting again
// could use the same number twice.
TEST_F(SyncFiscalServiceTest, PastTheLimitASecondEmissionOfTheOrderIsAnsweredNotStarted) {
  struct Case {
    const char* why;
    bool reachServer;  // reached without an outcome: the substitute's signing is held
    std::int64_t heldNumber;
    Status status;
  };
  const Case cases[] = {
      {"offline signing held", false, 100, Status::contingency},
      {"substitute signing held", true, 101, Status::contingencyAmbiguous},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.reachServer) {
      ASSERT_TRUE(connect());
    }
    emitReplies_ = {RpcReply::result(boost::json::object{
        {"outcome", "processing"}, {"document", serverDocument(100, "unknown", "KEY-ORIGINAL")}})};
    // The order must start without a pending document or an old signing request, or the held
    // number and the counts below would not match the row.
    preferences_->saveFiscalNextNumber(100);
    documents().store().clear();
    signer_->calls.clear();
    signer_->held.clear();
    signer_->hold = true;
    auto fiscal = service();
    // Two calls before any pumping. The second finds the first running and joins it, so the signer
    // sees one request for both.
    Task<FiscalEmissionResult> first = fiscal->emit(order());
    Task<FiscalEmissionResult> joined = fiscal->emit(order());
    ASSERT_TRUE(pumpFor([&] { return signer_->held.size() == 1; }));
    // Offline the held request is for 100. In the other row the server was reached first, so the
    // request held is the substitute's, 101.
    EXPECT_EQ(signer_->calls[0].document.nNf, c.heldNumber);
    EXPECT_TRUE(logs_.contains(spdlog::level::warn,
                               "Emissão de order-1 já em andamento: aguardando a mesma"));
    // Taken while the first emission is held. Equal values at the end show that the later calls
    // neither asked the server nor took a number.
    const std::size_t serverCalls = calls("fiscal-emit").size();
    const std::optional<std::int64_t> counter = preferences_->getFiscalNextNumber();

    // Passing the limit does not end the first emission: its signing is still open, and both early
    // callers go on waiting.
    time_.advance(SyncFiscalService::kEmissionLimit);
    test::pumpPending();
    EXPECT_TRUE(logs_.contains(spdlog::level::err, "Emissão de order-1 passou do limite"));
    // Neither this service nor one the provider builds later starts again
    // under the number the first still holds.
    for (const auto& again : {fiscal, service()}) {
      Task<FiscalEmissionResult> second = again->emit(order());
      ASSERT_TRUE(pumpRealOnly([&] { return second.isReady(); }));
      const FiscalEmissionResult answered = std::move(second).get();
      EXPECT_EQ(answered.status, Status::serviceDown);
      EXPECT_EQ(answered.xMotivo, SyncFiscalService::kStillRunningText);
      // The answer carries no document, so it cannot be mistaken for the note still being signed.
      EXPECT_FALSE(answered.document);
    }
    test::pumpPending();
    EXPECT_EQ(signer_->calls.size(), 1u);
    EXPECT_EQ(calls("fiscal-emit").size(), serverCalls);
    EXPECT_EQ(preferences_->getFiscalNextNumber(), counter);
    EXPECT_TRUE(logs_.contains(spdlog::level::warn,
                               "Emissão de order-1 ainda em andamento depois do limite"));

    // The first ends for both of its callers; then the order is free.
    signer_->held[0].complete(
        ScriptedSigner::signedCopy(signer_->calls[0].document, signer_->calls[0].originalKey));
    EXPECT_EQ(await(std::move(first)).status, c.status);
    EXPECT_EQ(await(std::move(joined)).status, c.status);
    // With the hold lifted the next emission can finish. The second signing request proves that
    // the order was released when the first one ended.
    signer_->hold = false;
    emit(fiscal);
    EXPECT_EQ(signer_->calls.size(), 2u);
  }
}

// Both mappings have a fallback. An outcome that is missing or not known exactly, such as
// "Authorized" with a capital, counts as timeout: the note's fate is open. An unlisted error code,
// or none, counts as serviceDown.
TEST_F(SyncFiscalServiceTest, EmissionRulesMapOutcomesAndCodes) {
  struct OutcomeCase {
    std::optional<std::string> outcome;
    Status status;
  };
  for (const OutcomeCase& c :
       {OutcomeCase{"authorized", Status::authorized},
        OutcomeCase{"contingency_clean", Status::contingency},
        OutcomeCase{"contingency_ambiguous", Status::contingencyAmbiguous},
        OutcomeCase{"data_error", Status::dataError}, OutcomeCase{"Authorized", Status::timeout},
        OutcomeCase{std::nullopt, Status::timeout}}) {
    EXPECT_EQ(SyncFiscalService::statusForOutcome(c.outcome), c.status) << c.outcome.value_or("-");
  }
  struct CodeCase {
    std::optional<std::string> code;
    Status status;
  };
  for (const CodeCase& c :
       {CodeCase{"timeout", Status::timeout}, CodeCase{"not_acceptable", Status::dataError},
        CodeCase{std::nullopt, Status::serviceDown}, CodeCase{"internal", Status::serviceDown},
        CodeCase{"unauthorized", Status::serviceDown}, CodeCase{"conflict", Status::configError}}) {
    EXPECT_EQ(SyncFiscalService::statusForError(c.code), c.status) << c.code.value_or("-");
  }
}

// ---- Cancellation ----

class FiscalCancellationTest : public SyncFiscalServiceTest {
 protected:
  // Puts a note straight into the store without an emission. The minute sets its age, which
  // decides which note a cancellation picks.
  void issued(std::int64_t number, int minute, std::string status = "issued") {
    FiscalDocumentModel document = FiscalDocumentModel::fromJson(serverDocument(number, status));
    document.createdAt = UtcTime{} + std::chrono::minutes(minute);
    documents().apply(std::move(document));
  }
  // Uses a new service each time, so the note to cancel is found through the document store alone.
  FiscalCancellationResult cancel(std::string justification) {
    return await(service()->cancelNfce(order(), std::move(justification)));
  }
};

// Note 102 is the newest but is still in contingency, so it is passed over. Of the two issued
// notes, 101 is newer than 100 and is the one cancelled.
TEST_F(FiscalCancellationTest, TheNewestIssuedNoteIsCancelledWithALongEnoughJustification) {
  ASSERT_TRUE(connect());
  issued(100, 1);
  issued(101, 2);
  issued(102, 3, "contingency");
  // The server's version has the id of 101 and a new status, so storing it updates the note in
  // place.
  boost::json::object cancelled = serverDocument(101, "canceled");
  cancelled["canceled_at"] = "2026-12-15T10:00:00.000Z";
  server_->handleRpc("fiscal-cancel", [&](const RpcCall&) {
    return std::optional<RpcReply>(RpcReply::result(boost::json::object{{"document", cancelled}}));
  });

  // 14 characters once trimmed (16 bytes): left out.
  FiscalCancellationResult result = cancel("  Devolução feit  ");
  EXPECT_EQ(result.status, FiscalCancellationStatus::cancelled);
  EXPECT_FALSE(result.message);
  EXPECT_EQ(stored(101)->statusCurrent, "canceled");
  boost::json::object sent = calls("fiscal-cancel").at(0);
  EXPECT_EQ(sent.at("documentId"),
            boost::json::value(FiscalNumbering::documentIdFor(101, 1, "store-1")));
  // The short text does not stop the cancellation; it is just not sent. Counting bytes would have
  // let it through, as 16 is above the limit that 15 characters meet.
  EXPECT_FALSE(sent.contains("justification"));

  // One letter more makes 15 characters, which is enough, and the tab and the space around the
  // text are removed before it is sent.
  cancel("\tDevolução feita ");
  EXPECT_EQ(calls("fiscal-cancel").at(1).at("justification"), "Devolução feita");
}

// A failed cancellation leaves the note issued, so all the rows work on the same number 100. An
// unavailable service is reported as rejected and not as serviceDown, which is what a lost
// connection gives.
TEST_F(FiscalCancellationTest, FailuresAreResultsWithTheOperatorsText) {
  struct Case {
    const char* code;
    FiscalCancellationStatus status;
  };
  ASSERT_TRUE(connect());
  issued(100, 1);
  const Case cases[] = {{"unavailable", FiscalCancellationStatus::rejected},
                        {"timeout", FiscalCancellationStatus::timeout},
                        {"cancel_window_expired", FiscalCancellationStatus::rejected}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Replaces the previous row's handler, since the reply has to carry this row's code.
    server_->handleRpc("fiscal-cancel", [&](const RpcCall&) {
      return std::optional<RpcReply>(RpcReply::error(c.code, "não"));
    });
    const FiscalCancellationResult result = cancel("Cliente desistiu da compra");
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.message, FiscalMessages::forCancellationErrorCode(std::string(c.code)));
    EXPECT_EQ(stored(100)->statusCurrent, "issued");
    // One text is compared with its literal, so that the table of messages is not checked against
    // itself alone.
    if (std::string_view(c.code) == "unavailable") {
      EXPECT_EQ(result.message,
                "Não foi possível cancelar agora. Tente de novo em alguns minutos.");
    }
  }

  // Without a connection the same request cannot be sent at all, and the status changes to
  // serviceDown.
  await(client_->disconnect());
  EXPECT_EQ(cancel("Cliente desistiu da compra").status, FiscalCancellationStatus::serviceDown);
}

// Two edges of a cancellation: an order whose one note is in contingency is refused without asking
// the server, and an acceptance without a document still counts as cancelled.
TEST_F(FiscalCancellationTest, AcceptedWithoutADocumentOrRefusedLocally) {
  ASSERT_TRUE(connect());
  issued(100, 1, "contingency");
  const FiscalCancellationResult notIssued = cancel("Cliente desistiu da compra");
  EXPECT_EQ(notIssued.status, FiscalCancellationStatus::rejected);
  EXPECT_EQ(notIssued.message,
            "Este pedido não tem nota autorizada para cancelar. Uma nota em contingência precisa "
            "ser transmitida antes.");
  // The refusal was decided on the terminal: no call reached the server.
  EXPECT_TRUE(calls("fiscal-cancel").empty());

  issued(101, 2);
  server_->handleRpc("fiscal-cancel", [](const RpcCall&) {
    return std::optional<RpcReply>(RpcReply::result(boost::json::object{}));
  });
  const FiscalCancellationResult result = cancel("Cliente desistiu da compra");
  EXPECT_EQ(result.status, FiscalCancellationStatus::cancelled);
  EXPECT_TRUE(result.documentMissing());
  // There was no document to store, so the local note still says issued although the cancellation
  // was accepted. The result and the log both say that the document is missing.
  EXPECT_EQ(stored(101)->statusCurrent, "issued");
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Cancelamento de order-1 aceito, mas sem"));
}

// The stand-in's own NFC-e calls, as manual trials use them.
class StandinFiscalCallsTest : public SyncFiscalServiceTest {
 protected:
  // Put back in place of the base fixture's scripted "fiscal-emit".
  std::shared_ptr<standin::FiscalCalls> calls_ = standin::FiscalCalls::install(*server_);
};

// One service emits and then cancels. There is no signer, so authorized can come from the server's
// answer only.
TEST_F(StandinFiscalCallsTest, ANoteIsAuthorisedUnderTheTerminalsNumberAndCancelled) {
  ASSERT_TRUE(connect());
  auto fiscal = service(false);
  const FiscalEmissionResult issued = emit(fiscal);
  ASSERT_EQ(issued.status, Status::authorized);
  // The server's note replaces the reservation.
  ASSERT_TRUE(stored(100));
  EXPECT_EQ(stored(100)->statusCurrent, "issued");
  // An NFC-e access key has 44 digits, so this checks that the server formed one of full length.
  EXPECT_EQ(stored(100)->key->size(), 44u);
  // One document, because the server's note has the id of the reservation and replaced it.
  EXPECT_EQ(documents().forOrder("order-1").size(), 1u);

  const FiscalCancellationResult cancelled =
      await(fiscal->cancelNfce(order(), "Cliente desistiu da compra"));
  EXPECT_EQ(cancelled.status, FiscalCancellationStatus::cancelled);
  EXPECT_EQ(stored(100)->statusCurrent, "canceled");
  EXPECT_TRUE(stored(100)->canceledAt);
  EXPECT_TRUE(queued().empty());
}

TEST_F(StandinFiscalCallsTest, OnlyStoresGivenACertificateGetOne) {
  ASSERT_TRUE(connect());
  // The certificate is kept in memory, so the test leaves nothing in a system secret store.
  auto secrets = std::make_shared<InMemorySecretStore>();
  FiscalCertificateCache cache(std::shared_ptr<SyncClient>(std::shared_ptr<void>(), client_.get()),
                               secrets, std::shared_ptr<Clock>(std::shared_ptr<void>(), &time_));
  // With no certificate for the store the refresh answers false and logs the server's code; it
  // does not throw.
  EXPECT_FALSE(await(cache.refresh("store-1")));
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "certificate_missing"));

  // The expiry lies far in the future, so the certificate counts as valid when the cache compares
  // it with the clock.
  calls_->setCertificate("store-1", "QTEtREEtTE9KQQ==", "senha-de-teste", "5A3F",
                         "2099-01-01T00:00:00Z");
  EXPECT_TRUE(await(cache.refresh("store-1")));
  // Read back through the cache, not taken from the refresh, so this also covers storing it.
  const std::optional<CachedCertificate> kept = await(cache.read("store-1"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->contentBase64, "QTEtREEtTE9KQQ==");
  EXPECT_EQ(kept->password, "senha-de-teste");
  EXPECT_EQ(kept->serial, "5A3F");
}

// The application's own outgoing queue and kept notes in the temporary
// HOME, built again at each start of the terminal, with the stand-in server
// on the other end of the connection.
class SignedNoteRestartTest : public SyncFiscalServiceTest {
 protected:
  // The base fixture has already set up the temporary HOME, so resetting and initialising here
  // makes the application's paths point into it.
  SignedNoteRestartTest() {
    AppPaths::resetForTesting();
    AppPaths::init();
  }
  // The terminal is stopped first, while the client and the time object that its queue and
  // container point to still exist. Member and base destruction come after this body.
  ~SignedNoteRestartTest() override {
    stopTerminal();
    AppPaths::resetForTesting();
  }

  // One run of the application: its queue, its kept notes, the fiscal
  // health as the screens read it, and the session start.
  void startTerminal() {
    // Virtual time and a fixed random value make the queue's timing the same on each run.
    fileQueue_ = std::make_shared<FileSyncQueueService>(
        std::make_shared<FileQueueStore>(time_, time_),
        std::shared_ptr<SyncClient>(std::shared_ptr<void>(), client_.get()),
        [] { return std::string("tenant-1"); },
        FileSyncQueueService::Dependencies{.scheduler = time_, .random = [] { return 0.5; }});
    // Separate from container_, which keeps the numbering and the documents. A restart replaces
    // this container, while the order's number and its note stay as they were.
    app_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        fiscalTransmissionHealthOverride(),
        overrideWithValue(syncQueueServiceProvider, std::shared_ptr<SyncQueueService>(fileQueue_)),
        overrideWithValue(schedulerProvider,
                          std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_)),
        overrideWithValue(clockProvider, clock()),
        overrideWithValue(sessionTenantIdProvider, std::optional<std::string>("tenant-1")),
        overrideWith(activeStoreConfigProvider,
                     [this](Ref&) { return StreamSource<std::optional<StoreModel>>(store_); }),
    });
    // The listener copies the latest health into the fixture, where the tests wait for it to
    // change.
    healthSubscription_ = app_->listen(
        fiscalTransmissionHealthProvider,
        [this](const FiscalTransmissionHealth& health) { health_ = health; }, true);
    // The queue is initialised before the session start, which hands it the notes kept by an
    // earlier run.
    fileQueue_->initialize();
    sessionStart_ = keepFiscalNotesQueued(*app_);
  }

  // Subscriptions go before the container they listen to, and the container before the queue it
  // was given. The guard on app_ lets the destructor call this after a test has already stopped
  // the terminal.
  void stopTerminal() {
    sessionStart_.cancel();
    healthSubscription_.cancel();
    if (app_) {
      app_->dispose();
      app_.reset();
    }
    fileQueue_.reset();
    test::pumpPending();
  }

  std::shared_ptr<SyncFiscalService> terminalService() {
    // Needs a started terminal, because the kept notes and the running emissions come from app_.
    // Numbers and documents come from container_ and so carry on across restarts.
    return std::make_shared<SyncFiscalService>(
        std::shared_ptr<SyncClient>(std::shared_ptr<void>(), client_.get()),
        container_.read(fiscalAllocatorProvider), container_.read(fiscalDocumentRepositoryProvider),
        fileQueue_, signer_, std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_),
        app_->read(fiscalUnqueuedNotesProvider), app_->read(fiscalEmissionsRunningProvider));
  }

  // Every "fiscal-documents" record the server received, in order.
  std::vector<boost::json::object> fiscalPushes() const {
    // A push can hold several records, so they are flattened into one list that can be counted and
    // compared.
    std::vector<boost::json::object> out;
    for (const standin::ReceivedPush& push : server_->pushes()) {
      if (push.resource == ResourceType::fiscalDocuments) {
        for (const boost::json::value& record : push.data.as_array()) {
          out.push_back(record.as_object());
        }
      }
    }
    return out;
  }

  // False also when no terminal is running, so a wait for an idle queue cannot end between two
  // runs.
  bool queueIdle() const { return fileQueue_ && !fileQueue_->isProcessing(); }

  // Once the queue's folder (a file until now) is back, the next start
  // queues the kept note and it reaches the server; a later start finds
  // nothing left to queue (its pass has ended once a pass run after it
  // ends) and nothing left to push. What the server got.
  std::vector<boost::json::object> sentOnceWithTheQueueBack(
      const std::filesystem::path& queueFolder) {
    // Works in a fixed order: stop, make room for the folder, start, connect. The start must come
    // after the removal, since it is the start that queues the kept note.
    stopTerminal();
    std::filesystem::remove(queueFolder);
    startTerminal();
    EXPECT_TRUE(connect(/*replay=*/true));
    // Two records are expected, the note's identity and its document. Waiting for the idle queue
    // as well makes sure the push has ended before the terminal is stopped again.
    EXPECT_TRUE(pumpFor([&] { return fiscalPushes().size() == 2 && queueIdle(); }));
    EXPECT_TRUE(pumpFor([&] { return health_.items.empty(); }));
    stopTerminal();
    startTerminal();
    // The kept note was removed once it was queued, so another pass finds 0. The caller then
    // compares the returned list, which would hold more than two records had the note been sent
    // again.
    EXPECT_EQ(await(app_->read(fiscalUnqueuedNotesProvider)->requeue(fileQueue_, "tenant-1")), 0u);
    EXPECT_EQ(await(fileQueue_->getPendingCount()), 0);
    EXPECT_TRUE(health_.items.empty());
    return fiscalPushes();
  }

  // Built by calling the lambda on the spot. The store issues NFC-e, which is what the started
  // terminal sees as its active store.
  std::shared_ptr<Value<std::optional<StoreModel>>> store_ = [] {
    StoreModel store;
    store.id = "store-1";
    store.fiscal = StoreFiscal{};
    store.fiscal->noteType = "nfce";
    return std::make_shared<Value<std::optional<StoreModel>>>(std::optional<StoreModel>(store));
  }();
  std::shared_ptr<FileSyncQueueService> fileQueue_;
  // Behind a pointer so that a test can destroy it and build another, as a restart does.
  std::unique_ptr<ProviderContainer> app_;
  FiscalTransmissionHealth health_;
  ProviderSubscription healthSubscription_;
  ProviderSubscription sessionStart_;
};

// Follows one note over several starts: refused by the queue, kept on disk, refused again, and at
// last queued and pushed.
TEST_F(SignedNoteRestartTest, ANoteTheQueueRefusedReachesTheServerOnceAfterARestart) {
  // The tenant's queue folder is a file: every write of the queue fails.
  const std::filesystem::path queueFolder = AppPaths::dataDir() / "sync_queue" / "tenant-1";
  std::filesystem::create_directories(queueFolder.parent_path());
  std::ofstream(queueFolder) << "no folder here";
  startTerminal();
  // No connection is open, so the note is signed as a contingency under number 100, and the
  // failing queue leads to it being kept aside.
  const FiscalEmissionResult result = emit(terminalService());

  EXPECT_EQ(result.status, Status::contingency);
  EXPECT_TRUE(result.notQueued);
  EXPECT_EQ(result.xMotivo, SyncFiscalService::kNotQueuedText);
  // The health display learns of the note without a restart, so the operator can see it while the
  // terminal is still running.
  ASSERT_TRUE(pumpFor([&] { return health_.items.size() == 1; }));
  EXPECT_EQ(health_.items[0].kind, FiscalPendingKind::signedNote);
  EXPECT_EQ(health_.items[0].label(), "Série 1 · nº 100");
  EXPECT_TRUE(health_.isCritical(now()));

  // A start while the queue still refuses keeps the note, and still shows it.
  stopTerminal();
  startTerminal();
  // The log line shows that this start did try to queue the note. Waiting for it makes the check
  // on the health below one made after the attempt.
  ASSERT_TRUE(pumpFor([&] {
    return logs_.contains(spdlog::level::err, "A fila de envio ainda recusa a contingência");
  }));
  ASSERT_TRUE(pumpFor([&] { return health_.items.size() == 1; }));
  EXPECT_TRUE(health_.items[0].notQueued);
  EXPECT_TRUE(health_.isCritical(now()));

  // Once the folder is back, the next start queues the note.
  const std::vector<boost::json::object> pushed = sentOnceWithTheQueueBack(queueFolder);
  ASSERT_EQ(pushed.size(), 2u);
  EXPECT_EQ(pushed[0].at("n_nf"), 100);
  EXPECT_EQ(pushed[0].at("reason"), "Emitida em contingência: sem conexão");
  // The identity record arrives first and has no XML; the second record brings it. This is the
  // order in which a note is queued when nothing goes wrong.
  EXPECT_FALSE(pushed[0].contains("xml_base64"));
  EXPECT_EQ(pushed[1].at("n_nf"), 100);
  EXPECT_EQ(pushed[1].at("xml_base64"), "PE5GZT4=");
}

// Neither the queue nor the kept notes' folder takes a write: the note
// lives in memory only, and is tried on disk again while the application
// runs. Once the folder is back the retry writes it, and from there the next
// start queues it like any kept note.
TEST_F(SignedNoteRestartTest, ANoteWrittenNowhereIsWrittenOnceTheFolderIsBackAndSentOnce) {
  namespace fs = std::filesystem;
  const fs::path queueFolder = AppPaths::dataDir() / "sync_queue" / "tenant-1";
  // Unlike the queue's folder, this one is blocked for all tenants, because the file stands in
  // place of the parent folder.
  const fs::path notesFolder = AppPaths::dataDir() / FiscalUnqueuedNotes::kFolder;
  fs::create_directories(queueFolder.parent_path());
  std::ofstream(queueFolder) << "no folder here";
  std::ofstream(notesFolder) << "no folder here";
  startTerminal();
  // The provider gives a function, not a number, so each call counts again and the test can watch
  // the value fall to 0.
  const std::function<std::size_t()> onlyInMemory = app_->read(fiscalNotesOnlyInMemoryProvider);
  const FiscalEmissionResult result = emit(terminalService());

  EXPECT_EQ(result.status, Status::contingency);
  EXPECT_TRUE(result.notSaved);
  EXPECT_EQ(result.xMotivo, SyncFiscalService::kNotSavedText);
  EXPECT_EQ(onlyInMemory(), 1u);
  ASSERT_TRUE(pumpFor([&] { return health_.items.size() == 1; }));
  EXPECT_TRUE(health_.isCritical(now()));

  // Retries while the folder still refuses leave the note in memory.
  const Clock::MonotonicTime refusedUntil =
      time_.monotonic() + 3 * FiscalUnqueuedNotes::kRewritePeriod;
  ASSERT_TRUE(pumpFor([&] { return time_.monotonic() >= refusedUntil; }));
  EXPECT_EQ(onlyInMemory(), 1u);
  EXPECT_FALSE(fs::is_directory(notesFolder));

  // Removing the file is enough; the retry creates the folder itself.
  fs::remove(notesFolder);
  const Clock::MonotonicTime back = time_.monotonic();
  ASSERT_TRUE(pumpFor([&] { return onlyInMemory() == 0; }));
  // The note is written by the next retry, so the wait is at most one period from the moment the
  // folder could be created.
  EXPECT_LE(time_.monotonic() - back, FiscalUnqueuedNotes::kRewritePeriod);
  const std::string documentId = FiscalNumbering::documentIdFor(100, 1, "store-1");
  // One file per note, named after its document id, inside a folder for the tenant.
  EXPECT_TRUE(fs::is_regular_file(notesFolder / "tenant-1" / (documentId + ".json")));
  EXPECT_TRUE(logs_.contains(spdlog::level::info,
                             "Contingência de order-1 (série 1, nº 100) gravada neste caixa"));

  // From there on it is a kept note like any other.
  const std::vector<boost::json::object> pushed = sentOnceWithTheQueueBack(queueFolder);
  ASSERT_EQ(pushed.size(), 2u);
  EXPECT_EQ(pushed[0].at("n_nf"), 100);
  EXPECT_EQ(pushed[1].at("xml_base64"), "PE5GZT4=");
}

// Needs no fixture: the disabled service answers both calls with serviceDown and the same text,
// without an order, a connection or a stored note.
TEST(DisabledFiscalServiceTest, EmitsAndCancelsNothing) {
  DisabledFiscalService disabled;
  const FiscalEmissionResult result = test::runToCompletion(disabled.emit(OrderModel{}));
  EXPECT_EQ(result.status, Status::serviceDown);
  EXPECT_EQ(result.xMotivo, "Serviço fiscal indisponível");
  EXPECT_FALSE(result.document);
  const FiscalCancellationResult cancelled =
      test::runToCompletion(disabled.cancelNfce(OrderModel{}, "qualquer motivo longo"));
  EXPECT_EQ(cancelled.status, FiscalCancellationStatus::serviceDown);
  EXPECT_EQ(cancelled.message, "Serviço fiscal indisponível");
}

}  // namespace
}  // namespace sync_fiscal_service_test
}  // namespace pdv
