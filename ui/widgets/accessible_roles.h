#pragma once
// What assistive technology is told about the kit's frames, fields and
// choices beyond what the toolkit derives by itself.

#include <gtkmm.h>

namespace pdv {

// `surface`, a frame drawn over the window (a dialog, a side panel, a
// sheet), reads as a modal dialog named by `title`'s text, also after it
// changes.
void exposeAsDialog(Gtk::Widget& surface, Gtk::Label& title);
// One without a title to read.
void exposeAsDialog(Gtk::Widget& surface);
// The dialog's question or message, read after its name.
void describeDialog(Gtk::Widget& surface, Gtk::Label& message);
bool exposedAsDialog(Gtk::Widget& surface);

// `label` names `field`: the field reads as the label's text (also after it
// changes), with the label-for and labelled-by relations between the two.
void labelField(Gtk::Label& label, Gtk::Widget& field);

// A button that stands for a choice: a toggle (on or off by itself: filter
// chips) or one of a set of radio choices (the selected one among view
// modes, segments, order types). Read with its role and checked while
// chosen.
enum class ChoiceKind { toggle, radio };
void exposeChoice(Gtk::Button& button, ChoiceKind kind, bool chosen);
// Tells the new state, also to a reader that is following the button.
void setChoiceChosen(Gtk::Button& button, bool chosen);
bool choiceChosen(Gtk::Button& button);

// Installs the states the calls above rely on; installAccessibilityPolicies
// does it at start, before any widget's accessible exists. Idempotent.
void installAccessibleRoleStates();

}  // namespace pdv
