// The stand-in server's control-number sequence with the demo folder, as a
// terminal meets it over the socket: it goes on after the orders the server
// holds (the demo day, then whatever terminals push, provisional numbers
// included), each store counts on its own from its own start, and a counter
// sale of the demo store gets the next number of the day.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "pdv/workflow/order_submission_handler.h"
#include "tests/pdv/workflow/workflow_harness.h"
#include "tools/standin-server/demo_day_orders.h"
#include "tools/standin-server/demo_folder.h"

namespace pdv {
namespace standin_control_sequence_test {
namespace {

namespace json = boost::json;

constexpr const char* kCentro = "22222222-2222-4222-8222-222222222222";
constexpr const char* kShopping = "22222222-2222-4222-8222-222222222223";

class StandinControlSequenceTest : public test::WorkflowHarness {
 protected:
  StandinControlSequenceTest() {
    server_->loadFixtures(standin::demoFolder());
    standin::installDemoDayOfOrders(*server_, standin::demoFolder());
  }

  // The number the server hands out next, or "error:<code>".
  std::string nextControl(const std::string& storeId) {
    const RpcResult result =
        await(client_->sendRpcRequest("next-control", json::object{{"storeId", storeId}}));
    if (!result.success) {
      return "error:" + result.code;
    }
    const json::value* control = result.data.if_contains("control");
    return control != nullptr && control->is_string() ? std::string(control->get_string())
                                                      : json::serialize(result.data);
  }

  // An order of `storeId` pushed by a terminal, as the outgoing queue sends it.
  bool pushOrder(const std::string& id, const std::string& storeId, const std::string& control) {
    const json::object order{{"id", id},
                             {"tenant_id", "tenant-1"},
                             {"store_id", storeId},
                             {"control", control},
                             {"status_current", "pending"}};
    return await(client_->pushToServer(order, "push-" + id, ResourceType::orders)).success;
  }

  // The demo store's row as the server serves it.
  StoreModel servedStore(const std::string& id) {
    for (const json::value& row : server_->rows(ResourceType::stores)) {
      if (row.is_object() && standin::jsonText(row.as_object(), "id") == id) {
        return StoreModel::fromJson(row.as_object());
      }
    }
    ADD_FAILURE() << "no served store " << id;
    return {};
  }

  void setSequenceStart(const std::string& storeId, std::int64_t start) {
    json::array stores = server_->rows(ResourceType::stores);
    for (json::value& row : stores) {
      if (standin::jsonText(row.as_object(), "id") == storeId) {
        row.as_object()["config"].as_object()["order_sequence"] =
            json::object{{"enable", true}, {"start", start}};
      }
    }
    server_->setRows(ResourceType::stores, std::move(stores));
  }

  bool submit(const std::string& tab) {
    return await(OrderSubmissionHandler::submitOrder(screen(tab), container_));
  }
};

TEST_F(StandinControlSequenceTest, EachStoreGoesOnAfterTheOrdersTheServerHolds) {
  ASSERT_TRUE(connect());

  // After the fourteen orders of the demo day; a number handed out is not
  // handed out again before its order arrives.
  EXPECT_EQ(nextControl(kCentro), "15");
  EXPECT_EQ(nextControl(kCentro), "16");
  // The other store has no orders yet and counts on its own.
  EXPECT_EQ(nextControl(kShopping), "1");

  // A terminal that was offline pushes its provisional number: the sequence
  // goes on after it, for that store only. Controls that are not numbers do
  // not count.
  ASSERT_TRUE(pushOrder("offline-sale", kCentro, "4390"));
  ASSERT_TRUE(pushOrder("odd-control", kCentro, "A9999"));
  EXPECT_EQ(nextControl(kCentro), "4391");
  EXPECT_EQ(nextControl(kShopping), "2");

  // A pushed order with a number below what was handed out changes nothing.
  ASSERT_TRUE(pushOrder("late-sale", kShopping, "1"));
  EXPECT_EQ(nextControl(kShopping), "3");

  // The store's start is the least number of its sequence.
  setSequenceStart(kShopping, 500);
  EXPECT_EQ(nextControl(kShopping), "500");
  EXPECT_EQ(nextControl(kShopping), "501");

  EXPECT_EQ(nextControl(""), "error:invalid_params");
}

TEST(StandinControlSequence, HighestControlAndStartOfTheServedRows) {
  const json::array orders = json::parse(R"([
      {"store_id": "s", "control": "7"}, {"store_id": "s", "control": "A12"},
      {"store_id": "s", "control": 12}, {"store_id": "s", "control": ""}, {"store_id": "s"},
      {"store_id": "t", "control": "90"}, "not an order"])")
                                 .as_array();
  EXPECT_EQ(standin::highestStoreControl(orders, "s"), 7);
  EXPECT_EQ(standin::highestStoreControl(orders, "t"), 90);
  EXPECT_EQ(standin::highestStoreControl(orders, "u"), 0);

  const json::array stores = json::parse(R"([
      {"id": "a", "config": {"order_sequence": {"enable": true, "start": 40}}},
      {"id": "b", "config": {"order_sequence": {"enable": true, "start": 2.9}}},
      {"id": "c", "config": {"order_sequence": {"enable": true}}},
      {"id": "d", "config": {}},
      {"id": "e", "config": {"order_sequence": {"start": "7"}}},
      "not a store"])")
                                 .as_array();
  const std::vector<std::pair<std::string, std::int64_t>> cases{
      {"a", 40}, {"b", 2}, {"c", 1}, {"d", 1}, {"e", 1}, {"missing", 1}};
  for (const auto& [id, start] : cases) {
    EXPECT_EQ(standin::sequenceStart(stores, id), start) << id;
  }
}

TEST_F(StandinControlSequenceTest, DemoCounterSaleGetsTheNextNumberOfTheDay) {
  ASSERT_TRUE(connect());
  ports_.session->who.storeId = kCentro;
  const StoreModel centro = servedStore(kCentro);
  ASSERT_TRUE(centro.config.orderSequence && centro.config.orderSequence->enable)
      << "the demo store numbers its orders from the server";
  container_.read(test::testStore.notifier()).set(centro);

  ASSERT_TRUE(submit(openNewOrder()));

  const auto saved = orders()->getByStore(kCentro);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved.front()->control, "15");
  EXPECT_EQ(toasts(), std::vector<std::string>{"Pedido #15 criado com sucesso!"});

  // Offline the terminal still sells, under a provisional number it tells.
  test::runToCompletion(client_->disconnect());
  ports_.toasts->toasts.clear();

  ASSERT_TRUE(submit(openNewOrder()));

  std::string provisional;
  for (const auto& order : orders()->getByStore(kCentro)) {
    if (order->control != "15") {
      provisional = order->control;
    }
  }
  ASSERT_FALSE(provisional.empty());
  EXPECT_GE(std::stoi(provisional), 1000);
  EXPECT_LE(std::stoi(provisional), 9999);
  EXPECT_EQ(toasts(),
            (std::vector<std::string>{"Sem conexão: senha provisória #" + provisional,
                                      "Pedido #" + provisional + " criado com sucesso!"}));
}

}  // namespace
}  // namespace standin_control_sequence_test
}  // namespace pdv
