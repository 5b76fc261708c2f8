// Validation, display filter and printing on creation through pdv-probe.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_order_operations_test {
namespace {

using test::runProbeChild;

// Builds orders with a single line worth 1000 cents and asks pdv-probe whether they may be
// submitted, shown or printed. `extra` is pasted in front of created_at, so it must be empty or a
// run of complete keys ending in a comma. `paid` produces such a piece, which lets a case vary the
// payment while the total stays at 1000. A case's output must match exactly, newline included.
std::string order(const std::string& type, const std::string& channel, const std::string& extra) {
  return R"({"id":"o","tenant_id":"t","store_id":"s","saleschannel":")" + channel +
         R"(","type":")" + type +
         R"(","items":[{"id":"l","product":{"product_id":"A","name":"A","price_cents":1000},)"
         R"("quantity":1,"sub_total_cents":1000,"total_price_cents":1000,)"
         R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"}],)"
         R"("sub_total_cents":1000,"total_price_cents":1000,)" +
         extra + R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})";
}

// One pix payment of the given cents, to be passed as `extra`; the closing comma joins it to the
// key that follows.
std::string paid(std::int64_t cents, bool invoice = false) {
  return R"("payments":[{"payment_id":"p","type":"pix","amount_request_cents":)" +
         std::to_string(cents) + R"(,"issue_invoice":)" + (invoice ? "true" : "false") + "}],";
}

TEST(PdvProbeOrderOperations, ValidationFilterAndPrinting) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Against the total of 1000, a payment of 998 is incomplete while 999 passes, so one missing
  // cent is tolerated. 1500 is refused as too much, but passes with the other pair of flags. The
  // takeout order is hidden by turning `balcony` off, so takeout follows that setting. The two
  // printing cases differ only in the scheduling, which alone holds back the print on creation.
  const Case cases[] = {
      {{"call", "OrderValidation.firstIssue", order("delivery", "pdv", ""), "false"},
       "\"Selecione um cliente\"\n"},
      {{"call", "OrderValidation.firstIssue", order("balcony", "pdv", paid(998)), "true"},
       "\"Pagamento incompleto\"\n"},
      {{"call", "OrderValidation.firstIssue", order("balcony", "pdv", paid(999)), "true"},
       "null\n"},
      {{"call", "OrderValidation.firstIssue", order("balcony", "pdv", paid(1500)), "true"},
       "\"Valor pago excede o total do pedido\"\n"},
      {{"call", "OrderValidation.firstIssue", order("balcony", "pdv", paid(1500)), "false", "true"},
       "null\n"},
      {{"call", "orderPassesDisplayFilter", order("takeout", "pdv", ""),
        R"({"enabled":true,"balcony":false})"},
       "false\n"},
      {{"call", "orderPassesDisplayFilter", order("delivery", "site", ""), "null"}, "true\n"},
      {{"call", "OrderSubmissionHandler.shouldPrintOnCreate",
        order("delivery", "pdv",
              R"("scheduling":{"delivery_start_at":"2024-03-05T22:00:00Z","delivery_end_at":)"
              R"("2024-03-05T22:30:00Z","release_at":"2024-03-05T21:30:00Z"},)")},
       "false\n"},
      {{"call", "OrderSubmissionHandler.shouldPrintOnCreate", order("delivery", "pdv", "")},
       "true\n"},
      {{"call", "FiscalEmissionHandler._anyPaymentIssuesInvoice",
        order("balcony", "pdv", paid(1000, true))},
       "true\n"},
  };
  for (const Case& c : cases) {
    // The order JSON is part of the trace because several cases call the same rule and its name
    // alone wouldn't tell them apart.
    SCOPED_TRACE(c.args[1] + " " + c.args[2]);
    const test::ProbeOutcome r = runProbeChild(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
}

}  // namespace
}  // namespace probe_order_operations_test
}  // namespace pdv
