#pragma once
// The readers the terminal points at input from outside (server frames and
// rows, files other programs or a power cut may have damaged), each behind
// one plain function taking the raw bytes, which its target's
// LLVMFuzzerTestOneInput calls (fuzz/<name>_fuzz.cpp): under libFuzzer in
// the fuzz configuration, over the kept inputs in every other build.
//
// A reader that refuses its input with a clear error (the JSON format
// error, the application's exceptions, the preference errors, a runtime
// error naming the reason) is doing its job: the entries swallow those.
// Anything else escapes: a logic error, a bad optional or variant access,
// an allocation failure, or a broken promise such as a record written by
// the terminal that it cannot read back.

#include <boost/json/object.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pdv::fuzz {

// "<reader name>\n<JSON text>": one record of the named kind (the server
// rows of each synced resource, the stored form of an order, the local
// documents), read, written and read again; the second writing must equal
// the first.
void readRecord(std::string_view input);
// One WebSocket frame as the sync client reads it, and the pushes inside it
// as the orchestrator republishes them.
void readSyncFrame(std::string_view input);
// The preferences file, and every preference value read through the
// services that interpret it.
void readPreferences(std::string_view input);
// One file of the outgoing queue.
void readQueueItem(std::string_view input);
// "<answer kind>\n<body>": one answer of the courier service's HTTP calls
// (`board`, `position`, `pairing`, `route`, `route-plan`,
// `route-suggestion`, `shift-summary`, `settlement-preview`), its record
// taken from the first element of "items" as the calls take it.
void readCourierAnswer(std::string_view input);
// "<reply kind>\n<body>": one reply of the sign-in server (`login`,
// `tokens`, `tenants`, and `error` for the body of a refusal).
void readAuthReply(std::string_view input);
// The application log file: every line read as an entry, and an entry
// written again must read back to the same line.
void readLogLines(std::string_view input);
// "<group>\n<file>": one snapshot group's file (catalog, transactions, …)
// loaded into the stores at start-up; what is loaded, written and loaded
// again writes the same files again (snapshot_fuzz_entry.cpp).
void readCacheSnapshot(std::string_view input);

// For the entries of other libraries: the first line of `input` and the
// rest; none without a line feed.
struct KindAndBody {
  std::string_view kind;
  std::string_view body;
};
std::optional<KindAndBody> kindAndBody(std::string_view input);
// `text` as one JSON object; none for anything else.
std::optional<boost::json::object> objectOf(std::string_view text);
// The same JSON, but for reals a step or two apart in their last place
// (the parser of Boost.JSON 1.81 reads some long numbers to a neighbour of
// the nearest double); the texts are JSON.
bool sameJson(const boost::json::value& a, const boost::json::value& b);
bool sameJsonText(const std::string& a, const std::string& b);
// Reads, writes and reads again one record of the named kind of
// `readRecord` (a written record must read back to the same text).
void roundTripRecord(std::string_view kind, const boost::json::object& json);
// Runs `read`, letting through what is not a refusal (see above).
void allowingRefusals(const std::function<void()>& read);
// Reports a broken promise of a reader and aborts.
[[noreturn]] void broken(std::string_view what, std::string_view detail);

}  // namespace pdv::fuzz
