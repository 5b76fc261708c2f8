#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/config/app_config.h"
#include "ui/channels/channel_registry.h"

namespace pdv {

class PdvApplication;

// What the launcher's engine gives the application.
struct PdvAppHost {
  // The container the root screen goes into.
  Gtk::Container* view = nullptr;
  std::shared_ptr<ChannelRegistry> channels;
  // Called once the root screen is in place: the engine draws the first
  // frame and the launcher shows the window.
  std::function<void()> firstFrame;
  // The launcher's arguments after the program name; the application does
  // not act on them.
  std::vector<std::string> entryArguments;
  // Appended after the application's own bindings, so they win. The
  // launcher passes none; the end-to-end tests replace what cannot exist on
  // a test machine (a network that is down, for one).
  std::vector<Override> overrides;
};

// The server the application talks to: PDV_API_BASE_URL (and optionally
// PDV_WEB_PANEL_URL) point it at another server, for the stand-in server of
// the run script; otherwise the production configuration.
AppConfig appConfigFromEnvironment();

// The start-up: fonts, platform, window, overrides, root screen. The
// application object lives as long as the view it was built into.
Task<void> runPdvApp(PdvAppHost host);

}  // namespace pdv
