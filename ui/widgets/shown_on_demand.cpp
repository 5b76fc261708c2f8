#include "ui/widgets/shown_on_demand.h"

namespace pdv {

void showWithContent(Gtk::Widget& widget) {
  const bool kept = widget.get_no_show_all();
  widget.set_no_show_all(false);
  widget.show_all();
  widget.set_no_show_all(kept);
}

}  // namespace pdv
