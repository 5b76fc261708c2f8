// The automatic-acceptance rules and the cursor commit plan through the
// built pdv-probe.
#include <gtest/gtest.h>

#include "tests/tools/probe/probe_child.h"

namespace probe_auto_accept_test {

namespace {

// The payment name has spaces around it so that the first call can show they are trimmed from the
// hold reason. The payment's payment_id, pm-pix, is what the settings refer to; its own id is p.
constexpr const char* kHeldPix =
    R"({"id":"o","tenant_id":"t","store_id":"s","saleschannel":"pdv","type":"balcony",)"
    R"("control":"7","status_current":"open","items":[],"sub_total_cents":0,)"
    R"("total_price_cents":0,"created_at":"2024-03-01T15:00:00Z",)"
    R"("updated_at":"2024-03-01T15:00:00Z","payments":[{"id":"p","payment_id":"pm-pix",)"
    R"("type":"pix","amount_request_cents":100,"payment_name":"  Pix balcão "}]})";

TEST(ProbeAutoAcceptTest, RulesAnswerAsOneJsonValue) {
  struct Call {
    std::vector<std::string> args;
    std::string expected;
  };
  // With pm-pix in the hold list the order has a reason to wait; with an empty list the same order
  // is accepted and goes to pending. In the cursor plan, tenants gets no entry of its own: it is
  // listed under stores, while customers and orders stand alone.
  const Call calls[] = {
      {{"AutoAcceptService.holdReasons", kHeldPix,
        R"({"id":"settings","autoAcceptHoldPaymentIds":["pm-pix"]})"},
       R"(["Pix balcão"])"},
      {{"AutoAcceptService.evaluateOrder", kHeldPix,
        R"({"id":"settings","autoAcceptHoldPaymentIds":[]})"},
       R"({"accept":true,"targetStatus":"pending","printTargets":["order","production"]})"},
      {{"AutoAcceptService.shouldParkAsScheduled", kHeldPix}, "false"},
      {{"AutoAcceptService.paymentHoldLabel", kHeldPix, R"("2024-03-01T15:00:00Z")"}, "null"},
      {{"SyncOrchestrator.cursorCommitPlan", R"(["tenants","customers","stores","orders"])"},
       R"({"stores":["tenants","stores"],"customers":["customers"],"orders":["orders"]})"},
  };
  // The verb is put in front here, so args[0] of a case is the rule's name, which labels a
  // failure. Output is compared as whole text, so key order and spacing count too.
  for (const auto& c : calls) {
    std::vector<std::string> args{"call"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = pdv::test::runProbeChild(args);
    EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.out, c.expected + "\n") << c.args[0];
  }
}

}  // namespace

}  // namespace probe_auto_accept_test
