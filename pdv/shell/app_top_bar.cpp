/*
 * Builds the whole bar in the constructor: a row inside an event box, with the leading control and
 * title packed from the left and indicators, actions and window controls from the right. Presses,
 * moves and releases on the event box drive the pressed_ and dragging_ flags, and once the pointer
 * has moved far enough the window manager is told to drag the window. Router and window manager
 * are read from the container and either may be absent; the bar then gets no back button, or
 * ignores the drag. The leading control is chosen once, from the router's state at construction.
 */
#include "pdv/shell/app_top_bar.h"

#include <cmath>

#include "core/logging/logger.h"
#include "pdv/exit/close_app.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/shell/chrome_style.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace {

// Moving the pointer this far with the button held starts a window move;
// a plain click on the bar does nothing.
constexpr double kDragThreshold = 4;

// A read that throws counts as having no router, so impliedLeading leaves out the back button
// instead of failing the whole page.
std::shared_ptr<Router> routerOf(ProviderContainer& container) {
  try {
    return container.read(appRouterProvider);
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::shared_ptr<WindowManager> windowManagerOf(ProviderContainer& container) {
  try {
    return container.read(windowManagerProvider);
  } catch (const std::exception& e) {
    createLogger("AppTopBar")->debug("No window manager: {}", e.what());
    return nullptr;
  }
}

// Button and image are managed, so the caller has to pack the result into a container, which then
// owns it.
Gtk::Button* iconButton(const char* icon, const char* tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(22);
  button->set_image(*image);
  button->set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(*button, tooltip);
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

}  // namespace

AppTopBar::AppTopBar(ProviderContainer& container, AppTopBarOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      options_(std::move(options)),
      windowManager_(windowManagerOf(container)) {
  ensureChromeStyle(container_);
  set_name("app-top-bar");
  get_style_context()->add_class("pdv-app-top-bar");

  row_.set_size_request(-1, kHeight);
  row_.set_margin_start(16);
  // Without a visible window the event box catches the pointer but paints nothing over the bar's
  // background. Its window lies below those of the children, so buttons in the row still get their
  // own clicks.
  dragArea_.set_visible_window(false);
  dragArea_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
                       Gdk::POINTER_MOTION_MASK);
  dragArea_.signal_button_press_event().connect(sigc::mem_fun(*this, &AppTopBar::onPress));
  dragArea_.signal_motion_notify_event().connect(sigc::mem_fun(*this, &AppTopBar::onMotion));
  dragArea_.signal_button_release_event().connect(sigc::mem_fun(*this, &AppTopBar::onRelease));
  dragArea_.add(row_);
  pack_start(dragArea_, Gtk::PACK_SHRINK);

  // An explicit `leading` wins even with implyBackButton set to true, because impliedLeading is
  // asked only when there is none.
  leadingControl_ = options_.leading != nullptr ? options_.leading : impliedLeading();
  if (leadingControl_ != nullptr) {
    leadingControl_->set_valign(Gtk::ALIGN_CENTER);
    row_.pack_start(*leadingControl_, Gtk::PACK_SHRINK);
  }
  Gtk::Widget* title = options_.title;
  if (title == nullptr) {
    auto* label = Gtk::make_managed<Gtk::Label>(options_.titleText);
    label->get_style_context()->add_class("title-large");
    label->set_xalign(0);
    // Lets a long title shrink to an ellipsis; otherwise its full width would become the bar's
    // minimum width.
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    label->set_name("app-top-bar-title");
    title = label;
  }
  title->set_valign(Gtk::ALIGN_CENTER);
  title->set_halign(Gtk::ALIGN_START);
  row_.pack_start(*title, Gtk::PACK_EXPAND_WIDGET);

  fiscal_ = Gtk::make_managed<FiscalAlertIndicator>(container_);
  store_ = Gtk::make_managed<StoreStatusIndicator>(container_);
  sync_ = Gtk::make_managed<SyncStatusIndicator>(container_, ConnectionIndicatorSize::small);
  auto* indicators = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  indicators->set_name("status-indicators");
  indicators->pack_start(*fiscal_, Gtk::PACK_SHRINK);
  indicators->pack_start(*store_, Gtk::PACK_SHRINK);
  indicators->pack_start(*sync_, Gtk::PACK_SHRINK);
  if (options_.indicatorsFirst) {
    actions_.pack_start(*indicators, Gtk::PACK_SHRINK);
  }
  for (Gtk::Widget* action : options_.actions) {
    action->set_valign(Gtk::ALIGN_CENTER);
    actions_.pack_start(*action, Gtk::PACK_SHRINK);
  }
  if (!options_.indicatorsFirst) {
    actions_.pack_start(*indicators, Gtk::PACK_SHRINK);
  }
  // The close callback captures the container, not the bar, so the container has to outlive the
  // window controls. The closing task is detached: nothing here waits for it.
  ProviderContainer* owner = &container_;
  windowControls_ = Gtk::make_managed<DesktopWindowControls>(
      windowManager_, [owner] { closeApp(*owner).detach(); });
  windowControls_->set_valign(Gtk::ALIGN_CENTER);
  actions_.pack_start(*windowControls_, Gtk::PACK_SHRINK);
  actions_.set_valign(Gtk::ALIGN_CENTER);
  row_.pack_end(actions_, Gtk::PACK_SHRINK);

  // Packed into the outer box, outside the event box, so pressing and moving on the bottom strip
  // does not drag the window.
  if (options_.bottom != nullptr) {
    options_.bottom->set_size_request(-1, options_.bottomHeight);
    pack_start(*options_.bottom, Gtk::PACK_SHRINK);
  }
  show_all();
}

// A bottomHeight given without a `bottom` widget does not count.
int AppTopBar::preferredHeight() const {
  return appTopBarPreferredHeight(
      options_.bottom != nullptr ? std::optional<int>(options_.bottomHeight) : std::nullopt);
}

// Tries the drawer's menu button first, then a back button, so a page with a drawer gets the menu
// even when the router could go back. An implyBackButton of false suppresses both.
Gtk::Widget* AppTopBar::impliedLeading() {
  const bool imply = options_.implyBackButton.value_or(options_.leading == nullptr);
  if (!imply) {
    return nullptr;
  }
  if (options_.openDrawer) {
    auto* menu = iconButton("open-menu-symbolic", "Abrir menu de navegação");
    menu->set_name("top-bar-menu");
    auto open = options_.openDrawer;
    menu->signal_clicked().connect([open] { open(); });
    return menu;
  }
  auto router = routerOf(container_);
  if (!router || !router->canPop()) {
    return nullptr;
  }
  auto* back = iconButton("go-previous-symbolic", "Voltar");
  back->set_name("top-bar-back");
  // The weak pointer keeps the button from prolonging the router's life; a click after the router
  // is gone does nothing.
  std::weak_ptr<Router> weak = router;
  back->signal_clicked().connect([weak] {
    if (auto r = weak.lock()) {
      r->pop().detach();
    }
  });
  return back;
}

// Only a single left press arms the drag; the extra event GTK sends for a double click has another
// type and is passed over. Root coordinates keep the distance in onMotion independent of the
// window that reports the event.
bool AppTopBar::onPress(GdkEventButton* event) {
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS) {
    return false;
  }
  pressed_ = true;
  dragging_ = false;
  pressX_ = event->x_root;
  pressY_ = event->y_root;
  return false;
}

bool AppTopBar::onMotion(GdkEventMotion* event) {
  if (!pressed_ || dragging_ || (event->state & GDK_BUTTON1_MASK) == 0) {
    return false;
  }
  if (std::hypot(event->x_root - pressX_, event->y_root - pressY_) < kDragThreshold) {
    return false;
  }
  dragging_ = true;
  pressed_ = false;
  if (windowManager_) {
    windowManager_->startDragging().detach();
  }
  return true;
}

bool AppTopBar::onRelease(GdkEventButton*) {
  pressed_ = false;
  dragging_ = false;
  return false;
}

}  // namespace pdv
