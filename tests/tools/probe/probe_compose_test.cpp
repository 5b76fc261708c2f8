// The configurator entries of pdv-probe, run as a child process: the compose
// verb on a catalog fixture, and the combo and divider assemblies as calls.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/build_paths.h"
#include "tests/tools/probe/probe_child.h"

namespace probe_compose_test {

namespace {

using pdv::test::runProbeChild;
namespace json = boost::json;

// Runs pdv-probe as a child process and checks the amounts in the order lines it prints. The
// compose tests take a JSON fixture from the source tree, change it in memory where a case needs
// other prices or choices, and hand it over as the child's input text. The combo and divider tests
// build their lines with a small helper and pass them as JSON arguments. Two tests feed the output
// of one child into a second one, so the printed form must be readable again without loss.
std::string fixtureText(const std::string& name) {
  std::ifstream in(pdv::test::sourceDir().string() + "/tests/fixtures/compose/" + name);
  EXPECT_TRUE(in) << "missing fixture " << name;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Parses only after a clean exit. A failed child gives a null value, with both of its output
// streams in the test message, so that an error text is not reported as a JSON parse failure.
json::value parsed(const pdv::test::ProbeOutcome& outcome) {
  EXPECT_EQ(outcome.status, 0) << outcome.err << outcome.out;
  return outcome.status == 0 ? json::parse(outcome.out) : json::value();
}

std::string compact(const json::value& v) {
  return json::serialize(v);
}

TEST(PdvProbeCompose, BuildsTheLineOfAFixtureAndItsWireFormKeepsTheMoney) {
  const std::string fixture = fixtureText("burger_un.json");
  const auto stored = runProbeChild({"compose"}, fixture);
  const json::object line = parsed(stored).as_object();
  EXPECT_EQ(line.at("quantity").as_int64(), 2);
  EXPECT_EQ(line.at("sub_total_cents").as_int64(), 6980);
  EXPECT_EQ(line.at("total_price_cents").as_int64(), 6980);
  EXPECT_EQ(line.at("questions").as_array().size(), 1u);

  // The wire output goes back in through read with --from-wire. The comparison is on the whole
  // printed text, so a changed amount, field order or line ending would also show.
  const auto wire = runProbeChild({"compose", "--wire"}, fixture);
  const auto back = runProbeChild({"read", "OrderItem", "--from-wire"}, wire.out);
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.out, stored.out) << "the wire form reads back to the same line";
}

// The weight scales the product but not the add-on: 4590 x 0.35 = 1606.5, plus 200 is 1806.5,
// rounded to 1807. Scaling the sauce too would add only 70. The quantity is held in thousandths,
// so 0.35 comes back as 350.
TEST(PdvProbeCompose, WeighedProductChargesItsAddOnOnce) {
  json::object fixture = json::parse(fixtureText("burger_un.json")).as_object();
  json::object& product = fixture["product"].as_object();
  product["un"] = "KG";
  product["availabilities"].as_array()[0].as_object()["price_cents"] = 4590;
  // Without groups and questions, the two choices set below are enough to complete the line.
  product.erase("composition_groups");
  product.erase("questions");
  fixture["complements"].as_array()[0].as_object()["price_cents"] = 200;
  fixture["choices"] = json::parse(R"([{"op": "quantity", "value": 0.35},
                                       {"op": "complement", "id": "cpl-sauce"}])");
  const json::object line = parsed(runProbeChild({"compose"}, compact(fixture))).as_object();
  EXPECT_EQ(line.at("quantity").as_int64(), 350);
  EXPECT_EQ(line.at("sub_total_cents").as_int64(), 1807);
}

// A bad choice must end in status 2 with its reason on the error stream, not in a line that
// silently lacks the complement.
TEST(PdvProbeCompose, RefusesAnUnknownChoice) {
  json::object fixture = json::parse(fixtureText("burger_un.json")).as_object();
  fixture["choices"] = json::parse(R"([{"op": "complement", "id": "nope"}])");
  const auto outcome = runProbeChild({"compose"}, compact(fixture));
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.err.find("no such complement"), std::string::npos) << outcome.err;
}

// Builds an order line of quantity 1, so the product price, subtotal and total are the same
// number. The id is pasted into the JSON unescaped and must be free of quotes and backslashes.
json::value unit(const std::string& id, std::int64_t price) {
  return json::parse(
      R"({"id": "", "product": {"product_id": ")" + id + R"(", "price_cents": )" +
      std::to_string(price) + R"(}, "quantity": 1, "sub_total_cents": )" + std::to_string(price) +
      R"(, "total_price_cents": )" + std::to_string(price) +
      R"(, "created_at": "2026-12-14T15:00:00Z", "updated_at": "2026-12-14T15:00:00Z"})");
}

TEST(PdvProbeCompose, ComboPriceSplitsByFloorWithTheRemainderLast) {
  const std::string combo =
      R"({"id": "c1", "tenant_id": "t1", "slug": "c", "name": "Combo", "is_active": true, "created_at": "2026-01-01T00:00:00Z", "updated_at": "2026-01-01T00:00:00Z"})";
  json::array selections;
  for (const char* id : {"a", "b", "c"}) {
    json::object s;
    s["slot"] = json::parse(R"({"id": "s1", "name": "Lanche", "is_active": true})");
    s["item"] = unit(id, 1000);
    selections.push_back(s);
  }
  const json::array lines = parsed(runProbeChild({"call", "buildComboOrderItems", combo, "2990",
                                                  "1", compact(selections)}))
                                .as_array();
  // Stops the test here on a wrong count, because the loop below indexes lines[0].
  ASSERT_EQ(lines.size(), 3u);
  std::vector<std::int64_t> totals;
  for (const json::value& line : lines) {
    totals.push_back(line.at("total_price_cents").as_int64());
    // The lines of one combo carry the same code, which ties them together once they are separate
    // lines.
    EXPECT_EQ(line.at("combo").at("code"), lines[0].at("combo").at("code"));
  }
  // Three equal items share 2990: 2990 x 1000 / 3000 is 996.67, floored to 996 for the first two.
  // The last takes 2990 - 2 x 996 = 998, so no cent is lost.
  EXPECT_EQ(totals, (std::vector<std::int64_t>{996, 996, 998}));
}

TEST(PdvProbeCompose, DividedItemSharesRoundTripThroughTheCalls) {
  const std::string divider =
      R"({"id": "d1", "tenant_id": "t1", "name": "Pizza", "context": "pizza", "maintain_greater_price": true, "created_at": "2026-01-01T00:00:00Z", "updated_at": "2026-01-01T00:00:00Z"})";
  const std::string shared =
      R"([{"complement_id": "border", "name": "Borda", "price_cents": 1001, "quantity": 1}])";
  // With maintain_greater_price set, the pair costs 5000, the dearer flavour, and is split in
  // proportion to 5000 and 4000. The first share is 5000 x 5000 / 9000 = 2777 after flooring, and
  // the second is the remaining 2223.
  json::array flavours{unit("a", 5000), unit("b", 4000)};
  const auto built =
      runProbeChild({"call", "buildDividedOrderItems", divider, "1", shared, compact(flavours)});
  const json::array lines = parsed(built).as_array();
  ASSERT_EQ(lines.size(), 2u);
  // The border's halves round down, the remainder on the last line: the lines
  // add up to 5000 + 1001.
  EXPECT_EQ(lines[0].at("total_price_cents").as_int64(), 2777 + 500);
  EXPECT_EQ(lines[1].at("total_price_cents").as_int64(), 2223 + 501);

  // Recovery works from the built lines alone: the 500 and 501 parts must join into one border of
  // 1001 again, not two half borders.
  const json::array recovered =
      parsed(runProbeChild({"call", "recoverSharedComplements", compact(lines)})).as_array();
  ASSERT_EQ(recovered.size(), 1u);
  EXPECT_EQ(recovered[0].at("price_cents").as_int64(), 1001);
}

}  // namespace

}  // namespace probe_compose_test
