/*
 * Tells assistive technology about dialogs and choices that are built from plain widgets. The
 * public functions mark a widget with GObject data and set its ATK role; replaced ref_state_set
 * functions read those marks whenever states are queried and add modal, checkable or checked.
 * Names and descriptions are copied from labels and kept up to date through a notify handler.
 * Functions that depend on the replaced state functions install them first, so callers need no
 * set-up call.
 */
#include "ui/widgets/accessible_roles.h"

#include <atk/atk.h>
#include <gtk/gtk-a11y.h>

namespace pdv {

namespace {

// Presence is the whole value: the stored 1 is merely non-null, and storing null removes the mark.
constexpr const char* kModalKey = "pdv-modal-surface";
constexpr const char* kChoiceKey = "pdv-choice";
constexpr const char* kChosenKey = "pdv-choice-chosen";

using StatesFn = AtkStateSet* (*)(AtkObject*);
// The toolkit's functions, which the replacements call first so that their states are extended and
// not lost.
StatesFn toolkitContainerStates = nullptr;
StatesFn toolkitButtonStates = nullptr;

bool marked(AtkObject* accessible, const char* key) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  // False as well when the accessible object has outlived its widget.
  return widget != nullptr && g_object_get_data(G_OBJECT(widget), key) != nullptr;
}

AtkStateSet* containerStates(AtkObject* accessible) {
  AtkStateSet* states = toolkitContainerStates(accessible);
  if (states != nullptr && marked(accessible, kModalKey)) {
    atk_state_set_add_state(states, ATK_STATE_MODAL);
  }
  return states;
}

AtkStateSet* buttonStates(AtkObject* accessible) {
  AtkStateSet* states = toolkitButtonStates(accessible);
  if (states != nullptr && marked(accessible, kChoiceKey)) {
    atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
    // Checked is added only together with checkable, so a chosen mark on a button never exposed as
    // a choice is not told.
    if (marked(accessible, kChosenKey)) {
      atk_state_set_add_state(states, ATK_STATE_CHECKED);
    }
  }
  return states;
}

void replaceStates(GType type, StatesFn replacement, StatesFn& original) {
  // The class stays referenced for the life of the process.
  auto* klass = static_cast<AtkObjectClass*>(g_type_class_ref(type));
  // Saving the replacement as its own original would make it call itself endlessly, so a slot
  // already replaced is left alone.
  if (klass->ref_state_set != replacement) {
    original = klass->ref_state_set;
    klass->ref_state_set = replacement;
  }
}

AtkObject* accessibleOf(Gtk::Widget& widget) {
  return gtk_widget_get_accessible(widget.gobj());
}

// `target`'s name or description follows `label`'s text.
enum class Follows { name, description };

// Separate keys let one label name a widget while another describes it.
constexpr const char* followsKey(Follows what) {
  return what == Follows::name ? "pdv-name-follows" : "pdv-description-follows";
}

template <Follows what>
void copyLabel(GObject* label, GParamSpec*, gpointer target) {
  // Only the label followed last counts (the pointer is compared, never
  // read: an earlier label may be gone).
  if (g_object_get_data(G_OBJECT(target), followsKey(what)) != label) {
    return;
  }
  // This is the displayed text, without markup or mnemonic underscores.
  const gchar* text = gtk_label_get_text(GTK_LABEL(label));
  AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(target));
  if (what == Follows::name) {
    atk_object_set_name(accessible, text);
  } else {
    atk_object_set_description(accessible, text);
  }
}

// Following a second label takes over from the first: the old handler stays connected, but
// copyLabel ignores it because the stored pointer no longer matches.
template <Follows what>
void follow(Gtk::Label& label, Gtk::Widget& target) {
  // Must be stored before the copy below, which returns early for a label that is not the recorded
  // one.
  g_object_set_data(G_OBJECT(target.gobj()), followsKey(what), label.gobj());
  // Tied to the target's lifetime, so a label that outlives the target no longer calls the handler
  // with a dead pointer.
  g_signal_connect_object(label.gobj(), "notify::label", G_CALLBACK(&copyLabel<what>),
                          target.gobj(), GConnectFlags(0));
  copyLabel<what>(G_OBJECT(label.gobj()), nullptr, target.gobj());
}

// Adds one direction only; callers add the inverse relation themselves.
void relate(Gtk::Widget& source, AtkRelationType type, Gtk::Widget& target) {
  atk_object_add_relationship(accessibleOf(source), type, accessibleOf(target));
}

}  // namespace

void installAccessibleRoleStates() {
  static const bool installed = [] {
    // The button's accessible class derives from the container's but has its own slot, so each is
    // replaced and its original saved separately.
    replaceStates(GTK_TYPE_CONTAINER_ACCESSIBLE, containerStates, toolkitContainerStates);
    replaceStates(GTK_TYPE_BUTTON_ACCESSIBLE, buttonStates, toolkitButtonStates);
    return true;
  }();
  (void)installed;
}

void exposeAsDialog(Gtk::Widget& surface) {
  installAccessibleRoleStates();
  g_object_set_data(G_OBJECT(surface.gobj()), kModalKey, GINT_TO_POINTER(1));
  atk_object_set_role(accessibleOf(surface), ATK_ROLE_DIALOG);
}

void exposeAsDialog(Gtk::Widget& surface, Gtk::Label& title) {
  exposeAsDialog(surface);
  follow<Follows::name>(title, surface);
  relate(surface, ATK_RELATION_LABELLED_BY, title);
  relate(title, ATK_RELATION_LABEL_FOR, surface);
}

void describeDialog(Gtk::Widget& surface, Gtk::Label& message) {
  follow<Follows::description>(message, surface);
  relate(surface, ATK_RELATION_DESCRIBED_BY, message);
  relate(message, ATK_RELATION_DESCRIPTION_FOR, surface);
}

bool exposedAsDialog(Gtk::Widget& surface) {
  return g_object_get_data(G_OBJECT(surface.gobj()), kModalKey) != nullptr;
}

// The mnemonic relation does not copy text, so the field's name is also made to follow the label.
void labelField(Gtk::Label& label, Gtk::Widget& field) {
  // The toolkit relates a label to its mnemonic widget both ways.
  label.set_mnemonic_widget(field);
  follow<Follows::name>(label, field);
}

void exposeChoice(Gtk::Button& button, ChoiceKind kind, bool chosen) {
  installAccessibleRoleStates();
  g_object_set_data(G_OBJECT(button.gobj()), kChoiceKey, GINT_TO_POINTER(1));
  atk_object_set_role(accessibleOf(button),
                      kind == ChoiceKind::radio ? ATK_ROLE_RADIO_BUTTON : ATK_ROLE_TOGGLE_BUTTON);
  // Sets the starting state without a change notification; later changes go through
  // setChoiceChosen.
  g_object_set_data(G_OBJECT(button.gobj()), kChosenKey, chosen ? GINT_TO_POINTER(1) : nullptr);
}

void setChoiceChosen(Gtk::Button& button, bool chosen) {
  // An unchanged choice is not announced again.
  if (choiceChosen(button) == chosen) {
    return;
  }
  // Stored before the notification, so a listener that queries the states in response already gets
  // the new one.
  g_object_set_data(G_OBJECT(button.gobj()), kChosenKey, chosen ? GINT_TO_POINTER(1) : nullptr);
  atk_object_notify_state_change(accessibleOf(button), ATK_STATE_CHECKED, chosen);
}

bool choiceChosen(Gtk::Button& button) {
  return g_object_get_data(G_OBJECT(button.gobj()), kChosenKey) != nullptr;
}

}  // namespace pdv
