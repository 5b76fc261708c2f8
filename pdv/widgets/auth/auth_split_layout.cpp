#include "pdv/widgets/auth/auth_split_layout.h"

#include <algorithm>

namespace pdv {

AuthSplitLayout::AuthSplitLayout(Gtk::Widget& brand, Gtk::Widget& form, bool brandWhenNarrow)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      brand_(brand),
      form_(form),
      brandWhenNarrow_(brandWhenNarrow) {
  brandSide_.set_hexpand(true);
  brandSide_.set_homogeneous(false);
  formSide_.set_hexpand(true);
  cardRow_.set_homogeneous(false);
  cardRow_.pack_start(brandSide_, true, true);
  divider_.set_margin_top(24);
  divider_.set_margin_bottom(24);
  divider_.get_style_context()->add_class("pdv-divider");
  cardRow_.pack_start(divider_, false, false);
  cardRow_.pack_start(formSide_, true, true);
  card_ = std::make_unique<GlassCard>(cardRow_, 32, 16);
  cardOverlay_.add(*card_);
  cardOverlay_.set_halign(Gtk::ALIGN_CENTER);
  cardOverlay_.set_valign(Gtk::ALIGN_CENTER);

  narrow_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  column_.set_halign(Gtk::ALIGN_CENTER);
  column_.set_valign(Gtk::ALIGN_CENTER);
  column_.set_size_request(400, -1);
  column_.set_margin_top(24);
  column_.set_margin_bottom(24);
  narrow_.add(column_);
  set_hexpand(true);
  set_vexpand(true);
  applyLayout();
}

Gtk::Widget& AuthSplitLayout::animated() {
  if (wide_) {
    return cardOverlay_;
  }
  return column_;
}

// Placed in a window before its first allocation, the layout is chosen for
// that window's width: the first frame then measures and shows the layout
// that fits, instead of the narrow one replaced an idle later.
void AuthSplitLayout::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  if (placed_) {
    return;
  }
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (window == nullptr) {
    return;
  }
  int width = window->get_allocated_width();
  if (width <= 1) {
    int height = 0;
    window->get_default_size(width, height);
  }
  if (width > 0) {
    width_ = width;
    applyLayout();
  }
}

void AuthSplitLayout::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  width_ = allocation.get_width();
  const bool wide = width_ >= kWideFrom;
  // Re-parenting inside an allocation is not allowed; it waits for an idle.
  if ((wide != wide_ || !placed_) && !pending_.connected()) {
    pending_ = Glib::signal_idle().connect(sigc::mem_fun(*this, &AuthSplitLayout::applyLayout));
  }
}

bool AuthSplitLayout::applyLayout() {
  const bool wide = width_ >= kWideFrom;
  if (placed_ && wide == wide_) {
    return false;
  }
  // Taking the form out of its parent drops the keyboard focus; it is
  // given back once the form is placed again.
  Gtk::Widget* focus = nullptr;
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    focus = window->get_focus();
    if (focus && !focus->is_ancestor(form_) && !focus->is_ancestor(brand_)) {
      focus = nullptr;
    }
  }
  if (auto* parent = brand_.get_parent()) {
    parent->remove(brand_);
  }
  if (auto* parent = form_.get_parent()) {
    parent->remove(form_);
  }
  for (auto* child : get_children()) {
    remove(*child);
  }
  wide_ = wide;
  placed_ = width_ > 0;
  if (wide_) {
    brand_.set_halign(Gtk::ALIGN_CENTER);
    brandSide_.set_size_request(380, -1);
    brandSide_.pack_start(brand_, true, true);
    form_.set_size_request(380, -1);
    form_.set_halign(Gtk::ALIGN_CENTER);
    formSide_.set_size_request(std::min(380, 440), -1);
    formSide_.pack_start(form_, true, true);
    formSide_.set_margin_start(32);
    brandSide_.set_margin_end(32);
    pack_start(cardOverlay_, true, true);
  } else {
    if (brandWhenNarrow_) {
      column_.pack_start(brand_, false, false);
    }
    form_.set_size_request(-1, -1);
    column_.pack_start(form_, false, false);
    pack_start(narrow_, true, true);
  }
  show_all();
  if (focus) {
    focus->grab_focus();
  }
  if (onLayoutChanged) {
    onLayoutChanged(wide_);
  }
  return false;
}

}  // namespace pdv
