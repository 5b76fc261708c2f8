#pragma once
// The push log of a stand-in server that is stopped and started again in one
// test: every push it confirms is appended to a file as one JSON line
// (resource, event id, record), and a server started on the same file first
// serves again the rows those lines carry. A real server keeps what it
// confirmed across its own restarts; a terminal whose local copy is older
// than its last confirmed change pulls it back from there.

#include <cstddef>
#include <filesystem>
#include <memory>

namespace pdv::standin {

class StandinServer;
class CourierService;
class InboxCalls;

// Folds every readable line of `file` into the served rows (replacing rows
// with the same id, as a confirmed push does) and returns how many lines
// were applied. A missing file applies nothing; lines that are not a push
// record (a line cut short by a stopped server, an unknown resource) are
// skipped.
std::size_t replayPushLog(StandinServer& server, const std::filesystem::path& file);

// Appends each push the server receives, and each NFC-e it issues, to
// `file` as one JSON line ({"resource": the resource key or the fiscal
// call's action, "eventId", "data"}), flushed line by line so a server
// stopped at any moment leaves every push it confirmed there, and confirms
// the push. Throws std::runtime_error when the file cannot be opened.
void logPushesTo(StandinServer& server, const std::filesystem::path& file);

// The courier service's own log beside the push log `pushLog`:
// "<stem>-couriers<extension>" in the same folder.
std::filesystem::path courierLogBeside(const std::filesystem::path& pushLog);

// "<stem>-sessions<extension>" beside the push log: the sign-in sessions
// the server opened (standin_auth.h).
std::filesystem::path sessionsFileBeside(const std::filesystem::path& pushLog);

// Keeps the courier model (courier_service.h) across restarts of the server
// that keeps its pushes in `pushLog`, as that log keeps what the terminals
// pushed: every change of a shift, route, pairing or settlement, and every
// order the service changed, is appended to courierLogBeside(pushLog) as one
// JSON line ({"resource", "data": the record}), flushed line by line. A
// server started on a courier log that holds records puts the model back as
// they left it (in place of the demo's shifts) and serves each order row of
// it unless the push log holds a later change of that order by a terminal
// (the order finished after its delivery); so the push log is replayed
// first. A new courier log starts with the model as loaded. Returns how many
// records were restored; throws std::runtime_error when the file cannot be
// opened.
std::size_t keepCourierChanges(StandinServer& server, CourierService& couriers,
                               const std::filesystem::path& pushLog);

// "<stem>-inbox<extension>" beside the push log: the WhatsApp inbox's log.
std::filesystem::path inboxLogBeside(const std::filesystem::path& pushLog);

// Keeps the WhatsApp inbox (inbox_calls.h) across restarts as the courier
// model is kept: every conversation, message, ignored-number list and order
// link a call or an arriving message changes is appended to
// inboxLogBeside(pushLog) as one JSON line ({"resource", "data"}), flushed
// line by line. A server started on an inbox log that holds records puts
// the inbox back as they left it, in place of the demo's; a new log starts
// with the inbox as loaded. Returns how many records were restored; throws
// std::runtime_error when the file cannot be opened.
std::size_t keepInboxChanges(InboxCalls& inbox, const std::filesystem::path& pushLog);

}  // namespace pdv::standin
