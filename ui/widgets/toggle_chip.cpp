#include "ui/widgets/toggle_chip.h"

#include <gtk/gtk-a11y.h>

#include "core/theme/app_palette.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

namespace {

constexpr const char* kSelectedKey = "pdv-toggle-chip-selected";

// The chip stays a push button for the pointer and the theme; only what it
// tells assistive technology is a toggle button's: its role, and its
// selection as the checked state.
struct ChipAccessible {
  GtkButtonAccessible parent;
};
struct ChipAccessibleClass {
  GtkButtonAccessibleClass parentClass;
};

G_DEFINE_TYPE(ChipAccessible, chip_accessible, GTK_TYPE_BUTTON_ACCESSIBLE)

void chip_accessible_initialize(AtkObject* object, gpointer data) {
  ATK_OBJECT_CLASS(chip_accessible_parent_class)->initialize(object, data);
  object->role = ATK_ROLE_TOGGLE_BUTTON;
}

AtkStateSet* chip_accessible_ref_state_set(AtkObject* object) {
  AtkStateSet* states = ATK_OBJECT_CLASS(chip_accessible_parent_class)->ref_state_set(object);
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
  if (widget != nullptr) {
    atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
    if (g_object_get_data(G_OBJECT(widget), kSelectedKey) != nullptr) {
      atk_state_set_add_state(states, ATK_STATE_CHECKED);
    }
  }
  return states;
}

void chip_accessible_class_init(ChipAccessibleClass* klass) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  object->initialize = chip_accessible_initialize;
  object->ref_state_set = chip_accessible_ref_state_set;
}

void chip_accessible_init(ChipAccessible*) {}

}  // namespace

ToggleChip::ToggleChip(const std::string& label, bool selected,
                       std::function<void(bool)> onSelected)
    : Glib::ObjectBase("PdvToggleChip"), selected_(selected), label_(label) {
  // The chips have a class of their own, so that only they are read as
  // toggle buttons; set before any chip's accessible exists.
  static const bool accessibleTypeSet = [this] {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(gobj()), chip_accessible_get_type());
    return true;
  }();
  (void)accessibleTypeSet;
  if (selected) {
    g_object_set_data(G_OBJECT(gobj()), kSelectedKey, GINT_TO_POINTER(1));
  }
  const std::string primary = argbToCss(AppPalette::accent);
  setWidgetStyle(*this, std::string("button { background-image: none; box-shadow: none; "
                                    "border-radius: 9999px; min-height: 0; padding: 4px 8px 4px "
                                    "4px; border: 1px solid ") +
                            primary + "; background-color: " +
                            (selected ? primary : std::string("transparent")) + "; }");
  label_.get_style_context()->add_class("label-large");
  setWidgetStyle(label_, "label { color: " + (selected ? std::string("#FFFFFF") : primary) + "; }");
  label_.set_margin_start(4);
  if (selected) {
    check_.set_from_icon_name("object-select-symbolic", Gtk::ICON_SIZE_BUTTON);
    check_.set_pixel_size(14);
    check_.set_size_request(16, 16);
    setWidgetStyle(check_, "image { color: #FFFFFF; }");
    row_.pack_start(check_, false, false);
  }
  row_.pack_start(label_, false, false);
  add(row_);
  signal_clicked().connect([this, onSelected = std::move(onSelected)] {
    if (onSelected) {
      onSelected(!selected_);
    }
  });
}

}  // namespace pdv
