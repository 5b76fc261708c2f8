#include "ui/toast/toast_overlay.h"

#include <atk/atk.h>

#include <algorithm>
#include <optional>

#include "ui/widgets/accessible_name.h"
#include "ui/widgets/keyboard_focus.h"

namespace pdv {

namespace {

const char* typeClass(ToastType type) {
  switch (type) {
    case ToastType::success:
      return "pdv-toast-success";
    case ToastType::error:
      return "pdv-toast-error";
    case ToastType::warning:
      return "pdv-toast-warning";
    case ToastType::info:
      return "pdv-toast-info";
  }
  return "pdv-toast-info";
}

// `widget`'s area in `host`'s coordinates, when both are on screen in the
// same window.
std::optional<Gdk::Rectangle> areaIn(GtkWidget* widget, Gtk::Widget& host) {
  if (!gtk_widget_get_mapped(widget)) {
    return std::nullopt;
  }
  int x = 0;
  int y = 0;
  if (!gtk_widget_translate_coordinates(widget, host.gobj(), 0, 0, &x, &y)) {
    return std::nullopt;
  }
  return Gdk::Rectangle(x, y, gtk_widget_get_allocated_width(widget),
                        gtk_widget_get_allocated_height(widget));
}

}  // namespace

ToastClearance::~ToastClearance() {
  for (const Kept& kept : kept_) {
    g_object_weak_unref(kept.widget, &ToastClearance::forget, this);
  }
}

void ToastClearance::keepRightOf(Gtk::Widget& widget) {
  keep(widget, true);
}

void ToastClearance::keepAbove(Gtk::Widget& widget) {
  keep(widget, false);
}

void ToastClearance::keep(Gtk::Widget& widget, bool beside) {
  GObject* object = G_OBJECT(widget.gobj());
  g_object_weak_ref(object, &ToastClearance::forget, this);
  kept_.push_back({object, beside});
}

void ToastClearance::forget(gpointer self, GObject* gone) {
  auto& kept = static_cast<ToastClearance*>(self)->kept_;
  std::erase_if(kept, [gone](const Kept& k) { return k.widget == gone; });
}

Gdk::Rectangle ToastClearance::place(Gtk::Widget& host, int width, int height) const {
  int start = 0;
  for (const Kept& kept : kept_) {
    if (!kept.beside) {
      continue;
    }
    if (auto area = areaIn(GTK_WIDGET(kept.widget), host)) {
      start = std::max(start, area->get_x() + area->get_width());
    }
  }
  const int hostHeight = host.get_allocated_height();
  int bottom = hostHeight;
  for (const Kept& kept : kept_) {
    if (kept.beside) {
      continue;
    }
    auto area = areaIn(GTK_WIDGET(kept.widget), host);
    const bool overlaps =
        area && area->get_x() < start + width && area->get_x() + area->get_width() > start;
    if (overlaps) {
      bottom = std::min(bottom, area->get_y());
    }
  }
  return Gdk::Rectangle(start, std::max(0, bottom - height), width, height);
}

namespace {

// A card that goes while its close control has the focus (Tab reaches the
// toasts last) hands it on to where Tab goes past them, the window's first
// control: a control that vanishes under the focus leaves nothing focused.
void handFocusOnFrom(Gtk::Widget& leaving) {
  auto* window = dynamic_cast<Gtk::Window*>(leaving.get_toplevel());
  if (window == nullptr || !holdsFocus(leaving)) {
    return;
  }
  // As Tab does from there: on past the end of the chain, the window
  // starts again at its first control.
  window->child_focus(Gtk::DIR_TAB_FORWARD);
  if (holdsFocus(leaving)) {
    window->unset_focus();
  }
}

}  // namespace

ToastOverlay::ToastOverlay(ProviderContainer& container, Scheduler& scheduler)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), scheduler_(scheduler) {
  set_name("toast-overlay");
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_END);
  set_margin_start(kMargin);
  set_margin_bottom(kMargin);
  set_no_show_all(true);
  subscription_ = container_.listen(
      toastProvider, [this](const std::vector<ToastData>& toasts) { sync(toasts); }, true);
}

ToastOverlay::~ToastOverlay() {
  subscription_ = {};
}

std::vector<ToastNotification*> ToastOverlay::cards() const {
  std::vector<ToastNotification*> out;
  for (Gtk::Widget* child : const_cast<ToastOverlay*>(this)->get_children()) {
    if (auto* card = dynamic_cast<ToastNotification*>(child)) {
      out.push_back(card);
    }
  }
  return out;
}

void ToastOverlay::sync(const std::vector<ToastData>& toasts) {
  // Cards whose toast is gone leave at once (their timers end with them).
  for (auto it = cards_.begin(); it != cards_.end();) {
    const bool kept = std::any_of(toasts.begin(), toasts.end(),
                                  [&](const ToastData& t) { return t.id == it->first; });
    if (kept) {
      ++it;
    } else {
      handFocusOnFrom(*it->second);
      remove(*it->second);
      it = cards_.erase(it);
    }
  }
  for (const ToastData& toast : toasts) {
    if (cards_.contains(toast.id)) {
      continue;
    }
    const std::string id = toast.id;
    auto card = std::make_unique<ToastNotification>(
        toast, scheduler_, [this, id] { container_.read(toastProvider.notifier()).dismiss(id); });
    pack_start(*card, Gtk::PACK_SHRINK);
    card->show();
    card->set_reveal_child(true);
    cards_.emplace(id, std::move(card));
  }
  set_visible(!cards_.empty());
}

ToastNotification::ToastNotification(ToastData toast, Scheduler& scheduler,
                                     std::function<void()> onDismiss)
    : toast_(std::move(toast)), onDismiss_(std::move(onDismiss)) {
  set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_UP);
  set_transition_duration(ToastOverlay::kAnimationMs);
  set_margin_bottom(ToastOverlay::kGap);
  card_.get_style_context()->add_class("pdv-toast");
  card_.get_style_context()->add_class(typeClass(toast_.type));
  card_.set_size_request(ToastOverlay::kWidth, -1);
  message_.set_text(toast_.message);
  message_.set_xalign(0);
  message_.set_line_wrap(true);
  message_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  message_.set_lines(3);
  message_.set_ellipsize(Pango::ELLIPSIZE_END);
  message_.set_max_width_chars(1);
  message_.set_hexpand(true);
  closeIcon_.set_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
  closeIcon_.set_pixel_size(18);
  close_.set_image(closeIcon_);
  close_.set_relief(Gtk::RELIEF_NONE);
  close_.set_valign(Gtk::ALIGN_CENTER);
  close_.get_style_context()->add_class("pdv-toast-close");
  setIconTooltip(close_, "Fechar");
  close_.signal_clicked().connect([this] { leave(); });
  card_.pack_start(message_, true, true);
  card_.pack_start(close_, false, false);
  add(card_);
  card_.show_all();
  property_child_revealed().signal_changed().connect([this] { onRevealedChanged(); });
  // Read as a notification with the message: the card's accessible exists
  // before the card is shown, so its showing is told, and a screen reader
  // presents it as it appears.
  AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
  atk_object_set_role(accessible, ATK_ROLE_NOTIFICATION);
  atk_object_set_name(accessible, toast_.message.c_str());
  timer_ = scheduler.after(toast_.duration, [this] { leave(); });
}

ToastNotification::~ToastNotification() {
  timer_.cancel();
}

void ToastNotification::leave() {
  if (leaving_) {
    return;
  }
  leaving_ = true;
  timer_.cancel();
  // On its way out it is no place for the focus.
  close_.set_can_focus(false);
  handFocusOnFrom(*this);
  set_reveal_child(false);
  if (!get_child_revealed()) {
    onRevealedChanged();
  }
}

void ToastNotification::onRevealedChanged() {
  if (leaving_ && !get_child_revealed() && !dismissed_) {
    dismissed_ = true;
    // From the loop: removing the toast destroys this card, which must not
    // happen inside its own signal handler.
    auto dismiss = onDismiss_;
    Glib::signal_idle().connect_once([dismiss] { dismiss(); });
  }
}

}  // namespace pdv
