#pragma once

#include <gtkmm.h>

#include <vector>

namespace pdv {

// Children of equal width side by side, `spacing` apart, while the width
// gives each of them its natural width; one under the other at the full
// width otherwise. A pair of buttons in a narrow column thus keeps both
// labels whole instead of cutting them, and the row needs no more than its
// widest child.
class EqualWidthRow : public Gtk::Container {
 public:
  explicit EqualWidthRow(int spacing = 8);
  ~EqualWidthRow() override;
  EqualWidthRow(const EqualWidthRow&) = delete;
  EqualWidthRow& operator=(const EqualWidthRow&) = delete;

  // Whether the children stand side by side at `width`.
  bool sideBySideAt(int width) const;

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
  std::vector<Gtk::Widget*> visible() const;
  // The width each child gets side by side in `width`.
  int shareOf(int width, int count) const;

  int spacing_;
  std::vector<Gtk::Widget*> children_;
};

}  // namespace pdv
