#include "pdv/pages/developer/developer_parts.h"

#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

std::string markupEscaped(const std::string& text) {
  return Glib::Markup::escape_text(text);
}

std::string markupColour(Argb colour) {
  return argbToHex(colour);
}

void styleDeveloperList(Gtk::TreeView& list) {
  setWidgetStyle(list, "treeview:selected { background-color: " +
                           argbToCss(AppPalette::accent, 30) + "; color: inherit; }");
}

bool developerWideAt(Gtk::Widget& screen, const Gtk::Allocation& allocation) {
  Gtk::Widget* top = screen.get_toplevel();
  const int width = top != nullptr && top->get_is_toplevel() ? top->get_allocated_width()
                                                             : allocation.get_width();
  return developerWideLayout(width);
}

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

Gtk::Label* developerDetailHint(const std::string& text, const char* name) {
  auto* hint = makeLabel(text, {"body-medium"});
  hint->set_name(name);
  hint->set_halign(Gtk::ALIGN_CENTER);
  hint->set_valign(Gtk::ALIGN_CENTER);
  hint->set_vexpand(true);
  styleWidget(*hint, "color: " + argbToCss(AppPalette::mutedText) + ";");
  return hint;
}

Gtk::Widget* developerDot(Argb colour, int pixels) {
  auto* dot = Gtk::make_managed<Gtk::Box>();
  dot->set_size_request(pixels, pixels);
  dot->set_valign(Gtk::ALIGN_CENTER);
  styleWidget(*dot, "background-color: " + argbToCss(colour) +
                        "; border-radius: " + std::to_string(pixels) +
                        "px; min-width: " + std::to_string(pixels) +
                        "px; min-height: " + std::to_string(pixels) + "px;");
  return dot;
}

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
  styleWidget(*label, "color: " + argbToCss(colour) + "; font-size: " +
                          std::to_string(fontPixels) + "px; font-weight: 500;");
  pill->pack_start(*label, false, false);
  return pill;
}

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
    badge->set_no_show_all(true);
    styleWidget(*badge, "color: " + argbToCss(tabs_[i].colour) +
                            "; font-size: 11px; font-weight: bold; background-color: " +
                            argbToCss(tabs_[i].colour, 20) +
                            "; border-radius: 999px; padding: 0 6px;");
    row->pack_start(*badge, false, false);
    button->add(*row);
    const int index = static_cast<int>(i);
    button->signal_clicked().connect([this, index] {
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

void DeveloperTabStrip::setBadge(int index, const std::string& text) {
  Gtk::Label* badge = badges_.at(static_cast<std::size_t>(index));
  badge->set_text(text);
  badge->set_visible(!text.empty());
}

std::string DeveloperTabStrip::badgeText(int index) const {
  Gtk::Label* badge = badges_.at(static_cast<std::size_t>(index));
  return badge->get_visible() ? std::string(badge->get_text()) : std::string();
}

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
    css += on ? argbToCss(AppPalette::accent) : std::string("transparent");
    css += ";";
    if (on) {
      css += " font-weight: bold;";
    }
    styleWidget(*buttons_[i], css);
  }
}

}  // namespace pdv
