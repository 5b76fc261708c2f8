/*
 * Keeps one CSS provider per widget, stored on the GTK object under a key, and reloads it on later
 * calls.
 */
#include "ui/widgets/widget_style.h"

namespace pdv {

namespace {

constexpr const char* kProviderKey = "pdv-widget-style";

void unrefProvider(gpointer provider) {
  g_object_unref(provider);
}

}  // namespace

void setWidgetStyle(Gtk::Widget& widget, const std::string& css) {
  GtkStyleContext* context = gtk_widget_get_style_context(widget.gobj());
  auto* provider =
      static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(widget.gobj()), kProviderKey));
  if (provider == nullptr) {
    provider = gtk_css_provider_new();
    // One step above application priority, so these rules win over those added at that priority.
    gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    // The object data takes over the creation reference and releases it when the widget is
    // finalized.
    g_object_set_data_full(G_OBJECT(widget.gobj()), kProviderKey, provider, unrefProvider);
  }
  gtk_css_provider_load_from_data(provider, css.c_str(), static_cast<gssize>(css.size()), nullptr);
}

}  // namespace pdv
