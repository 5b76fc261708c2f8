#include "ui/widgets/widget_disposal.h"

namespace pdv {

void discardWidget(Gtk::Widget* widget) {
  delete widget;  // the destructor unparents and destroys it
}

void discardChildren(Gtk::Container& container) {
  for (Gtk::Widget* child : container.get_children()) {
    discardWidget(child);
  }
}

}  // namespace pdv
