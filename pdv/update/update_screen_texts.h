#pragma once
// The texts of the update screen, as pure functions of the controller's
// state, so the screen only lays them out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pdv/update/update_state.h"

namespace pdv {

// "1.5 MB", "87 MB"; nothing for an absent, zero or negative count.
std::optional<std::string> formatMb(std::optional<std::int64_t> bytes);

std::string updateScreenTitle(UpdatePhase phase);
std::string updateScreenSubtitle(const UpdateState& state);

// The spinner line of a phase; nothing for the phases without one
// (downloading has its own line, failed its error card).
std::optional<std::string> updateStatusLine(UpdatePhase phase);

// The line under the progress bar while downloading.
std::string downloadLine(const std::optional<DownloadProgress>& progress);
// The bar's fraction, or nothing for an indeterminate bar.
std::optional<double> downloadFraction(const std::optional<DownloadProgress>& progress);

struct UpdateErrorCardText {
  std::string title;
  std::string text;
};
// `serversDomain` is the domain operators must exempt from HTTPS scanning.
UpdateErrorCardText updateErrorCard(UpdateErrorKind kind, std::string_view serversDomain);

// "Baixar manualmente" is offered only when a bundle that cannot update
// itself has a manifest to download from.
bool offersManualDownload(const UpdateState& state);

}  // namespace pdv
