#pragma once
// Which strip heads the printer settings: whether the print client
// ("plugin" on screen) is installed, which version runs, whether an update
// is available or under way, and what went wrong in the last install.

#include <optional>
#include <string>

#include "pdv/install/install_progress.h"
#include "pdv/printing/print_client_cli_service.h"

namespace pdv {

enum class PrintClientBannerKind { idle, installed, updating, update, error, progress };

// What the banner watches. Checks still loading or failed arrive as "not
// installed" and "no update check".
struct PrintClientBannerInputs {
  InstallState install;
  bool installed = false;
  std::optional<CheckUpdateResult> update;
  std::optional<std::string> reportedVersion;
  bool autoUpdating = false;
};

// The action the strip offers.
enum class PrintClientBannerAction { none, updateNow, retry };

struct PrintClientBannerStrip {
  PrintClientBannerKind kind = PrintClientBannerKind::idle;
  std::string title;
  std::string text;
  PrintClientBannerAction action = PrintClientBannerAction::none;
  std::string actionLabel;  // empty without an action

  friend bool operator==(const PrintClientBannerStrip&, const PrintClientBannerStrip&) = default;
};

PrintClientBannerStrip printClientBannerStrip(const PrintClientBannerInputs& inputs);

// The install progress strip's texts for one progress event: "Baixando..."
// with the megabytes received (and the total when known), "Extraindo...",
// "Concluído".
PrintClientBannerStrip installProgressStrip(const InstallProgress& progress);

}  // namespace pdv
