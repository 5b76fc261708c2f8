#pragma once
// Pieces the developer screens share: coloured pills, tab strips with count
// badges, boxed monospace text, and the wide/narrow split at 800 px.

#include <gtkmm.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
