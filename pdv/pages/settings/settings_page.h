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

// Two columns side by side at their tops, 16 px apart, sharing the width
// two to one; a column never gets less than its minimum. With the right
// column hidden the left one takes the whole width.
class SettingsColumns : public Gtk::Container {
 public:
  static constexpr int kGap = 16;

  SettingsColumns();
  ~SettingsColumns() override;
  // The first added child is the left column, the second the right one.

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  GType child_type_vfunc() const override;

 private:
  std::vector<Gtk::Widget*> shown() const;
  // The widths of the shown columns for `width`.
  std::vector<int> split(int width) const;

  std::vector<Gtk::Widget*> children_;
};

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
  SettingsColumns columns_;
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
