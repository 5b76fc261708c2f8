/*
 * Builds ready-made values for tests to put into the chrome's state. Store views use fixed
 * calendar times, while queue items and fiscal records are dated back from a "now" that the caller
 * passes in, so they age with the test's virtual clock. Each call returns a fresh object that the
 * caller may change freely.
 */
#pragma once
// Store statuses and queue items the chrome's screen tests show.

#include <date/tz.h>

#include <string>
#include <vector>

#include "core/models/sync/sync_queue_item.h"
#include "core/sync/connection_status.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/ports/fiscal_transmission_health.h"
#include "pdv/store_status/store_status_view.h"

namespace pdv::test {

inline ConnectionStatus connection(SyncConnectionState state, int attempt = 0) {
  ConnectionStatus status;
  status.state = state;
  status.attempt = attempt;
  return status;
}

// Takes wall-clock time in São Paulo on a day of March 2026: storeTime(13, 23, 0) is 23:00 there
// on the 13th, whatever zone the machine runs in.
inline StoreDateTime storeTime(int day, int hour, int minute) {
  return date::make_zoned(date::locate_zone("America/Sao_Paulo"),
                          date::local_days{date::year{2026} / 3 / day} + std::chrono::hours{hour} +
                              std::chrono::minutes{minute});
}

// Delivery opened by hand outside its hours (automatic mode), counter
// closed on schedule: a mixed store.
inline StoreStatusView mixedStore() {
  StoreStatusView view;
  view.store.id = "s-1";
  view.store.name = "Loja Centro";
  view.delivery.open = true;
  view.delivery.isAuto = true;
  view.delivery.withinShift = false;
  view.delivery.detailLabel = "Aberta agora, fecha amanhã às 11:00";
  view.delivery.nextChange = StoreScheduleChange{storeTime(13, 23, 0), false};
  // Set by hand to fit the dates around it: today's shifts lie on the 10th and the next change on
  // the 13th, which makes 3.
  view.delivery.daysUntilChange = 3;
  view.delivery.todayShifts = {{"11:00", "14:00", storeTime(10, 11, 0), storeTime(10, 14, 0)},
                               {"18:00", "23:00", storeTime(10, 18, 0), storeTime(10, 23, 0)}};
  view.balcony.open = false;
  view.balcony.isAuto = false;
  view.balcony.detailLabel = "Fechada manualmente, ignora o horário";
  // The summary is not worked out from the two legs, so a variant that changes a leg must set it
  // again, as closedStore() does.
  view.summary = {StoreStatusTone::mixed, "Delivery aberta · Balcão fechada"};
  return view;
}

inline StoreStatusView closedStore() {
  StoreStatusView view = mixedStore();
  // Only the delivery leg needs closing, since the counter is already closed by hand in the mixed
  // store. With no automatic mode there is no next change to keep.
  view.delivery.open = false;
  view.delivery.isAuto = false;
  view.delivery.nextChange.reset();
  view.delivery.detailLabel = "Fechada manualmente, ignora o horário";
  view.summary = {StoreStatusTone::closed, "Fechada"};
  return view;
}

inline std::vector<SyncQueueItem> pendingItems(std::size_t count, UtcTime now) {
  std::vector<SyncQueueItem> items;
  for (std::size_t i = 0; i < count; ++i) {
    SyncQueueItem item;
    item.id = "q-" + std::to_string(i);
    item.resource = i % 2 == 0 ? "orders" : "cashier-movements";
    // Oldest first, five minutes apart: with a count of 3 the items are 15, 10 and 5 minutes old.
    // The index stays below the count, so the unsigned subtraction cannot wrap.
    item.createdAt = IsoDateTime::utc(now - std::chrono::minutes(5 * (count - i)));
    items.push_back(item);
  }
  return items;
}

// A queued fiscal record `age` old.
inline FiscalPendingTransmission fiscalItem(FiscalPendingKind kind, UtcTime now,
                                            std::chrono::minutes age, std::string status) {
  FiscalPendingTransmission item;
  // The id and the number both come from the age, so 30 minutes gives "fiscal-30" and number "40".
  // Two records of the same age would share both; give them different ages.
  item.eventId = "fiscal-" + std::to_string(age.count());
  item.serie = "1";
  item.nNf = std::to_string(10 + age.count());
  item.createdAt = now - age;
  item.status = std::move(status);
  item.kind = kind;
  return item;
}

// An open register without an operator name.
inline StatusSheetCashier StatusSheetCashierSample() {
  StatusSheetCashier cashier;
  // A fixed instant that does not follow the test's clock. The cash below is in cents, so 123456
  // stands for 1234.56.
  cashier.openedAt = UtcTime{std::chrono::hours(490'000)};
  cashier.expectedCashCents = 123456;
  cashier.movementCount = 4;
  return cashier;
}

}  // namespace pdv::test
