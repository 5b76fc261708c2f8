// The dispute's pictures over the whole window, driven by the events GTK
// hands the picture: the wheel zooms within its limits, sideways scrolling
// and the arrow keys page (a new page starts fitted), a double click
// switches between fitted and twice that.
#include "pdv/widgets/dispute/dispute_evidence_viewer.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "pdv/widgets/dispute/dispute_evidence_images.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"
#include "tests/support/build_paths.h"

namespace pdv {
namespace dispute_fullscreen_viewer_test {
namespace {

Bytes viewerTestPicture(const std::string& name) {
  std::ifstream in(pdv::test::sourceDir() / "tools/standin-server/demo/images" / name,
                   std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DisputeFullscreenViewerTest : public test::DialogFixture {
 protected:
  // The decoded pictures stay in the process's cache until the drawer that
  // showed them lets them go; here the test does.
  void TearDown() override {
    DialogFixture::TearDown();
    evictDisputeEvidenceImages(result_->images);
    EXPECT_EQ(disputeImageCacheSize(), 0U);
  }

  DisputeFullscreenViewer& open() {
    result_->images.push_back(DisputeImageEntry{viewerTestPicture("burger.png"), std::nullopt});
    result_->images.push_back(DisputeImageEntry{viewerTestPicture("fries.png"), std::nullopt});
    DisputeFullscreenViewer* viewer = DisputeFullscreenViewer::open(page_, result_, 0);
    EXPECT_NE(viewer, nullptr);
    EXPECT_TRUE(waitDecoded(*viewer));
    return *viewer;
  }

  bool waitDecoded(DisputeFullscreenViewer& viewer) {
    const bool decoded = test::pumpUntil([&] { return viewer.pageDecoded(); });
    settle();
    return decoded;
  }

  // The area the picture is drawn on.
  static Gtk::DrawingArea& canvasOf(Gtk::Widget& viewer) {
    Gtk::DrawingArea* found = nullptr;
    visit(viewer, [&](Gtk::Widget& w) {
      if (auto* area = dynamic_cast<Gtk::DrawingArea*>(&w); area != nullptr && found == nullptr) {
        found = area;
      }
    });
    EXPECT_NE(found, nullptr);
    return *found;
  }

  // Hands `widget` an event of the pointer, as GDK would, with the fields
  // `fill` sets.
  static void deliver(Gtk::Widget& widget, GdkEventType type,
                      const std::function<void(GdkEvent&)>& fill) {
    GdkEvent* event = gdk_event_new(type);
    event->any.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
    event->any.send_event = TRUE;
    fill(*event);
    gdk_event_set_device(
        event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(widget.gobj(), event);
    gdk_event_free(event);
  }

  static void scroll(Gtk::Widget& widget, GdkScrollDirection direction) {
    deliver(widget, GDK_SCROLL, [direction](GdkEvent& event) { event.scroll.direction = direction; });
  }

  static void press(Gtk::Widget& widget, GdkEventType type) {
    deliver(widget, type, [](GdkEvent& event) {
      event.button.button = 1;
      event.button.x = 40;
      event.button.y = 40;
    });
  }

  std::shared_ptr<DisputeImagesResult> result_ = std::make_shared<DisputeImagesResult>();
};

TEST_F(DisputeFullscreenViewerTest, TheWheelZoomsWithinItsLimitsAndSidewaysScrollingPages) {
  DisputeFullscreenViewer& viewer = open();
  Gtk::DrawingArea& canvas = canvasOf(viewer);
  ASSERT_EQ(viewer.page(), 0U);
  ASSERT_EQ(viewer.zoom(), 1.0);

  scroll(canvas, GDK_SCROLL_DOWN);
  EXPECT_EQ(viewer.zoom(), 1.0) << "never smaller than fitted";
  scroll(canvas, GDK_SCROLL_UP);
  EXPECT_DOUBLE_EQ(viewer.zoom(), 1.25);
  for (int i = 0; i < 20; ++i) {
    scroll(canvas, GDK_SCROLL_UP);
  }
  EXPECT_EQ(viewer.zoom(), DisputeFullscreenViewer::kMaxZoom);
  scroll(canvas, GDK_SCROLL_DOWN);
  EXPECT_DOUBLE_EQ(viewer.zoom(), DisputeFullscreenViewer::kMaxZoom * 0.8);

  // Leftwards on the first page: no page before it, and the zoom stays.
  scroll(canvas, GDK_SCROLL_LEFT);
  EXPECT_EQ(viewer.page(), 0U);
  EXPECT_DOUBLE_EQ(viewer.zoom(), DisputeFullscreenViewer::kMaxZoom * 0.8);

  scroll(canvas, GDK_SCROLL_RIGHT);
  EXPECT_EQ(viewer.page(), 1U);
  EXPECT_EQ(viewer.zoom(), 1.0) << "a new page starts fitted";
  ASSERT_TRUE(waitDecoded(viewer));
  screenshot("dispute_fullscreen_viewer_page_two");
  scroll(canvas, GDK_SCROLL_RIGHT);
  EXPECT_EQ(viewer.page(), 1U) << "the last page stays";

  scroll(canvas, GDK_SCROLL_LEFT);
  EXPECT_EQ(viewer.page(), 0U);
  ASSERT_TRUE(waitDecoded(viewer));
}

TEST_F(DisputeFullscreenViewerTest, ADoubleClickSwitchesBetweenFittedAndTwiceThat) {
  DisputeFullscreenViewer& viewer = open();
  Gtk::DrawingArea& canvas = canvasOf(viewer);

  press(canvas, GDK_BUTTON_PRESS);
  EXPECT_EQ(viewer.zoom(), 1.0) << "a single press only starts a drag";
  press(canvas, GDK_2BUTTON_PRESS);
  EXPECT_EQ(viewer.zoom(), 2.0);
  press(canvas, GDK_2BUTTON_PRESS);
  EXPECT_EQ(viewer.zoom(), 1.0);

  scroll(canvas, GDK_SCROLL_UP);
  scroll(canvas, GDK_SCROLL_UP);
  press(canvas, GDK_2BUTTON_PRESS);
  EXPECT_EQ(viewer.zoom(), 1.0) << "zoomed in any amount, it goes back to fitted";

  // The arrow keys page like sideways scrolling.
  test::giveKeyboardFocus(*window_);
  viewer.grab_focus();
  test::pressKey(*window_, GDK_KEY_Right);
  EXPECT_EQ(viewer.page(), 1U);
  ASSERT_TRUE(waitDecoded(viewer));
}

}  // namespace
}  // namespace dispute_fullscreen_viewer_test
}  // namespace pdv
