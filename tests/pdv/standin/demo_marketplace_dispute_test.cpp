// The demo store's marketplace order as the stand-in server serves it: an
// iFood delivery of the day whose customer opened a dispute that is still
// open when the server starts, whose disputed items are lines of the order,
// and whose evidence photos the server hands over, over the terminal's own
// connection, as the pictures of the demo folder.
#include <glib.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/models/order/order_model.h"
#include "core/utils/local_time_zone.h"
#include "pdv/dispute/dispute_texts.h"
#include "pdv/dispute/handshake_dispute_rules.h"
#include "pdv/editor/marketplace_sections.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tools/standin-server/demo_day_orders.h"
#include "tools/standin-server/demo_dispatch.h"
#include "tools/standin-server/demo_folder.h"

namespace pdv {
namespace demo_marketplace_dispute_test {
namespace {

using namespace std::chrono_literals;

std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string base64Decoded(const std::string& text) {
  gsize size = 0;
  guchar* bytes = g_base64_decode(text.c_str(), &size);
  std::string out(reinterpret_cast<const char*>(bytes), size);
  g_free(bytes);
  return out;
}

class StandinDemoMarketplaceTest : public test::SyncHarness {
 protected:
  StandinDemoMarketplaceTest() : demo_(standin::installDemoDispatch(*server_)) {
    standin::installDemoDayOfOrders(*server_, standin::demoFolder());
  }

  // The served orders of a marketplace channel.
  std::vector<OrderModel> marketplaceOrders() const {
    std::vector<OrderModel> found;
    for (const auto& row : server_->rows(ResourceType::orders)) {
      OrderModel order = OrderModel::fromWireJson(row.as_object());
      if (order.isExternalChannel()) {
        found.push_back(std::move(order));
      }
    }
    return found;
  }

  standin::DemoDispatch demo_;
};

TEST_F(StandinDemoMarketplaceTest, TheDayHasAnIfoodDeliveryWithAnOpenDisputeAndItsPhotos) {
  const std::vector<OrderModel> marketplace = marketplaceOrders();
  ASSERT_EQ(marketplace.size(), 1U);
  const OrderModel& order = marketplace.front();
  EXPECT_TRUE(order.isIfoodChannel());
  EXPECT_TRUE(order.isIfoodDelivery());
  EXPECT_TRUE(showsMarketplaceSections(order));

  // Open for hours after the server starts, whatever the hour.
  ASSERT_TRUE(order.ifood && order.ifood->handshake);
  const OrderHandshake& dispute = *order.ifood->handshake;
  const UtcTime started = deviceNowUtc();
  EXPECT_EQ(dispute.state(started + 2h), HandshakeState::open);
  const std::optional<DisputeBannerLook> banner = disputeBannerLook(order);
  ASSERT_TRUE(banner);
  EXPECT_TRUE(banner->open);

  // What the customer disputes are lines of the order, refunded at most
  // their price, each for a reason the board reads out in Portuguese (an
  // unknown code would be shown as it comes).
  ASSERT_TRUE(dispute.items && !dispute.items->empty());
  std::int64_t disputed = 0;
  for (const HandshakeItem& item : *dispute.items) {
    EXPECT_TRUE(disputeItemName(order, item.uniqueId)) << item.uniqueId.value_or("none");
    disputed += item.amountCents.value_or(0);
    ASSERT_TRUE(item.reason.has_value());
    EXPECT_NE(translateDisputeReason(item.reason), *item.reason) << "an unknown reason code";
  }
  for (const HandshakeGarnish& garnish :
       dispute.garnishItems.value_or(std::vector<HandshakeGarnish>())) {
    EXPECT_NE(translateDisputeReason(garnish.reason), garnish.reason.value_or(""))
        << "an unknown reason code";
  }
  ASSERT_TRUE(dispute.alternatives && dispute.alternatives->size() == 1U);
  EXPECT_EQ(dispute.alternatives->front().maxAmountCents.value_or(-1), disputed);
  EXPECT_LE(disputed, order.totalPriceCents);

  // The photos come over the terminal's connection as the demo's pictures.
  ASSERT_TRUE(dispute.evidences && dispute.evidences->size() >= 2U);
  ASSERT_TRUE(connect());
  boost::json::array urls;
  for (const HandshakeEvidence& evidence : *dispute.evidences) {
    urls.emplace_back(evidence.url.value_or(""));
  }
  const RpcResult reply = awaitRealOnly(client_->sendRpcRequest(
      "ifood-dispute-images",
      boost::json::object{{"disputeId", dispute.disputeId.value_or("")}, {"urls", urls}}, 60s));
  ASSERT_TRUE(reply.success) << reply.code << " " << reply.message;
  const boost::json::array& images = reply.data.at("images").as_array();
  ASSERT_EQ(images.size(), urls.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const boost::json::object& image = images[i].as_object();
    const std::string url(urls[i].as_string());
    ASSERT_TRUE(image.contains("base64")) << url << ": " << boost::json::serialize(image);
    const std::string name = url.substr(url.find_last_of('/') + 1);
    const std::string served = base64Decoded(std::string(image.at("base64").as_string()));
    EXPECT_EQ(served, fileBytes(std::filesystem::path(standin::demoFolder()) / "images" / name))
        << url;
    EXPECT_EQ(served.substr(0, 4), "\x89PNG") << url;
  }
}

}  // namespace
}  // namespace demo_marketplace_dispute_test
}  // namespace pdv
