#include "ui/overlay/overlay_host.h"

// GCC 12 reports std::optional<std::any> moved from std::nullopt as "maybe
// uninitialized" (a known false positive in the inlined std::any manager).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <sigc++/adaptors/track_obj.h>

#include <algorithm>
#include <utility>

#include "ui/dialog/app_dialog.h"
#include "ui/widgets/accessible_roles.h"
#include "ui/widgets/widget_disposal.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

constexpr const char* kMainActionKey = "pdv-main-action";

bool isEnterKey(guint keyval) {
  return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
}

// The first main action on screen inside `root`.
Gtk::Button* shownMainAction(Gtk::Widget& root) {
  return static_cast<Gtk::Button*>(walkWidgets(root, [](Gtk::Widget& widget) {
    if (!widget.get_mapped()) {
      return WidgetWalk::skipBelow;
    }
    return dynamic_cast<Gtk::Button*>(&widget) != nullptr &&
                   g_object_get_data(G_OBJECT(widget.gobj()), kMainActionKey) != nullptr
               ? WidgetWalk::stop
               : WidgetWalk::descend;
  }));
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

bool isTabKey(guint keyval) {
  return keyval == GDK_KEY_Tab || keyval == GDK_KEY_KP_Tab || keyval == GDK_KEY_ISO_Left_Tab;
}

bool within(Gtk::Widget* widget, Gtk::Widget& root) {
  return widget != nullptr && (widget == &root || widget->is_ancestor(root));
}

bool insideButton(Gtk::Widget& widget, Gtk::Widget& root) {
  for (Gtk::Widget* w = widget.get_parent(); w != nullptr && w != &root; w = w->get_parent()) {
    if (dynamic_cast<Gtk::Button*>(w) != nullptr) {
      return true;
    }
  }
  return false;
}

// The frame a dialog is drawn in, when it has one: it reads as the dialog
// itself (a multi-step dialog shows one frame a step, the one visible).
AppDialog* shownFrame(Gtk::Widget& root) {
  return dynamic_cast<AppDialog*>(walkWidgets(root, [](Gtk::Widget& widget) {
    if (!widget.get_visible()) {
      return WidgetWalk::skipBelow;
    }
    auto* frame = dynamic_cast<AppDialog*>(&widget);
    return frame != nullptr && frame->titleLabel() ? WidgetWalk::stop : WidgetWalk::descend;
  }));
}

// The title of a panel without a frame: its first text that is not a
// button's.
Gtk::Label* firstTitle(Gtk::Widget& widget, Gtk::Widget& root) {
  return static_cast<Gtk::Label*>(walkWidgets(widget, [&root](Gtk::Widget& shown) {
    if (!shown.get_visible()) {
      return WidgetWalk::skipBelow;
    }
    if (auto* label = dynamic_cast<Gtk::Label*>(&shown)) {
      return !label->get_text().empty() && !insideButton(*label, root) ? WidgetWalk::stop
                                                                       : WidgetWalk::skipBelow;
    }
    return WidgetWalk::descend;
  }));
}

bool canTakeFocus(Gtk::Widget* widget) {
  return widget != nullptr && widget->get_mapped() && widget->is_sensitive() &&
         widget->get_can_focus();
}

// A widget held without keeping it alive.
class WeakWidget {
 public:
  WeakWidget() { g_weak_ref_init(&ref_, nullptr); }
  ~WeakWidget() { g_weak_ref_clear(&ref_); }
  WeakWidget(const WeakWidget&) = delete;
  WeakWidget& operator=(const WeakWidget&) = delete;
  void set(Gtk::Widget* widget) {
    g_weak_ref_set(&ref_, widget != nullptr ? widget->gobj() : nullptr);
  }
  // The widget, while it lives.
  Gtk::Widget* get() {
    GObject* object = static_cast<GObject*>(g_weak_ref_get(&ref_));
    if (object == nullptr) {
      return nullptr;
    }
    Gtk::Widget* widget = Glib::wrap(GTK_WIDGET(object));
    g_object_unref(object);
    return widget;
  }

 private:
  GWeakRef ref_;
};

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
  // What had the focus when the route opened, and the last control focused
  // inside it.
  std::shared_ptr<WeakWidget> opener = std::make_shared<WeakWidget>();
  // The containers around the opener, nearest first: where the focus goes
  // back when the opener went while the route was open.
  std::vector<std::unique_ptr<WeakWidget>> openerPlaces;
  WeakWidget lastFocus;
};

OverlayHost::OverlayHost(ProviderContainer& container, Scheduler& scheduler)
    : toasts_(std::make_unique<ToastOverlay>(container, scheduler)),
      announcer_(std::make_unique<Announcer>()),
      toastClearance_(container.read(toastClearanceProvider)) {
  set_name("overlay-host");
  add_overlay(*toasts_);
  add_overlay(*announcer_);
  set_overlay_pass_through(*announcer_, true);
  announcer_->show();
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
  focusConnection_.disconnect();
  for (auto& route : routes_) {
    if (!route->closed) {
      route->closed = true;
      route->completer.complete(std::nullopt);
    }
  }
  for (auto& route : leaving_) {
    route->completer.complete(std::move(route->value));
  }
  releaseLastPlace();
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
  focusConnection_.disconnect();
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    keyConnection_ = window->signal_key_press_event().connect(
        [this](GdkEventKey* event) { return onKeyPress(event); }, false);
    focusConnection_ =
        window->signal_set_focus().connect([this](Gtk::Widget* focus) { onFocusSet(focus); }, true);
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
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    route->opener->set(window->get_focus());
    for (Gtk::Widget* up = window->get_focus() != nullptr ? window->get_focus()->get_parent()
                                                          : nullptr;
         up != nullptr && up != this; up = up->get_parent()) {
      route->openerPlaces.push_back(std::make_unique<WeakWidget>());
      route->openerPlaces.back()->set(up);
    }
  }
  add_overlay(*route->layer);
  route->layer->show_all();
  routes_.push_back(route);
  restack();
  // A frame reads as the dialog by itself; other content (side panels,
  // sheets) reads as one named by its title.
  if (!exposedAsDialog(*content) && shownFrame(*content) == nullptr) {
    if (Gtk::Label* title = firstTitle(*content, *content)) {
      exposeAsDialog(*content, *title);
    } else {
      exposeAsDialog(*content);
    }
  }
  Task<Result> result = route->completer.task();
  focusOpened(*route);
  return result;
}

void OverlayHost::focusOpened(Route& route) {
  movingFocus_ = true;
  route.content->grab_focus();
  // Keys must not reach the page beneath the barrier: when the content did
  // not take the focus itself, its first control does (the opener may still
  // focus a field of its own afterwards), and without one nothing has it.
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    if (!within(window->get_focus(), *route.content) &&
        !route.content->child_focus(Gtk::DIR_TAB_FORWARD)) {
      window->unset_focus();
    }
  }
  movingFocus_ = false;
}

OverlayHost::Route* OverlayHost::topRoute() const {
  Gtk::Widget* top = topmost();
  for (const auto& route : routes_) {
    if (route->content == top) {
      return route.get();
    }
  }
  return nullptr;
}

// Nothing beneath the topmost dialog or panel takes the focus while it is
// open, whatever moves it (arrow keys, a mnemonic, a page that focuses a
// field of its own, a press on a toast): it goes back inside, to the
// control that had it last.
void OverlayHost::onFocusSet(Gtk::Widget* focus) {
  Route* top = movingFocus_ || focus == nullptr ? nullptr : topRoute();
  if (top == nullptr) {
    return;
  }
  if (within(focus, *top->content)) {
    top->lastFocus.set(focus);
    return;
  }
  movingFocus_ = true;
  Gtk::Widget* last = top->lastFocus.get();
  if (within(last, *top->content) && canTakeFocus(last)) {
    last->grab_focus();
  } else if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    window->unset_focus();
    top->content->child_focus(Gtk::DIR_TAB_FORWARD);
  }
  movingFocus_ = false;
}

// Tab and Shift+Tab go round the controls of `content`: past the last one
// to the first, before the first to the last.
bool OverlayHost::cycleFocus(Gtk::Widget& content, bool backward) {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (window == nullptr) {
    return false;
  }
  const Gtk::DirectionType direction = backward ? Gtk::DIR_TAB_BACKWARD : Gtk::DIR_TAB_FORWARD;
  movingFocus_ = true;
  if (!within(window->get_focus(), content) || !content.child_focus(direction)) {
    // Starting afresh takes the first control (or the last, going back).
    window->unset_focus();
    content.child_focus(direction);
  }
  movingFocus_ = false;
  if (Route* top = topRoute(); top != nullptr && within(window->get_focus(), *top->content)) {
    top->lastFocus.set(window->get_focus());
  }
  return true;
}

// The focus goes back to the control that opened the closed route; when
// that one can no longer take it (it went with a rebuilt page, or is
// disabled until the opener's work ends), to the control that had it last
// in the route now on top or, with none open, once the opener has had its
// turn, to the opener again or the page's first control.
void OverlayHost::giveFocusBack(Route& closed) {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (window == nullptr) {
    return;
  }
  Route* top = topRoute();
  auto usable = [&](Gtk::Widget* widget) {
    return canTakeFocus(widget) && !within(widget, *closed.layer) &&
           (top == nullptr || within(widget, *top->content));
  };
  movingFocus_ = true;
  Gtk::Widget* opener = closed.opener->get();
  if (usable(opener)) {
    opener->grab_focus();
  } else if (top != nullptr) {
    Gtk::Widget* last = top->lastFocus.get();
    if (usable(last)) {
      last->grab_focus();
    } else {
      window->unset_focus();
      top->content->child_focus(Gtk::DIR_TAB_FORWARD);
    }
  } else {
    // The control closest to the opener that can take the focus now (the
    // card around a button disabled while its action runs) has it
    // meanwhile: a screen reader whose place went with the dialog's
    // widgets presents nothing it comes to next as a change of place (a
    // dialog opened next would not be read as one).
    // Without one (the opener went with its card, which left the board),
    // the first control of the closest place around it that is still
    // there; else the page's first control.
    auto standIn = std::make_shared<WeakWidget>();
    if (Gtk::Widget* focus = window->get_focus();
        focus == nullptr || within(focus, *closed.layer)) {
      window->unset_focus();
      Gtk::Widget* near = nullptr;
      for (Gtk::Widget* up = opener != nullptr ? opener->get_parent() : nullptr; up != nullptr;
           up = up->get_parent()) {
        // A scrolled window takes the focus only to scroll by keys; a
        // screen reader reads it as a bare "scroll pane".
        if (usable(up) && dynamic_cast<Gtk::ScrolledWindow*>(up) == nullptr) {
          near = up;
          break;
        }
      }
      if (near != nullptr) {
        near->grab_focus();
      } else if (Gtk::Widget* pages = get_child()) {
        bool placed = false;
        for (const auto& weak : closed.openerPlaces) {
          Gtk::Widget* place = weak->get();
          if (place != nullptr && place->get_mapped() && within(place, *pages) &&
              place->child_focus(Gtk::DIR_TAB_FORWARD)) {
            placed = true;
            break;
          }
        }
        if (!placed) {
          pages->child_focus(Gtk::DIR_TAB_FORWARD);
        }
      }
      standIn->set(window->get_focus());
    }
    std::shared_ptr<WeakWidget> wanted = closed.opener;
    Glib::signal_idle().connect_once(sigc::track_obj(
        [this, wanted, standIn] {
          auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
          if (window == nullptr || openCount() > 0 ||
              (window->get_focus() != nullptr && window->get_focus() != standIn->get())) {
            return;  // someone placed it meanwhile
          }
          if (window->get_focus() != nullptr && !canTakeFocus(wanted->get())) {
            return;  // the stand-in keeps it
          }
          movingFocus_ = true;
          Gtk::Widget* opener = wanted->get();
          if (canTakeFocus(opener)) {
            opener->grab_focus();
          } else if (Gtk::Widget* pages = get_child()) {
            pages->child_focus(Gtk::DIR_TAB_FORWARD);
          }
          movingFocus_ = false;
        },
        *this));
  }
  movingFocus_ = false;
}

// Overlay children are stacked in the order they were added; the layers
// that must stay above a new dialog are moved back on top. Moved, not taken
// out and put back: a layer taken out leaves the screen and comes back,
// which a screen reader hears as every toast and announcement on it
// appearing again.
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
  if (announcer_) {
    above.push_back(announcer_.get());
  }
  for (Gtk::Widget* widget : above) {
    reorder_overlay(*widget, -1);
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
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
      window != nullptr && within(window->get_focus(), *route.layer)) {
    route.lastFocus.set(window->get_focus());
  }
  auto keep = std::find_if(routes_.begin(), routes_.end(),
                           [&](const auto& r) { return r.get() == &route; });
  std::shared_ptr<Route> owned = *keep;
  routes_.erase(keep);
  if (owned->options.beforeRemove) {
    giveFocusBack(*owned);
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
      discardLayer(*route);
      route->completer.complete(std::move(route->value));
    });
    return;
  }
  discardLayer(*owned);
  giveFocusBack(*owned);
  owned->completer.complete(std::move(value));
}

// Taking a managed child out does not delete it; the layer goes from an
// idle because we may be inside a handler of one of its buttons.
void OverlayHost::discardLayer(Route& route) {
  keepLastPlace(route);
  discardWidgetLater(route.layer);
}

// A screen reader takes each change of focus some time after it happened
// and presents a dialog opened next by what differs from the place it read
// last. When a dialog closes and the next opens at once (the register
// opened, then the NFC-e question), that place is the closed dialog's last
// control, and a deleted place makes it read the new dialog without its
// title. So that one control, taken out of the window, lives until the
// next dialog closes; the rest of the dialog goes now.
void OverlayHost::keepLastPlace(Route& route) {
  releaseLastPlace();
  Gtk::Widget* place = route.lastFocus.get();
  if (place == nullptr || place == route.layer || place == route.content ||
      !within(place, *route.layer) || !place->is_managed_()) {
    return;
  }
  if (Gtk::Container* parent = place->get_parent()) {
    parent->remove(*place);
  }
  lastPlace_ = place;
}

void OverlayHost::releaseLastPlace() {
  discardWidget(std::exchange(lastPlace_, nullptr));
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
  return findWidget<OverlayHost>(root, [](OverlayHost& host) { return host.openCount() > 0; });
}

bool OverlayHost::onKeyPress(GdkEventKey* event) {
  const bool escape = event->keyval == GDK_KEY_Escape;
  const bool tab = isTabKey(event->keyval);
  if (!escape && !tab && !isEnterKey(event->keyval)) {
    return false;
  }
  Gtk::Widget* top = topmost();
  if (top == nullptr) {
    return false;
  }
  if (nestedOpenHost(*top) != nullptr) {
    return false;  // the inner host's own handler answers for its topmost route
  }
  if (tab) {
    // Ctrl+Tab too, which would take the focus out of a text view.
    const bool backward =
        event->keyval == GDK_KEY_ISO_Left_Tab || (event->state & GDK_SHIFT_MASK) != 0;
    return cycleFocus(*top, backward);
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
      } else if (!route->options.escapeDismissible.has_value()) {
        // A dialog a tap beside it leaves open still closes on Escape the
        // way its frame's close control closes it (a cancel, a skip), when
        // it shows one.
        pressCloseControl(*top);
      }
      return true;
    }
  }
  return false;
}

bool OverlayHost::pressCloseControl(Gtk::Widget& content) {
  AppDialog* frame = shownFrame(content);
  Gtk::Button* close = frame != nullptr ? frame->closeButton() : nullptr;
  if (close == nullptr || !close->is_visible() || !close->is_sensitive()) {
    return false;
  }
  close->clicked();
  return true;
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
