/*
 * These tests drive StoreStatusCommand through a provider container, a real StoreStatusService and
 * the harness's sync client against an in-process server. A choice becomes one RPC per leg, the
 * answered store goes to a record sink, and the command's state shows the leg in progress, then
 * rest or an error message. The fixture answers with a complete store until a test calls answer or
 * installs other handlers. Tests that expect a request to reach the server must connect first,
 * because the command fails early when offline.
 */
#include "pdv/store_status/store_status_command.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "pdv/store_status/store_clock.h"
#include "pdv/store_status/store_status_service.h"
#include "pdv/store_status/store_status_view.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tests/pdv/store_status/kiosk_store.h"
#include "tools/standin-server/store_status_calls.h"

namespace pdv {
namespace store_status_command_test {
namespace {

using namespace std::chrono_literals;
using standin::RpcCall;
using standin::RpcReply;

// Delivery opens by the clock, on Mondays from 07:01.
StoreModel store() {
  return test::kioskStore("auto", true);
}
boost::json::object storeJson() {
  return test::kioskStoreJson("auto", true);
}

// Records what the command stores instead of the local data store.
class RecordingSink : public StoreStatusRecordSink {
 public:
  // Keeps each store in arrival order and completes at once, so tests can count the saves and look
  // at the latest.
  Task<void> storeFromServer(StoreModel store) override {
    stored.push_back(std::move(store));
    return ready();
  }
  std::vector<StoreModel> stored;
};

// Drops the frame's own keys and keeps the rest in their original order. The comparison is on
// serialized text, so a changed key order fails a test just as a changed value does.
std::string paramsText(const boost::json::object& frame) {
  boost::json::object params;
  for (const auto& [key, value] : frame) {
    if (key != "type" && key != "action" && key != "eventId") {
      params.emplace(key, value);
    }
  }
  return boost::json::serialize(params);
}

class StoreStatusCommandTest : public test::SyncHarness {
 protected:
  // A complete store is the default answer, so a test that sets nothing else sees calls succeed.
  StoreStatusCommandTest() { answer(RpcReply::result(storeJson())); }

  void answer(RpcReply reply) {
    // The reply is captured by value and copied for each call, so one answer serves any number of
    // calls. Calling answer again replaces the handler for later calls.
    server_->handleRpc(kSetStoreStatusAction,
                       [reply](const RpcCall&) { return std::optional<RpcReply>(reply); });
  }

  // The overrides every case needs, then the case's own.
  std::unique_ptr<ProviderContainer> container(std::vector<Override> extra = {}) {
    // The aliasing constructor with an empty owner gives a shared_ptr that never deletes. The
    // harness keeps ownership of the client, and of time_ below, so both must outlive the
    // container.
    std::shared_ptr<SyncClient> client(std::shared_ptr<void>(), client_.get());
    std::vector<Override> overrides{
        overrideWithValue(schedulerProvider,
                          std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_)),
        overrideWithValue(clockProvider, std::shared_ptr<Clock>(std::shared_ptr<void>(), &time_)),
        overrideWithValue(storeStatusServiceProvider, std::make_shared<StoreStatusService>(client)),
        overrideWithValue(storeStatusRecordSinkProvider,
                          std::shared_ptr<StoreStatusRecordSink>(sink_)),
        overrideWithValue(activeStoreIdProvider, std::optional<std::string>("store-2")),
    };
    // The case's own overrides go last because a later entry replaces an earlier one for the same
    // provider. The case with no active store relies on this to displace store-2.
    for (auto& o : extra) {
      overrides.push_back(std::move(o));
    }
    return std::make_unique<ProviderContainer>(std::move(overrides));
  }

  std::shared_ptr<RecordingSink> sink_ = std::make_shared<RecordingSink>();
};

TEST_F(StoreStatusCommandTest, SendsTheChoiceStoresTheAnswerAndReturnsToRest) {
  ASSERT_TRUE(connect());
  StoreStatusView view = storeStatusViewAt(store(), serverNow());
  // The two legs are forced to opposite schedule answers, whatever the clock says, so autoOverride
  // has to give closed for delivery and opened for balcony in the first two cases.
  view.delivery.withinShift = true;
  view.balcony.withinShift = false;
  auto providers =
      container({overrideWithValue(storeStatusViewProvider, std::optional<StoreStatusView>(view))});
  StoreStatusCommand& command = providers->read(storeStatusCommandProvider.notifier());

  const struct {
    StoreLeg leg;
    StoreStatusChoice choice;
    const char* params;
  } cases[] = {
      {StoreLeg::delivery, StoreStatusChoice::autoOverride,
       R"({"storeId":"store-2","deliveryStatus":"closed","deliveryStatusMode":"auto"})"},
      {StoreLeg::balcony, StoreStatusChoice::autoOverride,
       R"({"storeId":"store-2","balconyStatus":"opened","balconyStatusMode":"auto"})"},
      {StoreLeg::delivery, StoreStatusChoice::automatic,
       R"({"storeId":"store-2","deliveryStatusMode":"auto"})"},
      {StoreLeg::balcony, StoreStatusChoice::opened,
       R"({"storeId":"store-2","balconyStatus":"opened","balconyStatusMode":"manual"})"},
      {StoreLeg::delivery, StoreStatusChoice::closed,
       R"({"storeId":"store-2","deliveryStatus":"closed","deliveryStatusMode":"manual"})"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    Task<void> applying = command.apply(c.leg, c.choice);
    // Checked before the task is awaited: apply must mark the leg as in progress as soon as it is
    // called, with no error showing.
    EXPECT_EQ(command.state(), (StoreStatusCommandState{c.leg, std::nullopt})) << c.params;
    await(std::move(applying));
    // Every pass makes exactly one call, so call i belongs to case i. After it the state is back
    // at rest and one more store has been saved.
    EXPECT_EQ(paramsText(server_->rpcCalls().at(i).frame), c.params);
    EXPECT_EQ(command.state(), StoreStatusCommandState{});
    EXPECT_EQ(sink_->stored.size(), i + 1);
  }
  EXPECT_EQ(sink_->stored.back().id, "store-2");
}

TEST_F(StoreStatusCommandTest, NothingIsSentWithoutAStoreOrAViewOrAPlaceForTheAnswer) {
  ASSERT_TRUE(connect());
  {
    // With no active store id, applyBoth returns quietly: no call and no error message.
    auto providers =
        container({overrideWithValue(activeStoreIdProvider, std::optional<std::string>())});
    StoreStatusCommand& command = providers->read(storeStatusCommandProvider.notifier());
    await(command.applyBoth(StoreStatusChoice::opened));
    EXPECT_EQ(command.state(), StoreStatusCommandState{});
  }
  {
    // autoOverride needs the schedule's present answer.
    auto providers = container();
    StoreStatusCommand& command = providers->read(storeStatusCommandProvider.notifier());
    await(command.apply(StoreLeg::delivery, StoreStatusChoice::autoOverride));
    EXPECT_EQ(command.state(), StoreStatusCommandState{});
  }
  {
    // This container binds the store and the service but no record sink. The command must find
    // that out before it sends, otherwise the server would change while the terminal had nowhere
    // to keep the answer. Unlike the two cases above, this one ends in an error message.
    ProviderContainer unbound({
        overrideWithValue(activeStoreIdProvider, std::optional<std::string>("store-2")),
        overrideWithValue(storeStatusServiceProvider,
                          std::make_shared<StoreStatusService>(
                              std::shared_ptr<SyncClient>(std::shared_ptr<void>(), client_.get()))),
    });
    StoreStatusCommand& command = unbound.read(storeStatusCommandProvider.notifier());
    await(command.apply(StoreLeg::delivery, StoreStatusChoice::opened));
    EXPECT_EQ(command.state().errorMessage, "Sem conexão com o servidor. Tente de novo.");
  }
  // Checked once for all three blocks, since they share the fixture's server and sink.
  EXPECT_TRUE(server_->rpcCalls().empty());
  EXPECT_TRUE(sink_->stored.empty());
}

TEST_F(StoreStatusCommandTest, FailuresEndInTheOperatorsMessageAndChangeNothingLocally) {
  ASSERT_TRUE(connect());
  auto providers = container();
  StoreStatusCommand& command = providers->read(storeStatusCommandProvider.notifier());

  // The refused delivery leg stops applyBoth before balcony.
  answer(RpcReply::error("forbidden", "Sem permissão"));
  await(command.applyBoth(StoreStatusChoice::opened));
  EXPECT_EQ(server_->rpcCalls().size(), 1u);
  // The leg is empty again after the failure, so the state no longer shows a change in progress,
  // only the message.
  EXPECT_EQ(command.state(),
            (StoreStatusCommandState{std::nullopt,
                                     "Você não tem permissão para mudar o status da loja."}));
  command.clearError();
  EXPECT_EQ(command.state(), StoreStatusCommandState{});

  // The three replies fail in different ways: a result with no store, a server error whose own
  // text is not shown, and a store that cannot be read. The last one is not a
  // StoreStatusException, so it gets the general retry message.
  const struct {
    RpcReply reply;
    const char* message;
  } cases[] = {
      {RpcReply::result(boost::json::object{}), "Não foi possível atualizar o status da loja."},
      {RpcReply::error("internal", "falhou"), "Não foi possível atualizar o status da loja."},
      {RpcReply::result(boost::json::object{{"id", "store-2"}}),
       "Sem conexão com o servidor. Tente de novo."},
  };
  for (const auto& c : cases) {
    answer(c.reply);
    await(command.apply(StoreLeg::balcony, StoreStatusChoice::closed));
    // Each apply replaces the previous case's message without a clearError in between.
    EXPECT_EQ(command.state(), (StoreStatusCommandState{std::nullopt, c.message}));
  }
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Store status update failed"));

  // Success after failures: both legs, the error gone.
  answer(RpcReply::result(storeJson()));
  await(command.applyBoth(StoreStatusChoice::opened));
  EXPECT_EQ(command.state(), StoreStatusCommandState{});
  // Two saves, one for each leg of applyBoth. None of the failures above added any.
  EXPECT_EQ(sink_->stored.size(), 2u);

  // Once disconnected, the call is refused with advice to reconnect, which differs from the retry
  // message for an unreadable answer. The sink still holds the two earlier stores.
  await(client_->disconnect());
  await(command.apply(StoreLeg::delivery, StoreStatusChoice::closed));
  EXPECT_EQ(command.state().errorMessage,
            "Sem conexão com o servidor. Reconecte para mudar o status.");
  EXPECT_EQ(sink_->stored.size(), 2u);
}

// The status panel shows each new message and clears it at once; the command
// must still know that delivery failed, and each failure is one message and
// one log line naming the call.
TEST_F(StoreStatusCommandTest, AFailureIsOneMessageAndOneLogLineWhileTheScreenClearsIt) {
  ASSERT_TRUE(connect());
  auto providers = container();
  StoreStatusCommand& command = providers->read(storeStatusCommandProvider.notifier());
  std::vector<std::string> shown;
  // The listener clears the error from inside the notification, so by the time the delivery step
  // ends the state already looks clean. If applyBoth judged success by that state, it would go on
  // to balcony.
  ProviderSubscription screen =
      providers->listen(storeStatusCommandProvider, [&](const StoreStatusCommandState& state) {
        if (state.errorMessage) {
          shown.push_back(*state.errorMessage);
          command.clearError();
        }
      });
  // Reads the log afresh on every call and keeps only warnings from the store status logger, so
  // lines from the sync client or the harness cannot upset the counts.
  auto warnings = [this] {
    std::vector<std::string> found;
    for (const auto& line : logs_.lines()) {
      if (line.level == spdlog::level::warn && line.logger == kStoreStatusLoggerName) {
        found.push_back(line.message);
      }
    }
    return found;
  };

  answer(RpcReply::error("forbidden", "Sem permissão"));
  await(command.applyBoth(StoreStatusChoice::closed));
  EXPECT_EQ(server_->rpcCalls().size(), 1u) << "balcony is not attempted";
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Você não tem permissão para mudar o status da loja."}));
  // An assertion that stops the test, because the next lines index the first warning.
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_NE(warnings()[0].find("set-store-status delivery"), std::string::npos) << warnings()[0];
  // The log line carries the server's own text and code, while the operator sees the translated
  // message.
  EXPECT_NE(warnings()[0].find("Sem permissão (code: forbidden)"), std::string::npos)
      << warnings()[0];

  // An answer that cannot be read: the type of the failure, never its text.
  answer(RpcReply::result(boost::json::object{{"id", "store-2"}}));
  await(command.apply(StoreLeg::balcony, StoreStatusChoice::opened));
  EXPECT_EQ(shown.size(), 2u);
  ASSERT_EQ(warnings().size(), 2u);
  EXPECT_NE(warnings()[1].find("Store status update failed (set-store-status balcony)"),
            std::string::npos)
      << warnings()[1];
}

// What the demo server does with the call: its own store row changes, and
// the answer is the whole record, which the terminal stores.
TEST_F(StoreStatusCommandTest, TheDemoServerChangesItsStoreAndAnswersWithIt) {
  boost::json::object row = storeJson();
  // Balcony starts closed so that finding it opened later proves the call changed it.
  row["config"].as_object()["balcony"].as_object()["status"] = "closed";
  server_->setRows(ResourceType::stores, boost::json::array{row});
  // Takes over from the fixed answer set in the constructor, so replies now come from the rows
  // given to the server above.
  standin::installStoreStatusCalls(*server_);
  ASSERT_TRUE(connect());
  auto providers = container();
  StoreStatusCommand& command = providers->read(storeStatusCommandProvider.notifier());

  await(command.applyBoth(StoreStatusChoice::opened));
  EXPECT_EQ(command.state(), StoreStatusCommandState{});
  ASSERT_EQ(sink_->stored.size(), 2u);
  // The store from the balcony call, which is the second. It must show delivery opened as well,
  // which holds only if the server kept the first change.
  const StoreModel& answered = sink_->stored.back();
  EXPECT_EQ(answered.id, "store-2");
  for (const auto& leg : {answered.config.delivery.status, answered.config.balcony.status}) {
    EXPECT_EQ(leg, "opened");
  }
  EXPECT_EQ(answered.config.delivery.statusMode, "manual");
  // Looks at the server's own row rather than the answer. The two time fields must still be there
  // beside the changed status and mode.
  const auto& served = server_->rows(ResourceType::stores).at(0).as_object();
  EXPECT_EQ(boost::json::serialize(served.at("config").at("balcony")),
            R"({"status":"opened","status_mode":"manual","min_time":0,"max_time":0})");

  // The automatic choice sends the mode alone, so the status stays at the opened value left by
  // applyBoth.
  await(command.apply(StoreLeg::delivery, StoreStatusChoice::automatic));
  EXPECT_EQ(sink_->stored.back().config.delivery.statusMode, "auto");
  EXPECT_EQ(sink_->stored.back().config.delivery.status, "opened") << "left to the schedule";

  // Another store of the server, or none: refused, nothing stored.
  providers =
      container({overrideWithValue(activeStoreIdProvider, std::optional<std::string>("x"))});
  StoreStatusCommand& other = providers->read(storeStatusCommandProvider.notifier());
  await(other.apply(StoreLeg::delivery, StoreStatusChoice::closed));
  EXPECT_EQ(other.state().errorMessage, "Não foi possível atualizar o status da loja.");
  // Two saves from applyBoth and one from the automatic choice. The refused call adds none.
  EXPECT_EQ(sink_->stored.size(), 3u);
}

}  // namespace
}  // namespace store_status_command_test
}  // namespace pdv
