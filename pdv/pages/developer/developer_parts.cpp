/*
 * Holds the pieces that list-and-detail screens are built from: width tracking, the split grid, a
 * full-size page for narrow windows, small styled widgets and a tab strip. DeveloperListDetail
 * ties the first ones together: when wide, the detail sits beside the list, and when narrow,
 * openPage puts it on the stack's "page" child until closePage. Its pageOpen_ flag decides which
 * of the two places owns the current detail, so it has to change before the detail is rebuilt.
 * Widgets that are replaced go through discardDeveloperChildren.
 */
#include "pdv/pages/developer/developer_parts.h"

#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_disposal.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

// For text placed inside Pango markup: "<b>" becomes "&lt;b&gt;" and is shown as typed.
std::string markupEscaped(const std::string& text) {
  return Glib::Markup::escape_text(text);
}

std::string markupColour(Argb colour) {
  return argbToHex(colour);
}

// Keeps the text colour of a selected row as it is, so colours set for the row stay readable on
// the tinted background.
void styleDeveloperList(Gtk::TreeView& list) {
  setWidgetStyle(list, "treeview:selected { background-color: " +
                           argbToCss(AppPalette::accent, 30) + "; color: inherit; }");
}

bool developerWideAt(Gtk::Widget& screen, const Gtk::Allocation& allocation) {
  // get_toplevel returns the highest ancestor even when that is no window, as for a screen not yet
  // placed in one. Then the screen's own allocation is used instead of the window's width.
  Gtk::Widget* top = screen.get_toplevel();
  const int width = top != nullptr && top->get_is_toplevel() ? top->get_allocated_width()
                                                             : allocation.get_width();
  return developerWideLayout(width);
}

// Places the list and the detail in a five-column grid, 2 to 3 when wide and the list alone when
// narrow. Both are removed first, so it can be called repeatedly; they must be either unparented
// or children of this very grid. When narrow, the detail is left without a parent, so it must be
// kept alive by something other than the grid.
void attachDeveloperSplit(Gtk::Grid& grid, Gtk::Widget& list, Gtk::Widget& detail, bool wide) {
  if (list.get_parent() != nullptr) {
    grid.remove(list);
  }
  if (detail.get_parent() != nullptr) {
    grid.remove(detail);
  }
  if (wide) {
    grid.attach(list, 0, 0, 2, 1);
    grid.attach(detail, 2, 0, 3, 1);
  } else {
    grid.attach(list, 0, 0, 5, 1);
  }
  grid.show_all();
}

// Calls `apply` once per change of the wide state, outside the current allocation. Repeated
// allocations on the same side of the limit return early.
void followDeveloperWidth(Gtk::Widget& screen, const Gtk::Allocation& allocation,
                          std::optional<bool>& measured, AliveToken::Guard guard,
                          std::function<void(bool)> apply) {
  const bool wide = developerWideAt(screen, allocation);
  // An empty optional equals neither true nor false, so the first measurement always goes through.
  if (measured == wide) {
    return;
  }
  // Recorded before the idle callback runs, so further allocations in the meantime do not queue
  // the same change again.
  measured = wide;
  Glib::signal_idle().connect_once([wide, guard = std::move(guard), apply = std::move(apply)] {
    // The screen may be destroyed between scheduling and running; `apply` is then not called.
    if (guard.alive()) {
      apply(wide);
    }
  });
}

Gtk::Label* developerDetailHint(const std::string& text, const char* name) {
  auto* hint = makeLabel(text, {"body-medium"});
  hint->set_name(name);
  hint->set_halign(Gtk::ALIGN_CENTER);
  hint->set_valign(Gtk::ALIGN_CENTER);
  hint->set_vexpand(true);
  styleWidget(*hint, "color: " + argbToCss(AppPalette::mutedText) + ";");
  return hint;
}

// Empties a container without deleting the children on the spot. closePage gets here from the
// clicked signal of the back button, which is itself inside the page being emptied. get_children
// returns a copy of the list, so the loop does not depend on the container staying unchanged.
void discardDeveloperChildren(Gtk::Container& box) {
  for (Gtk::Widget* child : box.get_children()) {
    discardWidgetLater(child);
  }
}

void frameDeveloperDetail(Gtk::ScrolledWindow& pane, Gtk::Box& column) {
  pane.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  column.set_margin_top(16);
  column.set_margin_bottom(16);
  column.set_margin_start(16);
  column.set_margin_end(16);
  pane.add(column);
}

// Wires a list to its scroller and model. onTap receives only the top-level row number, so the
// model has to be flat for that number to identify a row.
void setUpDeveloperList(Gtk::ScrolledWindow& scroll, Gtk::TreeView& list, const char* name,
                        const Glib::RefPtr<Gtk::TreeModel>& model,
                        std::function<void(std::size_t)> onTap) {
  list.set_model(model);
  list.set_name(name);
  styleDeveloperList(list);
  list.set_headers_visible(false);
  list.set_activate_on_single_click(true);
  list.signal_row_activated().connect(
      [onTap = std::move(onTap)](const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn*) {
        if (!path.empty()) {
          onTap(static_cast<std::size_t>(path[0]));
        }
      });
  scroll.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll.add(list);
  scroll.set_vexpand(true);
}

// Fills the stack with its four children: "loading", "empty", the content under the caller's name,
// and "page", which DeveloperListDetail::openPage switches to by that name.
void fillDeveloperBody(Gtk::Stack& stack, Gtk::Widget& empty, Gtk::Grid& content,
                       const char* contentName, Gtk::Box& detailPane, Gtk::Box& page) {
  detailPane.set_hexpand(true);
  styleWidget(detailPane, "border-left: 1px solid alpha(currentColor, 0.12);");
  content.set_column_homogeneous(true);
  content.set_vexpand(true);
  auto* loading = Gtk::make_managed<Gtk::Box>();
  auto* ring = Gtk::make_managed<CorvelLoading>();
  ring->set_halign(Gtk::ALIGN_CENTER);
  ring->set_valign(Gtk::ALIGN_CENTER);
  ring->start();
  loading->pack_start(*ring, true, true);
  stack.add(*loading, "loading");
  stack.add(empty, "empty");
  stack.add(content, contentName);
  stack.add(page, "page");
  stack.set_vexpand(true);
}

// Builds a bar with a back button and the title, then a separator and the detail below. It only
// appends, so the page has to be emptied first, and neither the title nor the detail may already
// have a parent.
void fillDeveloperPage(Gtk::Box& page, const char* backName, Gtk::Widget& title,
                       Gtk::Widget& detail, std::function<void()> onBack) {
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->set_margin_start(8);
  bar->set_margin_top(8);
  bar->set_margin_bottom(8);
  auto* back = Gtk::make_managed<Gtk::Button>();
  back->set_name(backName);
  back->set_relief(Gtk::RELIEF_NONE);
  back->add(*makeIcon("go-previous-symbolic", 20));
  setAccessibleName(*back, "Voltar");
  back->signal_clicked().connect(std::move(onBack));
  bar->pack_start(*back, false, false);
  bar->pack_start(title, true, true);
  page.pack_start(*bar, false, false);
  page.pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  detail.set_vexpand(true);
  page.pack_start(detail, true, true);
  // Also makes the page itself visible, which a stack child must be before the stack can switch to
  // it.
  page.show_all();
}

// Only keeps references and callbacks: the widgets must outlive this object, and the list and pane
// are not in the grid until relayout runs.
DeveloperListDetail::DeveloperListDetail(Gtk::Stack& stack, Gtk::Grid& content, Gtk::Widget& list,
                                         Gtk::Box& pane, Gtk::Box& page, Hint hint,
                                         std::function<Gtk::Widget*()> selectedDetail,
                                         std::function<void()> showBody)
    : stack_(stack),
      content_(content),
      list_(list),
      pane_(pane),
      page_(page),
      hint_(std::move(hint)),
      selectedDetail_(std::move(selectedDetail)),
      showBody_(std::move(showBody)) {}

// Switches between the two layouts. wide_ changes first, because closePage and showDetail both
// depend on it. Going wide closes an open page, and its detail is built anew beside the list.
void DeveloperListDetail::setWide(bool wide) {
  if (wide == wide_) {
    return;
  }
  wide_ = wide;
  if (wide_ && pageOpen_) {
    closePage();
  }
  relayout();
  showDetail();
}

void DeveloperListDetail::relayout() {
  attachDeveloperSplit(content_, list_, pane_, wide_);
}

// Rebuilds the detail beside the list. It does nothing while a page is open, since detail_ then
// points at the page's widget. When narrow, the pane is just emptied and detail_ stays null.
void DeveloperListDetail::showDetail() {
  if (pageOpen_) {
    return;
  }
  discardDeveloperChildren(pane_);
  detail_ = nullptr;
  if (!wide_) {
    return;
  }
  detail_ = selectedDetail_();
  // No widget from the callback means nothing is selected, and the hint takes its place; detail_
  // stays null then.
  if (detail_ != nullptr) {
    detail_->set_vexpand(true);
    pane_.pack_start(*detail_, true, true);
  } else {
    pane_.pack_start(*developerDetailHint(hint_.text, hint_.name), true, true);
  }
  pane_.show_all();
}

// Shows a detail as a full page. The old page is emptied before the new one is built, and the
// stack switches last, once the page is filled and visible. The back button keeps a pointer to
// this object.
void DeveloperListDetail::openPage(const char* backName, Gtk::Widget& title, Gtk::Widget& detail) {
  discardDeveloperChildren(page_);
  detail_ = &detail;
  fillDeveloperPage(page_, backName, title, detail, [this] { closePage(); });
  pageOpen_ = true;
  stack_.set_visible_child("page");
}

void DeveloperListDetail::closePage() {
  if (!pageOpen_) {
    return;
  }
  // Cleared before showDetail, which would otherwise return at once and leave the pane without its
  // detail.
  pageOpen_ = false;
  discardDeveloperChildren(page_);
  detail_ = nullptr;
  showBody_();
  showDetail();
}

Gtk::Widget* developerDot(Argb colour, int pixels) {
  auto* dot = Gtk::make_managed<Gtk::Box>();
  dot->set_size_request(pixels, pixels);
  dot->set_valign(Gtk::ALIGN_CENTER);
  // A radius as large as the whole side is more than half of it, so the square is drawn as a
  // circle: 8 pixels wide with a radius of 8.
  styleWidget(*dot, "background-color: " + argbToCss(colour) + "; border-radius: " +
                        std::to_string(pixels) + "px; min-width: " + std::to_string(pixels) +
                        "px; min-height: " + std::to_string(pixels) + "px;");
  return dot;
}

// `leading` may be null, and then the pill holds only its text. The radius is far larger than the
// pill's height, which gives it fully round ends.
Gtk::Box* developerPill(const std::string& text, Argb colour, Gtk::Widget* leading,
                        int fontPixels) {
  auto* pill = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  pill->set_valign(Gtk::ALIGN_CENTER);
  styleWidget(*pill, "background-color: " + argbToCss(colour, 10) + "; border: 1px solid " +
                         argbToCss(colour, 30) + "; border-radius: 999px; padding: 2px 10px;");
  if (leading != nullptr) {
    pill->pack_start(*leading, false, false);
  }
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_name("pill-text");
  styleWidget(*label, "color: " + argbToCss(colour) + "; font-size: " + std::to_string(fontPixels) +
                          "px; font-weight: 500;");
  pill->pack_start(*label, false, false);
  return pill;
}

// `tint` colours the border and the background, `colour` only the text. Without a tint the border
// is grey and the background transparent; without a colour the text keeps the theme's.
Gtk::Widget* developerTextBox(const std::string& text, int fontPixels, std::optional<Argb> colour,
                              std::optional<Argb> tint) {
  auto* frame = Gtk::make_managed<Gtk::Box>();
  const Argb border = tint.value_or(AppPalette::mutedGrey);
  styleWidget(*frame, "border: 1px solid " + argbToCss(border, 30) + "; border-radius: 8px; " +
                          "padding: 12px; background-color: " +
                          (tint ? argbToCss(*tint, 10) : std::string("transparent")) + ";");
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_selectable(true);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label->set_xalign(0);
  label->set_yalign(0);
  std::string css = "font-family: monospace; font-size: " + std::to_string(fontPixels) + "px;";
  if (colour) {
    css += " color: " + argbToCss(*colour) + ";";
  }
  styleWidget(*label, css);
  frame->pack_start(*label, true, true);
  return frame;
}

// Builds one button and one badge per tab. tabs_, buttons_ and badges_ share the same index, which
// setBadge, badgeText and restyle rely on. A prefix of "tab-" names the second button "tab-1" and
// its badge "tab-1-badge".
DeveloperTabStrip::DeveloperTabStrip(const std::string& prefix, std::vector<Tab> tabs,
                                     std::function<void(int)> onSelect)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      tabs_(std::move(tabs)),
      onSelect_(std::move(onSelect)) {
  set_size_request(-1, 48);
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name(prefix + std::to_string(i));
    button->set_relief(Gtk::RELIEF_NONE);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    row->set_halign(Gtk::ALIGN_CENTER);
    auto* label = Gtk::make_managed<Gtk::Label>(tabs_[i].label);
    row->pack_start(*label, false, false);
    auto* badge = Gtk::make_managed<Gtk::Label>();
    badge->set_name(prefix + std::to_string(i) + "-badge");
    // Keeps a show_all on any parent from revealing empty badges; setBadge alone decides whether
    // one is seen.
    badge->set_no_show_all(true);
    styleWidget(*badge, "color: " + argbToCss(tabs_[i].colour) +
                            "; font-size: 11px; font-weight: bold; background-color: " +
                            argbToCss(tabs_[i].colour, 20) +
                            "; border-radius: 999px; padding: 0 6px;");
    row->pack_start(*badge, false, false);
    button->add(*row);
    const int index = static_cast<int>(i);
    button->signal_clicked().connect([this, index] {
      // A click on the current tab is ignored. Otherwise the strip is updated first, so onSelect_
      // already sees the new selection.
      if (index != selected_) {
        select(index);
        if (onSelect_) {
          onSelect_(index);
        }
      }
    });
    pack_start(*button, true, true);
    buttons_.push_back(button);
    badges_.push_back(badge);
  }
  restyle();
}

// An empty text hides the badge. An index outside the tabs, negative ones included, makes at()
// throw.
void DeveloperTabStrip::setBadge(int index, const std::string& text) {
  Gtk::Label* badge = badges_.at(static_cast<std::size_t>(index));
  badge->set_text(text);
  badge->set_visible(!text.empty());
}

std::string DeveloperTabStrip::badgeText(int index) const {
  Gtk::Label* badge = badges_.at(static_cast<std::size_t>(index));
  return badge->get_visible() ? std::string(badge->get_text()) : std::string();
}

// Changes the marked tab without calling onSelect_, so code can set the tab without starting the
// click handling. An index that matches no tab leaves none marked.
void DeveloperTabStrip::select(int index) {
  selected_ = index;
  restyle();
}

void DeveloperTabStrip::restyle() {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const bool on = static_cast<int>(i) == selected_;
    // Appended to one string rather than chained with + on temporaries: for
    // that chain GCC 12 at -O2 reports a copy past the end of a string
    // (-Warray-bounds, a false alarm inside the moving string's copy).
    std::string css = "border-radius: 0; box-shadow: none; border-bottom: 2px solid ";
    // The other tabs keep a transparent border of the same 2 pixels, so the buttons do not change
    // height when the selection moves.
    css += on ? argbToCss(AppPalette::accent) : std::string("transparent");
    css += ";";
    if (on) {
      css += " font-weight: bold;";
    }
    styleWidget(*buttons_[i], css);
  }
}

}  // namespace pdv
