#include "ui/overlay/overlay_host.h"

// GCC 12 reports std::optional<std::any> moved from std::nullopt as "maybe
// uninitialized" (a known false positive in the inlined std::any manager).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <algorithm>

#include <sigc++/adaptors/track_obj.h>

#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

constexpr const char* kMainActionKey = "pdv-main-action";

bool isEnterKey(guint keyval) {
  return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
}

// The first main action on screen inside `root`.
Gtk::Button* shownMainAction(Gtk::Widget& root) {
  if (!root.get_mapped()) {
    return nullptr;
  }
  if (auto* button = dynamic_cast<Gtk::Button*>(&root);
      button != nullptr && g_object_get_data(G_OBJECT(button->gobj()), kMainActionKey) != nullptr) {
    return button;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Button* found = shownMainAction(*child)) {
        return found;
      }
    }
  }
  return nullptr;
}

// The stage's window (the one the layer made for it, spanning the layer)
// takes the pointer only over `content`. A pass-through window would not
// do: GDK goes on looking below a window found inside one with the outer
// window's coordinates, so the content's controls with windows of their
// own (buttons, switches, entries) missed their clicks.
void fitStageInput(Gtk::Widget& stage, Gtk::Widget& content) {
  Glib::RefPtr<Gdk::Window> window = stage.get_window();
  int x = 0;
  int y = 0;
  if (!window || !content.translate_coordinates(stage, 0, 0, x, y)) {
    return;
  }
  const Gtk::Allocation area = stage.get_allocation();
  const cairo_rectangle_int_t standing{area.get_x() + x, area.get_y() + y,
                                       content.get_allocated_width(),
                                       content.get_allocated_height()};
  cairo_region_t* region = cairo_region_create_rectangle(&standing);
  gdk_window_input_shape_combine_region(window->gobj(), region, 0, 0);
  cairo_region_destroy(region);
}

}  // namespace

struct OverlayHost::Route {
  bool sidePanel = false;
  // Stacked with the side panels (a panel, or a dialog opened from one).
  bool panelLayer = false;
  DialogOptions options;
  // One overlay child per route: the barrier with the content over it, so
  // the two can never swap places. The content's parent is a stage between
  // the two (see open); openers reach the barrier through barrierOf.
  Gtk::Overlay* layer = nullptr;
  Gtk::EventBox* barrier = nullptr;
  Gtk::Widget* content = nullptr;
  Completer<Result> completer;
  bool closed = false;
  Result value;
};

OverlayHost::OverlayHost(ProviderContainer& container, Scheduler& scheduler)
    : toasts_(std::make_unique<ToastOverlay>(container, scheduler)),
      toastClearance_(container.read(toastClearanceProvider)) {
  set_name("overlay-host");
  add_overlay(*toasts_);
  signal_get_child_position().connect(
      [this](Gtk::Widget* child, Gdk::Rectangle& allocation) {
        if (child != toasts_.get()) {
          return false;
        }
        int minimumWidth = 0;
        int width = 0;
        int minimumHeight = 0;
        int height = 0;
        toasts_->get_preferred_width(minimumWidth, width);
        toasts_->get_preferred_height_for_width(width, minimumHeight, height);
        allocation = toastClearance_->place(*this, width, height);
        return true;
      },
      false);
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { attachToWindow(); });
}

OverlayHost::OverlayHost() {
  set_name("overlay-host");
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { attachToWindow(); });
}

OverlayHost::~OverlayHost() {
  keyConnection_.disconnect();
  for (auto& route : routes_) {
    if (!route->closed) {
      route->closed = true;
      route->completer.complete(std::nullopt);
    }
  }
  for (auto& route : leaving_) {
    route->completer.complete(std::move(route->value));
  }
}

OverlayHost* OverlayHost::of(Gtk::Widget& widget) {
  for (Gtk::Widget* w = &widget; w != nullptr; w = w->get_parent()) {
    if (auto* host = dynamic_cast<OverlayHost*>(w)) {
      return host;
    }
  }
  return nullptr;
}

void OverlayHost::attachToWindow() {
  keyConnection_.disconnect();
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    keyConnection_ = window->signal_key_press_event().connect(
        [this](GdkEventKey* event) { return onKeyPress(event); }, false);
  }
}

void OverlayHost::setPages(Gtk::Widget& pages) {
  if (Gtk::Widget* old = get_child()) {
    Gtk::Container::remove(*old);
  }
  add(pages);
  pages.show();
}

Task<OverlayHost::Result> OverlayHost::showDialog(Gtk::Widget* dialog, DialogOptions options) {
  return open(dialog, options, false);
}

Task<OverlayHost::Result> OverlayHost::showSidePanel(Gtk::Widget* panel, DialogOptions options) {
  return open(panel, options, true);
}

Task<OverlayHost::Result> OverlayHost::open(Gtk::Widget* content, DialogOptions options,
                                            bool sidePanel) {
  auto route = std::make_shared<Route>();
  route->sidePanel = sidePanel;
  route->panelLayer = sidePanel || options.abovePanels;
  route->options = options;
  route->content = content;
  route->barrier = Gtk::manage(new Gtk::EventBox());
  route->barrier->get_style_context()->add_class(sidePanel ? "pdv-side-barrier" : "pdv-barrier");
  route->barrier->set_halign(Gtk::ALIGN_FILL);
  route->barrier->set_valign(Gtk::ALIGN_FILL);
  route->barrier->add_events(Gdk::BUTTON_PRESS_MASK);
  std::weak_ptr<Route> weak = route;
  route->barrier->signal_button_press_event().connect([this, weak](GdkEventButton*) {
    auto r = weak.lock();
    if (r && r->options.barrierDismissible) {
      finish(*r, std::nullopt);
    }
    return true;  // the pages beneath never see it
  });
  if (sidePanel) {
    content->set_halign(Gtk::ALIGN_END);
    content->set_valign(Gtk::ALIGN_FILL);
  } else {
    content->set_halign(Gtk::ALIGN_CENTER);
    content->set_valign(Gtk::ALIGN_CENTER);
    content->set_margin_start(40);
    content->set_margin_end(40);
    content->set_margin_top(24);
    content->set_margin_bottom(24);
  }
  // GTK looks for the widget under the pointer (for its tooltip) from the
  // widget owning the window the motion came through, and takes that
  // widget's first child holding the point. The windows an overlay makes
  // for its children are its own, and the layer's first child is the
  // barrier, which holds every point: the content stands on a stage of its
  // own, whose only child it is. The stage spans the layer, so the content
  // keeps its alignment and margins (also when the opener moves it, as a
  // sheet does); its window takes the pointer only where the content
  // stands, the barrier beneath has the rest.
  auto* stage = Gtk::manage(new Gtk::Overlay());
  stage->add_overlay(*content);
  auto fit = [stage, content](Gtk::Allocation&) { fitStageInput(*stage, *content); };
  stage->signal_size_allocate().connect(fit, true);
  content->signal_size_allocate().connect(sigc::track_obj(fit, *stage), true);
  route->layer = Gtk::manage(new Gtk::Overlay());
  route->layer->add(*route->barrier);
  route->layer->add_overlay(*stage);
  add_overlay(*route->layer);
  route->layer->show_all();
  routes_.push_back(route);
  restack();
  Task<Result> result = route->completer.task();
  content->grab_focus();
  // Keys must not reach the page beneath the barrier: when the content did
  // not take the focus itself, its first control does (the opener may still
  // focus a field of its own afterwards), and without one nothing has it.
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    Gtk::Widget* focus = window->get_focus();
    const bool inside = focus != nullptr && (focus == content || focus->is_ancestor(*content));
    if (!inside && !content->child_focus(Gtk::DIR_TAB_FORWARD)) {
      window->unset_focus();
    }
  }
  return result;
}

// Overlay children are stacked in the order they were added; the layers
// that must stay above a new dialog are taken out and put back on top.
void OverlayHost::restack() {
  std::vector<Gtk::Widget*> above;
  for (auto& route : routes_) {
    if (route->panelLayer) {
      above.push_back(route->layer);
    }
  }
  if (toasts_) {
    above.push_back(toasts_.get());
  }
  for (Gtk::Widget* widget : above) {
    widget->reference();
    Gtk::Container::remove(*widget);
    add_overlay(*widget);
    widget->unreference();
  }
}

Gtk::Widget* OverlayHost::topmost() const {
  // Panels lie above dialogs; within a layer the newest is on top.
  for (bool panels : {true, false}) {
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
      if ((*it)->panelLayer == panels) {
        return (*it)->content;
      }
    }
  }
  return nullptr;
}

void OverlayHost::finish(Route& route, Result value) {
  if (route.closed) {
    return;
  }
  route.closed = true;
  auto keep = std::find_if(routes_.begin(), routes_.end(),
                           [&](const auto& r) { return r.get() == &route; });
  std::shared_ptr<Route> owned = *keep;
  routes_.erase(keep);
  if (owned->options.beforeRemove) {
    owned->value = std::move(value);
    leaving_.push_back(owned);
    std::weak_ptr<Route> weak = owned;
    // The exit belongs to the layer's widgets: it cannot outlive the host.
    owned->options.beforeRemove(*owned->layer, [this, weak] {
      auto route = weak.lock();
      auto found = std::find(leaving_.begin(), leaving_.end(), route);
      if (!route || found == leaving_.end()) {
        return;
      }
      leaving_.erase(found);
      discardWidgetLater(route->layer);
      route->completer.complete(std::move(route->value));
    });
    return;
  }
  // Taking a managed child out does not delete it; the layer goes from an
  // idle because we may be inside a handler of one of its buttons.
  discardWidgetLater(owned->layer);
  owned->completer.complete(std::move(value));
}

std::shared_ptr<OverlayHost::Route> OverlayHost::routeHolding(Gtk::Widget& inside,
                                                              bool leavingToo) const {
  for (const Gtk::Widget* w = &inside; w != nullptr; w = w->get_parent()) {
    auto holds = [w](const std::shared_ptr<Route>& route) { return route->content == w; };
    if (auto open = std::find_if(routes_.begin(), routes_.end(), holds); open != routes_.end()) {
      return *open;
    }
    if (leavingToo) {
      if (auto leaving = std::find_if(leaving_.begin(), leaving_.end(), holds);
          leaving != leaving_.end()) {
        return *leaving;
      }
    }
  }
  return nullptr;
}

bool OverlayHost::close(Gtk::Widget& inside, Result value) {
  std::shared_ptr<Route> route = routeHolding(inside, false);
  if (!route) {
    return false;
  }
  finish(*route, std::move(value));
  return true;
}

Gtk::Widget* OverlayHost::barrierOf(Gtk::Widget& inside) const {
  std::shared_ptr<Route> route = routeHolding(inside, true);
  return route ? route->barrier : nullptr;
}

bool OverlayHost::closeTop(Result value) {
  Gtk::Widget* top = topmost();
  return top != nullptr && close(*top, std::move(value));
}

OverlayHost* OverlayHost::nestedOpenHost(Gtk::Widget& root) {
  if (auto* host = dynamic_cast<OverlayHost*>(&root); host != nullptr && host->openCount() > 0) {
    return host;
  }
  auto* container = dynamic_cast<Gtk::Container*>(&root);
  if (container == nullptr) {
    return nullptr;
  }
  for (Gtk::Widget* child : container->get_children()) {
    if (OverlayHost* found = nestedOpenHost(*child)) {
      return found;
    }
  }
  return nullptr;
}

bool OverlayHost::onKeyPress(GdkEventKey* event) {
  const bool escape = event->keyval == GDK_KEY_Escape;
  if (!escape && !isEnterKey(event->keyval)) {
    return false;
  }
  Gtk::Widget* top = topmost();
  if (top == nullptr) {
    return false;
  }
  if (nestedOpenHost(*top) != nullptr) {
    return false;  // the inner host's own handler answers for its topmost route
  }
  if (!escape) {
    return pressMainAction(*top, event);
  }
  for (auto& route : routes_) {
    if (route->content == top) {
      // Side panels close on Escape unless they say otherwise, also those a
      // tap beside them leaves open.
      if (route->options.escapeDismissible.value_or(route->sidePanel ||
                                                    route->options.barrierDismissible)) {
        auto owned = route;
        finish(*owned, std::nullopt);
      }
      return true;
    }
  }
  return false;
}

void OverlayHost::markMainAction(Gtk::Button& button) {
  g_object_set_data(G_OBJECT(button.gobj()), kMainActionKey, GINT_TO_POINTER(1));
}

bool OverlayHost::pressMainAction(Gtk::Widget& content, GdkEventKey* event) {
  if ((event->state & gtk_accelerator_get_default_mod_mask()) != 0) {
    return false;
  }
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  auto* field = window != nullptr ? dynamic_cast<Gtk::Entry*>(window->get_focus()) : nullptr;
  if (field == nullptr || !field->is_ancestor(content)) {
    return false;  // a focused button or list row does what Enter means to it
  }
  static const guint activate = g_signal_lookup("activate", GTK_TYPE_ENTRY);
  if (g_signal_has_handler_pending(field->gobj(), activate, 0, FALSE)) {
    return false;
  }
  Gtk::Button* action = shownMainAction(content);
  if (action == nullptr) {
    return false;
  }
  // A composition in progress takes its Enter first.
  if (gtk_entry_im_context_filter_keypress(field->gobj(), event)) {
    return true;
  }
  if (auto* spin = dynamic_cast<Gtk::SpinButton*>(field)) {
    spin->update();
  }
  // A disabled action (values that do not allow it, a save running) leaves
  // the dialog as it is.
  if (action->is_sensitive()) {
    action->clicked();
  }
  return true;
}

}  // namespace pdv
