/*
 * Asks questions of the running program through its provider container and polls with waitUntil,
 * because screens, stored orders and the sync queue change while the program runs. Queue answers
 * come as tasks, so each is waited for until ready before its value is taken. The server is seen
 * from outside: a signal stops its process, and its push log is parsed into ServerPush entries by
 * readServerPushes, which recordsReachedOnce then counts. Helpers that return a value report
 * failures without stopping the test, while the void ones may use fatal assertions, which leave
 * only the helper itself.
 */
#include "tests/e2e/support/day_helpers.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <boost/json.hpp>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>

#include "base/async/task.h"
#include "core/models/sync/sync_item_status.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/cashier/cashier_notifier.h"
#include "pdv/shell/app_sidebar.h"
#include "tests/support/build_paths.h"

namespace pdv::test {

using namespace std::chrono_literals;

bool isOnline(RunningApp& app) {
  return app.container().read(connectionStateProvider) == SyncConnectionState::realtime;
}

bool registerOpen(RunningApp& app) {
  return app.container().read(cashierNotifierProvider).hasOpenCashier();
}

void goByTheSidebar(RunningApp& app, SidebarDestination destination, const std::string& path) {
  AppSidebar* sidebar = nullptr;
  // The sidebar is looked up again on each poll, and its tile must exist before the wait ends,
  // since the click below dereferences both.
  ASSERT_TRUE(app.waitUntil([&] {
    sidebar = app.shown<AppSidebar>();
    return sidebar != nullptr && sidebar->tileFor(destination) != nullptr;
  })) << "no sidebar at "
      << app.location();
  sidebar->tileFor(destination)->clicked();
  ASSERT_TRUE(app.waitForLocation(path)) << app.location();
}

std::unordered_set<std::string> storedOrderIds(RunningApp& app) {
  std::unordered_set<std::string> ids;
  const std::string storeId = app.container().read(activeStoreIdProvider).value_or("");
  for (const auto& order : app.container().read(orderRepositoryProvider)->getByStore(storeId)) {
    ids.insert(order->id);
  }
  return ids;
}

std::string newOrderSince(RunningApp& app, const std::unordered_set<std::string>& before) {
  std::string found;
  const bool one = app.waitUntil([&] {
    // The predicate runs many times, so the id and the count start afresh on each poll; otherwise
    // one new order seen twice would count as two.
    found.clear();
    int count = 0;
    for (const std::string& id : storedOrderIds(app)) {
      if (!before.contains(id)) {
        found = id;
        ++count;
      }
    }
    // With A stored before and A, B stored now the count is 1 and B is the answer. With A, B, C it
    // is 2, and the wait goes on until it gives up.
    return count == 1;
  });
  EXPECT_TRUE(one) << "one new order in the local store";
  return one ? found : std::string();
}

std::vector<SyncQueueItem> unsentItems(RunningApp& app) {
  Task<std::vector<SyncQueueItem>> unsent =
      app.container().read(syncQueueServiceProvider)->getUnsentItems();
  if (!app.waitUntil([&] { return unsent.isReady(); })) {
    // The blank item keeps the list from being empty, so queueSettled does not take a silent queue
    // for a settled one.
    return {SyncQueueItem{}};
  }
  return unsent.get();
}

bool waitsInQueue(RunningApp& app, const std::string& resource, const std::string& id) {
  for (const SyncItemStatus status : {SyncItemStatus::pending, SyncItemStatus::failed}) {
    Task<std::vector<SyncQueueItem>> items =
        app.container().read(syncQueueServiceProvider)->getItemsByStatus(status);
    if (!app.waitUntil([&] { return items.isReady(); })) {
      // False also covers a queue that did not answer, not just an item that is absent.
      return false;
    }
    for (const SyncQueueItem& item : items.get()) {
      // The id is searched for as plain text anywhere in the item's data, so an item that merely
      // refers to it matches too.
      if (item.resource == resource && item.data.find(id) != std::string::npos) {
        return true;
      }
    }
  }
  return false;
}

bool queueSettled(RunningApp& app) {
  Task<std::int64_t> pending = app.container().read(syncQueueServiceProvider)->getPendingCount();
  if (!app.waitUntil([&] { return pending.isReady(); })) {
    return false;
  }
  // Both answers must agree. A pending count above zero ends the check before the second question
  // is put to the queue.
  return pending.get() == 0 && unsentItems(app).empty();
}

void loseTheServer(RunningApp& app, const char* pidVariable) {
  const std::string serverPid = fromParent(pidVariable);
  ASSERT_FALSE(serverPid.empty()) << pidVariable << " is not set";
  // A zero from kill says only that the signal was sent, so the wait below is what shows the
  // terminal has gone offline.
  ASSERT_EQ(::kill(static_cast<pid_t>(std::atoi(serverPid.c_str())), SIGTERM), 0);
  ASSERT_TRUE(app.waitUntil([&] { return !isOnline(app); })) << "the terminal notices";
}

void expectSentAfterRestart(RunningApp& app, const std::vector<std::string>& orderIds) {
  // Both checks inside the loop are non-fatal, so one lost order does not hide what became of the
  // others.
  for (const std::string& id : orderIds) {
    EXPECT_NE(app.container().read(orderRepositoryProvider)->getById(id), nullptr)
        << id << " outlived the crash";
    EXPECT_TRUE(app.waitUntil([&] { return !syncedOrderStatus(app, id).empty(); }))
        << id << " reaches the server";
  }
  ASSERT_TRUE(app.waitUntil([&] { return queueSettled(app); }))
      << "the queue empties once the server is back";
}

std::string stepValue(const ChildRun& run, const std::string& prefix) {
  const std::string marker = "[e2e] " + prefix + " ";
  const auto at = run.output.find(marker);
  if (at == std::string::npos) {
    return {};
  }
  const auto from = at + marker.size();
  // For the prefix "order" and the output "[e2e] order abc\n" the marker is 12 characters long,
  // the newline stands at 15, and substr(12, 3) gives "abc". When neither space nor newline
  // follows, the length becomes huge and substr stops at the end of the output.
  return run.output.substr(from, run.output.find_first_of(" \n", from) - from);
}

std::string jsonText(const boost::json::object& record, const char* key) {
  const boost::json::value* value = record.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->as_string()) : std::string();
}

std::vector<ServerPush> readServerPushes(const std::filesystem::path& file) {
  std::vector<ServerPush> pushes;
  std::ifstream in(file);
  // A file that cannot be opened yields no lines and so an empty list, while a line that is not
  // valid JSON throws out of the function.
  for (std::string line; std::getline(in, line);) {
    const boost::json::object entry = boost::json::parse(line).as_object();
    ServerPush push;
    push.resource = std::string(entry.at("resource").as_string());
    push.eventId = std::string(entry.at("eventId").as_string());
    const boost::json::value& data = entry.at("data");
    if (data.is_object()) {
      push.records.push_back(data.as_object());
    } else if (data.is_array()) {
      for (const boost::json::value& row : data.as_array()) {
        if (row.is_object()) {
          push.records.push_back(row.as_object());
        }
      }
    }
    // A push is kept even when its data held no objects, so its event id still counts in
    // recordsReachedOnce.
    pushes.push_back(std::move(push));
  }
  return pushes;
}

std::map<std::string, std::vector<boost::json::object>> recordsReachedOnce(
    const std::vector<ServerPush>& pushes) {
  std::map<std::string, int> eventIds;
  std::map<std::string, std::vector<boost::json::object>> records;
  for (const ServerPush& push : pushes) {
    // Counted once a push, not once a record: a batch of three records adds one to its event id.
    ++eventIds[push.eventId];
    for (const boost::json::object& record : push.records) {
      // Resource "orders" and id "42" share the key "orders 42". Records without a text id all
      // gather under the resource and a trailing space.
      records[push.resource + " " + jsonText(record, "id")].push_back(record);
    }
  }
  for (const auto& [eventId, count] : eventIds) {
    EXPECT_EQ(count, 1) << "event " << eventId << " reached the server " << count << " times";
  }
  for (const auto& [key, versions] : records) {
    std::set<std::string> distinct;
    for (const boost::json::object& record : versions) {
      distinct.insert(boost::json::serialize(record));
    }
    // Versions A, B give two distinct texts for two records and pass; A, A gives one for two and
    // fails. A, B, A fails as well, so a record may not return to an earlier content.
    EXPECT_EQ(distinct.size(), versions.size()) << key << " was sent twice unchanged";
  }
  return records;
}

void keepAsArtefact(const std::filesystem::path& file, const std::string& name) {
  const std::filesystem::path folder = pdv::test::binaryDir() / "artifacts";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The error_code overloads keep a failed copy from throwing, so it does not change the test's
  // result. A file of the same name from an earlier run is replaced.
  std::filesystem::copy_file(file, folder / name, std::filesystem::copy_options::overwrite_existing,
                             ec);
}

}  // namespace pdv::test
