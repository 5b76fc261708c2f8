#include "pdv/pages/settings/settings_page.h"

#include "pdv/fiscal/fiscal_providers.h"
#include "pdv/pages/printing/printers_card.h"
#include "pdv/pages/settings/courier_app/courier_app_page.h"
#include "pdv/pages/settings/fiscal_card.h"
#include "pdv/pages/settings/settings_cards.h"
#include "pdv/settings/developer_mode_notifier.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/shell/chrome_watch.h"

namespace pdv {

namespace {

int minimumWidthOf(const Gtk::Widget& widget) {
  int minimum = 0;
  int natural = 0;
  widget.get_preferred_width(minimum, natural);
  return minimum;
}

int heightOf(const Gtk::Widget& widget, int width) {
  int minimum = 0;
  int natural = 0;
  widget.get_preferred_height_for_width(width, minimum, natural);
  return std::max(minimum, natural);
}

}  // namespace

SettingsColumns::SettingsColumns() {
  set_has_window(false);
  set_redraw_on_allocate(false);
}

SettingsColumns::~SettingsColumns() {
  for (Gtk::Widget* child : children_) {
    child->unparent();
  }
  children_.clear();
}

std::vector<Gtk::Widget*> SettingsColumns::shown() const {
  std::vector<Gtk::Widget*> out;
  for (Gtk::Widget* child : children_) {
    if (child->get_visible()) {
      out.push_back(child);
    }
  }
  return out;
}

std::vector<int> SettingsColumns::split(int width) const {
  const auto columns = shown();
  if (columns.size() < 2) {
    return std::vector<int>(columns.size(), width);
  }
  const int inner = std::max(0, width - kGap);
  const int leftMinimum = minimumWidthOf(*columns[0]);
  const int rightMinimum = minimumWidthOf(*columns[1]);
  int right = std::max(inner / 3, rightMinimum);
  int left = inner - right;
  if (left < leftMinimum) {
    left = leftMinimum;
    right = std::max(rightMinimum, inner - left);
  }
  return {left, right};
}

Gtk::SizeRequestMode SettingsColumns::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void SettingsColumns::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  const auto columns = shown();
  for (Gtk::Widget* column : columns) {
    minimum += minimumWidthOf(*column);
  }
  if (columns.size() > 1) {
    minimum += kGap;
  }
  natural = minimum;
}

void SettingsColumns::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                           int& natural) const {
  const auto columns = shown();
  const auto widths = split(width);
  minimum = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    minimum = std::max(minimum, heightOf(*columns[i], widths[i]));
  }
  natural = minimum;
}

void SettingsColumns::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int width = 0;
  int ignored = 0;
  get_preferred_width_vfunc(width, ignored);
  get_preferred_height_for_width_vfunc(width, minimum, natural);
}

void SettingsColumns::get_preferred_width_for_height_vfunc(int /*height*/, int& minimum,
                                                           int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void SettingsColumns::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const auto columns = shown();
  const auto widths = split(allocation.get_width());
  int x = allocation.get_x();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    Gtk::Allocation place(x, allocation.get_y(), widths[i], allocation.get_height());
    columns[i]->size_allocate(place);
    x += widths[i] + kGap;
  }
}

void SettingsColumns::forall_vfunc(gboolean /*includeInternals*/, GtkCallback callback,
                                   gpointer data) {
  const std::vector<Gtk::Widget*> children = children_;
  for (Gtk::Widget* child : children) {
    callback(child->gobj(), data);
  }
}

void SettingsColumns::on_add(Gtk::Widget* child) {
  children_.push_back(child);
  child->set_parent(*this);
}

void SettingsColumns::on_remove(Gtk::Widget* child) {
  auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) {
    return;
  }
  children_.erase(found);
  child->unparent();
  queue_resize();
}

GType SettingsColumns::child_type_vfunc() const {
  return Gtk::Widget::get_base_type();
}

SettingsPage::SettingsPage(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { watchFlags(); }) {
  set_name("SettingsPage");
  get_style_context()->add_class("pdv-page");
  pack_start(*Gtk::make_managed<AppTopBar>(container_, AppTopBarOptions{.titleText = "Ajustes"}),
             false, false);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  columns_.set_margin_top(16);
  columns_.set_margin_bottom(16);
  columns_.set_margin_start(16);
  columns_.set_margin_end(16);
  left_.set_valign(Gtk::ALIGN_START);
  right_.set_valign(Gtk::ALIGN_START);
  columns_.add(left_);
  columns_.add(right_);
  right_.set_no_show_all(true);
  scroller_.add(columns_);
  scroller_.signal_size_allocate().connect(
      sigc::mem_fun(*this, &SettingsPage::onScrollerAllocated));
  pack_start(scroller_, true, true);
  fiscal_ = watchOr(watches_, fiscalEnabledProvider, false);
  developer_ = watchOr(watches_, developerModeProvider, false);
  relayout();
  show_all();
}

SettingsPage::~SettingsPage() {
  *alive_ = false;
}

Gtk::Widget* SettingsPage::card(SettingsCardKind kind) const {
  const auto it = cards_.find(kind);
  return it == cards_.end() ? nullptr : it->second.get();
}

void SettingsPage::watchFlags() {
  const bool fiscal = watchOr(watches_, fiscalEnabledProvider, false);
  const bool developer = watchOr(watches_, developerModeProvider, false);
  if (fiscal == fiscal_ && developer == developer_) {
    return;
  }
  fiscal_ = fiscal;
  developer_ = developer;
  relayout();
}

void SettingsPage::onScrollerAllocated(Gtk::Allocation& allocation) {
  const int width = allocation.get_width();
  const bool crossed = (width >= kSettingsTwoColumnWidth) != (width_ >= kSettingsTwoColumnWidth);
  width_ = width;
  if (!crossed || relayoutQueued_) {
    return;
  }
  // Never re-parent inside a size allocation.
  relayoutQueued_ = true;
  std::shared_ptr<bool> alive = alive_;
  Glib::signal_idle().connect_once([this, alive] {
    if (*alive) {
      relayoutQueued_ = false;
      relayout();
    }
  });
}

Gtk::Widget* SettingsPage::cardFor(SettingsCardKind kind) {
  auto& slot = cards_[kind];
  if (!slot) {
    using K = SettingsCardKind;
    switch (kind) {
      case K::appearance:
        slot = std::make_unique<AppearanceCard>(container_);
        break;
      case K::performance:
        slot = std::make_unique<PerformanceCard>(container_);
        break;
      case K::audioNotification:
        slot = std::make_unique<AudioNotificationCard>(container_);
        break;
      case K::inboxSettings:
        slot = std::make_unique<InboxSettingsCard>(container_);
        break;
      case K::orderPreferences:
        slot = std::make_unique<OrderPreferencesCard>(container_);
        break;
      case K::printers:
        slot = std::make_unique<PrintersCard>(container_);
        break;
      case K::sync:
        slot = std::make_unique<SyncCard>(container_);
        break;
      case K::developer:
        slot = std::make_unique<DeveloperCard>(container_);
        break;
      case K::localData:
        slot = std::make_unique<LocalDataCard>(container_);
        break;
      case K::about:
        slot = std::make_unique<AboutCard>(container_);
        break;
      case K::fiscal:
        slot = std::make_unique<FiscalCard>(container_);
        break;
      case K::courierApp:
        slot = std::make_unique<CourierAppCard>(container_);
        break;
    }
  }
  return slot.get();
}

void SettingsPage::relayout() {
  layout_ = settingsPageLayout(width_, fiscal_, developer_);
  for (Gtk::Box* column : {&left_, &right_}) {
    for (Gtk::Widget* child : column->get_children()) {
      column->remove(*child);  // the page owns the cards
    }
  }
  // Cards no longer shown go.
  for (auto it = cards_.begin(); it != cards_.end();) {
    const auto& all = layout_.left;
    const bool shown =
        std::find(all.begin(), all.end(), it->first) != all.end() ||
        std::find(layout_.right.begin(), layout_.right.end(), it->first) != layout_.right.end();
    it = shown ? std::next(it) : cards_.erase(it);
  }
  auto place = [this](Gtk::Box& column, const std::vector<SettingsCardKind>& kinds) {
    for (SettingsCardKind kind : kinds) {
      if (Gtk::Widget* widget = cardFor(kind)) {
        column.pack_start(*widget, false, false);
      }
    }
  };
  place(left_, layout_.left);
  place(right_, layout_.right);
  left_.show_all();
  if (layout_.twoColumns) {
    right_.show();
    for (Gtk::Widget* card : right_.get_children()) {
      card->show_all();
    }
  } else {
    right_.hide();
  }
  columns_.queue_resize();
}

}  // namespace pdv
