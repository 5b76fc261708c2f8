/*
 * Adds checkable, checked, selectable and selected states to widgets whose accessible does not
 * report them by itself. The marks are bits stored on the GtkWidget, and the state function of the
 * accessible's class is replaced by one that calls the replaced function and then adds the marked
 * states. A setter patches the class first, stores the bits next and notifies last, so a reader
 * that asks back on the signal already finds the new state. The table of replaced functions and
 * the call stack are shared by the whole process without a lock, so calls belong on the GTK
 * thread.
 */
#include "ui/widgets/accessible_state.h"

#include <gtk/gtk-a11y.h>

#include <map>
#include <vector>

namespace pdv {

namespace {

constexpr const char* kMarksKey = "pdv-accessible-marks";

enum Mark : unsigned {
  kCheckable = 1U << 0U,
  kChecked = 1U << 1U,
  kSelectable = 1U << 2U,
  kSelected = 1U << 3U,
};

using StateSetFunction = AtkStateSet* (*)(AtkObject*);

// The state function each class had before it read the marks, by class.
std::map<GType, StateSetFunction>& originals() {
  static std::map<GType, StateSetFunction> functions;
  return functions;
}

// The calls under way: a class's own function that chains up to a parent
// class whose function reads the marks too comes back here for the same
// object, and then goes on with the parent's own function.
struct Call {
  AtkObject* object;
  GType type;
};
std::vector<Call>& calls() {
  static std::vector<Call> stack;
  return stack;
}

unsigned marksOf(GtkWidget* widget) {
  return GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(widget), kMarksKey));
}

void addMarks(AtkObject* object, AtkStateSet* states) {
  GtkWidget* widget =
      GTK_IS_ACCESSIBLE(object) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(object)) : nullptr;
  // An accessible can outlive its widget and then returns null here.
  if (widget == nullptr || states == nullptr) {
    return;
  }
  const unsigned marks = marksOf(widget);
  const struct {
    unsigned mark;
    AtkStateType state;
  } kStates[] = {{kCheckable, ATK_STATE_CHECKABLE},
                 {kChecked, ATK_STATE_CHECKED},
                 {kSelectable, ATK_STATE_SELECTABLE},
                 {kSelected, ATK_STATE_SELECTED}};
  for (const auto& entry : kStates) {
    if ((marks & entry.mark) != 0) {
      atk_state_set_add_state(states, entry.state);
    }
  }
}

AtkStateSet* markedStateSet(AtkObject* object) {
  std::vector<Call>& stack = calls();
  // With B derived from A and both patched, B's function chaining up lands here again for the same
  // object; the search then starts at A. Starting at B again would recurse without end.
  const bool chained = !stack.empty() && stack.back().object == object;
  GType type = chained ? g_type_parent(stack.back().type) : G_OBJECT_TYPE(object);
  // A subclass set up after its parent was patched inherits the slot without an entry of its own,
  // so the nearest ancestor's entry serves.
  while (type != 0 && !originals().contains(type)) {
    type = g_type_parent(type);
  }
  if (type == 0) {
    return atk_state_set_new();
  }
  stack.push_back({object, type});
  AtkStateSet* states = originals().at(type)(object);
  stack.pop_back();
  if (!chained) {
    addMarks(object, states);
  }
  return states;
}

// The accessible's class reads the marks from now on.
AtkObject* markedAccessible(Gtk::Widget& widget) {
  AtkObject* accessible = gtk_widget_get_accessible(widget.gobj());
  AtkObjectClass* klass = ATK_OBJECT_GET_CLASS(accessible);
  // Storing the replacement as its own original would make it call itself.
  if (klass->ref_state_set != markedStateSet) {
    originals()[G_TYPE_FROM_CLASS(klass)] = klass->ref_state_set;
    klass->ref_state_set = markedStateSet;
  }
  return accessible;
}

void setMarks(Gtk::Widget& widget, unsigned able, unsigned on, bool value) {
  AtkObject* accessible = markedAccessible(widget);
  const unsigned before = marksOf(widget.gobj());
  // Unchecking a checked widget: before 3, able 1, on 2 gives 1, still checkable. The selection
  // bits stay as they were.
  const unsigned after = ((before | able) & ~on) | (value ? on : 0U);
  g_object_set_data(G_OBJECT(widget.gobj()), kMarksKey, GUINT_TO_POINTER(after));
  if ((before & on) != (after & on)) {
    atk_object_notify_state_change(accessible,
                                   on == kChecked ? ATK_STATE_CHECKED : ATK_STATE_SELECTED, value);
  }
}

}  // namespace

void setAccessibleRole(Gtk::Widget& widget, AtkRole role) {
  atk_object_set_role(gtk_widget_get_accessible(widget.gobj()), role);
}

void setAccessibleChecked(Gtk::Widget& widget, bool checked) {
  setMarks(widget, kCheckable, kChecked, checked);
}

void setAccessibleSelected(Gtk::Widget& widget, bool selected) {
  setMarks(widget, kSelectable, kSelected, selected);
}

void nameFieldByHint(Gtk::Entry& field) {
  atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(field.gobj())),
                      field.get_placeholder_text().c_str());
}

}  // namespace pdv
