// The courier shift strip and the shift conference from the keyboard and the
// X server's mouse, against the stand-in server's courier service: the
// "De turno" heading is no stop of the keyboard and takes no focus when
// clicked, Tab goes from chip to chip and Enter opens the conference, which
// Escape closes like the other side panels.

#include <gtest/gtest.h>

#include "pdv/pages/couriers/courier_conference_sheet.h"
#include "pdv/pages/couriers/courier_shift_strip.h"
#include "tests/gui/pages/board/courier_board_fixture.h"
#include "tests/gui/support/keyboard.h"

namespace pdv {
namespace courier_keys_test {
namespace {

using namespace std::chrono_literals;

class CourierKeysTest : public test::CourierBoardFixture {
 protected:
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
    EXPECT_TRUE(test::pumpUntil([&] {
      return container_.read(courierBoardProvider).shifts.size() == 2 &&
             !container_.read(courierBoardProvider.notifier()).isLoading();
    }));
    settle();
    test::giveKeyboardFocus(*window_);
    settle();
    return *strip_;
  }

  Gtk::Widget* focused() { return window_->get_focus(); }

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
  ASSERT_TRUE(test::pumpUntil([&] { return conference->loaded(); }));
  settle();
  screenshot("courier_keys_conference");
  test::pressKey(*window_, GDK_KEY_Escape);
  settle();
  EXPECT_EQ(host_->openCount(), 0u) << "Escape closes the conference";
}

}  // namespace
}  // namespace courier_keys_test
}  // namespace pdv
