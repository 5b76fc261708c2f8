#pragma once
// "Ajustes": every local setting of the terminal as a column of cards, or
// two columns from 900 px of width. The page only decides which cards
// stand where; each card reads and writes its own settings and keeps its
// own state across layout changes.

#include <gtkmm.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/providers/providers.h"
#include "pdv/settings/settings_card_texts.h"

namespace pdv {

class SettingsPage : public Gtk::Box {
 public:
  explicit SettingsPage(ProviderContainer& container);
  ~SettingsPage() override;

  const SettingsPageLayout& layout() const { return layout_; }
  // The card of `kind` when the page shows it.
  Gtk::Widget* card(SettingsCardKind kind) const;
  Gtk::ScrolledWindow& scroller() { return scroller_; }

 private:
  void watchFlags();
  void onScrollerAllocated(Gtk::Allocation& allocation);
  void relayout();
  Gtk::Widget* cardFor(SettingsCardKind kind);

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Grid columns_;
  Gtk::Box left_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Box right_{Gtk::ORIENTATION_VERTICAL, 16};
  std::map<SettingsCardKind, std::unique_ptr<Gtk::Widget>> cards_;
  SettingsPageLayout layout_;
  int width_ = 0;
  bool fiscal_ = false;
  bool developer_ = false;
  bool relayoutQueued_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pdv
