// pdv-probe as a child process: the geo verb, the people records and the
// developer views that must not show secrets.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/build_paths.h"
#include "tests/tools/probe/probe_child.h"

namespace people_probe_test {

namespace {

using Outcome = pdv::test::ProbeOutcome;

Outcome probe(const std::vector<std::string>& args, const std::string& input = "") {
  return pdv::test::runProbeChild(args, input);
}

// A file that cannot be opened gives an empty string here, not an error, so a wrong path shows up
// in the checks on the probe's answer.
std::string golden(const std::string& rel) {
  std::ifstream in(pdv::test::sourceDir().string() + "/tests/golden/people/" + rel);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PeopleProbe, GeoDistance) {
  // One degree along a meridian is 12742017.6 * pi / 360 metres.
  const Outcome degree = probe({"geo", "distance", "0", "0", "1", "0"});
  // The formula gives about 111195.08 metres. A failed run does not stop the test here, and
  // std::stod then throws on output that holds no number, so the exit status and err are reported
  // first.
  EXPECT_EQ(degree.status, 0) << degree.err;
  EXPECT_NEAR(std::stod(degree.out), 12742017.6 * 3.141592653589793 / 360.0, 1e-6);

  // Equal points must print exactly one decimal and a line end, so this checks the number's text
  // form as well as its value.
  const Outcome same = probe({"geo", "distance", "-21.12", "-47.81", "-21.12", "-47.81"});
  EXPECT_EQ(same.out, "0.0\n");

  // A missing coordinate, a coordinate that is not a number and an unknown geo verb share exit
  // status 2.
  EXPECT_EQ(probe({"geo", "distance", "0", "0", "1"}).status, 2);
  EXPECT_EQ(probe({"geo", "distance", "0", "0", "north", "0"}).status, 2);
  EXPECT_EQ(probe({"geo", "nearest"}).status, 2);
}

TEST(PeopleProbe, GeoContains) {
  // The ring repeats its first point to close itself. The square is unchanged when its two axes
  // are swapped, so the answers below hold whichever coordinate of a pair comes first.
  constexpr const char* kSquare =
      R"({"id":"z","kind":"polygon","price_cents":500,"time":{"min":10,"max":20},)"
      R"("area":{"coordinates":[[[0,0],[0,1],[1,1],[1,0],[0,0]]]}})";
  // One coordinate without its partner is refused. This stands outside the #if, so it must hold
  // with or without the freight model's header.
  EXPECT_EQ(probe({"geo", "contains", kSquare, "0.5"}).status, 2);
#if __has_include("core/models/catalog/freight_location.h")
  // The western side counts as inside and the eastern as outside, so two areas that meet along
  // such a side do not both claim a point on it. In the radius cases 0.005 degrees is about 556
  // metres, within the 1300 allowed; without a store point to measure from, the answer is false,
  // not a failure.
  const struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"geo", "contains", kSquare, "0.5", "0.5"}, "true\n"},
      {{"geo", "contains", kSquare, "0.5", "0"}, "true\n"},   // western side
      {{"geo", "contains", kSquare, "0.5", "1"}, "false\n"},  // eastern side
      {{"geo", "contains",
        R"({"id":"k","kind":"km","price_cents":1,"time":{"min":1,"max":2},"radius_m":1300})",
        "0.005", "0", "0", "0"},
       "true\n"},
      {{"geo", "contains",
        R"({"id":"k","kind":"km","price_cents":1,"time":{"min":1,"max":2},"radius_m":1300})",
        "0.005", "0"},
       "false\n"},  // no store point
  };
  // The failure text reads args[3] and args[4], so a new case needs at least five arguments.
  for (const auto& c : cases) {
    const Outcome r = probe(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[3] << " " << c.args[4];
  }
#endif
}

TEST(PeopleProbe, ReadsRecordsAndKeepsSecretsOut) {
  const Outcome tenant = probe({"read", "TenantModel"}, golden("tenant_model.json"));
  EXPECT_EQ(tenant.status, 0) << tenant.err;
  EXPECT_NE(tenant.out.find(R"("partner_domain":"parceiro.example")"), std::string::npos);

  const Outcome store = probe({"read", "StoreModel"}, golden("store_model.json"));
  EXPECT_EQ(store.status, 0) << store.err;
  EXPECT_EQ(store.out.find("CSC-PLAIN"), std::string::npos);
  EXPECT_EQ(store.out.find("CSRT-PLAIN"), std::string::npos);
  // Finding no secret would also hold for empty output; the masked value shows that the field was
  // read and printed.
  EXPECT_NE(store.out.find(R"("csc":"********")"), std::string::npos);

  const Outcome login =
      probe({"read", "LoginResult"}, R"({"access_token":"tok-abc","refresh_token":"ref-def"})");
  EXPECT_EQ(login.status, 0) << login.err;
  EXPECT_EQ(login.out.find("tok-abc"), std::string::npos);
  EXPECT_EQ(login.out.find("ref-def"), std::string::npos);

  // A record without a required field fails with status 2, and the message naming the field goes
  // to err, not out.
  const Outcome shift = probe({"read", "CourierShiftView"}, R"({"shift_id":"s"})");
  EXPECT_EQ(shift.status, 2);
  EXPECT_NE(shift.err.find(R"(Missing or invalid "courier_id")"), std::string::npos) << shift.err;

  // The argument is JSON, so the word carries its own quotes inside the raw string.
  const Outcome kind = probe({"call", "SettlementAdjustmentKind.parse", R"("tip")"});
  EXPECT_EQ(kind.status, 2);
  EXPECT_NE(kind.err.find(R"(Unknown adjustment kind "tip")"), std::string::npos) << kind.err;
}

}  // namespace

}  // namespace people_probe_test
