#pragma once

#include <gtkmm.h>

#include <vector>

namespace pdv {

// A row whose children share its width by weight (3 : 4 : 3 gives the
// middle one four tenths), each child getting at least its minimum width.
// A child whose share is narrower than its natural width takes what the
// others' shares hold beyond theirs, so a label that fits in one line at
// the window's default size is not cut or broken to keep the ratio. Unlike
// a homogeneous grid, the row needs only the sum of its children's minimum
// widths, so one wide child never makes the whole row wider than the
// window. Every child gets the row's full height.
class WeightedRow : public Gtk::Container {
 public:
  explicit WeightedRow(int spacing = 0);
  ~WeightedRow() override;

  // Adds `child` at the end with its weight (1 or more).
  void append(Gtk::Widget& child, int weight);

  // The widths `weights` get out of `width` for children that need at least
  // `minimums` and would like `naturals`: the weighted shares, a child whose
  // share is below its minimum held at its minimum and the rest shared
  // again among the others; then what a share holds beyond its natural
  // width goes to the shares below theirs, the smallest wants first. When
  // even the minimums do not fit, the minimums.
  static std::vector<int> shares(int width, const std::vector<int>& weights,
                                 const std::vector<int>& minimums,
                                 const std::vector<int>& naturals);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback,
                    gpointer callbackData) override;
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  GType child_type_vfunc() const override;

 private:
  struct Entry {
    Gtk::Widget* widget;
    int weight;
  };

  // The visible children with their weights and minimum widths.
  std::vector<const Entry*> visible() const;
  std::vector<int> widthsFor(int width) const;

  int spacing_;
  std::vector<Entry> children_;
};

}  // namespace pdv
