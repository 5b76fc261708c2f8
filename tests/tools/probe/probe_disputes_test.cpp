// The marketplace drawers' pure rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_disputes_test {
namespace {

// Checks the texts of the dispute drawer, whether an answer may be sent, what it contains and
// which images are accepted. The same dispute, with a refund cap, goes through the submit check
// and the answer builder.
TEST(PdvProbeDisputes, DrawerTextsAnswerAndImageCaps) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string refund =
      R"({"dispute_id":"d-1","type":"DELAY","alternatives":[{"alternative_id":"a-1",)"
      R"("type":"REFUND","max_amount_cents":2500}]})";
  // The typed amount is read in cents and held against the cap of 2500: 25,01 is one cent over and
  // cannot be sent, while 12,50 goes out as 1250. An image 9000 by 10 is refused although it has
  // few pixels, so a long side alone is enough.
  const Case cases[] = {
      {{"call", "HandshakeDisputeDrawer.subtitle", "\"DELAY\""}, "\"Meu pedido está atrasado\"\n"},
      {{"call", "HandshakeDisputeDrawer.resolved", "\"ALTERNATIVE_REPLIED\""},
       "\"Alternativa enviada\"\n"},
      {{"call", "HandshakeDisputeDrawer.canSubmit", refund,
        R"({"choice":"alternative","amountText":"25,01"})"},
       "false\n"},
      {{"call", "HandshakeDisputeDrawer.answer", refund,
        R"({"choice":"alternative","amountText":"12,50"})"},
       R"({"action":"ifood-dispute-alternative","disputeId":"d-1",)"
       R"("localStatus":"ALTERNATIVE_REPLIED","successText":"Alternativa enviada",)"
       R"("alternativeId":"a-1","alternativeType":"REFUND","amountCents":1250})"
       "\n"},
      {{"call", "HandshakeDisputeDrawer.parseCents", "\"R$ 1.234,56\""}, "123456\n"},
      {{"call", "disputeImageFormat", "\"iVBORw0KGgo=\""}, "\"png\"\n"},
      {{"call", "disputeImageFormat", "\"R0lGODlh\""}, "null\n"},
      {{"call", "disputeImageDimensionsAllowed", "9000", "10"}, "false\n"},
  };
  test::expectProbeCalls(cases);
}

}  // namespace
}  // namespace probe_disputes_test
}  // namespace pdv
