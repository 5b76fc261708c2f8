#pragma once
// "Ajustes": every local setting of the terminal as a column of cards, or
// two columns from 900 px of width. The page only decides which cards
// stand where; each card reads and writes its own settings and keeps its
// own state across layout changes.

#include <gtkmm.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/providers/providers.h"
#include "pdv/settings/settings_card_texts.h"

namespace pdv {

// The cards in one column, or in two side by side at their tops, 16 px
// apart, sharing the width two to one; a column never gets less than its
// minimum. Which of the two arrangements shows is decided in the same pass
// that lays the cards out, from the width the scrolling area offers (this
// widget's width and its margins), so the first frame already has the
// arrangement of its width and nothing is moved from one column to another
// a moment later.
class SettingsColumns : public Gtk::Container {
 public:
  static constexpr int kGap = 16;

  SettingsColumns();
  ~SettingsColumns() override;

  // Every card of the page, each in `single` and once in `left` or
  // `right`. Cards not named any more are taken out (their owner keeps
  // them); new ones are added.
  void arrange(std::vector<Gtk::Widget*> single, std::vector<Gtk::Widget*> left,
               std::vector<Gtk::Widget*> right);
  // Whether the last layout stood in two columns.
  bool twoColumns() const { return twoColumns_; }
  // Called during the layout when the arrangement changes, with the width
  // the scrolling area offers. It must not change the widgets.
  std::function<void(int availableWidth, bool twoColumns)> onArranged;

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_focus(Gtk::DirectionType direction) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  GType child_type_vfunc() const override;

 private:
  struct Placed {
    Gtk::Widget* card;
    int x;
    int width;
  };
  // The width the scrolling area offers when this widget is `width` wide.
  int availableFor(int width) const;
  // Where each shown card goes at `width`, column by column, and whether
  // that is two columns.
  std::vector<std::vector<Placed>> columnsFor(int width, bool& two) const;
  static int columnHeight(const std::vector<Placed>& column);

  std::vector<Gtk::Widget*> children_;
  std::vector<Gtk::Widget*> single_;
  std::vector<Gtk::Widget*> left_;
  std::vector<Gtk::Widget*> right_;
  bool twoColumns_ = false;
  bool arranged_ = false;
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
  void relayout();
  Gtk::Widget* cardFor(SettingsCardKind kind);

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::ScrolledWindow scroller_;
  SettingsColumns columns_;
  std::map<SettingsCardKind, std::unique_ptr<Gtk::Widget>> cards_;
  SettingsPageLayout layout_;
  int width_ = 0;
  bool fiscal_ = false;
  bool developer_ = false;
};

}  // namespace pdv
