// Contingency signing against the fake signer installed in a temporary
// HOME, with the certificate in the in-memory secret store and the store
// and catalog in the real repositories.
#include "pdv/fiscal/fiscal_contingency_signer.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/store_repository.h"
#include "core/store/in_memory_secret_store.h"
#include "pdv/fiscal/fiscal_certificate_cache.h"
#include "pdv/fiscal/fiscal_cli_service.h"
#include "pdv/fiscal/fiscal_taxation_resolver.h"
#include "tests/pdv/fiscal/fake_fiscal_cli.h"
#include "tests/pdv/store_status/kiosk_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace fiscal_contingency_signer_test {
namespace {

using boost::json::object;

constexpr const char* kContent = "Q0VSVElGSUNBRE8tQTE=";
constexpr const char* kPassword = "senha-do-a1";

class FiscalContingencySignerTest : public ::testing::Test {
 protected:
  // The body runs after all members are built, so signer_ already exists when the store is added;
  // it has to look the store up when signing.
  FiscalContingencySignerTest() {
    StoreModel store = StoreModel::fromJson(test::kioskStoreJson("manual", false));
    store.id = "store-1";
    // A fresh StoreFiscal drops whatever fiscal data the kiosk JSON brought, leaving the note type
    // as the one value set here.
    store.fiscal = StoreFiscal{};
    store.fiscal->noteType = "nfce";
    container_.read(storeRepositoryProvider)->store().upsert(store);
    keepCertificate("store-1");
  }

  // There is a single key for the cached certificate, so keeping one for another store replaces
  // the previous one. The entry is stamped from the same virtual clock the cache gets, so it has
  // no age when a test begins.
  void keepCertificate(std::string storeId) {
    CachedCertificate entry{
        .storeId = std::move(storeId),
        .contentBase64 = kContent,
        .password = kPassword,
        .fetchedAt = std::chrono::floor<std::chrono::microseconds>(time_->nowUtc())};
    run(secrets_->write(FiscalCertificateCache::kKey, toJsonText(entry.toJson())));
  }

  // The signer's answer to the next signing run.
  void answer(const object& reply) const {
    fake_.scenario({{"emit", {{"stdout", toJsonText(reply) + "\n"}}}});
  }

  template <class T>
  T run(Task<T> task) {
    return test::runToCompletion(std::move(task));
  }

  // Without a cNf the signer has to draw a code itself. The fixed createdAt lets a test check that
  // signing leaves it alone.
  static FiscalDocumentModel allocated(std::optional<std::string> cNf = std::nullopt) {
    FiscalDocumentModel document;
    document.id = "doc-100";
    document.storeId = "store-1";
    document.orderId = "order-1";
    document.serie = 3;
    document.nNf = 100;
    document.cNf = std::move(cNf);
    document.statusCurrent = "pending";
    document.createdAt = UtcDateTimeConverter::fromJson("2026-12-15T10:00:00.000Z");
    return document;
  }
  static OrderModel order() {
    OrderModel out;
    out.id = "order-1";
    out.storeId = "store-1";
    out.tenantId = "tenant-1";
    return out;
  }
  // The c_nf differs on purpose from the "11223344" a test sends, so it shows which of the two
  // ends up in the note.
  static object signedDocument() {
    return {{"status", "contingency"},
            {"key", "KEY-100"},
            {"c_nf", "87654321"},
            {"n_nf", 100},
            {"serie", 3},
            {"tp_emis", 9},
            {"xml_base64", "PE5GZT4="}};
  }

  // Needs at least one recorded call, since back() on an empty list is undefined.
  object lastRequest() const {
    return parseJsonText(fake_.calls().back().at("input").as_string()).as_object();
  }

  // signer_ comes last because its initializer uses time_, secrets_ and container_, and members
  // are built in declaration order.
  test::FakeFiscalCli fake_;
  test::LogCapture logs_;
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
  std::shared_ptr<InMemorySecretStore> secrets_ = std::make_shared<InMemorySecretStore>();
  ProviderContainer container_;
  FiscalContingencySigner signer_{
      std::make_shared<FiscalCliService>(time_),
      std::make_shared<FiscalCertificateCache>(nullptr, secrets_, time_),
      container_.read(fiscalTaxationResolverProvider), container_.read(storeRepositoryProvider),
      time_};
};

TEST_F(FiscalContingencySignerTest, TheRequestCarriesTheNoteTheStoreAndTheCertificate) {
  answer({{"outcome", "signed"}, {"document", signedDocument()}});
  ASSERT_TRUE(run(signer_.canSign("store-1")));
  const std::optional<SignedContingency> signedNote =
      run(signer_.sign(allocated("11223344"), order(), std::string("KEY-ORIGINAL")));

  const object request = lastRequest();
  std::vector<std::string> keys;
  for (const auto& member : request) {
    keys.emplace_back(member.key());
  }
  // Boost.JSON objects iterate in insertion order, so this fixes both the set of fields and their
  // sequence. A field added to the request must be added here as well.
  EXPECT_EQ(keys, (std::vector<std::string>{"tenant_id", "store_id", "serie", "n_nf", "c_nf",
                                            "original_key", "order", "store", "taxations",
                                            "certificate"}));
  EXPECT_EQ(request.at("serie"), 3);
  EXPECT_EQ(request.at("c_nf"), "11223344");
  EXPECT_EQ(request.at("original_key"), "KEY-ORIGINAL");
  EXPECT_EQ(request.at("order").as_object().at("id"), "order-1");
  EXPECT_EQ(request.at("store").as_object().at("id"), "store-1");
  // Comparing the whole object shows that the cache's own storeId and fetchedAt are not sent to
  // the program.
  EXPECT_EQ(request.at("certificate"),
            (object{{"content_base64", kContent}, {"password", kPassword}}));
  for (const auto& line : logs_.lines()) {
    EXPECT_EQ(line.message.find(kPassword), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(kContent), std::string::npos) << line.message;
  }

  ASSERT_TRUE(signedNote);
  // The XML is taken out of the signer's document and returned beside the note.
  EXPECT_EQ(signedNote->xmlBase64, "PE5GZT4=");
  // The note is merged from three sources: id and createdAt from the allocated document, tenantId
  // from the order, and status, key and cNf from the signer's reply. The reply wins for cNf:
  // "11223344" was sent and "87654321" is kept.
  const FiscalDocumentModel& note = signedNote->document;
  EXPECT_EQ(note.id, "doc-100");
  EXPECT_EQ(note.tenantId, "tenant-1");
  EXPECT_EQ(note.statusCurrent, "contingency");
  EXPECT_EQ(note.key, "KEY-100");
  EXPECT_EQ(note.cNf, "87654321");
  EXPECT_EQ(note.originalKey, "KEY-ORIGINAL");
  EXPECT_EQ(note.createdAt, allocated().createdAt);
  // run() does not move virtual time, so the clock still shows the moment of signing. The
  // comparison is made at whole milliseconds.
  EXPECT_EQ(note.updatedAt, std::chrono::floor<std::chrono::milliseconds>(time_->nowUtc()));
}

TEST_F(FiscalContingencySignerTest, WithoutOriginalKeyOrCodeTheNoteHasNoneAndACodeIsDrawn) {
  object document = signedDocument();
  // With no status in the reply, the note is expected to become "contingency" anyway.
  document.erase("status");
  // An original key counts only when the caller passes one. This value from the reply must not
  // reach the note, as the last check shows.
  document["original_key"] = "KEY-FROM-SIGNER";
  answer({{"outcome", "signed"}, {"document", document}});
  const std::optional<SignedContingency> signedNote =
      run(signer_.sign(allocated(), order(), std::nullopt));

  const object request = lastRequest();
  EXPECT_FALSE(request.contains("original_key"));
  const std::string code(request.at("c_nf").as_string());
  EXPECT_EQ(code.size(), 8u);
  // The drawn code must be neither the note's own number, 100, padded to eight digits, nor the one
  // after it, 101. The code is drawn afresh, so a single run tests one draw only.
  EXPECT_NE(code, "00000100");
  EXPECT_NE(code, "00000101");
  ASSERT_TRUE(signedNote);
  EXPECT_EQ(signedNote->document.statusCurrent, "contingency");
  EXPECT_FALSE(signedNote->document.originalKey);
}

TEST_F(FiscalContingencySignerTest, AnAnswerWithoutDocumentIsARefusal) {
  struct Case {
    object answer;
    std::string message;
    bool configError;
  };
  // A blank message is replaced by kSilentRefusal and any other is trimmed. A "document" that is a
  // string counts as no document, so the third case is also a refusal.
  const Case cases[] = {
      {{{"outcome", "config_error"}, {"message", "   "}},
       FiscalContingencySigner::kSilentRefusal,
       true},
      {{{"outcome", "data_error"}, {"message", " NCM 0000 inválido \n"}},
       "NCM 0000 inválido",
       false},
      {{{"outcome", "config_error"}, {"document", "não é objeto"}, {"message", "CSC ausente"}},
       "CSC ausente",
       true},
  };
  for (const Case& c : cases) {
    answer(c.answer);
    try {
      run(signer_.sign(allocated(), order(), std::nullopt));
      // Reached only if sign() returns, which would mean that a refusal had passed for a normal
      // result.
      ADD_FAILURE() << "expected a refusal: " << c.message;
    } catch (const FiscalSignatureRefused& refused) {
      EXPECT_EQ(refused.message(), c.message);
      EXPECT_EQ(refused.isConfigError(), c.configError);
      // what() carries the type's name in front, while message() is the bare text.
      EXPECT_EQ(std::string(refused.what()), "FiscalSignatureRefused: " + c.message);
    }
  }
  // The captured lines build up over the loop, so the warning of the second case is still found
  // here.
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Assinador recusou a contingência: data_error"));
}

TEST_F(FiscalContingencySignerTest, NothingIsSignedWithoutCertificateSetupOrProgram) {
  // This overwrites the entry for store-1, so the certificate now present belongs to a different
  // store and must not be used.
  keepCertificate("store-9");
  EXPECT_FALSE(run(signer_.canSign("store-1")));
  EXPECT_FALSE(run(signer_.sign(allocated(), order(), std::nullopt)));
  EXPECT_TRUE(
      logs_.contains(spdlog::level::warn, "Contingência sem certificado guardado para store-1"));

  // Restoring the right certificate leaves the unknown store as the only reason for the next
  // refusal.
  keepCertificate("store-1");
  OrderModel elsewhere = order();
  elsewhere.storeId = "store-unknown";
  // The allocated document still names store-1, yet the warning names store-unknown: the fiscal
  // setup is looked up by the order's store.
  EXPECT_FALSE(run(signer_.sign(allocated(), elsewhere, std::nullopt)));
  EXPECT_TRUE(logs_.contains(spdlog::level::warn,
                             "Contingência sem configuração fiscal da loja store-unknown"));
  // Both refusals above happened before any process was started, and both gave an empty result
  // instead of throwing.
  EXPECT_TRUE(fake_.calls().empty());

  fake_.uninstall();
  EXPECT_FALSE(signer_.isAvailable());
  // The certificate for store-1 is still kept, so the missing program alone makes this false.
  EXPECT_FALSE(run(signer_.canSign("store-1")));
}

}  // namespace
}  // namespace fiscal_contingency_signer_test
}  // namespace pdv
