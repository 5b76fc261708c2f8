#pragma once
// The one way out of the application: every close (the window's close
// request, the close buttons, the data wipe) runs closeApp. It may ask
// before leaving pending outgoing items, or a fiscal note held only in
// memory, behind, hides the window at once,
// shuts the sync engine down, writes the snapshot files and the log, each
// step bounded or at least unable to stop the exit, and ends the process.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

// The confirmation asked when items are still waiting to be sent.
struct PendingSyncQuestion {
  std::string title;
  std::string message;
  std::string confirmLabel;
};

// What the exit needs of the window and the process. The GTK host binds the
// window manager, the standard dialog and the real exit; tests record.
class AppExitHost {
 public:
  virtual ~AppExitHost() = default;
  virtual Task<void> hideWindow() = 0;
  // The operator's answer; nothing when no window can show the question
  // (the exit then goes on without asking).
  virtual Task<std::optional<bool>> confirm(PendingSyncQuestion question) = 0;
  // Ends the process; never returns in the application.
  virtual void exitProcess(int status) = 0;
};

// Unbound: no window to hide or ask over, and std::exit.
extern const Provider<std::shared_ptr<AppExitHost>> appExitHostProvider;

inline constexpr std::chrono::seconds kSyncShutdownLimit{2};
inline constexpr std::chrono::seconds kCacheFlushLimit{3};

// "Existem <n> item|itens pendentes de sincronização.\n\n…"
std::string pendingSyncMessage(std::int64_t count);
PendingSyncQuestion pendingSyncQuestion(std::int64_t count);
// The warning before closing while `count` signed fiscal notes live only in
// memory (fiscalNotesOnlyInMemoryProvider).
PendingSyncQuestion unsavedFiscalNotesQuestion(std::size_t count);
// The same warning before the self-update closes the application to
// install itself.
PendingSyncQuestion unsavedFiscalNotesUpdateQuestion(std::size_t count);

// Ends the process unless the operator cancels a confirmation. Callers on
// the sign-in, recovery and workspace screens, and the data wipe, pass
// `confirmPending` false. Unless `confirmUnsavedNotes` is false (the data
// wipe), fiscal notes held only in memory are warned about first; once the
// operator chose to close anyway, the pending items are not asked about.
Task<void> closeApp(ProviderContainer& container, bool confirmPending = true,
                    bool confirmUnsavedNotes = true);

}  // namespace pdv
