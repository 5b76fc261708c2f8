#pragma once
// The catalog opened over a checkout that has no catalog step to go back
// to: a dialog with panels of its own on a wide window, a draggable sheet on
// a narrow one. What is picked goes to the active tab's order.

#include <gtkmm.h>

#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

// Marks the catalog dialog's content: side panels opened inside it slide in
// within the dialog.
class CatalogPopupScope : public Gtk::Box {
 public:
  CatalogPopupScope();
  static bool of(const Gtk::Widget& context);
};

// Opens the popup for the tab of `context`'s OrderTabScope; completes when
// it is closed.
Task<void> showCatalogPopup(Gtk::Widget& context, ProviderContainer& container);

}  // namespace pdv
