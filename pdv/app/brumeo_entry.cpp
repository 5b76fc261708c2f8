// The C boundary of the application library. Nothing may throw across it.
#include <date/tz.h>
#include <gtkmm.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/core_version.h"
#include "core/logging/logger.h"
#include "pdv/app/run_pdv_app.h"
#include "ui/channels/engine_abi.h"

extern "C" __attribute__((visibility("default"))) const char* brumeo_version() noexcept {
  static const std::string version{pdv::core::appVersion()};
  return version.c_str();
}

// The time-zone database is read (a walk over the system's zone files) by the
// first step of the start-up; reading it here, beside the launcher's window,
// leaves that step nothing to do. A failure is reported by that step.
extern "C" __attribute__((visibility("default"))) void brumeo_prepare() noexcept {
  try {
    (void)date::get_tzdb();
  } catch (...) {
  }
}

namespace {

// For the launcher's tests: where the entry-point arguments arrived (one per
// line), since the application itself ignores them.
void recordEntryArguments(const std::vector<std::string>& arguments) {
  const char* file = std::getenv("PDV_ENTRY_ARGS_FILE");
  if (file == nullptr || *file == '\0') {
    return;
  }
  if (FILE* out = std::fopen(file, "w")) {
    for (const auto& argument : arguments) {
      std::fprintf(out, "%s\n", argument.c_str());
    }
    std::fclose(out);
  }
}

// A start-up that fails before the UI exists leaves nothing to show: say why
// and end the program instead of keeping an invisible window.
pdv::Task<void> start(pdv::PdvAppHost app) {
  std::string failure;
  try {
    co_await pdv::runPdvApp(std::move(app));
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unrecognised error";
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "Start-up failed: %s\n", failure.c_str());
    if (GApplication* application = g_application_get_default()) {
      g_application_quit(application);
    }
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int brumeo_main(
    const EngineAppHost* host) noexcept {
  try {
    if (host == nullptr || host->abi_version != ENGINE_APP_ABI_VERSION) {
      std::fprintf(stderr, "brumeo: unsupported engine\n");
      return 1;
    }
    Gtk::Main::init_gtkmm_internals();
    pdv::PdvAppHost app;
    app.view = Glib::wrap(GTK_CONTAINER(host->view));
    app.channels = std::make_shared<pdv::EngineChannelRegistry>(host);
    app.firstFrame = [host] { host->first_frame(host->host); };
    for (const char* const* arg = host->args; arg != nullptr && *arg != nullptr; ++arg) {
      app.entryArguments.emplace_back(*arg);
    }
    recordEntryArguments(app.entryArguments);
    start(std::move(app)).detach();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brumeo: start-up failed: %s\n", e.what());
    return 1;
  } catch (...) {
    std::fprintf(stderr, "brumeo: start-up failed\n");
    return 1;
  }
}
