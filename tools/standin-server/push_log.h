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

}  // namespace pdv::standin
