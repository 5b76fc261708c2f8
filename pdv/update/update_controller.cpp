#include "pdv/update/update_controller.h"

#include <random>

#include "core/exceptions/network_exception.h"
#include "core/exceptions/state_error.h"
#include "core/logging/logger.h"
#include "core/net/soup_http_client.h"
#include "core/net/soup_http_stream_client.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "pdv/async/finishes_within.h"
#include "pdv/exit/close_app.h"
#include "pdv/ports/fiscal_service.h"
#include "pdv/update/app_version.h"
#include "pdv/update/install_attempt_log.h"
#include "pdv/update/update_error_log.h"
#include "pdv/update/update_hold_sources.h"
#include "pdv/update/update_integrity_exception.h"
#include "pdv/update/update_paths.h"
#include "pdv/update/update_server_config.h"
#include "pdv/update/version_compare.h"

namespace pdv {

namespace {

std::shared_ptr<spdlog::logger> updateLog() {
  return createLogger("Update");
}

// How one failure of a download or an installation is reported.
struct FailureReport {
  std::string logLine;
  const char* errorLogKind;
  UpdateErrorKind kind;
  std::string message;
  bool clearMarker;
};

FailureReport classify(std::exception_ptr error) {
  const std::string text = UpdateErrorLog::text(error);
  try {
    std::rethrow_exception(error);
  } catch (const UpdateInstallerException& e) {
    return {"Update installer refused: " + text, "install", UpdateErrorKind::installerFailed, text,
            true};
  } catch (const UpdateIntegrityException& e) {
    return {std::string("Update integrity failed: ") + e.what(), "integrity",
            UpdateErrorKind::integrityFailed, UpdateIntegrityException::kMessage, false};
  } catch (const NetworkException& e) {
    switch (e.kind()) {
      case NetworkException::Kind::tlsHandshake:
        return {"Update download failed (handshake): " + text, "download",
                UpdateErrorKind::handshakeFailed, text, false};
      case NetworkException::Kind::httpProtocol:
        return {"Update download failed (http): " + text, "download",
                UpdateErrorKind::networkFailed, text, false};
      case NetworkException::Kind::socket:
        return {"Update download failed (socket): " + text, "download",
                UpdateErrorKind::networkFailed, text, false};
      case NetworkException::Kind::timeout:
        return {"Update download timed out: " + text, "download", UpdateErrorKind::networkFailed,
                "Tempo esgotado", false};
    }
  } catch (const StateError& e) {
    const bool appImage = text.find("APPIMAGE") != std::string::npos;
    return {"Update installer state error: " + text, "install",
            appImage ? UpdateErrorKind::unsupportedLinuxBundle : UpdateErrorKind::installerFailed,
            text, false};
  } catch (...) {
  }
  return {"Update install failed: " + text, "unknown", UpdateErrorKind::unknown, text, true};
}

bool mayCheckWithManifest(UpdatePhase phase) {
  return phase == UpdatePhase::idle || phase == UpdatePhase::upToDate ||
         phase == UpdatePhase::installerRunning || phase == UpdatePhase::held ||
         phase == UpdatePhase::failed;
}

}  // namespace

const Provider<UpdateControllerOptions> updateControllerOptionsProvider{
    "updateControllerOptionsProvider", [](Ref& ref) {
      const auto scheduler = ref.read(schedulerProvider);
      const auto clock = ref.read(clockProvider);
      const UpdateServerConfig config = ref.read(updateServerConfigProvider);
      UpdateControllerOptions options;
      options.checker = std::make_shared<UpdateChecker>(std::make_shared<SoupHttpClient>(scheduler),
                                                        config.staticFilesUrl, clock);
      options.downloader = std::make_shared<UpdateDownloader>(
          std::make_shared<SoupHttpStreamClient>(scheduler), &updatesFolder);
      options.installer = std::make_shared<UpdateInstaller>(UpdateInstallerEnvironment::defaults());
      auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
      options.random = [engine](std::int64_t bound) {
        return std::uniform_int_distribution<std::int64_t>(0, bound - 1)(*engine);
      };
      return options;
    }};

UpdateController::~UpdateController() = default;

UpdateState UpdateController::build(Ref& ref) {
  ref_.emplace(ref);
  options_ = ref.read(updateControllerOptionsProvider);
  scheduler_ = ref.read(schedulerProvider);
  clock_ = ref.read(clockProvider);
  if (!options_.lastInstallFailed) {
    options_.lastInstallFailed = [] { return InstallAttemptLog::reconcile(kAppVersion); };
  }
  if (!options_.random) {
    options_.random = [](std::int64_t bound) { return bound / 2; };
  }
  hold_ = std::make_unique<UpdateHold>(ref, scheduler_, clock_, options_.busyLimit);
  ref.onDispose([this] {
    pollTimer_.cancel();
    recheckTimer_.cancel();
    hold_->dispose();
    if (options_.downloader) {
      options_.downloader->close();
    }
  });
  return UpdateState{};
}

void UpdateController::update(UpdateState::Changes changes) {
  setState(state().copyWith(std::move(changes)));
}

void UpdateController::start() {
  if (started_) {
    return;
  }
  started_ = true;
  checkOnLaunch().detach();
  scheduleNext();
}

void UpdateController::scheduleNext() {
  pollTimer_.cancel();
  const auto jitterMs = std::chrono::duration_cast<std::chrono::milliseconds>(options_.jitter);
  const std::int64_t drawn = jitterMs.count() > 0 ? options_.random(2 * jitterMs.count()) : 0;
  const auto delay = options_.pollInterval + std::chrono::milliseconds(drawn) - jitterMs;
  pollTimer_ = scheduler_->after(delay, [this] {
    checkNow().detach();
    scheduleNext();
  });
}

Task<void> UpdateController::checkOnLaunch() {
  if (options_.lastInstallFailed()) {
    updateLog()->warn("Last update did not apply; retrying on the regular check");
    co_return;
  }
  Task<void> check = checkNow();
  co_await guarded(std::move(check), aliveGuard());
}

Task<void> UpdateController::checkNow() {
  if (checking_) {
    co_return;
  }
  if (state().manifest && !mayCheckWithManifest(state().phase)) {
    co_return;
  }
  checking_ = true;
  hold_->stop();
  const auto guard = aliveGuard();
  try {
    std::shared_ptr<UpdateInstaller> installer = options_.installer;
    Task<bool> running = installer->isInstallerRunning();
    const bool installerRunning = co_await guarded(std::move(running), guard);
    if (installerRunning) {
      const auto now = clock_->monotonic();
      if (!installerSeenSince_) {
        installerSeenSince_ = now;
      }
      if (now - *installerSeenSince_ < options_.installerRunningLimit) {
        updateLog()->info("Update held: an installer is already applying an update");
        update({.phase = UpdatePhase::installerRunning, .clearError = true});
        recheckTimer_ = scheduler_->after(std::chrono::seconds(2), [this] { checkNow().detach(); });
      } else {
        updateLog()->warn(
            "Installer still running since {} s ago; app left usable",
            std::chrono::duration_cast<std::chrono::seconds>(now - *installerSeenSince_).count());
        update({.phase = UpdatePhase::idle, .clearError = true});
      }
      checking_ = false;
      co_return;
    }
    installerSeenSince_.reset();
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    updateLog()->error("Update check failed: {}", error.what());
    checking_ = false;
    co_return;
  }

  std::optional<std::string> failure;
  try {
    update({.phase = UpdatePhase::checking, .clearError = true});
    std::shared_ptr<UpdateChecker> checker = options_.checker;
    Task<std::optional<UpdateManifest>> fetch = checker->check();
    std::optional<UpdateManifest> manifest = co_await guarded(std::move(fetch), guard);
    if (!manifest || !isNewerVersion(manifest->version, kAppVersion)) {
      update({.phase = UpdatePhase::upToDate});
    } else {
      Task<bool> holding = hold_->blocks();
      const bool blocked = co_await guarded(std::move(holding), guard);
      if (blocked) {
        updateLog()->info("Update held: queued work or an open order is waiting");
        update({.phase = UpdatePhase::held, .manifest = *manifest});
        hold_->watch([this] { resumeIfIdle().detach(); });
      } else {
        update({.phase = UpdatePhase::updateAvailable, .manifest = *manifest});
        downloadAndInstall(*manifest).detach();
      }
    }
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (failure) {
    updateLog()->error("Update check failed: {}", *failure);
    update({.phase = UpdatePhase::upToDate});
  }
  checking_ = false;
}

Task<void> UpdateController::resumeIfIdle() {
  if (state().phase != UpdatePhase::held) {
    co_return;
  }
  Task<bool> holding = hold_->blocks();
  const bool blocked = co_await guarded(std::move(holding), aliveGuard());
  if (blocked || state().phase != UpdatePhase::held || !state().manifest) {
    co_return;
  }
  hold_->stop();
  updateLog()->info("Update resumed: the queue was sent and no order is open");
  UpdateManifest manifest = *state().manifest;
  update({.phase = UpdatePhase::updateAvailable});
  Task<void> run = downloadAndInstall(std::move(manifest));
  co_await guarded(std::move(run), aliveGuard());
}

Task<void> UpdateController::retry() {
  if (state().manifest) {
    UpdateManifest manifest = *state().manifest;
    update({.phase = UpdatePhase::updateAvailable, .clearError = true});
    Task<void> run = downloadAndInstall(std::move(manifest));
    co_await guarded(std::move(run), aliveGuard());
  } else {
    Task<void> check = checkNow();
    co_await guarded(std::move(check), aliveGuard());
  }
}

void UpdateController::continueWithoutUpdate() {
  if (state().phase == UpdatePhase::failed) {
    update({.phase = UpdatePhase::idle, .clearError = true});
  }
}

Task<void> UpdateController::downloadAndInstall(UpdateManifest manifest) {
  const auto guard = aliveGuard();
  std::exception_ptr failure;
  try {
    update({.phase = UpdatePhase::downloading, .progress = DownloadProgress{}});
    auto onProgress = [this, guard](DownloadProgress progress) {
      if (guard && state().phase == UpdatePhase::downloading) {
        update({.progress = progress});
      }
    };
    std::shared_ptr<UpdateDownloader> downloader = options_.downloader;
    Task<std::filesystem::path> download = downloader->download(manifest, onProgress);
    const std::filesystem::path file = co_await guarded(std::move(download), guard);
    update({.phase = UpdatePhase::verifying, .clearProgress = true});
    update({.phase = UpdatePhase::readyToInstall});
    // The installer ends the process: a note nobody could write yet would
    // go with it, so the operator answers first, as on any close.
    Task<bool> confirming =
        options_.confirmInstall ? options_.confirmInstall() : confirmUnsavedFiscalNotes();
    if (!co_await guarded(std::move(confirming), guard)) {
      updateLog()->warn("Update not installed: the application stays open for its fiscal notes");
      update({.phase = UpdatePhase::idle});
      co_return;
    }
    update({.phase = UpdatePhase::installing});

    Task<void> flush = options_.beforeInstall ? options_.beforeInstall() : preInstallFlush();
    try {
      co_await guarded(std::move(flush), guard);
    } catch (const TaskCancelled&) {
      throw;
    } catch (const std::exception& error) {
      updateLog()->warn("Pre-install flush failed: {}", error.what());
    }
    InstallAttemptLog::record(manifest.version);
    std::shared_ptr<UpdateInstaller> installer = options_.installer;
    Task<void> install = installer->install(file);
    co_await guarded(std::move(install), guard);
  } catch (const TaskCancelled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    fail(failure);
  }
}

void UpdateController::fail(std::exception_ptr error) {
  const FailureReport report = classify(error);
  updateLog()->error("{}", report.logLine);
  if (report.clearMarker) {
    InstallAttemptLog::clear();
  }
  UpdateErrorLog::write(error, report.errorLogKind);
  update({.phase = UpdatePhase::failed, .errorMessage = report.message, .errorKind = report.kind});
}

Task<bool> UpdateController::confirmUnsavedFiscalNotes() {
  std::size_t count = 0;
  try {
    count = ref_->read(fiscalNotesOnlyInMemoryProvider)();
  } catch (const std::exception& e) {
    // Not knowing is no reason to lose a note with the installer's exit: the
    // operator answers as if there were one.
    updateLog()->warn("Unsaved fiscal notes unknown before the update: {}", e.what());
    count = 1;
  }
  if (count == 0) {
    co_return true;
  }
  updateLog()->warn("{} fiscal note(s) held only in memory before the update", count);
  std::shared_ptr<AppExitHost> host = ref_->read(appExitHostProvider);
  Task<std::optional<bool>> asking = host->confirm(unsavedFiscalNotesUpdateQuestion(count));
  const std::optional<bool> answer = co_await guarded(std::move(asking), aliveGuard());
  // Nobody to ask: the update is no reason to lose a note; it waits for the
  // next check.
  co_return answer.value_or(false);
}

Task<void> UpdateController::preInstallFlush() {
  std::function<Task<void>()> flushSnapshots = ref_->read(updateSnapshotFlushProvider);
  if (flushSnapshots) {
    Task<void> snapshots = flushSnapshots();
    Task<bool> within = finishesWithin(*scheduler_, std::chrono::seconds(3), std::move(snapshots));
    const bool inTime = co_await guarded(std::move(within), aliveGuard());
    if (!inTime) {
      throw std::runtime_error("snapshot write timed out after 3 s");
    }
  }
  ref_->read(logPersistenceServiceProvider)->flush();
}

const NotifierProvider<UpdateController> updateControllerProvider{"updateControllerProvider"};

}  // namespace pdv
