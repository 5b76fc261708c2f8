// The courier shift strip and the shift conference from the keyboard and the
// X server's mouse, against the stand-in server's courier service: the
// "De turno" heading is no stop of the keyboard and takes no focus when
// clicked, Tab goes from chip to chip and Enter opens the conference, which
// Escape closes like the other side panels.

#include <gtest/gtest.h>

#include "core/net/soup_http_stream_client.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/couriers/courier_board_binding.h"
#include "pdv/couriers/courier_events.h"
#include "pdv/couriers/courier_map_link.h"
#include "pdv/couriers/http_courier_app_service.h"
#include "pdv/pages/couriers/courier_conference_sheet.h"
#include "pdv/pages/couriers/courier_shift_strip.h"
#include "pdv/session/session_providers.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/keyboard.h"
#include "tests/pdv/workflow/support/order_store_fixture.h"
#include "tests/pdv/workflow/support/recording_ports.h"
#include "tools/standin-server/courier_service.h"

namespace pdv {
namespace courier_keys_test {
namespace {

using namespace std::chrono_literals;

template <class T>
CourierEventFeed<T> keysFeed(Signal<T>& signal) {
  return [&signal](std::function<void(const T&)> listener) {
    return signal.listen(std::move(listener));
  };
}

// The stand-in server with its courier service and the feeds the board
// reads, made before the fixture's container.
struct CourierKeysBackend {
  CourierKeysBackend()
      : server_(std::make_unique<standin::StandinServer>(standin::StandinOptions{
            .clock = [this] { return now_ ? now_() : test::kWorkflowNow; }})),
        couriers_(standin::CourierService::install(*server_)) {
    couriers_->enableStore(test::kStore);
  }

  std::vector<Override> courierOverrides() {
    std::vector<Override> list = ports_.overrides();
    list.push_back(
        overrideWithValue(preferencesServiceProvider,
                          std::make_shared<PreferencesService>(PreferencesStore::inMemory())));
    list.push_back(overrideWithValue(courierShiftEventsProvider, keysFeed(shiftEvents_)));
    list.push_back(overrideWithValue(courierRouteEventsProvider, keysFeed(routeEvents_)));
    list.push_back(overrideWithValue(courierPairingEventsProvider, keysFeed(pairingEvents_)));
    list.push_back(overrideWithValue(courierSettlementEventsProvider, keysFeed(settlementEvents_)));
    list.push_back(overrideWith(connectionStateStreamProvider, [this](Ref&) {
      return StreamSource<ConnectionStatus>(connection_);
    }));
    list.push_back(overrideWithValue(courierMapLinkProvider,
                                     CourierMapLink([](std::string) { return ready(true); })));
    list.push_back(
        overrideWith(courierAppServiceProvider,
                     [this](Ref&) -> std::shared_ptr<CourierAppService> { return service_; }));
    for (Override& port : courierRoutePortOverrides()) {
      list.push_back(std::move(port));
    }
    list.push_back(overrideWithValue(authenticatedUserIdProvider, std::string("u-ana")));
    list.push_back(overrideWithValue(authenticatedUserNameProvider, std::string("Ana")));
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
  std::shared_ptr<CourierAppService> service_;
};

class CourierKeysTest : protected CourierKeysBackend, public test::EditorFixture {
 protected:
  CourierKeysTest() : EditorFixture(courierOverrides()) {
    time_.setLocalZone(date::locate_zone("America/Sao_Paulo"));
    time_.setNowUtc(test::kWorkflowNow);
    now_ = [this] {
      return std::chrono::time_point_cast<std::chrono::microseconds>(time_.nowUtc());
    };
    service_ = std::make_shared<HttpCourierAppService>(
        server_->baseUrl(), [] { return ready(std::optional<std::string>("standin-token")); },
        std::make_shared<SoupHttpStreamClient>(
            std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_)),
        std::shared_ptr<Clock>(std::shared_ptr<void>(), &time_));
  }

  ~CourierKeysTest() override { boardWatch_.reset(); }

  void startShift(const std::string& courierId, const std::string& name) {
    couriers_->startShift(standin::CourierShiftStart{.storeId = test::kStore,
                                                     .courierId = courierId,
                                                     .courierName = name,
                                                     .startedAt = now_() - 60min});
  }

  // The strip alone on a wide window, the board loaded from the service.
  CourierShiftStrip& openStrip() {
    boardWatch_.emplace(container_.listen(courierBoardProvider, [](const CourierBoardState&) {}));
    auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
    strip_ = Gtk::manage(new CourierShiftStrip(container_));
    box->pack_start(*strip_, Gtk::PACK_SHRINK);
    host_->setPages(*box);
    showInWindow(*host_, 1000, 600);
    container_.read(courierBoardProvider.notifier()).scheduleLoad();
    EXPECT_TRUE(test::pumpUntil(
        [&] {
          return container_.read(courierBoardProvider).shifts.size() == 2 &&
                 !container_.read(courierBoardProvider.notifier()).isLoading();
        },
        10s));
    settle();
    test::giveKeyboardFocus(*window_);
    settle();
    return *strip_;
  }

  Gtk::Widget* focused() { return window_->get_focus(); }

  std::optional<ProviderSubscription> boardWatch_;
  CourierShiftStrip* strip_ = nullptr;
};

TEST_F(CourierKeysTest, TheHeadingIsNoStopTabGoesChipToChipAndEnterOpensTheConference) {
  startShift("c-1", "Paulo Souza");
  startShift("c-2", "Ana Lima");
  CourierShiftStrip& strip = openStrip();
  ASSERT_TRUE(strip.get_visible());
  ASSERT_TRUE(contains(strip.lineTexts(), "🛵 De turno"));
  Gtk::Label* heading = nullptr;
  visit(strip, [&](Gtk::Widget& widget) {
    auto* label = dynamic_cast<Gtk::Label*>(&widget);
    if (label != nullptr && label->get_text() == "🛵 De turno") {
      heading = label;
    }
  });
  ASSERT_NE(heading, nullptr);

  // A click on the heading gives nothing the focus.
  pointAt(*heading, 8, heading->get_allocated_height() / 2, true);
  EXPECT_EQ(focused(), nullptr) << "the heading took the focus";

  // Tab: the first chip (Ana before Paulo, both at the store), then the
  // second; never the heading's place.
  std::vector<std::string> stops;
  for (int i = 0; i < 2; ++i) {
    test::pressKey(*window_, GDK_KEY_Tab);
    settle();
    Gtk::Widget* now = focused();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(dynamic_cast<Gtk::Button*>(now), nullptr)
        << "stop " << i << " is a " << G_OBJECT_TYPE_NAME(now->gobj());
    stops.push_back(now->get_name());
  }
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_TRUE(stops[0].starts_with("courier-chip-")) << stops[0];
  EXPECT_TRUE(stops[1].starts_with("courier-chip-")) << stops[1];
  EXPECT_NE(stops[0], stops[1]);
  screenshot("courier_keys_chip_focused");

  // Enter on the focused chip opens its shift's conference; Escape closes it.
  test::pressKey(*window_, GDK_KEY_Return);
  settle();
  ASSERT_EQ(host_->openCount(), 1u) << "Enter is the chip's tap";
  auto* conference = dynamic_cast<CourierConferenceSheet*>(host_->topmost());
  ASSERT_NE(conference, nullptr);
  ASSERT_TRUE(test::pumpUntil([&] { return conference->loaded(); }, 10s));
  settle();
  screenshot("courier_keys_conference");
  test::pressKey(*window_, GDK_KEY_Escape);
  settle();
  EXPECT_EQ(host_->openCount(), 0u) << "Escape closes the conference";
}

}  // namespace
}  // namespace courier_keys_test
}  // namespace pdv
