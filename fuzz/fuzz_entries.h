#pragma once
// The readers the terminal points at input from outside (server frames and
// rows, files other programs or a power cut may have damaged), each behind
// one plain function taking the raw bytes. The libFuzzer targets call them,
// and so does the regression test that replays the kept inputs under the
// normal build.
//
// A reader that refuses its input with a clear error (the JSON format
// error, the application's exceptions, the preference errors, a runtime
// error naming the reason) is doing its job: the entries swallow those.
// Anything else escapes: a logic error, a bad optional or variant access,
// an allocation failure, or a broken promise such as a record written by
// the terminal that it cannot read back.

#include <span>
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

struct FuzzEntry {
  std::string_view name;  // also the folder of its kept inputs
  void (*run)(std::string_view input);
};

std::span<const FuzzEntry> fuzzEntries();

}  // namespace pdv::fuzz
