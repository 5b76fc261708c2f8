/*
 * Walks a widget tree by recursion, the visitor's answer steering each step; the label collector
 * is one such visitor.
 */
#include "ui/widgets/widget_walk.h"

namespace pdv {

Gtk::Widget* walkWidgets(Gtk::Widget& root, const std::function<WidgetWalk(Gtk::Widget&)>& visit) {
  switch (visit(root)) {
    case WidgetWalk::stop:
      return &root;
    case WidgetWalk::skipBelow:
      return nullptr;
    case WidgetWalk::descend:
      break;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    // Taken as a list first: a visit may change the container.
    for (Gtk::Widget* child : container->get_children()) {
      // A non-null result is handed up through every level, so no further sibling is visited.
      if (Gtk::Widget* end = walkWidgets(*child, visit)) {
        return end;
      }
    }
  }
  return nullptr;
}

std::vector<std::string> shownLabelTexts(Gtk::Widget& root) {
  std::vector<std::string> texts;
  walkWidgets(root, [&texts](Gtk::Widget& widget) {
    // This reads the widget's own flag, so a hidden ancestor of the root does not count.
    if (!widget.get_visible()) {
      return WidgetWalk::skipBelow;
    }
    if (const auto* label = dynamic_cast<const Gtk::Label*>(&widget)) {
      texts.push_back(label->get_text());
    }
    return WidgetWalk::descend;
  });
  return texts;
}

}  // namespace pdv
