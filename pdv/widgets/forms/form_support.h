#pragma once
// Small pieces the customer, address and cancellation forms share: entries
// run through a text formatter (formatted_entry.h), colour tints and the
// heading frame that hosts an embedded form in a side panel.

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>

#include "core/theme/app_palette.h"
#include "pdv/widgets/forms/formatted_entry.h"

namespace pdv {

// Paints the widget's text (and symbolic icons) in `colour`; with
// `background`, also a rounded background of that colour at 10 %.
void tintWidget(Gtk::Widget& widget, Argb colour, bool background = false);

// A row of an icon and a wrapped text, both in `colour`.
Gtk::Box* makeNotice(const std::string& iconName, const std::string& text, Argb colour);

// Puts the focus on `field` whenever `form` comes on screen. A stack that
// shows the form as its new page moves the focus into it right afterwards,
// one step on from where the form put it; that step, taken in the same turn
// of the main loop, leaves the focus on `field`. A Tab the operator presses
// later moves on as usual.
// An entry takes the focus with its text selected, as Tab gives it, or with
// `FocusedText::caretAtEnd` unselected and the caret after its text, for a
// field whose text one keystroke must not replace (a name typed before).
enum class FocusedText { selected, caretAtEnd };
void focusWhenShown(Gtk::Widget& form, Gtk::Widget& field,
                    FocusedText text = FocusedText::selected);

class OverlayHost;
// Lets Escape and a click on the barrier dismiss `content` (closed with no
// answer) while `canDismiss` holds, and swallows both otherwise. The route
// must have been opened not dismissible, so the host leaves both to this.
void installDismissal(Gtk::Widget& content, OverlayHost& host, std::function<bool()> canDismiss);

// The frame a container draws around an embedded form: the heading
// (title-medium, semi-bold) over the form.
class FormPanel : public Gtk::Box {
 public:
  FormPanel(const std::string& heading, Gtk::Widget& form, int width = 440);
  Gtk::Label& heading() { return heading_; }

 private:
  Gtk::Label heading_;
};

}  // namespace pdv
