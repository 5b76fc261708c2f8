#pragma once
// Walks down a widget tree: the views and their tests look through what a
// part of the screen holds (its cards, its buttons, its texts) without
// keeping a pointer to each piece they built.

#include <gtkmm.h>

#include <functional>
#include <string>
#include <vector>

namespace pdv {

// What a walk does after a visit: go on below the widget visited, leave
// what is below it out (it is the piece sought, or out of view), or end
// there.
enum class WidgetWalk { descend, skipBelow, stop };

// Visits `root` and then every widget below it, depth first in its
// containers' order (their own children, not their internal parts).
// Returns the widget the visit ended the walk on, or nullptr when the
// walk went through the whole tree.
Gtk::Widget* walkWidgets(Gtk::Widget& root, const std::function<WidgetWalk(Gtk::Widget&)>& visit);

// The first widget, `root` or below it in the walk's order, of type `W`
// for which `matches` holds (the first of its type without `matches`).
template <typename W>
W* findWidget(Gtk::Widget& root, const std::function<bool(W&)>& matches = {}) {
  return dynamic_cast<W*>(walkWidgets(root, [&matches](Gtk::Widget& widget) {
    auto* wanted = dynamic_cast<W*>(&widget);
    return wanted != nullptr && (!matches || matches(*wanted)) ? WidgetWalk::stop
                                                               : WidgetWalk::descend;
  }));
}

// The texts of the labels shown in `root`, in the walk's order: a hidden
// widget hides what is below it.
std::vector<std::string> shownLabelTexts(Gtk::Widget& root);

}  // namespace pdv
