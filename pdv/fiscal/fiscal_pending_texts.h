#pragma once
// What the pending-transmissions dialog says about the fiscal backlog: the
// status card, the oldest note's deadline, each record's lines and the
// plain-text report for support. Pure; `now` and the zone are given. Times
// are written by DateTimeDisplayExtensions, like everywhere else.

#include <date/tz.h>

#include <chrono>
#include <optional>
#include <string>

#include "core/theme/app_palette.h"
#include "pdv/ports/fiscal_transmission_health.h"

namespace pdv {

std::string fiscalPendingKindText(FiscalPendingKind kind);

struct FiscalPendingCard {
  Argb colour = 0;
  std::string iconName;
  std::string title;
  std::string text;
};
FiscalPendingCard fiscalPendingCard(const FiscalTransmissionHealth& health, UtcTime now);

struct FiscalDeadlineLine {
  std::string text;
  bool red = false;
  bool bold = false;
};
// Only when there is a signed note.
std::optional<FiscalDeadlineLine> fiscalDeadlineLine(const FiscalTransmissionHealth& health,
                                                     UtcTime now);

// "45min" under an hour, else "3h" or "3h5min".
std::string fiscalTimeLeft(std::chrono::milliseconds left);

// "2 tentativas sem sucesso · envio pausado"; empty without attempts.
std::string fiscalRetryText(const FiscalPendingTransmission& item);

// Red when critical, amber for a signed note, grey otherwise.
Argb fiscalTileColour(const FiscalPendingTransmission& item, UtcTime now);

std::string fiscalPendingReport(const FiscalTransmissionHealth& health, UtcTime now,
                                const date::time_zone& zone);

}  // namespace pdv
