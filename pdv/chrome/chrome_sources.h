#pragma once
// Sources the shell's chrome reads whose owning features are not in the
// application yet. Each has the neutral value the chrome shows while its
// source is missing; the owning feature overrides it.

#include <cstdint>
#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "core/utils/utc_time.h"

namespace pdv {

// Conversations waiting for a human; the inbox binds it. None waiting.
inline const Provider<std::int64_t> inboxWaitingCountProvider{"inboxWaitingCountProvider",
                                                              [](Ref&) { return std::int64_t{0}; }};

// Whether the active store uses the cash register; none while the store's
// configuration loads. Off until the cash register binds it.
inline const Provider<std::optional<bool>> activeStoreCashierEnabledStreamProvider{
    "activeStoreCashierEnabledStreamProvider", [](Ref&) -> std::optional<bool> { return false; }};

// The operator's open cash register as the terminal status sheet shows it.
struct StatusSheetCashier {
  std::optional<std::string> userName;
  UtcTime openedAt{};
  std::int64_t expectedCashCents = 0;
  std::int64_t movementCount = 0;

  friend bool operator==(const StatusSheetCashier&, const StatusSheetCashier&) = default;
};
// None while no register is open (and until the cash register binds it).
inline const Provider<std::optional<StatusSheetCashier>> statusSheetCashierProvider{
    "statusSheetCashierProvider", [](Ref&) -> std::optional<StatusSheetCashier> { return {}; }};

// The print client's "--version" text; none when it is not installed or
// does not answer. Nothing is asked until the printing feature binds it.
extern const FutureProvider<std::optional<std::string>> printClientVersionProvider;

}  // namespace pdv
