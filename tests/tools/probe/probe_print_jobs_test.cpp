// The print job payloads as scripts check them from outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_print_jobs_test {
namespace {

using pdv::test::runProbeChild;

// A stored order with one line already made and two new ones.
const std::string kOrder =
    R"({"id":"o-1","tenant_id":"t1","store_id":"s-1","saleschannel":"pdv",)"
    R"("type":"delivery","control":"42","items":[)"
    R"({"id":"l-5","product":{"product_id":"p","name":"A","price_cents":1},)"
    R"("quantity":1,"status_current":"preparing","sub_total_cents":1,)"
    R"("total_price_cents":1,"created_at":"2026-12-14T14:59:00Z",)"
    R"("updated_at":"2026-12-14T14:59:00Z"},)"
    R"({"id":"l-9","product":{"product_id":"p","name":"B","price_cents":1},)"
    R"("quantity":1,"status_current":"new","sub_total_cents":1,)"
    R"("total_price_cents":1,"created_at":"2026-12-14T14:59:00Z",)"
    R"("updated_at":"2026-12-14T14:59:00Z"}],)"
    R"("sub_total_cents":2,"total_price_cents":2,)"
    R"("created_at":"2026-12-14T14:59:00Z","updated_at":"2026-12-14T14:59:00Z"})";

// Feeds the same stored order to three payload types, whose outer shapes differ: production wraps
// it in an order key, nfce prints it bare, and table takes and returns a table with a list of
// orders.
TEST(ProbePrintJobs, PrintsTheJobPayloadOfAStoredOrder) {
  const auto production =
      runProbeChild({"print", "payload", "production", "--new-items", "l-9"}, kOrder);
  ASSERT_EQ(production.status, 0) << production.err;
  // The id given with --new-items becomes the items list and sets isAddition, while l-5 stays out
  // of that list. No store settings are passed, so the branch has just its id and an empty name.
  EXPECT_NE(production.out.find(R"("branch":{"id":"s-1","name":""}},"items":[{"id":"l-9"}],)"
                                R"("isAddition":true})"),
            std::string::npos)
      << production.out;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(production.out.rfind(R"({"order":{"id":"o-1",)", 0), 0u);

  const auto nfce = runProbeChild({"print", "payload", "nfce"}, kOrder);
  ASSERT_EQ(nfce.status, 0) << nfce.err;
  EXPECT_EQ(nfce.out.rfind(R"({"id":"o-1",)", 0), 0u) << nfce.out;

  const auto table = runProbeChild({"print", "payload", "table"},
                                   R"({"table":{"number":5},"orders":[)" + kOrder + "]}");
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.out.rfind(R"({"table":{"number":5},"orders":[{"id":"o-1",)", 0), 0u) << table.out;

  // A payload type the command doesn't know ends with status 2, even with a valid order on stdin.
  EXPECT_EQ(runProbeChild({"print", "payload", "kitchen"}, kOrder).status, 2);
}

TEST(ProbePrintJobs, CallsThePayloadRules) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The version is read without its spaces and leading v, and a beta of 1.9.0 ranks below 1.9.0,
  // so it lacks the table bill. orderPrintData keeps the ids in the order given, b before a. The
  // job's data travels as base64 of the compact JSON: the 7 bytes of {\"a\":1} become 12
  // characters, two of them padding.
  const Case cases[] = {
      {{"call", "supportsTableBill", R"(" v1.9.0 ")"}, "true\n"},
      {{"call", "supportsTableBill", R"("1.9.0-beta")"}, "false\n"},
      {{"call", "branchPayload", R"("s-1")", R"({"storeName":"Loja","whatsapp":"119"})"},
       R"({"id":"s-1","name":"Loja","whatsapp":"119"})"
       "\n"},
      {{"call", "orderPrintData", R"("production")", R"({"id":"o-1"})", R"(["b","a"])"},
       R"({"order":{"id":"o-1"},"items":[{"id":"b"},{"id":"a"}],"isAddition":true})"
       "\n"},
      {{"call", "additionItemIds", kOrder, R"(["l-9"])"}, "[\"l-9\"]\n"},
      {{"call", "PrintClientCliService.buildJobArgs", R"("order")", R"({"a":1})"},
       R"(["--type","order","--data","eyJhIjoxfQ=="])"
       "\n"},
  };
  for (const auto& c : cases) {
    const auto outcome = runProbeChild(c.args);
    // Statuses don't stop the loop, so a broken rule still lets the others be checked.
    EXPECT_EQ(outcome.status, 0) << c.args[1] << ": " << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << c.args[1];
  }
}

}  // namespace
}  // namespace probe_print_jobs_test
