/*
 * Decides when a window's drawing has settled enough to be measured, and moves the pointer away
 * when a tooltip keeps it from settling. waitUntilCalm weighs two kinds of evidence in turn: what
 * the widgets tell about themselves, gathered by passingOver, and then digests of the measured
 * pixels, compared from frame to frame. Rectangles inside the window are in toplevel coordinates,
 * while tooltips, being windows of their own, are compared in screen coordinates. Findings travel
 * as words, and an empty string means nothing was found; the same words steer the loop and become
 * the reason given on a timeout.
 */
#include "tests/e2e/support/screen_calm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <vector>

#include "pdv/shell/drawer_slide.h"
#include "tests/e2e/support/contrast_audit.h"
#include "tests/support/gtk_children.h"
#include "tests/support/gtk_settle.h"
#include "tests/support/xtest_pointer.h"
#include "ui/toast/toast_overlay.h"

namespace pdv::test {

namespace {

// Three frames in a row alike: two comparisons.
constexpr int kStillComparisons = 2;

// Parents come before their children. The walk cannot be stopped from `fn`, so callers that want
// the first match return early once they have one.
void walk(GtkWidget* widget, const std::function<void(GtkWidget*)>& fn) {
  fn(widget);
  for (GtkWidget* child : allChildrenOf(widget)) {
    walk(child, fn);
  }
}

// `widget`'s allocation in its toplevel's coordinates; none when it has no
// place there.
std::optional<Gdk::Rectangle> inToplevel(GtkWidget* widget) {
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  int x = 0;
  int y = 0;
  // GTK refuses the translation while either widget is unrealized, and x and y then mean nothing.
  if (!gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y)) {
    return std::nullopt;
  }
  return Gdk::Rectangle(x, y, gtk_widget_get_allocated_width(widget),
                        gtk_widget_get_allocated_height(widget));
}

// Shifts the toplevel rectangle by the window's origin: a widget at (40, 60) in a window whose
// origin is (100, 200) gives (140, 260). None also while the toplevel has no GDK window yet.
std::optional<Gdk::Rectangle> onScreen(GtkWidget* widget) {
  auto rect = inToplevel(widget);
  GdkWindow* surface = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
  if (!rect || surface == nullptr) {
    return std::nullopt;
  }
  int originX = 0;
  int originY = 0;
  gdk_window_get_origin(surface, &originX, &originY);
  return Gdk::Rectangle(rect->get_x() + originX, rect->get_y() + originY, rect->get_width(),
                        rect->get_height());
}

// Touching edges do not count: two 10 by 10 squares at x 0 and x 10 share no pixel. The copy is
// needed because intersect writes its result into the object it is called on.
bool meet(const Gdk::Rectangle& a, const Gdk::Rectangle& b) {
  Gdk::Rectangle both = a;
  bool overlap = false;
  both.intersect(b, overlap);
  return overlap;
}

// Names the first mapped toast that meets `area`, which must be in `top`'s own coordinates like
// the toast's rectangle.
std::string toastOver(GtkWidget* top, const Gdk::Rectangle& area) {
  std::string found;
  walk(top, [&](GtkWidget* widget) {
    if (!found.empty() || !gtk_widget_get_mapped(widget)) {
      return;
    }
    // The type system of GTK does not tell the application's own classes apart here; the cast on
    // the C++ wrapper does.
    auto* toast = dynamic_cast<ToastNotification*>(Glib::wrap(widget));
    if (toast == nullptr) {
      return;
    }
    const auto rect = inToplevel(widget);
    if (rect && rect->get_width() > 0 && rect->get_height() > 0 && meet(*rect, area)) {
      found = "a toast: " + toast->toast().message;
    }
  });
  return found;
}

// Both the mark and the opening words of a tooltip finding: tooltipOver writes it and isTooltip
// looks for it, so waitUntilCalm can tell tooltips from the rest.
constexpr const char* kTooltip = "a tooltip: ";

// A tooltip is a separate toplevel, so walking the window's tree would not reach it; the list of
// all toplevels is searched instead. The text reported is the first label's that is not empty.
std::string tooltipOver(const Gdk::Rectangle& screenArea) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    if (window->get_mapped() && window->get_type_hint() == Gdk::WINDOW_TYPE_HINT_TOOLTIP) {
      const auto rect = onScreen(GTK_WIDGET(window->gobj()));
      if (rect && meet(*rect, screenArea)) {
        std::string text;
        walk(GTK_WIDGET(window->gobj()), [&](GtkWidget* widget) {
          if (GTK_IS_LABEL(widget) && text.empty()) {
            text = gtk_label_get_text(GTK_LABEL(widget));
          }
        });
        return kTooltip + text;
      }
    }
  }
  return {};
}

bool isTooltip(const std::string& going) {
  return going.starts_with(kTooltip);
}

// Looks through the whole window, not just the part to be measured, and reports the first movement
// in tree order.
std::string transitionIn(GtkWidget* top) {
  std::string found;
  walk(top, [&](GtkWidget* widget) {
    if (!found.empty() || !gtk_widget_get_mapped(widget)) {
      return;
    }
    if (GTK_IS_STACK(widget) && gtk_stack_get_transition_running(GTK_STACK(widget))) {
      found = "a page transition";
    } else if (GTK_IS_REVEALER(widget) && gtk_revealer_get_child_revealed(GTK_REVEALER(widget)) !=
                                              gtk_revealer_get_reveal_child(GTK_REVEALER(widget))) {
      found = "a revealer";
    } else if (auto* slide = dynamic_cast<DrawerSlide*>(Glib::wrap(widget))) {
      // The position is compared with its end as well as the moving flag, so a panel that stands
      // at 0.4 while not moving still counts as under way. Closing ends at 0, opening at 1.
      const double target = slide->closing() ? 0 : 1;
      if (slide->moving() || slide->shown() != target) {
        found = "a side panel sliding";
      }
    }
  });
  return found;
}

// What a measurement of `root` reads, as it is drawn now: the areas and a
// digest of their pixels.
std::vector<std::uint64_t> readArea(Gtk::Widget& root) {
  const std::vector<Gdk::Rectangle> areas = measuredAreas(root);
  const auto surface = drawToplevelOf(root);
  const unsigned char* data = surface->get_data();
  const int stride = surface->get_stride();
  std::vector<std::uint64_t> read;
  read.reserve(areas.size() * 2);
  for (const Gdk::Rectangle& area : areas) {
    // An area may reach past the surface, so it is cut to it before any byte is read: x -5 with
    // width 20 reads columns 0 to 14. One wholly outside reads nothing and keeps the starting
    // digest.
    const int left = std::max(0, area.get_x());
    const int top = std::max(0, area.get_y());
    const int right = std::min(surface->get_width(), area.get_x() + area.get_width());
    const int bottom = std::min(surface->get_height(), area.get_y() + area.get_height());
    // FNV-1a over the rows.
    std::uint64_t digest = 1469598103934665603ull;
    for (int y = top; y < bottom; ++y) {
      // Rows are found by the stride, which may be longer than the four bytes per pixel that are
      // digested.
      const unsigned char* row = data + y * stride;
      for (int x = left * 4; x < right * 4; ++x) {
        digest = (digest ^ row[x]) * 1099511628211ull;
      }
    }
    // The place and size are packed into one number, 16 bits each, so an area that moved counts as
    // a change even when its pixels are alike: x 1, y 2, width 3, height 4 give
    // 0x0001000200030004.
    read.push_back((static_cast<std::uint64_t>(area.get_x()) << 48) ^
                   (static_cast<std::uint64_t>(area.get_y()) << 32) ^
                   (static_cast<std::uint64_t>(area.get_width()) << 16) ^
                   static_cast<std::uint64_t>(area.get_height()));
    read.push_back(digest);
  }
  return read;
}

// Screen coordinates of the pointer, or (-1, -1) when there is no seat or no pointer device.
std::pair<int, int> pointerOnScreen() {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  int x = -1;
  int y = -1;
  if (GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr) {
    gdk_device_get_position(pointer, nullptr, &x, &y);
  }
  return {x, y};
}

}  // namespace

// Reports one thing at a time, toast before tooltip before transition, so an answer does not rule
// out that something else is going on behind it. A widget without a place on screen also gets a
// non-empty answer, which keeps waitUntilCalm waiting.
std::string passingOver(Gtk::Widget& root) {
  GtkWidget* top = gtk_widget_get_toplevel(root.gobj());
  const auto area = inToplevel(root.gobj());
  const auto screenArea = onScreen(root.gobj());
  if (!area || !screenArea) {
    return "not on screen";
  }
  if (std::string toast = toastOver(top, *area); !toast.empty()) {
    return toast;
  }
  if (std::string tooltip = tooltipOver(*screenArea); !tooltip.empty()) {
    return tooltip;
  }
  return transitionIn(top);
}

std::string movingIn(Gtk::Widget& root) {
  return transitionIn(gtk_widget_get_toplevel(root.gobj()));
}

// Collects the rectangles to keep clear of, then tries points 20 pixels apart from the bottom
// right corner, leftwards and then upwards, and takes the first free one.
void parkPointer(Gtk::Widget& root) {
  GtkWidget* top = gtk_widget_get_toplevel(root.gobj());
  std::vector<Gdk::Rectangle> avoid = measuredAreas(root);
  const int width = gtk_widget_get_allocated_width(top);
  const int height = gtk_widget_get_allocated_height(top);
  walk(top, [&](GtkWidget* widget) {
    if (widget == top || !gtk_widget_get_mapped(widget)) {
      return;
    }
    const auto rect = inToplevel(widget);
    if (!rect) {
      return;
    }
    // An event box as large as a good part of the window is a frame that
    // hears clicks (the view, a drag area), not a control under a hand.
    const bool control = GTK_IS_EVENT_BOX(widget)
                             ? rect->get_width() * rect->get_height() < width * height / 4
                             : GTK_IS_BUTTON(widget) || GTK_IS_ENTRY(widget) ||
                                   GTK_IS_COMBO_BOX(widget) || GTK_IS_SWITCH(widget) ||
                                   GTK_IS_TEXT_VIEW(widget) || GTK_IS_MENU_ITEM(widget);
    // In an 800 by 600 window the limit is 120000 square pixels: a 200 by 100 event box is
    // avoided, a 400 by 300 one is not. A widget with a tooltip is avoided whatever its kind.
    if (control || gtk_widget_get_has_tooltip(widget)) {
      avoid.push_back(*rect);
    }
  });
  constexpr int kStep = 20;
  for (int y = height - kStep / 2; y > 0; y -= kStep) {
    for (int x = width - kStep / 2; x > 0; x -= kStep) {
      // A 5 by 5 square around the point, so the pointer keeps two pixels away from its
      // neighbours.
      const Gdk::Rectangle spot(x - 2, y - 2, 5, 5);
      if (std::none_of(avoid.begin(), avoid.end(),
                       [&](const Gdk::Rectangle& rect) { return meet(rect, spot); })) {
        int originX = 0;
        int originY = 0;
        gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
        // Already resting there: a move to where the pointer stands never
        // reports that it arrived.
        if (pointerOnScreen() != std::pair{originX + x, originY + y}) {
          xdotool(mouseMoveTo({originX + x, originY + y}));
          settleWithXServer();
        }
        return;
      }
    }
  }
}

// Each round waits for the widgets to be quiet, draws a frame and compares its reading with the
// one before. Whatever disturbs a round starts the next one within the same deadline.
bool waitUntilCalm(const std::function<Gtk::Widget*()>& root, std::string* why,
                   std::chrono::milliseconds guard) {
  const auto until = std::chrono::steady_clock::now() + guard;
  // Time left to the one deadline that all waits share, never below zero.
  auto left = [&] {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(
                        until - std::chrono::steady_clock::now()));
  };
  std::string going;
  std::optional<std::vector<std::uint64_t>> last;
  int still = 0;
  // With PDV_CALM_TRACE naming a file that can be opened, the steps are appended there with their
  // times; otherwise mark does nothing.
  const char* tracePath = std::getenv("PDV_CALM_TRACE");
  FILE* traceFile = tracePath != nullptr ? std::fopen(tracePath, "a") : nullptr;
  const bool trace = traceFile != nullptr;
  auto t0 = std::chrono::steady_clock::now();
  auto mark = [&](const std::string& what) {
    if (trace) {
      std::fprintf(traceFile, "[calm] %lld ms %s\n", (long long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count(), what.c_str());
    }
  };
  while (left().count() > 0) {
    mark("round going=" + going);
    if (trace) std::fflush(traceFile);
    // What says itself when it is over is awaited by that; a tooltip goes
    // when the pointer leaves what it belongs to.
    const bool quiet = pumpUntil(
        [&] {
          // Looked up on each poll, since the widget may be rebuilt meanwhile; null counts as
          // something to wait for.
          Gtk::Widget* shown = root();
          going = shown != nullptr ? passingOver(*shown) : "nothing to measure";
          return going.empty() || isTooltip(going);
        },
        left());
    if (!quiet) {
      break;
    }
    Gtk::Widget* shown = root();
    if (isTooltip(going)) {
      parkPointer(*shown);
      if (!pumpUntil(
              [&] {
                Gtk::Widget* now = root();
                return now == nullptr || !isTooltip(passingOver(*now));
              },
              left())) {
        going += " (stays where the pointer rests)";
        break;
      }
      // passingOver named the tooltip alone, so a transition behind it has yet to be asked for.
      continue;
    }
    mark("quiet");
    drawOneFrame(GTK_WIDGET(gtk_widget_get_toplevel(shown->gobj())));
    mark("frame");
    // Things can change while the frame is drawn, so the widget is looked up and checked again
    // before its pixels are read.
    shown = root();
    if (shown == nullptr || !passingOver(*shown).empty()) {
      // Readings from before a disturbance must not count towards the run of equal ones.
      still = 0;
      last.reset();
      continue;
    }
    std::vector<std::uint64_t> read = readArea(*shown);
    mark("read " + std::to_string(read.size()));
    // With readings A, B, B, B the second replaces A, the third and fourth match it, and the
    // fourth returns true.
    if (last && read == *last) {
      if (++still >= kStillComparisons) {
        return true;
      }
    } else {
      still = 0;
      last = std::move(read);
      going = "the drawing still changes";
    }
  }
  // `why` is written on failure only. `going` is empty when time ran out with nothing passing
  // over, which leaves the drawing as the reason.
  if (why != nullptr) {
    *why = going.empty() ? "the drawing still changes" : going;
  }
  return false;
}

}  // namespace pdv::test
