#include "ui/widgets/split_action_button.h"

#include <algorithm>

#include "core/theme/app_palette.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

SplitMenuAnchor splitMenuAnchor(int left, int top, int right, int /*bottom*/, std::size_t entries) {
  const int menuHeight = 48 * static_cast<int>(entries) + 16;
  return SplitMenuAnchor{left, top - menuHeight - 8, right, top - 8};
}

int splitActionButtonHeight(int densityStep) {
  return std::clamp(52 + 4 * densityStep, 36, 52);
}

SplitActionButton::SplitActionButton(const std::string& label, const std::string& iconName,
                                     std::function<void()> onPressed,
                                     std::vector<SplitAction> actions, bool loading,
                                     int densityStep)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      onPressed_(std::move(onPressed)),
      actions_(std::move(actions)),
      loading_(loading),
      label_(label) {
  const std::string primary = argbToCss(AppPalette::accent);
  set_size_request(-1, splitActionButtonHeight(densityStep));
  setWidgetStyle(*this, "box { background-color: " + primary + "; border-radius: 8px; }");
  const std::string flat =
      "button { background: none; border: none; box-shadow: none; color: #FFFFFF; "
      "min-height: 0; ";
  setWidgetStyle(main_, flat + "padding: 0 24px; }");
  setWidgetStyle(trigger_, flat + "padding: 0; min-width: 36px; }");

  icon_.set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  icon_.set_pixel_size(18);
  spinner_ = std::make_unique<InlineLoadingIcon>(18, AppPalette::white);
  iconSlot_.add(icon_, "icon");
  iconSlot_.add(*spinner_, "loading");
  label_.get_style_context()->add_class("label-large");
  setWidgetStyle(label_, "label { color: #FFFFFF; font-weight: 500; }");
  // The main action is read before it is pressed: never cut ("Pro…").
  label_.set_xalign(0);
  mainRow_.pack_start(iconSlot_, false, false);
  mainRow_.pack_start(label_, true, true);
  main_.add(mainRow_);

  setWidgetStyle(divider_, "box { background-color: " + argbToCss(AppPalette::white, 30) +
                               "; min-width: 1px; }");
  divider_.set_size_request(1, -1);

  triggerIcon_.set_from_icon_name("go-up-symbolic", Gtk::ICON_SIZE_BUTTON);
  trigger_.add(triggerIcon_);
  setIconTooltip(trigger_, "Mais opções");
  trigger_.set_size_request(36, -1);

  pack_start(main_, true, true);
  pack_start(divider_, false, false);
  pack_start(trigger_, false, false);

  main_.signal_clicked().connect([this] {
    if (!loading_ && onPressed_) {
      onPressed_();
    }
  });
  trigger_.signal_clicked().connect([this] { openMenu(); });
  showIcon();
}

void SplitActionButton::setLoading(bool loading) {
  loading_ = loading;
  showIcon();
}

void SplitActionButton::showIcon() {
  iconSlot_.set_visible_child(loading_ ? "loading" : "icon");
  main_.set_sensitive(!loading_);
  trigger_.set_sensitive(!loading_);
}

bool SplitActionButton::openMenu() {
  if (loading_) {
    return false;
  }
  menu_ = std::make_unique<Gtk::Menu>();
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    auto* item = Gtk::manage(new Gtk::MenuItem());
    auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12));
    auto* icon = Gtk::manage(new Gtk::Image());
    icon->set_from_icon_name(actions_[i].iconName, Gtk::ICON_SIZE_MENU);
    row->pack_start(*icon, false, false);
    row->pack_start(*Gtk::manage(new Gtk::Label(actions_[i].label)), false, false);
    item->add(*row);
    item->set_size_request(-1, 48);
    item->signal_activate().connect([this, i] {
      if (actions_[i].onSelected) {
        actions_[i].onSelected();
      }
    });
    menu_->append(*item);
  }
  menu_->show_all();
  auto window = get_window();
  if (window && get_toplevel()) {
    int x = 0;
    int y = 0;
    translate_coordinates(*get_toplevel(), 0, 0, x, y);
    const SplitMenuAnchor anchor = splitMenuAnchor(x, y, x + get_allocated_width(),
                                                   y + get_allocated_height(), actions_.size());
    const Gdk::Rectangle rect(anchor.left, anchor.top, anchor.right - anchor.left,
                              anchor.bottom - anchor.top);
    menu_->set_size_request(get_allocated_width(), -1);
    menu_->popup_at_rect(get_toplevel()->get_window(), rect, Gdk::GRAVITY_NORTH_WEST,
                         Gdk::GRAVITY_NORTH_WEST, nullptr);
  }
  return true;
}

}  // namespace pdv
