#pragma once
// The marketplace dispute's countdown in words and as a fraction of its
// window, and the customer's reason codes in Portuguese.

#include <chrono>
#include <optional>
#include <string>

#include "core/theme/app_palette.h"

namespace pdv {

// "1 hora e 5 minutos", "14 minutos e 3 segundos", "45 segundos",
// "0 segundos" under one second.
std::string disputeRemainingInWords(std::chrono::milliseconds remaining);

// remaining / window in whole milliseconds, clamped to 0..1; 0 for a window
// shorter than a millisecond.
double disputeProgress(std::chrono::milliseconds remaining, std::chrono::milliseconds window);

// Red at zero, amber under 5 whole minutes, else nothing (the theme's
// primary colour).
std::optional<Argb> disputeCountdownColour(std::chrono::milliseconds remaining);

// The reason of a disputed item; unknown codes come back trimmed, as given.
std::string translateDisputeReason(const std::optional<std::string>& code);

}  // namespace pdv
