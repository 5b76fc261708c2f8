// The sync rules as reviewers reach them: through the built pdv-probe.
#include <gtest/gtest.h>

#include "tests/tools/probe/probe_child.h"

namespace probe_sync_test {

namespace {

// Sends sync calls to pdv-probe, covering resource names, event JSON, address ids, reconnect delay
// and socket address, and expects one JSON value and exit status 0 from each. The table holds
// neither the leading "call" nor the final newline; the loop adds both.
TEST(ProbeSyncTest, SyncRulesAnswerAsOneJsonValue) {
  struct Call {
    std::vector<std::string> args;
    std::string expected;
  };
  // displayNameFromKey hands back a key it has no name for, while fromJsonKey answers null: it
  // takes "print" and rejects "prints". toJson drops the cursor and the confirmation flag, whereas
  // the event read by fromJson is shown with its nulls. In the socket address the false flag
  // leaves no parameter and the space becomes %20. Clocks 1.9 seconds apart give an offset of 0.
  const Call calls[] = {
      {{"ResourceType.displayNameFromKey", R"("orders")"}, R"("Pedidos")"},
      {{"ResourceType.displayNameFromKey", R"("pedidos")"}, R"("pedidos")"},
      {{"ResourceType.fromJsonKey", R"("print")"}, R"("prints")"},
      {{"ResourceType.fromJsonKey", R"("prints")"}, "null"},
      {{"SyncEvent.toJson",
        R"({"type":"sync","action":"confirm","resource":"orders","cursor":"c","eventId":"e","requiresConfirmation":true})"},
       R"({"type":"sync","action":"confirm","resource":"orders","eventId":"e"})"},
      {{"SyncEvent.fromJson", R"({"type":"ping","timestamp":"2024-01-15T12:00:00Z"})"},
       R"({"type":"ping","action":null,"resource":null,"data":null,"cursor":null,"eventId":null,"streamId":null,"message":null,"requiresConfirmation":false,"timestamp":"2024-01-15T12:00:00.000Z"})"},
      {{"SyncEvent.syncPull", "null", R"("tenants")"},
       R"({"type":"sync","action":"pull","resource":"tenants"})"},
      {{"canonicalAddressId", R"("1")", R"("c-9")"}, R"("5ca21fca-14ca-57ac-b8e5-ea65b4949c4c")"},
      {{"isLegacyAddressId", R"("")"}, "false"},
      {{"reconnectDelay", "4", "1.0"}, "60000"},
      {{"syncSocketAddress", R"("wss://h/ws")", R"("a b")", "true", "false", R"("s")"},
       R"("wss://h/ws?device_id=a%20b&replay=true&print_store=s")"},
      {{"ServerTimeTracker.learnedOffset", R"("2024-01-15T12:00:01.900Z")",
        R"("2024-01-15T12:00:00Z")"},
       "0"},
  };
  for (const auto& c : calls) {
    std::vector<std::string> args{"call"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = pdv::test::runProbeChild(args);
    EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.out, c.expected + "\n") << c.args[0];
  }
}

}  // namespace

}  // namespace probe_sync_test
