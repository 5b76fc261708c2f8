/*
 * Waits a limited time for the settings behind the sync handshake, then copies the resulting inbox
 * opt-in and print store into the sync client. settleHandshakeValues runs the two steps one after
 * the other. A step logs its own failures as warnings, so an error in the first does not keep the
 * second from running.
 */
#include "pdv/bindings/handshake_settling.h"

#include <exception>
#include <optional>
#include <string>

#include "core/logging/logger.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/async/finishes_within.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/printing/print_client_cli_service.h"
#include "pdv/printing/printer_config_notifier.h"
#include "pdv/printing/remote_print_settings_notifier.h"

namespace pdv {

namespace {

// Rethrows the stored exception to get at its text; anything not derived from std::exception
// becomes "unknown error". The pointer must not be null.
std::string describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

Task<void> settleInboxOptIn(ProviderContainer& read) {
  auto log = createLogger("SyncSettle");
  std::exception_ptr failure;
  try {
    auto scheduler = read.read(schedulerProvider);
    Task<void> loaded = read.read(inboxSettingsProvider.notifier()).loaded();
    // False means the time ran out, not that loading failed: the step goes on and sends whatever
    // the opt-in provider holds now.
    if (!co_await finishesWithin(*scheduler, kHandshakeSettleWait, std::move(loaded))) {
      log->info("Inbox settings still loading; connecting with the current opt-in");
    }
    read.read(syncClientProvider)->setInboxOptIn(read.read(syncInboxOptInProvider));
  } catch (...) {
    // A load that fails, unlike one that is late, lands here before the setter runs, so the client
    // keeps the opt-in it had.
    failure = std::current_exception();
  }
  if (failure) {
    log->warn("Settling the inbox opt-in failed: {}", describe(failure));
  }
}

Task<void> settlePrintStore(ProviderContainer& read) {
  auto log = createLogger("SyncSettle");
  std::exception_ptr failure;
  try {
    auto scheduler = read.read(schedulerProvider);
    Task<void> remotePrintLoaded = read.read(remotePrintEnabledProvider.notifier()).loaded();
    // The result is ignored on purpose of the flow: late or not, the next input gets its turn. The
    // waits run in sequence, so three slow inputs take up to 3 x 2 = 6 s, and 8 s with the inbox
    // step.
    co_await finishesWithin(*scheduler, kHandshakeSettleWait, std::move(remotePrintLoaded));
    Task<PrinterConfig> printers = read.read(printerConfigNotifierProvider.notifier()).current();
    co_await finishesWithin(*scheduler, kHandshakeSettleWait, std::move(printers));
    Task<bool> detected = read.read(printClientInstalledProvider.future());
    co_await finishesWithin(*scheduler, kHandshakeSettleWait, std::move(detected));
    // Read after the waits, so the value is worked out from the inputs that have loaded by then.
    read.read(syncClientProvider)->setPrintStore(read.read(syncPrintStoreProvider));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    log->warn("Settling the print store failed: {}", describe(failure));
  }
}

Task<void> settleHandshakeValues(ProviderContainer& read) {
  co_await settleInboxOptIn(read);
  co_await settlePrintStore(read);
}

}  // namespace pdv
