#include "pdv/pages/settings/settings_page.h"

#include "pdv/fiscal/fiscal_providers.h"
#include "pdv/pages/printing/printers_card.h"
#include "pdv/pages/settings/settings_cards.h"
#include "pdv/settings/developer_mode_notifier.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/shell/chrome_watch.h"

namespace pdv {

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
  // Three equal tracks: the left column takes two, the right one.
  columns_.set_column_homogeneous(true);
  columns_.set_column_spacing(16);
  left_.set_hexpand(true);
  right_.set_hexpand(true);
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
      case K::courierApp:
        // Their own features bring these cards; until then the page leaves
        // their place empty.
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
    const bool shown = std::find(all.begin(), all.end(), it->first) != all.end() ||
                       std::find(layout_.right.begin(), layout_.right.end(), it->first) !=
                           layout_.right.end();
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
  for (Gtk::Widget* child : columns_.get_children()) {
    columns_.remove(*child);
  }
  if (layout_.twoColumns) {
    columns_.attach(left_, 0, 0, 2, 1);
    columns_.attach(right_, 2, 0, 1, 1);
    right_.show_all();
  } else {
    columns_.attach(left_, 0, 0, 3, 1);
  }
  left_.show_all();
}

}  // namespace pdv
