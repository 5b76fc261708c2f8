/*
 * Runs the orchestrator through whole syncs and realtime frames and checks that rows are saved
 * before anything records them as received. A pull moves a resource's cursor only once its group
 * is saved, and a pushed frame is confirmed only after its rows are handled. The tests compare
 * four places that have to agree: the record stores, the snapshot files, the stored cursors and
 * the frames the server received. Since applying rows may still be going on when a sync or a
 * confirmation returns, whenApplied() is awaited before the stores are read.
 */
#include "core/sync/sync_orchestrator.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <filesystem>

#include "tests/core/sync/sync_orchestrator_test_support.h"

namespace pdv::test {
namespace sync_orchestrator_test {
namespace {

using boost::json::array;
using boost::json::object;

// Adds access to single fixture rows, which tests alter to make renamed, new or unreadable
// records.
class SyncOrchestratorTest : public OrchestratorHarness {
 protected:
  // The key is also the file name, and the file must hold an array with at least one object. The
  // row is returned by value, so a test can edit it freely and the parsed document may go away.
  object fixtureRow(std::string_view key) {
    return boost::json::parse(readFile(fixtureFolder() / (std::string(key) + ".json")))
        .as_array()
        .at(0)
        .as_object();
  }
};

TEST_F(SyncOrchestratorTest, FullSyncFillsEveryStoreAndStoresCursorsAfterTheSnapshots) {
  connectAndSync();

  const SyncSessionState& session = orchestrator_->client().currentSyncSession();
  EXPECT_EQ(session.phase, SyncSessionPhase::complete) << session.toString();
  // The application's pull list has 24 resources; the pull counts below build on the same number.
  EXPECT_EQ(session.completedResources, 24);
  EXPECT_TRUE(session.completedAt.has_value());
  EXPECT_TRUE(orchestrator_->client().isRealtime());

  for (ResourceType resource : applicationPullList()) {
    EXPECT_EQ(registry().find(resource)->length(), 1u) << resource.jsonKey();
    // One row served: the stand-in's cursor is the row count.
    EXPECT_EQ(cursor(resource), std::optional<std::string>("1")) << resource.jsonKey();
  }
  for (std::string_view group : {"config", "catalog", "customers", "campaigns", "transactions"}) {
    ASSERT_TRUE(std::filesystem::exists(snapshotFile(group))) << group;
    const auto file = boost::json::parse(readFile(snapshotFile(group))).as_object();
    for (const auto& member : snapshotGroups()[*snapshotGroupIndex(group)].resources) {
      // Kitchen tickets belong to a snapshot group but are not pulled by this application, so
      // their rows are not checked here.
      if (member == ResourceType::kitchenTickets) {
        continue;
      }
      EXPECT_EQ(file.at(member.jsonKey()).as_array().size(), 1u) << member.jsonKey();
    }
  }
  // Nothing of a pull reaches automatic acceptance.
  EXPECT_TRUE(syncedOrders_.empty());

  // Pulled in sync order, from no cursor.
  const auto first = pulls();
  ASSERT_EQ(first.size(), 24u);
  EXPECT_EQ(first.front().first, "tenants");
  EXPECT_EQ(first.back().first, "fiscal-documents");
  for (const auto& [key, sent] : first) {
    // No cursor was stored yet, so the first sync asks for everything.
    EXPECT_FALSE(sent.has_value()) << key;
  }

  // A restarted application loads nothing new and asks from the stored
  // cursors.
  buildContainer();
  // The new container works on the same preferences and data folder, which is why the cursors of
  // the first run are still there.
  ASSERT_TRUE(await(orchestrator_->connect(token(), "terminal-7", kTenant)));
  await(orchestrator_->fullSync());
  await(orchestrator_->whenApplied());
  const auto all = pulls();
  // The server's record goes on across the restart: 24 pulls from the first run and 24 from the
  // second, so the second run starts at index 24.
  ASSERT_EQ(all.size(), 48u);
  for (std::size_t i = 24; i < all.size(); ++i) {
    EXPECT_EQ(all[i].second, std::optional<std::string>("1")) << all[i].first;
  }
  EXPECT_EQ(orchestrator_->client().currentSyncSession().phase, SyncSessionPhase::complete);
  // Nothing new was served, and the snapshots written after this sync still
  // hold every row.
  for (ResourceType resource : applicationPullList()) {
    // The server sends no rows this time, so the single row can only come from the snapshot loaded
    // at start. Without that load the stores would be empty, and the next snapshot would overwrite
    // the good one.
    EXPECT_EQ(registry().find(resource)->length(), 1u) << resource.jsonKey();
  }
  const auto catalog = boost::json::parse(readFile(snapshotFile("catalog"))).as_object();
  EXPECT_EQ(catalog.at("products").as_array().size(), 1u);
}

TEST_F(SyncOrchestratorTest, FailedBatchKeepsItsGroupCursorsUntilAPullSavesIt) {
  // The second customer cannot be read: the whole batch is refused.
  array customers{fixtureRow("customers"), "not a row"};
  server_->setRows(ResourceType::customers, customers);
  // A known old cursor lets the test tell "left as it was" from "never written".
  preferences_->saveSyncCursor(kTenant, "customers", "0");
  connectAndSync();

  // A failed save does not stop the session: the remaining resources are still pulled and the
  // phase ends as complete.
  EXPECT_EQ(orchestrator_->client().currentSyncSession().phase, SyncSessionPhase::complete);
  // The first row was readable, but a batch is saved whole or not at all.
  EXPECT_EQ(registry().customers.length(), 0u);
  EXPECT_EQ(cursor(ResourceType::customers), std::optional<std::string>("0"))
      << "the cursor moved past rows that were never saved";
  // Customers form a commit group of their own, so the failure holds back no cursor of the other
  // groups.
  EXPECT_EQ(cursor(ResourceType::products), std::optional<std::string>("1"));
  EXPECT_EQ(cursor(ResourceType::fiscalDocuments), std::optional<std::string>("1"));
  EXPECT_TRUE(logs_.contains("Error saving customers"));

  // Once the server serves readable rows, the next sync pulls the group from
  // its old cursor and gets them.
  server_->setRows(ResourceType::customers, array{fixtureRow("customers")});
  await(orchestrator_->fullSync());
  await(orchestrator_->whenApplied());
  EXPECT_EQ(registry().customers.length(), 1u);
  EXPECT_EQ(cursor(ResourceType::customers), std::optional<std::string>("1"));
  const auto all = pulls();
  // Skips the 24 pulls of the first sync, so the match found is the customers pull of the second.
  const auto secondCustomers = std::find_if(all.begin() + 24, all.end(),
                                            [](const auto& p) { return p.first == "customers"; });
  ASSERT_NE(secondCustomers, all.end());
  EXPECT_EQ(secondCustomers->second, std::optional<std::string>("0"));
}

TEST_F(SyncOrchestratorTest, RealtimeFramesAreSavedThenConfirmed) {
  connectAndSync();
  ASSERT_TRUE(orchestrator_->client().isRealtime());

  object renamed = fixtureRow("products");
  renamed["name"] = "Renomeado";
  renamed["updated_at"] = "2030-01-01T00:00:00.000Z";
  // The last three arguments are the event id, the stream id and the flag that asks for a
  // confirmation. The client must send both ids back.
  server_->sendData(ResourceType::products, array{renamed}, "ev-1", "st-1", true);
  ASSERT_TRUE(awaitConfirmations(1));
  // Read without whenApplied(), because the confirmation is sent only after the row is saved.
  EXPECT_EQ(registry().products.getById("prod-2")->name, "Renomeado");
  EXPECT_EQ(server_->confirmations().back(),
            (std::pair<std::string, std::optional<std::string>>("ev-1", "st-1")));

  // A frame that cannot be saved is neither confirmed nor applied in part.
  object third = fixtureRow("products");
  third["id"] = "prod-3";
  // The 5 is not a row, so the readable prod-3 beside it must be dropped as well.
  server_->sendData(ResourceType::products, array{third, 5}, "ev-bad", "st-1", true);
  // A removal, then a frame of a resource this application does not pull.
  server_->sendData(ResourceType::products, array{object{{"id", "prod-2"}, {"_deleted", true}}},
                    "ev-2", "st-1", true);
  // Nothing is stored for this resource, yet the frame is confirmed, since there is nothing left
  // to do with it.
  server_->sendData(ResourceType::kitchenTickets, array{object{{"id", "kt-1"}}}, "ev-3", "st-1",
                    true);
  ASSERT_TRUE(awaitConfirmations(3));
  await(orchestrator_->whenApplied());
  // Zero needs both results: prod-2 was removed by ev-2, and prod-3 was never added.
  EXPECT_EQ(registry().products.length(), 0u) << "prod-3 was saved from a refused batch";
  EXPECT_EQ(registry().kitchenTickets.length(), 0u);
  std::vector<std::string> confirmed;
  for (const auto& [id, stream] : server_->confirmations()) {
    confirmed.push_back(id);
  }
  // ev-bad is missing although frames sent after it were confirmed, so a refused frame does not
  // hold up the ones behind it.
  EXPECT_EQ(confirmed, (std::vector<std::string>{"ev-1", "ev-2", "ev-3"}));

  // Realtime orders reach automatic acceptance once saved.
  object order = fixtureRow("orders");
  order["updated_at"] = "2030-01-01T00:00:00Z";
  server_->sendData(ResourceType::orders, array{order}, "ev-4", "st-1", true);
  ASSERT_TRUE(awaitConfirmations(4));
  await(orchestrator_->whenApplied());
  // The outer list has one entry per call of the hook, the inner one the orders of that call.
  ASSERT_EQ(syncedOrders_.size(), 1u);
  ASSERT_EQ(syncedOrders_[0].size(), 1u);
  EXPECT_EQ(syncedOrders_[0][0].id, std::string(order.at("id").as_string()));
}

// Which rows of one frame are removals: the id in text form, numbers
// included; anything but a JSON true/false flag is an ordinary row.
TEST_F(SyncOrchestratorTest, RemovalRowsAreReadByTheirFlags) {
  connectAndSync();
  struct Case {
    const char* name;
    boost::json::value row;
    bool removesStored;
  };
  // Puts a record in the store first, so that a removal can be seen at all.
  auto storedWithId = [&](std::string id) {
    object row = fixtureRow("tables");
    row["id"] = id;
    registry().tables.upsert(TableModel::fromJson(row));
  };
  const std::vector<Case> cases{
      {"is_active false", object{{"id", "t-a"}, {"is_active", false}}, true},
      {"numeric id", object{{"id", 7}, {"is_active", false}}, true},
      {"_deleted true", object{{"id", "t-c"}, {"_deleted", true}}, true},
      {"no id", object{{"is_active", false}}, false},
  };
  int event = 0;
  for (const Case& c : cases) {
    // Finds the id under which the record is stored: a text id as it is, the number 7 as "7". A
    // row without an id gets "t-none", a record the frame cannot name and which must therefore
    // survive.
    const std::string id =
        c.row.as_object().contains("id")
            ? (c.row.at("id").is_string() ? std::string(c.row.at("id").as_string())
                                          : std::to_string(c.row.at("id").as_int64()))
            : "t-none";
    storedWithId(id);
    // Confirmations add up over the cases, so each case waits for one more than there were before
    // it.
    const std::size_t before = server_->confirmations().size();
    server_->sendData(ResourceType::tables, array{c.row}, "rm-" + std::to_string(++event), "s",
                      true);
    // The row without an id is confirmed too, even though it removes nothing.
    ASSERT_TRUE(awaitConfirmations(before + 1)) << c.name;
    // Compares two booleans: the record must be gone exactly when the case says so.
    EXPECT_EQ(registry().tables.getById(id) == nullptr, c.removesStored) << c.name;
  }
  // "false" as text is not a removal flag: the row goes to the reader
  // (which refuses it here), and the stored record stays.
  storedWithId("t-text");
  server_->sendData(ResourceType::tables, array{object{{"id", "t-text"}, {"is_active", "false"}}},
                    "rm-text", "s", true);
  // A refused frame brings no confirmation, so the log line is the only sign that it has been
  // handled.
  ASSERT_TRUE(pumpFor([&] { return logs_.contains("Error saving tables"); }));
  EXPECT_NE(registry().tables.getById("t-text"), nullptr);
}

TEST_F(SyncOrchestratorTest, AnUnsavablePushIsLoggedByIdsNeverByItsRows) {
  connectAndSync();
  object customer = fixtureRow("customers");
  customer["id"] = "cust-ana";
  customer["name"] = "Ana Pereira da Silva";
  customer["phone"] = "11987654321";
  // A second row the reader refuses: the whole frame is not saved.
  object broken{{"id", 7}, {"name", "Bruno Lima"}};
  // One readable row, one with a numeric id that the reader refuses, and one that is no object, so
  // the id list in the log has to cope with each kind.
  server_->sendData(ResourceType::customers, array{customer, broken, "not a row"}, "ev-unsaved",
                    "s", true);
  ASSERT_TRUE(pumpFor([&] { return logs_.contains("Error saving customers"); }));

  std::string line;
  for (const CapturedLogLine& captured : logs_.lines()) {
    if (captured.message.find("Error saving customers") != std::string::npos) {
      // Keeps the last matching line if there are several.
      line = captured.message;
    }
  }
  EXPECT_NE(line.find("ev-unsaved"), std::string::npos) << line;
  // A numeric id is written as its digits, and a row without a readable id becomes "?", so the
  // list keeps one entry per row.
  EXPECT_NE(line.find("[cust-ana, 7, ?]"), std::string::npos) << line;
  // Searches each captured line, because row contents could also slip out through a message other
  // than the error itself.
  for (const CapturedLogLine& captured : logs_.lines()) {
    for (const char* personal : {"Ana Pereira", "11987654321", "Bruno Lima"}) {
      EXPECT_EQ(captured.message.find(personal), std::string::npos) << captured.message;
    }
  }
}

TEST_F(SyncOrchestratorTest, ResyncDuringAFullSyncRunsOnceAfterIt) {
  buildContainer();
  ASSERT_TRUE(await(orchestrator_->connect(token(), "terminal-7", kTenant)));
  // Not awaited yet: the sync is already running when the call returns, so the signals below
  // arrive in the middle of it.
  Task<void> sync = orchestrator_->fullSync();
  ASSERT_TRUE(orchestrator_->isSyncing());
  orchestrator_->client().resyncRequested().emit();
  // The second signal must merge with the first; two waiting resyncs would lead to three syncs.
  orchestrator_->client().resyncRequested().emit();
  await(std::move(sync));
  // Also waits for the sync to end. Stopping at 48 pulls alone could miss a further sync that was
  // about to start.
  ASSERT_TRUE(pumpFor([&] { return pulls().size() >= 48 && !orchestrator_->isSyncing(); }));
  await(orchestrator_->whenApplied());
  // Two syncs of 24 pulls each; a third would have made it 72.
  EXPECT_EQ(pulls().size(), 48u);
  EXPECT_TRUE(logs_.contains("Running the resync that arrived during this sync"));
}

// The plan tells after which resource the cursors of a group may be stored. Its key is the last
// resource of that group to be pulled, its value the resources whose cursors are then written
// together.
TEST_F(SyncOrchestratorTest, CursorCommitPlanOfTheApplicationPullList) {
  const auto plan = SyncOrchestrator::cursorCommitPlan(applicationPullList());
  auto keys = [](const std::vector<ResourceType>& list) {
    std::vector<std::string> out;
    for (ResourceType r : list) {
      out.emplace_back(r.jsonKey());
    }
    return out;
  };
  // One entry per snapshot group. The lists below hold 9, 1, 1, 9 and 4 resources, which add up to
  // the 24 of the pull list, so no cursor is left out or written by two groups.
  ASSERT_EQ(plan.size(), 5u);
  EXPECT_EQ(
      keys(plan.at(ResourceType::products)),
      (std::vector<std::string>{"categories", "grids", "ingredients", "schedule-groups",
                                "taxations", "complements", "dividers", "combos", "products"}));
  EXPECT_EQ(keys(plan.at(ResourceType::customers)), (std::vector<std::string>{"customers"}));
  EXPECT_EQ(keys(plan.at(ResourceType::campaigns)), (std::vector<std::string>{"campaigns"}));
  EXPECT_EQ(keys(plan.at(ResourceType::couriers)),
            (std::vector<std::string>{"tenants", "stores", "users", "groups", "permissions",
                                      "freights", "payments", "tables", "couriers"}));
  EXPECT_EQ(
      keys(plan.at(ResourceType::fiscalDocuments)),
      (std::vector<std::string>{"cashiers", "orders", "cashier-movements", "fiscal-documents"}));
}

}  // namespace
}  // namespace sync_orchestrator_test
}  // namespace pdv::test
