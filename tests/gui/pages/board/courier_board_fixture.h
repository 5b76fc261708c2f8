#pragma once
// The orders board's courier parts on the editor fixture, against the
// stand-in server's courier service over loopback: the service's real
// client on the fixture's virtual time (also the server's clock), the
// courier pushes of the sync connection as signals the test fires, a
// realtime connection, and the map links the board opens recorded.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/net/soup_http_stream_client.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/couriers/courier_board_binding.h"
#include "pdv/couriers/courier_events.h"
#include "pdv/couriers/courier_map_link.h"
#include "pdv/couriers/http_courier_app_service.h"
#include "pdv/session/session_providers.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/pdv/workflow/support/order_store_fixture.h"
#include "tests/pdv/workflow/support/recording_ports.h"
#include "tools/standin-server/courier_service.h"

namespace pdv::test {

template <class T>
CourierEventFeed<T> courierBoardFeed(Signal<T>& signal) {
  return [&signal](std::function<void(const T&)> listener) {
    return signal.listen(std::move(listener));
  };
}

// Made before the fixture's container, which binds what it holds.
struct CourierBoardBackend {
  CourierBoardBackend()
      : server_(std::make_unique<standin::StandinServer>(standin::StandinOptions{
            .clock = [this] { return now_ ? now_() : kWorkflowNow; }})),
        couriers_(standin::CourierService::install(*server_)) {
    couriers_->enableStore(kStore);
  }

  // The board's ports and pushes, then `extra`.
  std::vector<Override> courierOverrides(std::vector<Override> extra) {
    std::vector<Override> list = ports_.overrides();
    list.push_back(
        overrideWithValue(preferencesServiceProvider,
                          std::make_shared<PreferencesService>(PreferencesStore::inMemory())));
    list.push_back(overrideWithValue(courierShiftEventsProvider, courierBoardFeed(shiftEvents_)));
    list.push_back(overrideWithValue(courierRouteEventsProvider, courierBoardFeed(routeEvents_)));
    list.push_back(
        overrideWithValue(courierPairingEventsProvider, courierBoardFeed(pairingEvents_)));
    list.push_back(overrideWithValue(courierSettlementEventsProvider,
                                     courierBoardFeed(settlementEvents_)));
    list.push_back(overrideWith(connectionStateStreamProvider, [this](Ref&) {
      return StreamSource<ConnectionStatus>(connection_);
    }));
    list.push_back(
        overrideWithValue(courierMapLinkProvider, CourierMapLink([this](std::string link) {
                            openedLinks_.push_back(std::move(link));
                            return ready(true);
                          })));
    list.push_back(
        overrideWith(courierAppServiceProvider,
                     [this](Ref&) -> std::shared_ptr<CourierAppService> { return service_; }));
    for (Override& port : courierRoutePortOverrides()) {
      list.push_back(std::move(port));
    }
    list.push_back(overrideWithValue(authenticatedUserIdProvider, std::string("u-ana")));
    list.push_back(overrideWithValue(authenticatedUserNameProvider, std::string("Ana")));
    for (Override& more : extra) {
      list.push_back(std::move(more));
    }
    return list;
  }

  pdv::testing::RecordingPorts ports_;
  std::function<UtcTime()> now_;
  std::unique_ptr<standin::StandinServer> server_;
  std::shared_ptr<standin::CourierService> couriers_;
  Signal<CourierShiftView> shiftEvents_;
  Signal<CourierRoute> routeEvents_;
  Signal<CourierPairing> pairingEvents_;
  Signal<CourierSettlement> settlementEvents_;
  Value<ConnectionStatus> connection_{ConnectionStatus{
      .state = SyncConnectionState::realtime, .error = std::nullopt, .attempt = 0}};
  std::vector<std::string> openedLinks_;
  // The real client over the stand-in, made once virtual time exists.
  std::shared_ptr<CourierAppService> service_;
};

class CourierBoardFixture : protected CourierBoardBackend, public EditorFixture {
 protected:
  // `extra` comes after the board's own bindings.
  explicit CourierBoardFixture(std::vector<Override> extra = {})
      : EditorFixture(courierOverrides(std::move(extra))) {
    time_.setLocalZone(date::locate_zone("America/Sao_Paulo"));
    time_.setNowUtc(kWorkflowNow);
    now_ = [this] {
      return std::chrono::time_point_cast<std::chrono::microseconds>(time_.nowUtc());
    };
    service_ = std::make_shared<HttpCourierAppService>(
        server_->baseUrl(), [] { return ready(std::optional<std::string>("standin-token")); },
        std::make_shared<SoupHttpStreamClient>(
            std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_)),
        std::shared_ptr<Clock>(std::shared_ptr<void>(), &time_));
  }

  // Keeps the board's state (and its loads) while the test looks at it.
  std::optional<ProviderSubscription> boardWatch_;
};

}  // namespace pdv::test
