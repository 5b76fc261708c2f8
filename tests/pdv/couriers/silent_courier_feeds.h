#pragma once
// Screens that show the courier strip without a courier service: its three
// push feeds bound to feeds that never deliver.

#include <functional>
#include <vector>

#include "base/async/subscription.h"
#include "base/providers/providers.h"
#include "pdv/couriers/courier_events.h"

namespace pdv::test {

template <class T>
CourierEventFeed<T> silentCourierFeed() {
  return [](std::function<void(const T&)>) { return Subscription(); };
}

inline std::vector<Override> silentCourierFeedOverrides() {
  return {overrideWithValue(courierShiftEventsProvider, silentCourierFeed<CourierShiftView>()),
          overrideWithValue(courierRouteEventsProvider, silentCourierFeed<CourierRoute>()),
          overrideWithValue(courierPairingEventsProvider, silentCourierFeed<CourierPairing>())};
}

}  // namespace pdv::test
