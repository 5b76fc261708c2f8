#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pdv/update/download_progress.h"
#include "pdv/update/update_manifest.h"

namespace pdv {

enum class UpdatePhase {
  idle,
  checking,
  upToDate,
  updateAvailable,
  held,
  downloading,
  verifying,
  readyToInstall,
  installing,
  installerRunning,
  failed,
};

enum class UpdateErrorKind {
  unsupportedLinuxBundle,
  integrityFailed,
  networkFailed,
  handshakeFailed,
  installerFailed,
  unknown,
};

std::string_view updatePhaseName(UpdatePhase phase);
std::optional<UpdatePhase> updatePhaseFromName(std::string_view name);
std::string_view updateErrorKindName(UpdateErrorKind kind);
std::optional<UpdateErrorKind> updateErrorKindFromName(std::string_view name);

// The self-update's state, replaced as a whole on every change.
struct UpdateState {
  UpdatePhase phase = UpdatePhase::idle;
  std::optional<UpdateManifest> manifest{};
  std::optional<DownloadProgress> progress{};
  std::optional<std::string> errorMessage{};
  std::optional<UpdateErrorKind> errorKind{};

  struct Changes {
    std::optional<UpdatePhase> phase{};
    std::optional<UpdateManifest> manifest{};
    std::optional<DownloadProgress> progress{};
    std::optional<std::string> errorMessage{};
    std::optional<UpdateErrorKind> errorKind{};
    bool clearProgress = false;
    bool clearError = false;
  };
  // Omitted values stay; the clear flags win over values given with them.
  UpdateState copyWith(Changes changes) const;

  // The update screen replaces the whole interface in these phases.
  bool blocksUi() const;

  bool operator==(const UpdateState&) const = default;
};

}  // namespace pdv
