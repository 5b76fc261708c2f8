// The courier screens' rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scoped_env.h"
#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_courier_screens_test {
namespace {

// Checks the texts and decisions of the courier screens: shift summary, route hints, skipped
// orders, overdue stops and conference lines. Small builders produce the shift and order
// documents, and one finished route serves both the progress label and the overdue rule. The
// process time zone is set before the calls, since a printed clock time depends on it. The answers
// are compared as exact text, including accents, separators and the final newline.
TEST(PdvProbeCourierScreens, StripAssemblyDispatchCardAndConferenceTexts) {
  // Sao Paulo is three hours behind UTC on the dates used, so the stop resolved at 15:07Z is
  // expected as 12:07. Without a fixed zone the result would follow the machine.
  test::ScopedEnv zone("TZ", "America/Sao_Paulo");
  // Both ids are derived from the name, so shifts with different names do not collide.
  const auto shift = [](const std::string& name, const std::string& state) {
    return R"({"shift_id":"s-)" + name + R"(","courier_id":"c-)" + name + R"(","courier_name":")" +
           name + R"(","started_at":"2024-03-01T12:00:00Z","state":")" + state + R"("})";
  };
  const auto order = [](const std::string& id, const std::string& control,
                        const std::string& status) {
    return R"({"id":")" + id +
           R"(","tenant_id":"t","store_id":"s","saleschannel":"pdv","type":"delivery",)"
           R"("control":")" +
           control + R"(","status_current":")" + status +
           R"(","items":[],"sub_total_cents":0,"total_price_cents":4500,"payments":[],)"
           R"("created_at":"2024-03-01T15:00:00Z","updated_at":"2024-03-01T15:00:00Z"})";
  };
  // The two stops were resolved one second apart, on either side of a half-hour limit. Asked at
  // 18:00:00Z, o-1 is 30 minutes and 1 second old and is overdue, while o-2 is exactly 30 minutes
  // old and is not.
  const std::string route = R"({"id":"r-1","store_id":"s","courier_id":"c","status":"finished",)"
                            R"("created_at":"2024-03-01T15:00:00Z","stops":[)"
                            R"({"id":"x","order_id":"o-1","position":1,"status":"delivered",)"
                            R"("resolved_at":"2024-03-01T17:29:59Z"},)"
                            R"({"id":"y","order_id":"o-2","position":2,"status":"delivered",)"
                            R"("resolved_at":"2024-03-01T17:30:00Z"}]})";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Rounding differs by text. A wait of 90 seconds becomes 2 min, 610 seconds of driving becomes
  // 11 min, and 2350 m becomes 2,4 km, but the conference duration drops the odd seconds: 3725 is
  // 1 h 02. The hint uses just the first name of the courier. In the skipped list, o-9 has no
  // order to take a number from and does not appear in the text.
  const Case cases[] = {
      {{"call", "courierShiftSummary",
        "[" + shift("Ana", "on_route") + "," + shift("Bia", "at_store") + "," +
            shift("Caio", "busy_elsewhere") + "]"},
       "\"3 de turno · 1 na loja · 1 em rota · 1 ocupado\"\n"},
      {{"call", "courierShiftLabel", shift("Ana", "on_route"), route},
       "\"Ana (em rota, 2 de 2 entregues)\"\n"},
      {{"call", "routeHintText", R"("Ana Maria")", R"(["12","13"])", "90"},
       "\"Sugestão: Ana leva #12, #13 (sai em ~2 min)\"\n"},
      {{"call", "skippedText",
        R"([{"order_id":"o-1","reason":"no_location"},{"order_id":"o-9","reason":"stale"}])",
        "[" + order("o-1", "12", "ready") + "]"},
       "\"#12 sem localização\"\n"},
      {{"call", "routeKmText", R"({"stops":[],"planned_m":2350,"planned_s":610,"source":"osrm"})"},
       "\"2,4 km pela rua · ~11 min\"\n"},
      {{"call", "_locationNote", R"({"order_id":"o","position":1,"lat":1,"precision":"street"})"},
       "\"ponto aproximado\"\n"},
      {{"call", "_errorText", R"({"status":0,"code":"network","message":"Sem conexão"})"},
       "\"Não foi possível despachar. Tente de novo.\"\n"},
      {{"call", "_label", order("o-1", "12", "ready")}, "\"#12\"\n"},
      {{"call", "_overdue", route,
        "[" + order("o-1", "1", "delivery") + "," + order("o-2", "2", "delivery") + "]",
        "\"2024-03-01T18:00:00Z\""},
       "[\"o-1\"]\n"},
      {{"call", "conferenceItemLine",
        R"({"order_number":"31","status":"failed","resolved_at":"2024-03-01T15:07:00Z",)"
        R"("collect":[{"type":"cash","cents":1000}]})"},
       "\"#31 12:07 · dinheiro R$\xC2\xA0"
       "10,00 (não entregue)\"\n"},
      {{"call", "conferenceDuration", "3725"}, "\"1 h 02\"\n"},
      {{"call", "conferenceKm", "12345"}, "\"12,3\"\n"},
  };
  test::expectProbeCalls(cases);
}

}  // namespace
}  // namespace probe_courier_screens_test
}  // namespace pdv
