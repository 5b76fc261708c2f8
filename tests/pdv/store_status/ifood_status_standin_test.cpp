#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>

#include "core/net/soup_http_client.h"
#include "pdv/store_status/ifood_status_service.h"
#include "tests/core/sync/sync_test_harness.h"

namespace pdv {
namespace ifood_status_standin_test {
namespace {

// The service against the stand-in server's merchant status endpoint.
class IfoodStatusStandinTest : public test::SyncHarness {
 protected:
  IfoodStatusService service() {
    return IfoodStatusService(server_->baseUrl(),
                              std::make_shared<SoupHttpClient>(
                                  std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_)));
  }
};

TEST_F(IfoodStatusStandinTest, ReadsTheStatusWithTheSessionsTokenAndNothingWithoutIt) {
  server_->setIfoodMerchantStatus(
      "store-9", boost::json::parse(R"({"items":[{"operation":"delivery","available":false,
          "message":{"title":"Loja fechada"},
          "validations":[{"state":"ERROR","message":{"title":"Fora do horário"}}]}]})"));
  IfoodStatusService ifood = service();

  const auto status = awaitRealOnly(ifood.fetchStatus(server_->token(), "store-9"));
  ASSERT_TRUE(status);
  EXPECT_FALSE(status->available);
  EXPECT_EQ(status->title, "Loja fechada");
  EXPECT_EQ(status->messages, std::vector<std::string>{"Fora do horário"});
  ASSERT_EQ(server_->restRequests().size(), 1u);
  EXPECT_EQ(server_->restRequests()[0].method, "GET");
  EXPECT_EQ(server_->restRequests()[0].path, "/ifood-integrations/store-9/merchant/status");
  EXPECT_EQ(server_->restRequests()[0].authorization, "Bearer " + server_->token());

  // An expired token (401), another store (404) and a server failure are
  // nothing to show, and never an error.
  EXPECT_EQ(awaitRealOnly(ifood.fetchStatus("expired", "store-9")), std::nullopt);
  EXPECT_EQ(server_->restRequests().at(1).authorization, "Bearer expired");
  EXPECT_EQ(awaitRealOnly(ifood.fetchStatus(server_->token(), "store-1")), std::nullopt);
  server_->setIfoodMerchantStatus("store-9", boost::json::object{{"message", "falhou"}}, 500);
  EXPECT_EQ(awaitRealOnly(ifood.fetchStatus(server_->token(), "store-9")), std::nullopt);
  EXPECT_EQ(server_->restRequests().size(), 4u);
}

TEST_F(IfoodStatusStandinTest, TheStoreIdCannotAddressAnotherResource) {
  server_->setIfoodMerchantStatus(
      "store-9", boost::json::parse(R"({"items":[{"operation":"delivery","available":true}]})"));
  IfoodStatusService ifood = service();
  EXPECT_EQ(awaitRealOnly(ifood.fetchStatus(server_->token(), "../store-9")), std::nullopt);
  EXPECT_EQ(awaitRealOnly(ifood.fetchStatus(server_->token(), "store-9/merchant/status?x=")), std::nullopt);
  // The server sees the escaped id as one segment (or refuses the address
  // before any handler); either way store-9's status is never addressed.
  for (const auto& request : server_->restRequests()) {
    EXPECT_NE(request.path, "/ifood-integrations/store-9/merchant/status");
  }
}

}  // namespace
}  // namespace ifood_status_standin_test
}  // namespace pdv
