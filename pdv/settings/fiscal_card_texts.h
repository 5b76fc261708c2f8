#pragma once
// The rules and texts of the NFC-e card of the settings page: the three
// emission modes, the numbering and pending tiles, the numbering dialog's
// validation and lowest-number warning, the fiscal signer's strip and its
// header button. Headless, so the probe and the tests read them as the card
// does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdv/fiscal/fiscal_allocator.h"
#include "pdv/fiscal/fiscal_cli_installer.h"
#include "pdv/fiscal/fiscal_cli_service.h"
#include "pdv/install/install_progress.h"
#include "pdv/workflow/ports/fiscal_emission_mode.h"

namespace pdv {

struct FiscalModeOption {
  FiscalEmissionMode mode;
  std::string title;
  std::string description;
};
// confirm, automatic, forced: the card's radio rows in this order.
const std::vector<FiscalModeOption>& fiscalModeOptions();

struct FiscalNumberingTileText {
  bool missing = true;  // red: both numbers are needed before emitting
  std::string text;
  friend bool operator==(const FiscalNumberingTileText&, const FiscalNumberingTileText&) = default;
};
// None while the preferences load or after they failed.
FiscalNumberingTileText fiscalNumberingTileText(
    const std::optional<FiscalNumberingPreferences>& numbering);

enum class FiscalTone { neutral, warning, critical };
struct FiscalPendingTileText {
  FiscalTone tone = FiscalTone::neutral;
  bool waiting = false;  // the upload icon instead of the tick
  std::string text;
  friend bool operator==(const FiscalPendingTileText&, const FiscalPendingTileText&) = default;
};
// `count`: signed notes waiting to upload; `critical`/`alerting`: of any
// pending item.
FiscalPendingTileText fiscalPendingTileText(std::int64_t count, bool critical, bool alerting);

// The numbering dialog's fields.
inline constexpr std::int64_t kFiscalSerieMin = 0;
inline constexpr std::int64_t kFiscalSerieMax = 889;
inline constexpr std::int64_t kFiscalNextMin = 1;
inline constexpr std::int64_t kFiscalNextMax = 999'999'999;

// The trimmed text as an integer; none when it is not one (or does not fit).
std::optional<std::int64_t> parseFiscalNumberField(std::string_view text);
// None when valid, else "Informe um número" or "Entre <min> e <max>".
std::optional<std::string> validateFiscalNumberField(std::string_view text, std::int64_t min,
                                                     std::int64_t max);
// The lowest number emission will use when the typed one does not pass the
// highest stored number of the series; none otherwise.
std::optional<std::int64_t> fiscalWinningFloor(std::int64_t typedNext,
                                               std::optional<std::int64_t> highest);

extern const char* const kFiscalRepeatNote;  // the amber note without a floor

struct FiscalFloorWarningText {
  std::string warning;      // red
  std::string buttonLabel;  // the discard button
  std::string caption;      // grey, under the button
  friend bool operator==(const FiscalFloorWarningText&, const FiscalFloorWarningText&) = default;
};
// `typed`: the next-number field as typed; `blockingNumber`: the number of
// the first document at or above it that has an access key.
FiscalFloorWarningText fiscalFloorWarningText(std::int64_t floor, std::string_view typed,
                                              std::optional<std::int64_t> blockingNumber);
// The toasts of the discard.
std::string fiscalDiscardRefusedText(std::int64_t blockingNumber);
std::string fiscalDiscardResultText(std::size_t removed, std::int64_t next);

// ---- The fiscal signer ----

struct FiscalCliBannerInputs {
  InstallState install = InstallIdle{};
  std::optional<FiscalCliStatus> status{};  // none: not checked yet
  std::optional<FiscalCliUpdate> update{};
  bool autoUpdating = false;
};

enum class FiscalCliBannerKind {
  progress,    // an install runs
  failed,      // the last install failed
  checking,    // no status yet
  updating,    // the shell updates it by itself
  update,      // a newer version waits
  ok,          // installed and working
  missing,     // not installed
  notWorking,  // installed, but failing or silent
};
enum class FiscalCliBannerAction { none, install, verify };

struct FiscalCliBannerStrip {
  FiscalCliBannerKind kind = FiscalCliBannerKind::checking;
  std::string title;
  std::string text;
  FiscalCliBannerAction action = FiscalCliBannerAction::none;
  std::string actionLabel;  // empty without an action
  friend bool operator==(const FiscalCliBannerStrip&, const FiscalCliBannerStrip&) = default;
};
// The first of the seven rules that applies.
FiscalCliBannerStrip fiscalCliBannerStrip(const FiscalCliBannerInputs& inputs);

struct FiscalCliHeaderButton {
  std::string label;
  bool installs = false;  // else it checks for a newer version
  bool enabled = true;
  friend bool operator==(const FiscalCliHeaderButton&, const FiscalCliHeaderButton&) = default;
};
FiscalCliHeaderButton fiscalCliHeaderButton(const std::optional<FiscalCliStatus>& status,
                                            const InstallState& install);

struct FiscalCliCheckOutcome {
  bool failed = false;  // an error toast, else a success toast
  std::string text;
  friend bool operator==(const FiscalCliCheckOutcome&, const FiscalCliCheckOutcome&) = default;
};
// What "Atualizar assinador" reports once the version lookup answered.
FiscalCliCheckOutcome fiscalCliCheckOutcome(const std::optional<FiscalCliUpdate>& update);

}  // namespace pdv
