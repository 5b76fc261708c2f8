#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/widget_walk.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace pdv {

namespace {

Gtk::Widget* focusOf(Gtk::Widget& inWindow) {
  auto* window = dynamic_cast<Gtk::Window*>(inWindow.get_toplevel());
  return window != nullptr ? window->get_focus() : nullptr;
}

// The focus widget asked about, forgotten when it is finalized.
class FocusNote {
 public:
  explicit FocusNote(Gtk::Widget* widget) : widget_(widget != nullptr ? widget->gobj() : nullptr) {
    if (widget_ != nullptr) {
      g_object_add_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
    }
  }
  ~FocusNote() {
    if (widget_ != nullptr) {
      g_object_remove_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
    }
  }
  FocusNote(const FocusNote&) = delete;
  FocusNote& operator=(const FocusNote&) = delete;
  bool is(Gtk::Widget* widget) const {
    return (widget != nullptr ? widget->gobj() : nullptr) == widget_;
  }

 private:
  GtkWidget* widget_;
};

// The controls Tab stops on inside `widget`, in its order. A drop-down takes
// the focus on a button of its own inside it: it counts as the control.
void collectControls(Gtk::Widget& area, std::vector<Gtk::Widget*>& out) {
  walkWidgets(area, [&out](Gtk::Widget& widget) {
    if (!widget.get_visible()) {
      return WidgetWalk::skipBelow;
    }
    const bool dropDown = dynamic_cast<Gtk::ComboBox*>(&widget) != nullptr;
    if (widget.get_can_focus() || dropDown) {
      out.push_back(&widget);
    }
    return dropDown ? WidgetWalk::skipBelow : WidgetWalk::descend;
  });
}

}  // namespace

std::optional<FocusMark> markFocus(Gtk::Widget& area) {
  if (!holdsFocus(area)) {
    return std::nullopt;
  }
  std::vector<Gtk::Widget*> controls;
  collectControls(area, controls);
  // The innermost control holding the focus: a scrolled list can take the
  // focus too, and it holds the focus of every card inside it.
  std::optional<FocusMark> mark;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (holdsFocus(*controls[i])) {
      // A widget never named answers with its type's name, which every
      // control of its kind shares: it is found again by its place.
      std::string name = controls[i]->get_name();
      if (name == G_OBJECT_TYPE_NAME(controls[i]->gobj())) {
        name.clear();
      }
      mark = FocusMark{std::move(name), i};
    }
  }
  return mark;
}

void restoreFocus(Gtk::Widget& area, const FocusMark& mark) {
  std::vector<Gtk::Widget*> controls;
  collectControls(area, controls);
  if (controls.empty()) {
    return;
  }
  Gtk::Widget* target = nullptr;
  if (!mark.name.empty()) {
    auto named = std::find_if(controls.begin(), controls.end(), [&mark](Gtk::Widget* control) {
      return control->get_name() == mark.name && control->is_sensitive();
    });
    target = named != controls.end() ? *named : nullptr;
  }
  if (target == nullptr) {
    target = controls[std::min(mark.place, controls.size() - 1)];
  }
  target->grab_focus();
}

bool holdsFocus(Gtk::Widget& widget) {
  Gtk::Widget* focus = focusOf(widget);
  return focus != nullptr && (focus == &widget || focus->is_ancestor(widget));
}

bool focusLost(Gtk::Widget& inWindow) {
  Gtk::Widget* focus = focusOf(inWindow);
  return focus == nullptr || !focus->get_is_drawable() || !focus->is_sensitive();
}

bool focusInto(Gtk::Widget& area) {
  if (!area.get_is_drawable() || !area.is_sensitive()) {
    return false;
  }
  if (area.get_can_focus()) {
    area.grab_focus();
    return true;
  }
  // From the start of the area, whatever inside it had the focus before.
  if (auto* container = dynamic_cast<Gtk::Container*>(&area)) {
    if (holdsFocus(area)) {
      if (auto* window = dynamic_cast<Gtk::Window*>(area.get_toplevel())) {
        window->unset_focus();
      }
    }
    return container->child_focus(Gtk::DIR_TAB_FORWARD);
  }
  return false;
}

bool focusThroughParts(Gtk::Container& self, std::vector<Gtk::Widget*> parts,
                       Gtk::DirectionType direction) {
  if (direction == Gtk::DIR_TAB_BACKWARD) {
    std::reverse(parts.begin(), parts.end());
  }
  auto part = std::find(parts.begin(), parts.end(), self.get_focus_child());
  if (part == parts.end()) {
    part = parts.begin();
  }
  for (; part != parts.end(); ++part) {
    if (*part != nullptr && (*part)->get_visible() && (*part)->child_focus(direction)) {
      return true;
    }
  }
  return false;
}

void focusSoon(Gtk::Widget& owner, std::function<Gtk::Widget*()> target) {
  auto before = std::make_shared<FocusNote>(focusOf(owner));
  auto give = [&owner, before, target = std::move(target)] {
    if (!before->is(focusOf(owner)) && !focusLost(owner)) {
      return;  // the operator, or a dialog, has moved it since
    }
    if (Gtk::Widget* to = target ? target() : nullptr) {
      focusInto(*to);
    }
  };
  Glib::signal_idle().connect_once(
      sigc::track_obj(
          [&owner, give] {
            if (owner.get_is_drawable()) {
              give();
              return;
            }
            // Not on screen yet (a page still being put in its place): as
            // soon as it is.
            auto mapped = std::make_shared<sigc::connection>();
            *mapped = owner.signal_map().connect([&owner, mapped, give] {
              mapped->disconnect();
              Glib::signal_idle().connect_once(sigc::track_obj(give, owner),
                                               Glib::PRIORITY_DEFAULT_IDLE);
            });
          },
          owner),
      Glib::PRIORITY_DEFAULT_IDLE);
}

void regainFocusSoon(Gtk::Widget& target) {
  Glib::signal_idle().connect_once(sigc::track_obj(
                                       [&target] {
                                         if (focusLost(target)) {
                                           focusInto(target);
                                         }
                                       },
                                       target),
                                   Glib::PRIORITY_DEFAULT_IDLE);
}

}  // namespace pdv
