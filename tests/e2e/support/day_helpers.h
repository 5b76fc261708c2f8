#pragma once
// What the day scenarios ask of the running program and of the stand-in
// server's push log: where the terminal stands (online, register open, its
// stored orders, its outgoing queue), a way round the sidebar, and the
// pushes the server confirmed, read back and counted.

#include <boost/json/object.hpp>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/models/sync/sync_queue_item.h"
#include "pdv/chrome/sidebar_destination.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/running_app.h"

namespace pdv::test {

// In realtime with the server.
bool isOnline(RunningApp& app);
bool registerOpen(RunningApp& app);
// Taps the sidebar's tile and waits for `path` (fatal failures otherwise).
void goByTheSidebar(RunningApp& app, SidebarDestination destination, const std::string& path);

std::unordered_set<std::string> storedOrderIds(RunningApp& app);
// The one order stored since `before` was taken; empty (a failure) when
// there is none or more than one.
std::string newOrderSince(RunningApp& app, const std::unordered_set<std::string>& before);
// What waits in the outgoing queue; one empty item when the queue does not
// answer.
std::vector<SyncQueueItem> unsentItems(RunningApp& app);
// An item of `resource` that mentions `id` waits in the outgoing queue
// (pending, or failed and to be tried again).
bool waitsInQueue(RunningApp& app, const std::string& resource, const std::string& id);
// Nothing waits in the outgoing queue, sent or not.
bool queueSettled(RunningApp& app);

// Stops the stand-in server whose process id the parent handed over in
// `pidVariable` (SIGTERM) and waits until the terminal notices it is
// offline (fatal failures otherwise).
void loseTheServer(RunningApp& app, const char* pidVariable);

// After a restart: each of `orderIds` is in the terminal's store again and
// reaches the server, and the outgoing queue empties (a fatal failure when
// it does not).
void expectSentAfterRestart(RunningApp& app, const std::vector<std::string>& orderIds);

// The text after "[e2e] <prefix> " on the line it starts.
std::string stepValue(const ChildRun& run, const std::string& prefix);

// A string field of a record; empty when missing or not a string.
std::string jsonText(const boost::json::object& record, const char* key);

// One line of the server's push log: a batch carries several records.
struct ServerPush {
  std::string resource;
  std::string eventId;
  std::vector<boost::json::object> records;
};
std::vector<ServerPush> readServerPushes(const std::filesystem::path& file);

// The records of every push by "<resource> <id>", in the order they
// arrived. Expects (non-fatally) every event id once and no record sent
// twice unchanged.
std::map<std::string, std::vector<boost::json::object>> recordsReachedOnce(
    const std::vector<ServerPush>& pushes);

// Copies a server log beside the screenshots.
void keepAsArtefact(const std::filesystem::path& file, const std::string& name);

}  // namespace pdv::test
