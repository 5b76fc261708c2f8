#include "ui/widgets/wheel_past_choices.h"

#include <gtk/gtk.h>

namespace pdv {

namespace {

// The focus of the active window is on the control or inside it (a
// dropdown's focus sits on its inner button or entry).
bool choiceHasFocus(GtkWidget* control) {
  GtkWidget* top = gtk_widget_get_toplevel(control);
  if (!GTK_IS_WINDOW(top)) {
    return false;
  }
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
  return focus != nullptr && gtk_widget_has_focus(focus) &&
         (focus == control || gtk_widget_is_ancestor(focus, control));
}

// Takes the place of the controls' own wheel handling: an unfocused control
// leaves the event unhandled, so GTK passes it on to the parents and the
// scrolled page moves.
gboolean onChoiceWheel(GtkWidget* control, GdkEventScroll* event) {
  if (!choiceHasFocus(control)) {
    return FALSE;
  }
  gboolean handled = FALSE;
  g_signal_chain_from_overridden_handler(control, event, &handled);
  return handled;
}

}  // namespace

void letWheelScrollPastChoices() {
  static const bool installed = [] {
    // A class handler override reaches every subtype, those of gtkmm
    // included, whatever was created before.
    for (const GType type : {GTK_TYPE_COMBO_BOX, GTK_TYPE_SPIN_BUTTON}) {
      g_type_class_ref(type);
      g_signal_override_class_handler("scroll-event", type, G_CALLBACK(onChoiceWheel));
    }
    return true;
  }();
  (void)installed;
}

}  // namespace pdv
