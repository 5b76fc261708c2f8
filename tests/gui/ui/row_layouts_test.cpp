// The three rows that let a screen fit its window without cutting what it
// shows: the weighted columns of the checkout and the ticket editor, a
// footer whose total moves under its badge in a narrow card, and a pair of
// equal buttons that stack in a narrow column.
#include <gtest/gtest.h>

#include <numeric>

#include "tests/gui/support/widget_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "ui/widgets/end_wrap_row.h"
#include "ui/widgets/equal_width_row.h"
#include "ui/widgets/weighted_row.h"

namespace pdv {
namespace row_layouts_test {
namespace {

struct SharesCase {
  const char* what;
  int width;
  std::vector<int> minimums;
  std::vector<int> naturals;
  std::vector<int> expected;
};

// Three columns weighted 3 : 4 : 3, as the desktop checkout lays them out.
TEST(WeightedRowShares, KeepTheRatioUntilAColumnWouldBeCut) {
  const std::vector<SharesCase> cases{
      {"everything fits its share", 1000, {100, 100, 100}, {200, 300, 250}, {300, 400, 300}},
      {"the right column needs 30 more than its share: the others' room beyond their natural "
       "widths pays for it, in proportion",
       1000,
       {200, 150, 250},
       {220, 300, 330},
       {287, 383, 330}},
      {"no column has room to spare: the ratio stands and the wide one wraps",
       1000,
       {200, 150, 250},
       {400, 500, 330},
       {300, 400, 300}},
      {"a small want is met whole before a large one", 1000, {100, 100, 100}, {200, 900, 310},
       {200, 490, 310}},
      {"a minimum above its share holds; the others share the rest 4 : 3", 1000,
       {500, 100, 100}, {500, 100, 100}, {500, 285, 215}},
      {"minimums wider than the row", 600, {300, 200, 200}, {300, 200, 200}, {300, 200, 200}},
  };
  for (const SharesCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int> widths = WeightedRow::shares(c.width, {3, 4, 3}, c.minimums, c.naturals);
    EXPECT_EQ(widths, c.expected);
    const int total = std::accumulate(c.minimums.begin(), c.minimums.end(), 0);
    if (total < c.width) {
      EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.width);
    }
    for (std::size_t i = 0; i < widths.size(); ++i) {
      EXPECT_GE(widths[i], c.minimums[i]);
    }
  }
}

// Eight columns as the board's list weighs them: what the roomy columns give
// up for the others is rounded, and the rounding never cuts into a column
// that has no room beyond its natural width (the total, whose minimum is its
// whole text).
TEST(WeightedRowShares, TheRoundingNeverCutsAColumnBelowItsMinimum) {
  const std::vector<int> weights{1, 3, 2, 2, 2, 2, 2, 3};
  const std::vector<int> minimums{24, 76, 11, 6, 31, 80, 58, 58};
  const std::vector<int> naturals{24, 82, 127, 106, 45, 80, 136, 176};
  for (int width : {783, 700, 640, 901}) {
    SCOPED_TRACE(width);
    const std::vector<int> widths = WeightedRow::shares(width, weights, minimums, naturals);
    EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), width);
    for (std::size_t i = 0; i < widths.size(); ++i) {
      EXPECT_GE(widths[i], minimums[i]) << "column " << i;
    }
  }
}

// A label whose natural and minimum widths are those of `text` on one line.
Gtk::Label* wholeLabel(const char* text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  return label;
}

class RowLayoutsTest : public test::WidgetFixture {
 protected:
  // Shows `row` alone in a window `width` wide.
  void showAt(Gtk::Widget& row, int width) {
    if (row.get_parent() == nullptr) {
      frame_.pack_start(row, false, false);
      showInWindow(frame_, width, 300);
    }
    window_->resize(width, 300);
    test::pumpUntil([&] { return frame_.get_allocated_width() == width; });
    settle();
    ASSERT_EQ(row.get_allocated_width(), width);
  }

  static Gdk::Rectangle placeOf(Gtk::Widget& widget, Gtk::Widget& in) {
    int x = 0;
    int y = 0;
    EXPECT_TRUE(widget.translate_coordinates(in, 0, 0, x, y));
    return Gdk::Rectangle(x, y, widget.get_allocated_width(), widget.get_allocated_height());
  }

  Gtk::Box frame_{Gtk::ORIENTATION_VERTICAL, 0};
};

TEST_F(RowLayoutsTest, TheTotalStaysBesideTheBadgeUntilTheCardIsTooNarrow) {
  Gtk::Label* badge = wholeLabel("Entrega · 09:00 · pronto há 20min");
  Gtk::Label* total = wholeLabel("R$ 31,40");
  auto* row = Gtk::make_managed<EndWrapRow>(*badge, *total, 6, 4);
  showAt(*row, 500);
  const Gdk::Rectangle wideBadge = placeOf(*badge, *row);
  const Gdk::Rectangle wideTotal = placeOf(*total, *row);
  EXPECT_EQ(wideTotal.get_y(), wideBadge.get_y()) << "one line";
  EXPECT_EQ(wideTotal.get_x() + wideTotal.get_width(), 500) << "the total at the right edge";

  int minimum = 0;
  int natural = 0;
  badge->get_preferred_width(minimum, natural);
  showAt(*row, natural);
  const Gdk::Rectangle narrowBadge = placeOf(*badge, *row);
  const Gdk::Rectangle narrowTotal = placeOf(*total, *row);
  EXPECT_GE(narrowTotal.get_y(), narrowBadge.get_y() + narrowBadge.get_height())
      << "the total moves under the badge";
  EXPECT_EQ(narrowTotal.get_x() + narrowTotal.get_width(), natural) << "still at the right";
  int rowMinimum = 0;
  row->get_preferred_width(rowMinimum, natural);
  EXPECT_EQ(rowMinimum, minimum) << "the row needs only its wider child";
}

TEST_F(RowLayoutsTest, TwoButtonsStandSideBySideOrOneUnderTheOtherNeverCut) {
  auto* row = Gtk::make_managed<EqualWidthRow>(8);
  auto* sync = Gtk::make_managed<Gtk::Button>("Sincronizar");
  auto* resync = Gtk::make_managed<Gtk::Button>("Forçar Resync");
  row->add(*sync);
  row->add(*resync);
  row->show_all();
  int syncMinimum = 0;
  int syncNatural = 0;
  sync->get_preferred_width(syncMinimum, syncNatural);
  int resyncMinimum = 0;
  int resyncNatural = 0;
  resync->get_preferred_width(resyncMinimum, resyncNatural);
  const int sideBySide = 2 * std::max(syncNatural, resyncNatural) + 8;

  showAt(*row, sideBySide);
  EXPECT_EQ(sync->get_allocated_width(), resync->get_allocated_width()) << "equal widths";
  EXPECT_EQ(placeOf(*sync, *row).get_y(), placeOf(*resync, *row).get_y());
  EXPECT_EQ(placeOf(*resync, *row).get_x(), sync->get_allocated_width() + 8);

  showAt(*row, sideBySide - 1);
  EXPECT_EQ(sync->get_allocated_width(), sideBySide - 1) << "each takes the full width";
  EXPECT_EQ(resync->get_allocated_width(), sideBySide - 1);
  EXPECT_EQ(placeOf(*resync, *row).get_y(), sync->get_allocated_height() + 8);
  int minimum = 0;
  int natural = 0;
  row->get_preferred_width(minimum, natural);
  EXPECT_EQ(minimum, std::max(syncMinimum, resyncMinimum));
  EXPECT_EQ(natural, sideBySide);
}

}  // namespace
}  // namespace row_layouts_test
}  // namespace pdv
