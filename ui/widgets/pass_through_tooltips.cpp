#include "ui/widgets/pass_through_tooltips.h"

#include <gtk/gtk.h>

namespace pdv {

namespace {

// Runs for every widget being mapped (already realized then); only tooltip
// windows get an empty input shape.
gboolean onMap(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
  auto* widget = GTK_WIDGET(g_value_get_object(&params[0]));
  if (GTK_IS_WINDOW(widget) &&
      gtk_window_get_type_hint(GTK_WINDOW(widget)) == GDK_WINDOW_TYPE_HINT_TOOLTIP) {
    if (GdkWindow* window = gtk_widget_get_window(widget)) {
      cairo_region_t* nothing = cairo_region_create();
      gdk_window_input_shape_combine_region(window, nothing, 0, 0);
      cairo_region_destroy(nothing);
    }
  }
  return TRUE;  // stays installed
}

}  // namespace

void letTooltipsPassThePointer() {
  static const bool installed = [] {
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, &onMap, nullptr,
                               nullptr);
    return true;
  }();
  (void)installed;
}

}  // namespace pdv
