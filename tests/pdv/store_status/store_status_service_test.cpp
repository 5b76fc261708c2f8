/*
 * These tests check StoreStatusService on its own: setLegStatus sends one patch for one leg and
 * returns the server's store or fails with an exception. The fixture's handler applies each patch
 * to a fresh record, so both the request and the returned store can be compared with the patch.
 * Calls to answer swap that handler for a fixed reply to produce refusals, unreadable stores and
 * late answers. Time is the harness's virtual clock, so the twelve-second limit is tested exactly.
 */
#include "pdv/store_status/store_status_service.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>

#include "tests/core/sync/sync_test_harness.h"
#include "tests/pdv/store_status/kiosk_store.h"

namespace pdv {
namespace store_status_service_test {
namespace {

using namespace std::chrono_literals;
using standin::RpcCall;
using standin::RpcReply;

// Delivery and balcony both set by hand, no opening hours.
boost::json::object storeJson() {
  return test::kioskStoreJson("manual", false);
}

// Everything of a call's frame except the frame's own keys, in order.
std::string paramsText(const boost::json::object& frame) {
  boost::json::object params;
  for (const auto& [key, value] : frame) {
    if (key != "type" && key != "action" && key != "eventId") {
      params.emplace(key, value);
    }
  }
  return boost::json::serialize(params);
}

class StoreStatusServiceTest : public test::SyncHarness {
 protected:
  StoreStatusServiceTest() {
    // The server applies the patch to its store and answers with the record,
    // as the real one does.
    server_->handleRpc(kSetStoreStatusAction, [](const RpcCall& call) {
      // A new record for every call, so patches do not build up from one case to the next.
      boost::json::object store = storeJson();
      boost::json::object& config = store["config"].as_object();
      for (const char* leg : {"delivery", "balcony"}) {
        const std::string prefix(leg);
        // if_contains gives null for a key the call left out, and the field then keeps its
        // starting value. For a patch of mode auto alone, delivery comes back with mode auto and
        // its original status, closed.
        if (const auto* status = call.frame.if_contains(prefix + "Status")) {
          config[leg].as_object()["status"] = *status;
        }
        if (const auto* mode = call.frame.if_contains(prefix + "StatusMode")) {
          config[leg].as_object()["status_mode"] = *mode;
        }
      }
      return std::optional<RpcReply>(RpcReply::result(std::move(store)));
    });
  }

  // The service shares the harness's client without owning it.
  std::shared_ptr<SyncClient> client() { return {std::shared_ptr<void>(), client_.get()}; }

  // The failure of a call that must fail.
  StoreStatusException refusal(Task<StoreModel> task) {
    // The exception is returned by value so the caller can check it after the catch. Any other
    // exception type passes through and fails the test.
    try {
      await(std::move(task));
    } catch (const StoreStatusException& e) {
      return e;
    }
    ADD_FAILURE() << "the call did not fail";
    return StoreStatusException(std::nullopt, "");
  }

  // Replaces the patching handler for the rest of the test, so the reply no longer depends on what
  // was sent.
  void answer(RpcReply reply) {
    server_->handleRpc(kSetStoreStatusAction,
                       [reply](const RpcCall&) { return std::optional<RpcReply>(reply); });
  }
};

TEST_F(StoreStatusServiceTest, SendsEachPatchAndReturnsTheServersStore) {
  ASSERT_TRUE(connect());
  StoreStatusService service(client());
  // The rows cover both legs, both modes and a patch without a status. In that row closed is not
  // sent; it comes from the server's record.
  const struct {
    StoreLeg leg;
    StoreLegPatch patch;
    const char* params;
    const char* status;  // of the leg in the returned store
    const char* mode;
  } cases[] = {
      {StoreLeg::delivery,
       {"opened", "manual"},
       R"({"storeId":"store-2","deliveryStatus":"opened","deliveryStatusMode":"manual"})",
       "opened",
       "manual"},
      {StoreLeg::delivery,
       {std::nullopt, "auto"},
       R"({"storeId":"store-2","deliveryStatusMode":"auto"})",
       "closed",
       "auto"},
      {StoreLeg::balcony,
       {"closed", "auto"},
       R"({"storeId":"store-2","balconyStatus":"closed","balconyStatusMode":"auto"})",
       "closed",
       "auto"},
      {StoreLeg::balcony,
       {"closed", "manual"},
       R"({"storeId":"store-2","balconyStatus":"closed","balconyStatusMode":"manual"})",
       "closed",
       "manual"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const StoreModel store = await(service.setLegStatus(c.leg, c.patch, "store-2"));
    // One call per pass, so the index of the case is also the index of the call.
    const auto& frame = server_->rpcCalls().at(i).frame;
    EXPECT_EQ(frame.at("action"), "set-store-status");
    EXPECT_EQ(paramsText(frame), c.params);
    EXPECT_EQ(store.id, "store-2");
    // Picks the leg that was patched, so a service that sent the patch under the other leg's keys
    // would be caught here as well as in the parameters.
    const bool delivery = c.leg == StoreLeg::delivery;
    EXPECT_EQ(delivery ? store.config.delivery.status : store.config.balcony.status, c.status)
        << c.params;
    EXPECT_EQ(delivery ? store.config.delivery.statusMode : store.config.balcony.statusMode, c.mode)
        << c.params;
  }
}

TEST_F(StoreStatusServiceTest, RefusalsCarryTheServersCodeAndMessage) {
  ASSERT_TRUE(connect());
  StoreStatusService service(client());
  const StoreLegPatch open{"opened", "manual"};

  answer(RpcReply::error("forbidden", "Sem permissão"));
  const StoreStatusException forbidden =
      refusal(service.setLegStatus(StoreLeg::delivery, open, "store-2"));
  EXPECT_EQ(forbidden.code(), "forbidden");
  EXPECT_EQ(forbidden.message(), "Sem permissão");
  EXPECT_EQ(storeStatusErrorMessage(forbidden),
            "Você não tem permissão para mudar o status da loja.");

  // An empty object and a JSON null both count as an answer without a store. No code accompanies
  // the failure, so the operator gets the general message.
  for (const RpcReply& empty :
       {RpcReply::result(boost::json::object{}), RpcReply::result(nullptr)}) {
    answer(empty);
    const StoreStatusException noStore =
        refusal(service.setLegStatus(StoreLeg::delivery, open, "store-2"));
    EXPECT_EQ(noStore.code(), std::nullopt);
    EXPECT_EQ(noStore.message(), "Store status response had no store");
    EXPECT_EQ(storeStatusErrorMessage(noStore), "Não foi possível atualizar o status da loja.");
  }

  // A reply that is not a store is not a refusal: the command reports it as
  // an unexpected failure.
  answer(RpcReply::result(boost::json::object{{"id", "store-2"}}));
  EXPECT_THROW(await(service.setLegStatus(StoreLeg::delivery, open, "store-2")), JsonFormatError);
}

TEST_F(StoreStatusServiceTest, GivesUpAfterTwelveSecondsAndFailsWithoutAConnection) {
  StoreStatusService service(client());
  const StoreLegPatch open{"opened", "manual"};

  // Runs before connect on purpose: the failure must come from the client side, and the check
  // below confirms that nothing reached the server.
  const StoreStatusException offline =
      refusal(service.setLegStatus(StoreLeg::balcony, open, "store-2"));
  EXPECT_EQ(offline.code(), "not_connected");
  EXPECT_EQ(storeStatusErrorMessage(offline),
            "Sem conexão com o servidor. Reconecte para mudar o status.");
  EXPECT_TRUE(server_->rpcCalls().empty());

  ASSERT_TRUE(connect());
  // Just inside the limit: a reply after 11.9 seconds still counts as success.
  answer(RpcReply::result(storeJson()).after(11900ms));
  EXPECT_EQ(await(service.setLegStatus(StoreLeg::balcony, open, "store-2")).id, "store-2");

  answer(RpcReply::result(storeJson()).after(12100ms));
  const auto start = time_.elapsed();
  const StoreStatusException late =
      refusal(service.setLegStatus(StoreLeg::balcony, open, "store-2"));
  // The reply is due at 12.1 seconds but the call ends at exactly 12, so it was the limit that
  // ended it and not the late answer.
  EXPECT_EQ(time_.elapsed() - start, 12s);
  EXPECT_EQ(late.code(), "timeout");
  EXPECT_EQ(storeStatusErrorMessage(late), "Não foi possível atualizar o status da loja.");
}

}  // namespace
}  // namespace store_status_service_test
}  // namespace pdv
