#pragma once
// A row of buttons at their natural widths, pushed to one side and 8 apart
// (or as asked), that breaks into further lines (each pushed to the same
// side) only when the width it is given cannot hold them all. GtkFlowBox cannot do this: it
// sizes its columns from the widest child, so it either overflows a narrow
// dialog or moves a button to a line of its own while there is room.

#include <gtkmm.h>

#include <vector>

namespace pdv {

class DialogButtonRow : public Gtk::Container {
 public:
  // `lineSpacing` below 0 takes `spacing`.
  explicit DialogButtonRow(Gtk::Align align = Gtk::ALIGN_END, int spacing = 8, int lineSpacing = -1);
  ~DialogButtonRow() override;
  DialogButtonRow(const DialogButtonRow&) = delete;
  DialogButtonRow& operator=(const DialogButtonRow&) = delete;

  // The visible children, line by line, as laid out for `width` (the CSS
  // padding included).
  std::vector<std::vector<Gtk::Widget*>> linesFor(int width) const;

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
  std::vector<Gtk::Widget*> visibleChildren() const;
  Gtk::Border padding() const;
  int heightFor(int width) const;

  std::vector<Gtk::Widget*> children_;
  Gtk::Align align_;
  int spacing_;
  int lineSpacing_;
};

}  // namespace pdv
