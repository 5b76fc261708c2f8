// Rules that only a screen used to show, called through pdv-probe: the
// slot's remaining room, a cart row's stale action, the dispute
// alternative's call, the settlement's comment rule, the log entry's copied
// text, the order history's first range, the fiscal documents' numbering
// queries and the contingency certificate's age.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_reached_rules_test {
namespace {

using pdv::test::expectProbeCalls;

struct Case {
  std::vector<std::string> args;
  std::string out;
};

std::string reachedLine(const std::string& id, const std::string& product, int quantity,
                        const std::string& unit = "") {
  return R"({"id":")" + id + R"(","product":{"product_id":")" + product +
         R"(","name":"Produto","price_cents":1000)" +
         (unit.empty() ? std::string() : R"(,"un":")" + unit + "\"") + R"(},"quantity":)" +
         std::to_string(quantity) +
         R"(,"sub_total_cents":1000,"total_price_cents":1000,)"
         R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})";
}

std::string slotWindow(const std::string& remaining) {
  return R"({"delivery_start_at":"2024-03-05T22:00:00Z","delivery_end_at":"2024-03-05T22:30:00Z")" +
         (remaining.empty() ? std::string() : R"(,"slotRemainingItems":)" + remaining) + "}";
}

TEST(ProbeReachedRules, ScheduleOverbooksAndStaleRowActions) {
  // Two units of one product and 500 kg of another: a load of 3.
  const std::string cart =
      "[" + reachedLine("a", "B", 2) + "," + reachedLine("b", "A", 500, "KG") + "]";
  const Case cases[] = {
      {{"call", "scheduleOverbooks", slotWindow("2"), cart}, "true\n"},
      {{"call", "scheduleOverbooks", slotWindow("3"), cart}, "false\n"},
      // No limit known, as after a read: it always fits.
      {{"call", "scheduleOverbooks", slotWindow(""), cart}, "false\n"},
      // An empty cart counts as one item.
      {{"call", "scheduleOverbooks", slotWindow("0"), "[]"}, "true\n"},
      {{"call", "scheduleOverbooks", slotWindow("1"), "[]"}, "false\n"},
      {{"call", "cartLineStillAt", cart, "1", R"("b")"}, "true\n"},
      {{"call", "cartLineStillAt", cart, "0", R"("a")"}, "true\n"},
      // The line moved, or the cart shrank, since the row was drawn.
      {{"call", "cartLineStillAt", cart, "1", R"("a")"}, "false\n"},
      {{"call", "cartLineStillAt", cart, "2", R"("b")"}, "false\n"},
  };
  expectProbeCalls(cases);
}

TEST(ProbeReachedRules, DisputeAlternativeParameters) {
  const auto call = [](const std::string& alternative, const std::string& type,
                       const std::string& metadata) {
    return R"({"call":"ifood-dispute-alternative","params":{"disputeId":"d-1","alternativeId":")" +
           alternative + R"(","alternativeType":")" + type + R"(","metadata":)" + metadata + "}}\n";
  };
  const Case cases[] = {
      {{"call", "IFoodDisputeService.submitAlternative", R"("d-1")", R"("alt-1")", R"("REFUND")",
        "1250"},
       call("alt-1", "REFUND", R"({"amount":{"value":"1250","currency":"BRL"}})")},
      {{"call", "IFoodDisputeService.submitAlternative", R"("d-1")", R"("alt-2")",
        R"("ADDITIONAL_TIME")", "null", "20", R"("HIGH_DEMAND")"},
       call("alt-2", "ADDITIONAL_TIME",
            R"({"additionalTimeInMinutes":20,"additionalTimeReason":"HIGH_DEMAND"})")},
      // Nothing given: an empty metadata object, never a missing one.
      {{"call", "IFoodDisputeService.submitAlternative", R"("d-1")", R"("")", R"("BENEFIT")"},
       call("", "BENEFIT", "{}")},
  };
  expectProbeCalls(cases);
}

TEST(ProbeReachedRules, SettlementCommentRule) {
  const Case cases[] = {
      // Exactly R$ 1,00 either way needs no comment; a cent more does.
      {{"call", "_needsComment", R"("10,00")", "900"}, "false\n"},
      {{"call", "_needsComment", R"("10,01")", "900"}, "true\n"},
      {{"call", "_needsComment", R"("9,00")", "1000"}, "false\n"},
      {{"call", "_needsComment", R"("8,99")", "1000"}, "true\n"},
      {{"call", "_commentOk", R"("10,00")", "900", R"("")"}, "true\n"},
      {{"call", "_commentOk", R"("10,01")", "900", R"("")"}, "false\n"},
      // Trimmed first; counted in characters, not bytes.
      {{"call", "_commentOk", R"("10,01")", "900", R"("   curto    ")"}, "false\n"},
      {{"call", "_commentOk", R"("10,01")", "900", R"(" Faltou troco ")"}, "true\n"},
      {{"call", "_commentOk", R"("10,01")", "900", R"("ação feita")"}, "true\n"},
      {{"call", "_commentOk", R"("10,01")", "900", R"("açãoçãoç")"}, "false\n"},
  };
  expectProbeCalls(cases);
}

TEST(ProbeReachedRules, LogCopyTextAndHistoryDefaultRange) {
  const Case cases[] = {
      {{"call", "logCopyText",
        R"({"level":"error","message":"Falha ao salvar","error":"disk full",)"
        R"("stackTrace":"#0 save\n#1 main","timestamp":"2025-03-05T17:07:09.042Z"})",
        R"("America/Sao_Paulo")"},
       R"("[ERROR] 05/03/2025 14:07:09.042\nFalha ao salvar\n\nError: disk full\n\n#0 save\n#1 main\n")"
       "\n"},
      {{"call", "logCopyText",
        R"({"level":"warning","message":"Sem rede","timestamp":"2025-03-05T17:07:09Z"})",
        R"("UTC")"},
       R"("[WARN] 05/03/2025 17:07:09.000\nSem rede\n")"
       "\n"},
      // Seven local days up to today.
      {{"call", "OrderHistoryNotifier._defaultRange", R"("2025-03-12T15:00:00Z")",
        R"("America/Sao_Paulo")"},
       R"({"start":"2025-03-06","end":"2025-03-12"})"
       "\n"},
      // 23:00 on the 12th in São Paulo is already the 13th in UTC.
      {{"call", "OrderHistoryNotifier._defaultRange", R"("2025-03-13T02:00:00Z")",
        R"("America/Sao_Paulo")"},
       R"({"start":"2025-03-06","end":"2025-03-12"})"
       "\n"},
      {{"call", "OrderHistoryNotifier._defaultRange", R"("2025-03-13T02:00:00Z")", R"("UTC")"},
       R"({"start":"2025-03-07","end":"2025-03-13"})"
       "\n"},
      {{"call", "OrderHistoryNotifier._defaultRange", R"("2024-03-03T12:00:00Z")", R"("UTC")"},
       R"({"start":"2024-02-26","end":"2024-03-03"})"
       "\n"},
  };
  expectProbeCalls(cases);
}

std::string fiscalDocument(const std::string& id, int number, int series, bool issued) {
  return R"({"id":")" + id + R"(","tenant_id":"t-1","store_id":"s-1","order_id":"o-)" + id + "\"" +
         (issued ? R"(,"key":"3525)" + std::to_string(number) + "\"" : std::string()) +
         R"(,"n_nf":)" + std::to_string(number) + R"(,"serie":)" + std::to_string(series) +
         R"(,"status_current":")" + (issued ? "authorized" : "pending") +
         R"(","created_at":"2026-03-01T10:00:00.000Z","updated_at":"2026-03-01T10:00:00.000Z"})";
}

TEST(ProbeReachedRules, FiscalDocumentNumbering) {
  const std::string issued101 = fiscalDocument("n101", 101, 1, true);
  const std::string documents = "[" + fiscalDocument("n100", 100, 1, false) + "," + issued101 +
                                "," + fiscalDocument("n102", 102, 1, false) + "," +
                                fiscalDocument("n105", 105, 2, false) + "]";
  const Case cases[] = {
      {{"call", "FiscalDocumentRepository.highestNumber", documents, "1"}, "102\n"},
      {{"call", "FiscalDocumentRepository.highestNumber", documents, "2"}, "105\n"},
      {{"call", "FiscalDocumentRepository.highestNumber", documents, "3"}, "null\n"},
      // Only a document of that series with an access key blocks.
      {{"call", "FiscalDocumentRepository.blockingRestart", documents, "101", "1"},
       issued101 + "\n"},
      {{"call", "FiscalDocumentRepository.blockingRestart", documents, "100", "1"},
       issued101 + "\n"},
      {{"call", "FiscalDocumentRepository.blockingRestart", documents, "102", "1"}, "null\n"},
      {{"call", "FiscalDocumentRepository.blockingRestart", documents, "100", "2"}, "null\n"},
      // The first in the store's order, not the lowest number.
      {{"call", "FiscalDocumentRepository.blockingRestart",
        "[" + fiscalDocument("n103", 103, 1, true) + "," + issued101 + "]", "100", "1"},
       fiscalDocument("n103", 103, 1, true) + "\n"},
      {{"call", "FiscalDocumentRepository.discardUnissued", documents, "101", "1"},
       R"({"removed":["n102"],"remaining":["n100","n101","n105"]})"
       "\n"},
      {{"call", "FiscalDocumentRepository.discardUnissued", documents, "1", "1"},
       R"({"removed":["n100","n102"],"remaining":["n101","n105"]})"
       "\n"},
  };
  expectProbeCalls(cases);
}

std::string certificateEntry(const std::string& store, const std::string& fetchedAt,
                             const std::string& expiresAt = "null") {
  return R"({"store_id":")" + store +
         R"(","content_base64":"TUlJ","password":"segredo","serial":"42","expires_at":)" +
         expiresAt + (fetchedAt.empty() ? std::string() : R"(,"fetched_at":")" + fetchedAt + "\"") +
         "}";
}

TEST(ProbeReachedRules, ContingencyCertificateAge) {
  const std::string now = R"("2026-03-04T10:00:00Z")";
  const std::string gone = "{\"certificate\":null,\"kept\":false}\n";
  const Case cases[] = {
      // Fetched exactly three days ago: still usable, shown without its
      // content and password.
      {{"call", "FiscalCertificateCache.read", certificateEntry("s-1", "2026-03-01T10:00:00Z"),
        R"("s-1")", now},
       R"({"certificate":{"store_id":"s-1","serial":"42","expires_at":null,)"
       R"("fetched_at":"2026-03-01T10:00:00.000Z"},"kept":true})"
       "\n"},
      // A second more and it is deleted.
      {{"call", "FiscalCertificateCache.read", certificateEntry("s-1", "2026-03-01T09:59:59Z"),
        R"("s-1")", now},
       gone},
      // Expired, however fresh.
      {{"call", "FiscalCertificateCache.read",
        certificateEntry("s-1", "2026-03-04T09:00:00Z", R"("2026-03-04T09:59:59Z")"), R"("s-1")",
        now},
       gone},
      // Without a fetch time it counts as fetched at the epoch.
      {{"call", "FiscalCertificateCache.read", certificateEntry("s-1", ""), R"("s-1")", now}, gone},
      // Another store's entry, or an unreadable one, is deleted.
      {{"call", "FiscalCertificateCache.read", certificateEntry("s-2", "2026-03-04T09:00:00Z"),
        R"("s-1")", now},
       gone},
      {{"call", "FiscalCertificateCache.read", R"("{not json")", R"("s-1")", now}, gone},
      {{"call", "FiscalCertificateCache.read", "null", R"("s-1")", now}, gone},
  };
  expectProbeCalls(cases);
}

}  // namespace
}  // namespace probe_reached_rules_test
