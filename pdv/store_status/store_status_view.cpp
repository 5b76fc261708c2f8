#include "pdv/store_status/store_status_view.h"

#include "core/providers/time_providers.h"
#include "pdv/store_status/store_clock.h"
#include "pdv/store_status/store_opening_schedule.h"

namespace pdv {

StoreStatusView storeStatusViewAt(const StoreModel& store, UtcTime now) {
  StoreStatusView view{store, {}, {}, {}};
  view.delivery =
      resolveStoreLegStatus(store.deliveryOpeningHours, now, store.config.delivery.status,
                            store.config.delivery.statusMode, store.tz);
  view.balcony = resolveStoreLegStatus(store.balconyOpeningHours, now, store.config.balcony.status,
                                       store.config.balcony.statusMode, store.tz);
  view.summary = resolveStoreStatusSummary(view.balcony, view.delivery);
  return view;
}

const Provider<std::optional<StoreModel>> storeStatusActiveStoreProvider{
    "storeStatusActiveStoreProvider", [](Ref&) { return std::optional<StoreModel>(); }};

const Provider<std::optional<StoreStatusView>> storeStatusViewProvider{
    "storeStatusViewProvider", [](Ref& ref) -> std::optional<StoreStatusView> {
      const std::optional<StoreModel> store = ref.watch(storeStatusActiveStoreProvider);
      const AsyncValue<UtcTime> clock = ref.watch(storeStatusClockProvider);
      if (!store) {
        return std::nullopt;
      }
      const UtcTime now =
          clock.hasValue()
              ? clock.value()
              : std::chrono::floor<std::chrono::microseconds>(ref.read(clockProvider)->nowUtc());
      return storeStatusViewAt(*store, now);
    }};

}  // namespace pdv
