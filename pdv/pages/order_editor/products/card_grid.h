#pragma once
// A grid of fixed-size catalog cards that only creates the cards of the
// rows in view (and a row around them), asking its owner for each card as
// it first comes into view. The cards belong to the owner's cache, so the
// same card moves to a new grid when the page lists again.
//
// The keyboard walks the grid by index, not by what is on the screen: Tab
// goes from card to card (and into a card's own controls), the arrows go
// to the card beside, above or below, and a card not made yet is made as
// the focus reaches it.

#include <gtkmm.h>

#include <functional>
#include <map>
#include <vector>

#include "pdv/editor/catalog_layout.h"

namespace pdv {

class ResponsiveCardSliver : public Gtk::Container {
 public:
  // The card of item `index`; a widget this grid may parent (it is taken
  // away from any other parent first).
  using CardFor = std::function<Gtk::Widget*(std::size_t index)>;

  ResponsiveCardSliver(std::size_t count, CardFor cardFor,
                       FixedTileGridDelegate delegate = FixedTileGridDelegate{});
  ~ResponsiveCardSliver() override;

  std::size_t count() const { return count_; }
  // Cards made so far, by index.
  const std::map<std::size_t, Gtk::Widget*>& cards() const { return cards_; }
  int columns() const { return columns_; }
  // Makes every card now (tests, short lists).
  void materializeAll();

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  GType child_type_vfunc() const override;
  void on_hierarchy_changed(Gtk::Widget* previous) override;

 private:
  // The index range in view (with a row of margin), in this grid's
  // coordinates; everything when the grid is not in a scrolled window.
  std::pair<std::int64_t, std::int64_t> wanted() const;
  void scheduleMaterialize();
  void materialize();
  void place(std::size_t index, Gtk::Widget& card);
  // The card of `index`, made and placed now when it was not yet.
  Gtk::Widget* cardAt(std::size_t index);
  bool moveFocus(Gtk::DirectionType direction);
  // The column under the widget that has the window's focus.
  int columnOfFocus();

  std::size_t count_;
  CardFor cardFor_;
  FixedTileGridDelegate delegate_;
  std::map<std::size_t, Gtk::Widget*> cards_;
  int columns_ = 1;
  guint idle_ = 0;
  sigc::connection scrolled_;
  Gtk::ScrolledWindow* scroller_ = nullptr;
};

}  // namespace pdv
