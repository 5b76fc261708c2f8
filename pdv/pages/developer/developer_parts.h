#pragma once
// Pieces the developer screens share: coloured pills, tab strips with count
// badges, boxed monospace text, and the wide/narrow split at 800 px.

#include <gtkmm.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "core/theme/app_palette.h"

namespace pdv {

// Wider than this the screens show list and detail side by side.
inline constexpr int kDeveloperNarrowWidth = 800;
inline bool developerWideLayout(int width) {
  return width > kDeveloperNarrowWidth;
}

// Whether `screen` shows list and detail side by side: decided on the
// window's width (the screen's own while it has no window).
bool developerWideAt(Gtk::Widget& screen, const Gtk::Allocation& allocation);
// Follows the window's width through a screen's allocations: when it
// crosses the wide/narrow line (`measured` keeps the last side seen),
// `apply` runs with the new side once the allocation is over, since it
// changes children, and only while `guard` lives.
void followDeveloperWidth(Gtk::Widget& screen, const Gtk::Allocation& allocation,
                          std::optional<bool>& measured, AliveToken::Guard guard,
                          std::function<void(bool)> apply);
// Puts `list` and `detail` side by side (two fifths and three) when wide,
// the list alone across the grid when narrow.
void attachDeveloperSplit(Gtk::Grid& grid, Gtk::Widget& list, Gtk::Widget& detail, bool wide);
// The muted line a detail pane shows while nothing is selected.
Gtk::Label* developerDetailHint(const std::string& text, const char* name);

// Takes the children out of `box` now and deletes them once the handlers
// running meanwhile are done (see discardWidgetLater).
void discardDeveloperChildren(Gtk::Container& box);
// A detail pane: `column` with 16 px around it, scrolled up and down.
void frameDeveloperDetail(Gtk::ScrolledWindow& pane, Gtk::Box& column);
// A list screen's list: `model` in `list`, named `name`, the selected row
// marked as the other lists mark it, scrolled up and down in `scroll`; one
// click on a row runs `onTap` with the row's index.
void setUpDeveloperList(Gtk::ScrolledWindow& scroll, Gtk::TreeView& list, const char* name,
                        const Glib::RefPtr<Gtk::TreeModel>& model,
                        std::function<void(std::size_t)> onTap);
// The states of a list screen's body, as the children of `stack`:
// "loading" (a ring), "empty", `content` (named `contentName`: the list,
// with the detail pane `detailPane` beside it when wide) and "page", the
// narrow layout's detail page.
void fillDeveloperBody(Gtk::Stack& stack, Gtk::Widget& empty, Gtk::Grid& content,
                       const char* contentName, Gtk::Box& detailPane, Gtk::Box& page);
// The narrow layout's detail page: a bar with a back button (named
// `backName`, running `onBack`) and `title`, a rule, then `detail` filling
// the rest.
void fillDeveloperPage(Gtk::Box& page, const char* backName, Gtk::Widget& title,
                       Gtk::Widget& detail, std::function<void()> onBack);

// The list/detail flow of the list screens. Wide, the list and the chosen
// item's detail stand side by side; narrow, the list fills the screen and a
// tap opens the detail as a page of its own, with a back button. The screen
// owns the widgets (see fillDeveloperBody); this decides which of them shows.
class DeveloperListDetail {
 public:
  struct Hint {
    std::string text;
    const char* name;
  };
  // `selectedDetail` builds the chosen item's detail, or answers nullptr
  // when nothing is chosen (the pane then shows `hint`); `showBody` shows
  // the body's state once the narrow page is gone.
  DeveloperListDetail(Gtk::Stack& stack, Gtk::Grid& content, Gtk::Widget& list, Gtk::Box& pane,
                      Gtk::Box& page, Hint hint, std::function<Gtk::Widget*()> selectedDetail,
                      std::function<void()> showBody);

  bool wide() const { return wide_; }
  bool pageOpen() const { return pageOpen_; }
  // The detail shown beside the list or on the page, if any.
  Gtk::Widget* detail() const { return detail_; }

  void setWide(bool wide);
  void relayout();
  // Wide: the pane shows the chosen item's detail again (or the hint).
  void showDetail();
  // Narrow: `detail` on a page of its own under `title`.
  void openPage(const char* backName, Gtk::Widget& title, Gtk::Widget& detail);
  void closePage();

 private:
  Gtk::Stack& stack_;
  Gtk::Grid& content_;
  Gtk::Widget& list_;
  Gtk::Box& pane_;
  Gtk::Box& page_;
  Hint hint_;
  std::function<Gtk::Widget*()> selectedDetail_;
  std::function<void()> showBody_;
  Gtk::Widget* detail_ = nullptr;
  bool wide_ = true;
  bool pageOpen_ = false;
};

// A pill: `text` in `colour` on the colour at 10 % with a border at 30 %,
// with an optional leading widget (a dot, a spinner, an icon).
Gtk::Box* developerPill(const std::string& text, Argb colour, Gtk::Widget* leading = nullptr,
                        int fontPixels = 12);
// A small round dot in `colour`.
Gtk::Widget* developerDot(Argb colour, int pixels = 8);
// Selectable monospace text in a bordered box (tinted by `tint` when given).
Gtk::Widget* developerTextBox(const std::string& text, int fontPixels,
                              std::optional<Argb> colour = std::nullopt,
                              std::optional<Argb> tint = std::nullopt);
// The selected row on the accent colour at 30 %, as the other lists mark it.
void styleDeveloperList(Gtk::TreeView& list);
// Pango markup-escaped text.
std::string markupEscaped(const std::string& text);
// "#RRGGBB" of a colour, for markup.
std::string markupColour(Argb colour);

// A row of tabs, each a label and a count badge (hidden when its text is
// empty); the selected tab is underlined. Tabs are named `prefix` + index.
class DeveloperTabStrip : public Gtk::Box {
 public:
  struct Tab {
    std::string label;
    Argb colour;
  };
  DeveloperTabStrip(const std::string& prefix, std::vector<Tab> tabs,
                    std::function<void(int)> onSelect);

  void setBadge(int index, const std::string& text);
  void select(int index);
  int selected() const { return selected_; }
  Gtk::Button& button(int index) { return *buttons_.at(static_cast<std::size_t>(index)); }
  std::string badgeText(int index) const;

 private:
  void restyle();

  std::vector<Tab> tabs_;
  std::vector<Gtk::Button*> buttons_;
  std::vector<Gtk::Label*> badges_;
  std::function<void(int)> onSelect_;
  int selected_ = 0;
};

}  // namespace pdv
