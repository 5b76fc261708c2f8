#pragma once
// The store status panel's own rules: what a leg card says and which choice
// each of the operator's gestures becomes. What a choice sends and what a
// leg's status means belong to the store-status services.

#include <optional>
#include <string>

#include "core/sync/connection_status.h"
#include "core/theme/app_palette.h"
#include "pdv/store_status/store_leg_status.h"
#include "pdv/store_status/store_status_choice.h"

namespace pdv {

struct StoreStatusPanelFlags {
  bool connected = false;
  bool canAct = false;
  bool allClosed = false;
};
StoreStatusPanelFlags storeStatusPanelFlags(SyncConnectionState state, bool legBusy,
                                            bool deliveryOpen, bool balconyOpen);

// An automatic leg whose open value differs from its schedule (opened
// outside its hours or closed during them).
bool legIsOverridden(const StoreLegStatus& leg);
// The dot: deep amber when overridden, else green or red.
Argb legDotColor(const StoreLegStatus& leg);
// "ABERTA" or "FECHADA".
std::string legStateWord(const StoreLegStatus& leg);
// The text under the state line: the override label when overridden, else
// the leg's detail label.
std::string legSubtitle(const StoreLegStatus& leg);
// "Aberta agora, o automático fecha amanhã às 23:00" and the like.
std::string legOverrideLabel(const StoreLegStatus& leg);
// "Hoje: 11:00 – 14:00 · 18:00 – 23:00", or "Hoje: sem horário programado".
std::string legTodayLabel(const StoreLegStatus& leg);

// "Manual" keeps the leg as it is, now by hand.
StoreStatusChoice manualSegmentChoice(const StoreLegStatus& leg);
// The all-at-once button: opens everything when all is closed.
StoreStatusChoice allAtOnceChoice(bool allClosed);
std::string allAtOnceLabel(bool allClosed);

// The store's schedule in the web panel: base, "/stores/", the id (escaped
// as one path segment).
std::string storeSchedulePanelUrl(const std::string& panelBase, const std::string& storeId);

}  // namespace pdv
