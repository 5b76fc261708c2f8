/*
 * Maps update phases and error kinds to text names and back, and derives new update states from
 * old ones. Each enum has one table that serves both directions, so a name and its parse cannot
 * drift apart. States are changed by copying: copyWith leaves its source untouched and returns the
 * altered copy.
 */
#include "pdv/update/update_state.h"

#include <array>
#include <utility>

namespace pdv {

namespace {

// The size is written out and must grow with the enum. A size larger than the list would compile,
// with the spare entries value-initialised to the idle phase.
constexpr std::array<std::pair<UpdatePhase, std::string_view>, 11> kPhases{{
    {UpdatePhase::idle, "idle"},
    {UpdatePhase::checking, "checking"},
    {UpdatePhase::upToDate, "upToDate"},
    {UpdatePhase::updateAvailable, "updateAvailable"},
    {UpdatePhase::held, "held"},
    {UpdatePhase::downloading, "downloading"},
    {UpdatePhase::verifying, "verifying"},
    {UpdatePhase::readyToInstall, "readyToInstall"},
    {UpdatePhase::installing, "installing"},
    {UpdatePhase::installerRunning, "installerRunning"},
    {UpdatePhase::failed, "failed"},
}};

constexpr std::array<std::pair<UpdateErrorKind, std::string_view>, 6> kKinds{{
    {UpdateErrorKind::unsupportedLinuxBundle, "unsupportedLinuxBundle"},
    {UpdateErrorKind::integrityFailed, "integrityFailed"},
    {UpdateErrorKind::networkFailed, "networkFailed"},
    {UpdateErrorKind::handshakeFailed, "handshakeFailed"},
    {UpdateErrorKind::installerFailed, "installerFailed"},
    {UpdateErrorKind::unknown, "unknown"},
}};

template <class E, std::size_t N>
std::string_view nameIn(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
  for (const auto& [member, name] : table) {
    if (member == value) {
      return name;
    }
  }
  // Reached only by a value with no table entry. For phases this text does not parse back, as no
  // phase bears that name; for error kinds it reads as the unknown kind.
  return "unknown";
}

// The match is exact and case-sensitive: "upToDate" is found, "uptodate" gives nothing.
template <class E, std::size_t N>
std::optional<E> memberIn(const std::array<std::pair<E, std::string_view>, N>& table,
                          std::string_view text) {
  for (const auto& [member, name] : table) {
    if (name == text) {
      return member;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string_view updatePhaseName(UpdatePhase phase) {
  return nameIn(kPhases, phase);
}
std::optional<UpdatePhase> updatePhaseFromName(std::string_view name) {
  return memberIn(kPhases, name);
}
std::string_view updateErrorKindName(UpdateErrorKind kind) {
  return nameIn(kKinds, kind);
}
std::optional<UpdateErrorKind> updateErrorKindFromName(std::string_view name) {
  return memberIn(kKinds, name);
}

// An empty optional means "keep", so passing one cannot erase a value. Progress and error have
// clear flags for that; the manifest has none, so once set it can be replaced here but not
// removed.
UpdateState UpdateState::copyWith(Changes changes) const {
  UpdateState next = *this;
  if (changes.phase) {
    next.phase = *changes.phase;
  }
  if (changes.manifest) {
    next.manifest = std::move(changes.manifest);
  }
  if (changes.progress) {
    next.progress = changes.progress;
  }
  if (changes.errorMessage) {
    next.errorMessage = std::move(changes.errorMessage);
  }
  if (changes.errorKind) {
    next.errorKind = changes.errorKind;
  }
  // The flags are applied after the assignments above, which is what makes them win. Moved ahead
  // of them, a value given together with its flag would survive.
  if (changes.clearProgress) {
    next.progress.reset();
  }
  if (changes.clearError) {
    next.errorMessage.reset();
    next.errorKind.reset();
  }
  return next;
}

bool UpdateState::blocksUi() const {
  switch (phase) {
    case UpdatePhase::updateAvailable:
    case UpdatePhase::downloading:
    case UpdatePhase::verifying:
    case UpdatePhase::readyToInstall:
    case UpdatePhase::installing:
    case UpdatePhase::installerRunning:
    // A failure keeps the screen up; idle, checking, upToDate and held fall to the default and
    // leave the interface usable.
    case UpdatePhase::failed:
      return true;
    default:
      return false;
  }
}

}  // namespace pdv
