#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>

#include "tests/support/build_paths.h"
#include "tests/support/temp_home.h"
#include "tools/standin-server/push_log.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::test {
namespace standin_push_log_test {
namespace {

const std::filesystem::path kDemo = pdv::test::sourceDir() / "tools/standin-server/demo";

// Rows that are not objects, or whose id is missing or not a string, are skipped. The result
// points into rows, so it is valid only while that array lives unchanged; null means no such id.
const boost::json::object* rowWithId(const boost::json::array& rows, std::string_view id) {
  for (const auto& row : rows) {
    const boost::json::value* rowId = row.is_object() ? row.as_object().if_contains("id") : nullptr;
    if (rowId != nullptr && rowId->is_string() && rowId->get_string() == id) {
      return &row.as_object();
    }
  }
  return nullptr;
}

// A server started again on the log of its earlier run serves the rows that
// run confirmed: new rows join, a row with a known id replaces it, a batch
// push brings each of its rows, and what a stopped server left half written
// or cannot place is passed over.
TEST(StandinPushLogTest, AServerStartedOnAnEarlierLogServesWhatItConfirmed) {
  TempHome home;
  const std::filesystem::path log = home.path() / "pushes.jsonl";
  standin::StandinServer before(standin::StandinOptions{.fixtures = kDemo});
  const boost::json::array products = before.rows(ResourceType::products);
  ASSERT_FALSE(products.empty());
  // Only the name changes. The id stays that of a demo product, so the replay has a known row to
  // replace.
  boost::json::object renamed = products.front().as_object();
  renamed["name"] = "Renomeado";
  {
    // The enclosing block closes the stream, which puts the last lines on disk before the replay
    // opens the file.
    std::ofstream out(log);
    out << boost::json::serialize(
               boost::json::object{{"resource", "orders"},
                                   {"eventId", "e1"},
                                   {"data", {{"id", "order-1"}, {"status", "open"}}}})
        << "\n"
        << boost::json::serialize(
               boost::json::object{{"resource", "orders"},
                                   {"eventId", "e2"},
                                   {"data", {{"id", "order-1"}, {"status", "finished"}}}})
        << "\n"
        << boost::json::serialize(
               boost::json::object{{"resource", "products"}, {"eventId", "e3"}, {"data", renamed}})
        << "\n"
        << boost::json::serialize(
               boost::json::object{{"resource", "cashier-movements"},
                                   {"eventId", "e4"},
                                   {"data", boost::json::array{{{"id", "m-1"}}, {{"id", "m-2"}}}}})
        << "\n"
        << R"({"resource":"no-such-resource","eventId":"e5","data":{"id":"x"}})"
        << "\n"
        << R"({"resource":"orders","eventId":"e6","data":{"id":"order-2")";
  }

  standin::StandinServer after(standin::StandinOptions{.fixtures = kDemo});
  // Six lines, four counted: e1 to e4. The batch e4 counts once although it brings two rows, e5
  // names an unknown resource, and e6 breaks off before its closing brace.
  EXPECT_EQ(standin::replayPushLog(after, log), 4u);

  const boost::json::array& orders = after.rows(ResourceType::orders);
  // e1 and e2 carry the same id, so the later line wins: one row, with status "finished".
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders.front().at("status"), "finished");
  EXPECT_EQ(rowWithId(orders, "order-2"), nullptr);

  const boost::json::array& served = after.rows(ResourceType::products);
  EXPECT_EQ(served.size(), products.size()) << "a known product is replaced, not added";
  const auto* product = rowWithId(served, renamed.at("id").as_string());
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->at("name"), "Renomeado");

  EXPECT_EQ(after.rows(ResourceType::cashierMovements).size(), 2u);
  // A log that does not exist replays as zero pushes, so a first start needs no special case.
  EXPECT_EQ(standin::replayPushLog(after, home.path() / "missing.jsonl"), 0u);
}

}  // namespace
}  // namespace standin_push_log_test
}  // namespace pdv::test
