/*
 * Derives what the store status panel shows and offers from the state of the connection and of
 * each leg. Whether a leg is overridden is the central question: it decides both the dot's colour
 * and which subtitle is used. The all-at-once choice and its label take the same flag, so a button
 * must pass one value to both for its text to match its action.
 */
#include "pdv/chrome/store_status_panel_texts.h"

#include <glib.h>

#include <cstdio>

namespace pdv {

StoreStatusPanelFlags storeStatusPanelFlags(SyncConnectionState state, bool legBusy,
                                            bool deliveryOpen, bool balconyOpen) {
  StoreStatusPanelFlags flags;
  flags.connected = isConnectedState(state);
  // Acting needs a connection and no leg change under way.
  flags.canAct = flags.connected && !legBusy;
  flags.allClosed = !deliveryOpen && !balconyOpen;
  return flags;
}

bool legIsOverridden(const StoreLegStatus& leg) {
  // A leg that is not automatic is never overridden, whatever its schedule says. An automatic one
  // is when open and withinShift differ.
  return leg.isAuto && leg.open != leg.withinShift;
}

Argb legDotColor(const StoreLegStatus& leg) {
  if (legIsOverridden(leg)) {
    return AppPalette::warningDeep;
  }
  return leg.open ? AppPalette::success : AppPalette::error;
}

std::string legStateWord(const StoreLegStatus& leg) {
  return leg.open ? "ABERTA" : "FECHADA";
}

std::string legSubtitle(const StoreLegStatus& leg) {
  return legIsOverridden(leg) ? legOverrideLabel(leg) : leg.detailLabel;
}

// Words the leg as overridden without checking that it is; legSubtitle makes that check first. A
// closed leg that reopens in 3 days at 08:05 gives "Fechada agora, o automático reabre em 3 dias
// às 08:05".
std::string legOverrideLabel(const StoreLegStatus& leg) {
  std::string label = leg.open ? "Aberta agora" : "Fechada agora";
  if (!leg.nextChange) {
    return label + ", fora do horário, sem próxima mudança";
  }
  label += ", o automático ";
  label += leg.nextChange->opens ? "reabre" : "fecha";
  // A change on the same day has a day count of 0 and adds no day words, only the time.
  if (leg.daysUntilChange == 1) {
    label += " amanhã";
  } else if (leg.daysUntilChange > 1) {
    label += " em " + std::to_string(leg.daysUntilChange) + " dias";
  }
  const auto local = leg.nextChange->at.get_local_time();
  // Subtracting the local midnight leaves the time of day, which make_time splits into hours and
  // minutes.
  const auto time = date::make_time(local - date::floor<date::days>(local));
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()));
  return label + " às " + clock;
}

std::string legTodayLabel(const StoreLegStatus& leg) {
  if (leg.todayShifts.empty()) {
    return "Hoje: sem horário programado";
  }
  std::string label = "Hoje: ";
  bool first = true;
  for (const auto& shift : leg.todayShifts) {
    if (!first) {
      label += " · ";
    }
    first = false;
    label += shift.opening + " – " + shift.closing;
  }
  return label;
}

StoreStatusChoice manualSegmentChoice(const StoreLegStatus& leg) {
  return leg.open ? StoreStatusChoice::opened : StoreStatusChoice::closed;
}

StoreStatusChoice allAtOnceChoice(bool allClosed) {
  return allClosed ? StoreStatusChoice::opened : StoreStatusChoice::closed;
}

std::string allAtOnceLabel(bool allClosed) {
  return allClosed ? "Abrir tudo" : "Fechar tudo";
}

std::string storeSchedulePanelUrl(const std::string& panelBase, const std::string& storeId) {
  // The id is one path segment whatever it holds.
  gchar* escaped = g_uri_escape_string(storeId.c_str(), nullptr, FALSE);
  std::string url = panelBase + "/stores/" + escaped;
  g_free(escaped);
  return url;
}

}  // namespace pdv
