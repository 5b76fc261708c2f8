// Printing as the application does it against the stand-in server: an
// order arriving in realtime is accepted and its copies reach the print
// client; a job a phone sent through the server prints on this computer.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "base/encoding/base64.h"
#include "core/models/json/json_text.h"
#include "pdv/bindings/pdv_sync_overrides.h"
#include "pdv/printing/remote_print_receiver.h"
#include "pdv/session/session_providers.h"
#include "pdv/workflow/ports/toast_port.h"
#include "tests/core/sync/sync_orchestrator_test_support.h"
#include "tests/pdv/printing/fake_print_client.h"
#include "tests/pdv/printing/print_test_records.h"
#include "tests/pdv/workflow/support/recording_ports.h"

namespace pdv {
namespace print_over_sync_test {
namespace {

using boost::json::array;
using boost::json::object;

// Written in lower case on purpose of comparison: a relayed job below names the same store in
// upper case and has to match.
constexpr const char* kStore = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Joins the synchronisation harness with a fake print client, so that data pushed by the server
// can be followed up to the program that prints it.
class PrintOverSyncTest : public test::OrchestratorHarness {
 protected:
  // Its own HOME, where the print client is installed; the data directory
  // stays where the harness resolved it.
  test::FakePrintClient printClient_;
  std::shared_ptr<testing::RecordingToasts> toasts_ = std::make_shared<testing::RecordingToasts>();

  // Has to run first in each test, since it creates the container and connects it. The overrides
  // are collected before that because the container takes them when it starts. The active store
  // and the store whose print jobs are accepted are both set to kStore.
  void start() {
    AuthUser user;
    user.id = "u-1";
    user.name = "Ana";
    user.stores = {AuthStore{.id = kStore, .name = "Loja Centro"}};
    std::vector<Override> overrides = commonOverrides();
    overrides.push_back(
        overrideWithValue(syncQueueServiceProvider, std::shared_ptr<SyncQueueService>(queue_)));
    overrides.push_back(pdvSyncConfigOverride());
    overrides.push_back(
        overrideWithValue(activeStoreIdProvider, std::optional<std::string>(kStore)));
    overrides.push_back(overrideWithValue(currentUserProvider, std::optional<AuthUser>(user)));
    overrides.push_back(
        overrideWithValue(syncPrintStoreProvider, std::optional<std::string>(kStore)));
    overrides.push_back(overrideWithValue(toastPortProvider, std::shared_ptr<ToastPort>(toasts_)));
    startContainer(std::move(overrides));
    connectAndSync();
  }
};

TEST_F(PrintOverSyncTest, RealtimeOrderIsAcceptedAndItsCopiesPrinted) {
  start();
  OrderModel order = test::printOrderWith({{"l-1", "new"}}, "o-77");
  // The shared builder fills in its own tenant and store, so both are replaced to make the order
  // belong to the connected store.
  order.tenantId = kTenant;
  order.storeId = kStore;
  server_->sendData(ResourceType::orders, array{order.toWireJson()});

  // The copies are printed in the background, so the test waits until both have been recorded
  // before it looks at either.
  ASSERT_TRUE(pumpFor([&] { return printClient_.jobCalls().size() == 2; }));
  const auto calls = printClient_.jobCalls();
  EXPECT_EQ(calls[0].at("type"), "order");
  EXPECT_EQ(calls[1].at("type"), "production");
  const object& printed = calls[1].at("payload").at("order").as_object();
  EXPECT_EQ(printed.at("id"), "o-77");
  // The order was sent as "open"; "pending" in the printed map shows that the copy was made from
  // the order after it had been accepted.
  EXPECT_EQ(printed.at("status_current"), "pending");
  EXPECT_EQ(printed.at("branch"), (object{{"id", kStore}, {"name", "Loja Centro"}}));
  EXPECT_EQ(printed.at("user"), (object{{"id", "u-1"}, {"name", "Ana"}}));
}

TEST_F(PrintOverSyncTest, PhoneJobRelayedByTheServerPrintsHere) {
  start();
  // The subscription is held in a local variable so that the receiver stays active until the test
  // ends.
  ProviderSubscription receiver = keepRemotePrintReceiver(*container_);
  // Builds a job as the server relays it: the payload is written as JSON text and then encoded as
  // base64, with the store and the kind of copy beside it.
  const auto push = [](const std::string& store, const object& data) {
    return object{{"branch", store},
                  {"print", "production"},
                  {"type", "print"},
                  {"data", base64Encode(ByteView(toJsonText(data)))}};
  };
  // The first job names a different store and has to be passed over; the second one is ours
  // despite the upper case letters.
  server_->sendData(ResourceType::prints,
                    array{push("7c9e6679-7425-40de-944b-e07fc1f90ae7", {{"for", "other"}}),
                          push("0F8FAD5B-D9CB-469F-A165-70867728950E", {{"for", "us"}})});

  ASSERT_TRUE(pumpFor([&] { return printClient_.jobCalls().size() == 1; }));
  const object call = printClient_.jobCalls().front();
  EXPECT_EQ(call.at("type"), "production");
  EXPECT_EQ(call.at("payload"), (object{{"for", "us"}}));
  // An error could still be reported while the receiver is working, so the toasts are checked only
  // after it has finished.
  ASSERT_TRUE(pumpFor([&] { return !container_->read(remotePrintReceiverProvider)->draining(); }));
  EXPECT_TRUE(toasts_->toasts.empty());
}

}  // namespace
}  // namespace print_over_sync_test
}  // namespace pdv
