#pragma once
// The desktop's screen reader, Orca, as a process the test starts and stops
// itself in a desktop session, with a HOME and XDG folders of its own
// inside the session's. Its speech server is one of ours
// (tests/e2e/support/orca/recording_speech_server.py): it plays nothing
// and writes down every utterance Orca hands it, so the test reads what
// the operator would hear, in the session's language, and waits on it by
// the record's growth. Orca runs in a process namespace of its own: it
// refuses to start while it sees another Orca of the same user (other
// sessions on the machine may run one), and an Orca that sees none cannot
// touch theirs.

#include <gio/gio.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/desktop_session.h"

namespace pdv::test {

class OrcaScreenReader {
 public:
  // Prepares Orca's folder and starts it; waits until it is listening (it
  // has said that the screen reader is on). Throws when it does not start.
  explicit OrcaScreenReader(const DesktopSession& session);
  ~OrcaScreenReader();
  OrcaScreenReader(const OrcaScreenReader&) = delete;
  OrcaScreenReader& operator=(const OrcaScreenReader&) = delete;

  // Everything said so far, one utterance an entry.
  const std::vector<std::string>& said();
  // How many utterances were said so far: the mark a later wait starts at.
  std::size_t mark() { return said().size(); }

  // Waits until an utterance said at or after `from` holds `wanted`; its
  // index, or nullopt when none came before the hang guard.
  std::optional<std::size_t> awaitSaying(std::size_t from,
                                         const std::function<bool(const std::string&)>& wanted);
  // How many keys Orca has taken so far (it echoes the keys that move or
  // act, and our server records them as marks between the utterances).
  std::size_t keysEchoed();
  // Waits until Orca has taken the key after the first `before`; the count
  // of utterances said before it (what it said from there on came after
  // the key), or nullopt when it did not come before the hang guard.
  std::optional<std::size_t> awaitKey(std::size_t before);
  // Waits until anything is said at or after `from`.
  bool awaitAnything(std::size_t from);

  // What was said from `from` on, quoted and joined (for failure messages).
  std::string saidSince(std::size_t from);

  // Orca's own debug log (what it heard and did), for a failure's reader.
  std::string debugLogTail(std::size_t lines = 200) const;
  // A copy of the whole debug log as build/artifacts/<name>.
  void keepDebugLog(const std::string& name) const;

  // Ends Orca (SIGTERM) and waits for it.
  void stop();

 private:
  void readNewLines();

  std::filesystem::path folder_;
  std::filesystem::path record_;
  std::filesystem::path debugLog_;
  GSubprocess* process_ = nullptr;
  bool namespaced_ = false;
  GFileMonitor* monitor_ = nullptr;
  bool changed_ = true;
  std::size_t readBytes_ = 0;
  std::string partial_;
  std::vector<std::string> said_;
  // For each key taken, how many utterances came before it.
  std::vector<std::size_t> keys_;
};

// Whether `utterance` holds `text`.
std::function<bool(const std::string&)> saying(const std::string& text);

}  // namespace pdv::test
