#pragma once
// The rules and texts of the courier-app settings: the QR dialog's
// countdown and error text, and the unlink question and result.

#include <chrono>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// What is left of a pairing's validity at `now`, never below zero.
std::chrono::milliseconds courierPairingTimeLeft(UtcTime expiresAt, UtcTime now);
// "mm:ss": whole minutes (not limited to 59) and the remaining seconds,
// each with at least two digits.
std::string courierPairingCountdown(std::chrono::milliseconds left);
// The dialog's error text for a refusal of the courier service.
std::string courierPairingErrorText(const std::optional<std::string>& code,
                                    const std::string& message);
std::string courierUnlinkQuestion(const std::string& name);
std::string courierUnlinkedText(const std::string& name);

}  // namespace pdv
