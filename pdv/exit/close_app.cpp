/*
 * Runs the exit: up to two questions, then hiding the window, stopping the sync, flushing cache
 * and logs, and ending the process. closeApp drives the sequence, and a refused question returns
 * before anything is shut down. After the questions, a step that fails with a std::exception is
 * logged and the next one still runs. The sync and cache steps are waited for only up to a limit,
 * so a stuck one does not hold the exit. Questions, window and process end go through the
 * AppExitHost that the provider supplies.
 */
#include "pdv/exit/close_app.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

#include "base/error_text.h"
#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/async/finishes_within.h"
#include "pdv/ports/fiscal_service.h"
#include "pdv/session/session_sync_port.h"

namespace pdv {

namespace {

constexpr const char* kExitLogger = "AppExit";

// No window and no question: the exit goes on without asking.
class DetachedExitHost final : public AppExitHost {
 public:
  Task<void> hideWindow() override { return ready(); }
  Task<std::optional<bool>> confirm(PendingSyncQuestion) override {
    // An empty answer means nobody could be asked and lets the exit go on; false would stop it.
    return ready(std::optional<bool>());
  }
  // std::exit does not unwind the stack, so locals of the running coroutines are not destroyed;
  // whatever must be flushed has to be done before this call.
  void exitProcess(int status) override { std::exit(status); }
};

// True means the exit may go on. A count that cannot be read also gives true, so a failing queue
// does not keep the operator from closing the application.
Task<bool> confirmPendingSync(ProviderContainer& container, std::shared_ptr<AppExitHost> host) {
  std::int64_t count = 0;
  try {
    std::shared_ptr<SyncQueueHealthSource> queue = container.read(syncQueueHealthSourceProvider);
    Task<std::int64_t> counting = queue->getPendingCount();
    count = co_await std::move(counting);
  } catch (const std::exception& e) {
    createLogger(kExitLogger)->warn("Pending count unavailable on exit: {}", e.what());
    co_return true;
  }
  if (count <= 0) {
    co_return true;
  }
  Task<std::optional<bool>> asking = host->confirm(pendingSyncQuestion(count));
  const std::optional<bool> answer = co_await std::move(asking);
  // No window to ask over: close without asking.
  if (!answer.has_value()) {
    co_return true;
  }
  co_return *answer;
}

// The warning about notes held only in memory: none when there is none (or
// nobody to ask), else whether the operator chose to close anyway.
Task<std::optional<bool>> confirmUnsavedFiscalNotes(ProviderContainer& container,
                                                    std::shared_ptr<AppExitHost> host) {
  std::size_t count = 0;
  try {
    count = container.read(fiscalNotesOnlyInMemoryProvider)();
  } catch (const std::exception& e) {
    createLogger(kExitLogger)->warn("Unsaved fiscal notes unknown on exit: {}", e.what());
    co_return std::nullopt;
  }
  if (count == 0) {
    co_return std::nullopt;
  }
  // Logged before the question, so the count is on record whatever the answer is.
  createLogger(kExitLogger)->warn("{} fiscal note(s) held only in memory on exit", count);
  Task<std::optional<bool>> asking = host->confirm(unsavedFiscalNotesQuestion(count));
  co_return co_await std::move(asking);
}

// Waits for `step` at most `limit`; a failure or the time passing is logged
// with `warning` and never stops the exit.
Task<void> boundedStep(Scheduler& scheduler, Scheduler::Duration limit, Task<void> step,
                       const char* warning) {
  // Keeps the exception alive beyond its handler, so errorText can read it after the catch block
  // has ended.
  std::exception_ptr failure;
  try {
    Task<bool> within = finishesWithin(scheduler, limit, std::move(step));
    // False means the limit passed first; that is logged and the caller moves on as it would after
    // a finished step.
    if (co_await std::move(within)) {
      co_return;
    }
    createLogger(kExitLogger)->warn("{}: time limit passed", warning);
    co_return;
  } catch (...) {
    // The handler takes exceptions of any type, wider than the std::exception handlers in
    // closeApp, so a step that throws something else does not break off the exit.
    failure = std::current_exception();
  }
  createLogger(kExitLogger)->warn("{}: {}", warning, errorText(failure));
}

}  // namespace

const Provider<std::shared_ptr<AppExitHost>> appExitHostProvider{
    "appExitHostProvider",
    [](Ref&) -> std::shared_ptr<AppExitHost> { return std::make_shared<DetachedExitHost>(); }};

std::string pendingSyncMessage(std::int64_t count) {
  return "Existem " + std::to_string(count) + " " + (count == 1 ? "item" : "itens") +
         " pendentes de sincronização.\n\nSe você fechar o aplicativo agora, esses dados serão "
         "sincronizados quando você abrir novamente.";
}

PendingSyncQuestion pendingSyncQuestion(std::int64_t count) {
  return PendingSyncQuestion{"Dados não sincronizados", pendingSyncMessage(count),
                             "Fechar mesmo assim"};
}

namespace {

// Shared by the exit and update questions, so both give the operator the same advice.
constexpr const char* kKeepOpenAdvice =
    "Mantenha o aplicativo aberto: o caixa tenta gravar de novo sozinho. Libere espaço no disco "
    "ou confira a pasta de dados do aplicativo, e chame o suporte.";

const char* unsavedFiscalNotesTitle(std::size_t count) {
  return count == 1 ? "Nota fiscal não gravada" : "Notas fiscais não gravadas";
}

}  // namespace

PendingSyncQuestion unsavedFiscalNotesQuestion(std::size_t count) {
  return PendingSyncQuestion{unsavedFiscalNotesTitle(count),
                             fiscalNotesOnlyInMemoryText(count) + "\n\n" + kKeepOpenAdvice,
                             "Fechar mesmo assim"};
}

// Uses the same title and count text as the exit question, but explains that the update closes the
// application and names the update on its button.
PendingSyncQuestion unsavedFiscalNotesUpdateQuestion(std::size_t count) {
  return PendingSyncQuestion{unsavedFiscalNotesTitle(count),
                             fiscalNotesOnlyInMemoryText(count) +
                                 "\n\nA atualização fecha o aplicativo para ser instalada. " +
                                 kKeepOpenAdvice,
                             "Atualizar mesmo assim"};
}

// The coroutine keeps the container by reference across its suspensions, so the container must
// outlive the returned task.
Task<void> closeApp(ProviderContainer& container, bool confirmPending, bool confirmUnsavedNotes) {
  // Host and scheduler are read outside any try block: if either read throws, the exit ends here
  // with nothing shut down yet.
  std::shared_ptr<AppExitHost> host = container.read(appExitHostProvider);
  std::shared_ptr<Scheduler> scheduler = container.read(schedulerProvider);
  if (confirmUnsavedNotes) {
    Task<std::optional<bool>> asking = confirmUnsavedFiscalNotes(container, host);
    const std::optional<bool> answer = co_await std::move(asking);
    // Only an explicit refusal equals false. An empty optional compares unequal and lets the exit
    // go on.
    if (answer == false) {
      co_return;
    }
    // Closing anyway after that warning covers the pending items too.
    confirmPending = confirmPending && !answer.has_value();
  }
  // After an accepted notes warning the flag is true && !true = false, so the operator gets one
  // question, not two. With no notes the answer is empty and this question is still asked.
  if (confirmPending) {
    Task<bool> asking = confirmPendingSync(container, host);
    if (!co_await std::move(asking)) {
      co_return;
    }
  }

  // No question follows from here on. The window goes first, so it is not left on screen while the
  // later steps use up their limits.
  try {
    Task<void> hiding = host->hideWindow();
    co_await std::move(hiding);
  } catch (const std::exception& e) {
    createLogger(kExitLogger)->warn("Hiding the window before exit failed: {}", e.what());
  }

  // dispose is called while boundedStep's arguments are built, so an exception from that call or
  // from the container read lands in this catch. Failures while waiting are logged inside
  // boundedStep.
  try {
    std::shared_ptr<SessionSyncPort> sync = container.read(sessionSyncPortProvider);
    Task<void> shutdown = boundedStep(*scheduler, kSyncShutdownLimit, sync->dispose(),
                                      "Sync shutdown on exit failed");
    co_await std::move(shutdown);
  } catch (const std::exception& e) {
    createLogger(kExitLogger)->warn("Sync shutdown on exit failed: {}", e.what());
  }

  try {
    // The provider may give a null service, in which case there is nothing to flush and the step
    // is skipped.
    if (std::shared_ptr<CacheSnapshotService> snapshots =
            container.read(sessionSnapshotServiceProvider)) {
      Task<void> flush = boundedStep(*scheduler, kCacheFlushLimit, snapshots->dispose(),
                                     "Cache flush on exit failed");
      co_await std::move(flush);
    }
  } catch (const std::exception& e) {
    createLogger(kExitLogger)->warn("Cache flush on exit failed: {}", e.what());
  }

  // Comes last, so the warnings of the steps above are logged before the log persistence is
  // disposed. The call is not awaited and has no time limit.
  try {
    container.read(logPersistenceServiceProvider)->dispose();
  } catch (const std::exception& e) {
    createLogger(kExitLogger)->warn("Log flush on exit failed: {}", e.what());
  }

  // The status is 0 even when steps above failed; their failures show only in the log.
  host->exitProcess(0);
}

}  // namespace pdv
