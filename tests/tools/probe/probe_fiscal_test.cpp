// The fiscal rules as scripts call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_fiscal_test {
namespace {

using pdv::test::runProbeChild;

// Checks the fiscal rules for numbering, messages, deadlines, taxation, signer replies and updates
// as scripts call them. The queue item, order and catalog are built first and passed as JSON
// arguments. Expected texts are matched from the start of the output, which lets a row give only
// the beginning of a long answer. A second test covers the emission rules and compares whole
// answers.
TEST(ProbeFiscal, CallsTheRules) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The data field is JSON held as a string inside JSON, so its inner quotes stay escaped in the
  // raw literal. Created at midnight, the note has a deadline 24 hours later. Asked at 20:00, 4
  // hours or 14400 seconds remain.
  const std::string signedItem =
      R"({"id":"q1","tenantId":"t1","resource":"fiscal-documents",)"
      R"("data":"{\"status\":\"contingency\",\"xml_base64\":\"PD94\",\"serie\":1,\"n_nf\":42}",)"
      R"("eventId":"e1","retryCount":0,"createdAt":"2026-01-01T00:00:00.000Z","priority":0,)"
      R"("status":"pending"})";
  const std::string order =
      R"({"id":"o1","tenant_id":"t1","store_id":"s1","saleschannel":"pdv","type":"balcony",)"
      R"("control":null,"sub_total_cents":100,"total_price_cents":100,)"
      R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z",)"
      R"("items":[{"id":"l1","product":{"product_id":"p1","name":"X","price_cents":100},)"
      R"("quantity":1,"sub_total_cents":100,"total_price_cents":100,)"
      R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"}]})";
  // The product links a tax profile per store, and the matching link for s1 comes second. Taking
  // the first link would give tp0, which belongs to s2 and is not among the profiles.
  const std::string catalog =
      R"({"tax_profiles":[{"id":"tp1","tenant_id":"t1","name":"Lanches","ncm":"21069090",)"
      R"("cfop":"5102","origin":"0",)"
      R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"}],)"
      R"("products":[{"id":"p1","tenant_id":"t1","category_id":"c1","name":"X","slug":"x",)"
      R"("tax_profiles":[{"store_id":"s2","tax_profile_id":"tp0"},)"
      R"({"store_id":"s1","tax_profile_id":"tp1"}],)"
      R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"}]})";
  // The numbering call appears twice, and the same number, series and store must give the same id
  // in separate processes. A signer reply is found among other text lines, but a broken last line
  // that opens a brace gives null instead of falling back to the earlier object. The update check
  // accepts a leading v, and with nothing installed it reports no update.
  const Case cases[] = {
      {{"call", "FiscalNumbering.documentIdFor", "15", "1", R"("s1")"},
       "\"e4f02cc4-0b91-51a7-847d-9e3193d5654c\"\n"},
      {{"call", "FiscalMessages.forErrorCode", R"("forbidden")"},
       "\"Este caixa não tem permissão para emitir nota.\"\n"},
      {{"call", "FiscalMessages.forCancellationErrorCode", "null"},
       "\"A SEFAZ não aceitou o cancelamento. Confira a nota no painel.\"\n"},
      {{"call", "FiscalNumbering.documentIdFor", "15", "1", R"("s1")"},
       "\"e4f02cc4-0b91-51a7-847d-9e3193d5654c\"\n"},
      {{"call", "FiscalMessages.forErrorCode", R"("forbidden")"},
       "\"Este caixa não tem permissão para emitir nota.\"\n"},
      {{"call", "FiscalMessages.forCancellationErrorCode", "null"},
       "\"A SEFAZ não aceitou o cancelamento. Confira a nota no painel.\"\n"},
      {{"call", "FiscalPendingTransmission.from", signedItem, R"("2026-01-01T20:00:00.000Z")"},
       R"({"kind":"signedNote","label":"Série 1 · nº 42","deadline":"2026-01-02T00:00:00.000Z",)"
       R"("remainingSeconds":14400,"isExpired":false,"isRefused":false,"isAlerting":true,)"
       R"("isCritical":true,"unreadable":false})"
       "\n"},
      {{"call", "FiscalTaxationResolver.resolve", "null", order, R"("s1")", catalog},
       R"({"products":{"p1":{"id":"tp1",)"},
      {{"call", "FiscalCliService.parseReply", R"("assinando\n {\"outcome\":\"signed\"} \nfim\n")"},
       "{\"outcome\":\"signed\"}\n"},
      {{"call", "FiscalCliService.parseReply", R"("{\"a\":1}\n{quebrado")"}, "null\n"},
      {{"call", "FiscalCliUpdate.available", R"({"installed":"2.3.1","latest":"v2.4.0"})"},
       "true\n"},
      {{"call", "FiscalCliUpdate.available", R"({"installed":null,"latest":"2.4.0"})"}, "false\n"},
  };
  for (const Case& c : cases) {
    // Names the called rule in a failure message, since the rows share the same check lines.
    SCOPED_TRACE(c.args[1]);
    const auto result = runProbeChild(c.args);
    // An assertion here ends the whole test at the first failed child, so later rows are not run.
    ASSERT_EQ(result.status, 0) << result.err;
    // Position 0 means the output begins with the expected text. The taxation row relies on this,
    // as its text stops inside the object.
    EXPECT_EQ(result.out.find(c.out), 0u) << result.out;
  }
}

// Covers how signer results become statuses, and which records are built from an order and its
// document. The order has no items, because these rules need just its ids and dates.
TEST(ProbeFiscal, CallsTheEmissionRules) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string order =
      R"({"id":"o1","tenant_id":"t1","store_id":"s1","saleschannel":"pdv","type":"balcony",)"
      R"("control":null,"sub_total_cents":0,"total_price_cents":0,)"
      R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z","items":[]})";
  // Carries fields such as c_nf and tp_emis that the contingency record includes and the
  // allocation report leaves out, so the two outputs can be told apart.
  const std::string document =
      R"({"id":"d1","tenant_id":"t1","store_id":"s1","order_id":"o1","n_nf":42,"serie":1,)"
      R"("key":"K42","c_nf":"12345678","tp_emis":9,"status_current":"contingency",)"
      R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})";
  // No outcome at all counts as a timeout. An ambiguous contingency is conclusive only with a
  // document attached. The justification has 14 characters once trimmed, though 17 before and 16
  // as UTF-8 bytes, and is refused as too short. In the last row the signed document keeps the id
  // and creation time of the existing one and takes its update time from the final argument.
  const Case cases[] = {
      {{"call", "SyncFiscalService.statusForOutcome", R"("contingency_clean")"},
       "\"contingency\"\n"},
      {{"call", "SyncFiscalService.statusForOutcome", "null"}, "\"timeout\"\n"},
      {{"call", "SyncFiscalService.statusForError", R"("fiscal_data_refused")"}, "\"dataError\"\n"},
      {{"call", "SyncFiscalService.statusForError", R"("series_inactive")"}, "\"configError\"\n"},
      {{"call", "SyncFiscalService.isConclusive",
        R"({"status":"contingencyAmbiguous","document":)" + document + "}"},
       "true\n"},
      {{"call", "SyncFiscalService.isConclusive", R"({"status":"contingencyAmbiguous"})"},
       "false\n"},
      {{"call", "SyncFiscalService.cancellationJustification", R"("  Devolução feit ")"}, "null\n"},
      {{"call", "SyncFiscalService.allocationReport", order, document, R"("unknown")"},
       R"({"store_id":"s1","order_id":"o1","serie":1,"n_nf":42,"status":"unknown"})"
       "\n"},
      {{"call", "SyncFiscalService.contingencyRecord", order, document, R"("sem conexão")"},
       R"({"store_id":"s1","order_id":"o1","serie":1,"n_nf":42,"c_nf":"12345678","key":"K42",)"
       R"("tp_emis":9,"status":"contingency","reason":"sem conexão"})"
       "\n"},
      {{"call", "FiscalContingencySigner.documentFrom",
        R"({"n_nf":42,"serie":1,"key":"K42","original_key":"X"})", order, "null", document,
        R"("2024-03-01T16:00:00Z")"},
       R"({"id":"d1","tenant_id":"t1","store_id":"s1","order_id":"o1","key":"K42","n_nf":42,)"
       R"("serie":1,"status_current":"contingency","created_at":"2024-03-01T15:00:00.000Z",)"
       R"("updated_at":"2024-03-01T16:00:00.000Z"})"
       "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const auto result = runProbeChild(c.args);
    ASSERT_EQ(result.status, 0) << result.err;
    // Unlike the test above, this compares the entire output, so an extra field or a missing
    // newline fails the row.
    EXPECT_EQ(result.out, c.out);
  }
}

}  // namespace
}  // namespace probe_fiscal_test
