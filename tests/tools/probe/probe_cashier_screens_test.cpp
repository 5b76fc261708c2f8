// The cash register screens' texts and movement filter through pdv-probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_cashier_screens_test {
namespace {

using test::runProbeChild;

// Sends rows of arguments to pdv-probe and compares the JSON it prints, final newline included,
// with the expected text. The helper here builds one movement record, the test joins three of them
// into a JSON list, and expectProbeCalls runs the rows in order. The payment_id key is written
// only when an id is given, so the filter meets movements with and without one.
std::string screenMovement(const std::string& id, const std::string& kind,
                           const std::string& paymentKind, const std::string& paymentId = "") {
  std::string json = R"({"id":")" + id +
                     R"(","tenant_id":"t","store_id":"s","cashier_id":"c","kind":")" + kind +
                     R"(","operation":"sale","payment_kind":")" + paymentKind +
                     R"(","description":"","amount_cents":100,"user_id":"u","user_name":"Ana",)"
                     R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z")";
  if (!paymentId.empty()) {
    json += R"(,"payment_id":")" + paymentId + "\"";
  }
  return json + "}";
}

TEST(PdvProbeCashierScreens, TextsAndTheMovementFilter) {
  const std::string movements = "[" + screenMovement("a", "entry", "money") + "," +
                                screenMovement("b", "entry", "pix", "pm-pix") + "," +
                                screenMovement("c", "withdrawal", "money") + "]";
  const std::string methods =
      R"([{"id":"pm-cash","tenant_id":"t","name":"Caixa","kind":"money","is_active":true,)"
      R"("store_ids":[],"availability_ids":[],"availabilities":[],)"
      R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"}])";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Strings print as JSON, hence the inner quotes. Movements `a` and `c` carry no payment_id, yet
  // the pm-cash filter returns both: what they share with that method is the kind `money`. A null
  // filter sets no limit, so `entry` alone keeps `a` and `b`.
  const Case cases[] = {
      {{"call", "_brl", "-123456"}, "\"-R$ 1.234,56\"\n"},
      {{"call", "_count", "1"}, "\"1 pedido\"\n"},
      {{"call", "_count", "0"}, "\"0 pedidos\"\n"},
      {{"call", "_orderTypeTitle", "\"takeout\""}, "\"Balcão/retiradas\"\n"},
      {{"call", "_filterCashierMovements", movements, "\"pm-cash\"", "null", methods},
       "[\"a\",\"c\"]\n"},
      {{"call", "_filterCashierMovements", movements, "null", "\"entry\"", methods},
       "[\"a\",\"b\"]\n"},
  };
  test::expectProbeCalls(cases);
}

}  // namespace
}  // namespace probe_cashier_screens_test
}  // namespace pdv
