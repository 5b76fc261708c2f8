#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>

#include "ui/widgets/state_panels.h"

namespace pdv {

// The two arrangements of the sign-in screens: from 800 logical pixels of
// width a glass card (at most 960 wide) with the brand side, a divider and
// the form side in equal shares; below it one scrolling column (at most 400
// wide) with the brand side (when shown narrow), a gap and the form side.
class AuthSplitLayout : public Gtk::Box {
 public:
  static constexpr int kWideFrom = 800;

  AuthSplitLayout(Gtk::Widget& brand, Gtk::Widget& form, bool brandWhenNarrow);

  bool wide() const { return wide_; }
  // The card's corner (the wide layout's close button goes there).
  Gtk::Overlay& cardOverlay() { return cardOverlay_; }
  // The widget the entry animation moves: the card or the column.
  Gtk::Widget& animated();
  // Called once a layout change has been applied.
  std::function<void(bool wide)> onLayoutChanged;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  bool applyLayout();

  Gtk::Widget& brand_;
  Gtk::Widget& form_;
  bool brandWhenNarrow_;
  bool wide_ = false;
  bool placed_ = false;
  int width_ = 0;
  sigc::connection pending_;

  Gtk::Overlay cardOverlay_;
  Gtk::Box cardRow_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box brandSide_;
  Gtk::Separator divider_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box formSide_;
  std::unique_ptr<GlassCard> card_;
  Gtk::ScrolledWindow narrow_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 32};
};

}  // namespace pdv
