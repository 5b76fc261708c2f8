// Every order record against its golden files: each fixture case is read and
// written, the output must equal the golden file, and reading and writing the
// golden output again must give the same text byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/models/json/json_text.h"
#include "core/models/order/order_model.h"
#include "tests/support/fixtures.h"
#include "tests/support/json_golden.h"

namespace pdv {
namespace order_golden_test {
namespace {

using RoundTrip = std::function<boost::json::object(const boost::json::object&)>;

template <typename T>
RoundTrip storedForm() {
  return [](const boost::json::object& json) { return T::fromJson(json).toJson(); };
}

const std::map<std::string, RoundTrip>& blockTypes() {
  static const std::map<std::string, RoundTrip> types{
      {"StatusHistory", storedForm<StatusHistory>()},
      {"OrderTable", storedForm<OrderTable>()},
      {"OrderCommand", storedForm<OrderCommand>()},
      {"OrderCustomer", storedForm<OrderCustomer>()},
      {"OrderAddressPlace", storedForm<OrderAddressPlace>()},
      {"OrderShippingAddress", storedForm<OrderShippingAddress>()},
      {"OrderFreight", storedForm<OrderFreight>()},
      {"OrderCourier", storedForm<OrderCourier>()},
      {"OrderBalcony", storedForm<OrderBalcony>()},
      {"OrderServiceCharge", storedForm<OrderServiceCharge>()},
      {"OrderScheduling", storedForm<OrderScheduling>()},
      {"OrderScheduleWindow", storedForm<OrderScheduleWindow>()},
      {"OrderTakeout", storedForm<OrderTakeout>()},
      {"OrderSchedule", storedForm<OrderSchedule>()},
      {"OrderDelivery", storedForm<OrderDelivery>()},
      {"OrderSponsorship", storedForm<OrderSponsorship>()},
      {"OrderBenefit", storedForm<OrderBenefit>()},
      {"OrderAdditionalFee", storedForm<OrderAdditionalFee>()},
      {"HandshakeItem", storedForm<HandshakeItem>()},
      {"HandshakeGarnish", storedForm<HandshakeGarnish>()},
      {"HandshakeEvidence", storedForm<HandshakeEvidence>()},
      {"HandshakeAlternative", storedForm<HandshakeAlternative>()},
      {"OrderHandshake", storedForm<OrderHandshake>()},
      {"OrderIfood", storedForm<OrderIfood>()},
      {"OrderFood99Fee", storedForm<OrderFood99Fee>()},
      {"OrderFood99CancelApply", storedForm<OrderFood99CancelApply>()},
      {"OrderFood99", storedForm<OrderFood99>()},
      {"OrderQueranaFoodCoupon", storedForm<OrderQueranaFoodCoupon>()},
      {"OrderQueranaFood", storedForm<OrderQueranaFood>()},
  };
  return types;
}

boost::json::object fixtureObject(const std::string& relPath) {
  return test::parseJson(test::readFixture(relPath)).as_object();
}

void expectStable(const RoundTrip& roundTrip, const boost::json::object& written,
                  const std::string& what) {
  const std::string once = toJsonText(written);
  const std::string twice = toJsonText(roundTrip(test::parseJson(once).as_object()));
  EXPECT_EQ(twice, once) << what << ": reading and writing the output again changed it";
}

class BlockGoldenTest : public ::testing::TestWithParam<std::string> {};

TEST_P(BlockGoldenTest, EveryCaseMatchesItsGoldenAndIsStable) {
  const std::string type = GetParam();
  const RoundTrip& roundTrip = blockTypes().at(type);
  const boost::json::object cases = fixtureObject("order/blocks/" + type + ".json");
  ASSERT_FALSE(cases.empty());
  boost::json::object written;
  for (const auto& [name, input] : cases) {
    const std::string what = type + "/" + std::string(name);
    const boost::json::object out = roundTrip(input.as_object());
    expectStable(roundTrip, out, what);
    written[name] = out;
  }
  test::expectJsonEqualsGolden(written, "order/blocks/" + type + ".json");
}

std::vector<std::string> blockTypeNames() {
  std::vector<std::string> names;
  for (const auto& [name, unused] : blockTypes()) {
    names.push_back(name);
  }
  return names;
}

INSTANTIATE_TEST_SUITE_P(OrderBlocks, BlockGoldenTest, ::testing::ValuesIn(blockTypeNames()),
                         [](const auto& info) { return info.param; });

class OrderGoldenTest : public ::testing::TestWithParam<const char*> {};

// The stored form, the wire form and the wire form read back (memory pricing)
// of each order fixture.
TEST_P(OrderGoldenTest, StoredAndWireFormsMatchTheirGoldens) {
  const std::string name = GetParam();
  const boost::json::object input = fixtureObject("order/model/" + name + ".json");

  const OrderModel stored = OrderModel::fromJson(input);
  const boost::json::object storedJson = stored.toJson();
  test::expectJsonEqualsGolden(storedJson, "order/model/" + name + ".stored.json");
  expectStable(storedForm<OrderModel>(), storedJson, name + " stored form");

  const boost::json::object wire = stored.toWireJson();
  test::expectJsonEqualsGolden(wire, "order/model/" + name + ".wire.json");

  // Read back from the wire: the lines return to the memory pricing, so the
  // stored form of the result equals the original one except for what the
  // wire never carries.
  const OrderModel back = OrderModel::fromWireJson(wire);
  test::expectJsonEqualsGolden(back.toJson(), "order/model/" + name + ".from_wire.json");
}

INSTANTIATE_TEST_SUITE_P(Orders, OrderGoldenTest,
                         ::testing::Values("full", "minimal", "empty_payments"),
                         [](const auto& info) { return std::string(info.param); });

TEST(OrderWireGoldenTest, ServerOrderTakesTheMemoryPricing) {
  const OrderModel order = OrderModel::fromWireJson(fixtureObject("order/model/wire_in.json"));
  test::expectJsonEqualsGolden(order.toJson(), "order/model/wire_in.stored.json");
  // And back on the wire it is the same as it came, apart from the payment
  // state the terminal never sends.
  test::expectJsonEqualsGolden(order.toWireJson(), "order/model/wire_in.wire.json");
}

}  // namespace
}  // namespace order_golden_test
}  // namespace pdv
