// The shared dialogs' pure rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_dialogs_test {
namespace {

using test::runProbeChild;

// Checks the rules behind the shared dialogs: image decode size, cache file names, dispute texts
// and fiscal messages. Each row runs in its own child process, and a failed row does not stop the
// rows after it.
TEST(PdvProbeDialogs, DecodeSizeDisputeAndFiscalTexts) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The decode size covers the box and keeps the proportions: 1200 x 800 at height 96 gives width
  // 144. A 64 x 64 image is not enlarged. Durations are in milliseconds and drop the odd seconds,
  // so 3930000, which is 65.5 minutes, reads as 1 hour and 5 minutes.
  const Case cases[] = {
      {{"call", "coverDecodeSize", "1200", "800", "96", "96"}, "{\"width\":144,\"height\":96}\n"},
      {{"call", "coverDecodeSize", "64", "64", "96", "96"}, "{\"width\":64,\"height\":64}\n"},
      {{"call", "ProductImageCache.fileName", "\"https://cdn.example.com/p.png\""},
       "\"854732a3f11460cf82497a5895a15af0a03b4895\"\n"},
      {{"call", "translateDisputeReason", "\" item_cold \""}, "\"Item chegou frio\"\n"},
      {{"call", "translateDisputeReason", "null"}, "\"\"\n"},
      {{"call", "_disputeRemainingInWords", "3930000"}, "\"1 hora e 5 minutos\"\n"},
      {{"call", "FiscalMessages.forRejectionCStat", "778"},
       "\"A SEFAZ recusou a nota (código 778). Veja o motivo no painel, em Notas fiscais.\"\n"},
      {{"call", "_fiscalTimeLeft", "11100000"}, "\"3h5min\"\n"},
  };
  for (const Case& c : cases) {
    const auto outcome = runProbeChild(c.args);
    EXPECT_EQ(outcome.status, 0) << c.args[1] << ": " << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << c.args[1];
  }
}

}  // namespace
}  // namespace probe_dialogs_test
}  // namespace pdv
