#pragma once

#include <gtkmm.h>

namespace pdv {

// A leading child that takes the free width and a trailing child at the
// right edge, on one line while the width holds the leading child's minimum
// and the trailing child's natural width side by side; otherwise the
// trailing child moves under the leading one, still at the right. The row
// therefore needs only the wider of the two, so a narrow column keeps a
// total or an action whole instead of growing the window.
class EndWrapRow : public Gtk::Container {
 public:
  EndWrapRow(Gtk::Widget& leading, Gtk::Widget& trailing, int spacing, int lineSpacing);
  ~EndWrapRow() override;
  EndWrapRow(const EndWrapRow&) = delete;
  EndWrapRow& operator=(const EndWrapRow&) = delete;

  // Whether the two children stand on one line at `width`.
  bool oneLineAt(int width) const;

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback,
                    gpointer callbackData) override;
  void on_remove(Gtk::Widget* child) override;
  GType child_type_vfunc() const override;

 private:
  int spacing_;
  int lineSpacing_;
  Gtk::Widget* leading_;
  Gtk::Widget* trailing_;
};

}  // namespace pdv
