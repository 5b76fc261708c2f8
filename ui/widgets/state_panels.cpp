#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

Glib::RefPtr<Gtk::CssProvider> styleWith(Gtk::Widget& widget, const std::string& css) {
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(css);
  widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  return provider;
}

}  // namespace

InlineLoadingIcon::InlineLoadingIcon(int size, std::optional<Argb> color) {
  set_size_request(size, size);
  get_style_context()->add_class("pdv-loading");
  if (color) {
    colour_ = styleWith(*this, "spinner { color: " + argbToCss(*color) + "; }");
  }
  start();
}

EmptyState::EmptyState(const std::string& iconName, const std::string& title,
                       const std::optional<std::string>& subtitle, int iconSize) {
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  get_style_context()->add_class("pdv-empty-state");
  column_.set_halign(Gtk::ALIGN_CENTER);
  column_.set_valign(Gtk::ALIGN_CENTER);
  column_.set_margin_top(16);
  column_.set_margin_bottom(16);
  circle_.get_style_context()->add_class("pdv-state-circle");
  circle_.set_size_request(iconSize + 32, iconSize + 32);
  circle_.set_halign(Gtk::ALIGN_CENTER);
  icon_.set_from_icon_name(iconName, Gtk::ICON_SIZE_DIALOG);
  icon_.set_pixel_size(iconSize);
  icon_.set_hexpand(true);
  icon_.set_vexpand(true);
  circle_.pack_start(icon_, true, true);
  column_.pack_start(circle_, false, false);
  title_.set_text(title);
  title_.set_justify(Gtk::JUSTIFY_CENTER);
  title_.set_margin_top(16);
  title_.get_style_context()->add_class("body-large");
  title_.get_style_context()->add_class("pdv-muted");
  column_.pack_start(title_, false, false);
  if (subtitle) {
    subtitle_ = std::make_unique<Gtk::Label>(*subtitle);
    subtitle_->set_justify(Gtk::JUSTIFY_CENTER);
    subtitle_->set_margin_top(8);
    subtitle_->get_style_context()->add_class("body-small");
    subtitle_->get_style_context()->add_class("pdv-muted");
    column_.pack_start(*subtitle_, false, false);
  }
  add(column_);
  show_all();
}

ErrorState::ErrorState(const std::string& message, std::function<void()> onRetry)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16) {
  get_style_context()->add_class("pdv-error-state");
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  circle_.get_style_context()->add_class("pdv-error-circle");
  circle_.set_size_request(96, 96);
  circle_.set_halign(Gtk::ALIGN_CENTER);
  icon_.set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_DIALOG);
  icon_.set_pixel_size(64);
  icon_.set_hexpand(true);
  circle_.pack_start(icon_, true, true);
  message_.set_text(message);
  message_.set_justify(Gtk::JUSTIFY_CENTER);
  message_.set_line_wrap(true);
  message_.get_style_context()->add_class("body-large");
  message_.get_style_context()->add_class("pdv-muted");
  retry_.set_label("Tentar novamente");
  retry_.set_image_from_icon_name("view-refresh-symbolic", Gtk::ICON_SIZE_BUTTON);
  retry_.set_always_show_image(true);
  retry_.get_style_context()->add_class("pdv-filled");
  retry_.set_halign(Gtk::ALIGN_CENTER);
  retry_.signal_clicked().connect(std::move(onRetry));
  pack_start(circle_, false, false);
  pack_start(message_, false, false);
  pack_start(retry_, false, false);
  show_all();
}

InfoCard::InfoCard(Gtk::Widget& content, std::optional<Argb> colour) {
  get_style_context()->add_class("pdv-info-card");
  if (colour) {
    colour_ = styleWith(*this, "box { background-color: " + argbToCss(*colour) + "; }");
  }
  pack_start(content, true, true);
  show_all();
}

GlassCard::GlassCard(Gtk::Widget& content, int padding, int radius) {
  get_style_context()->add_class("pdv-glass-card");
  shape_ = styleWith(*this, "box { padding: " + std::to_string(padding) +
                                "px; border-radius: " + std::to_string(radius) + "px; }");
  pack_start(content, true, true);
  show_all();
}

StatusStrip::StatusStrip(Argb colour, Gtk::Widget& leading, const std::string& title,
                         const std::string& subtitle, Gtk::Widget* trailing)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 16) {
  get_style_context()->add_class("pdv-status-strip");
  colour_ = styleWith(*this, "box.pdv-status-strip { background-color: " + argbToCss(colour, 8) +
                                 "; border: 1px solid " + argbToCss(colour, 15) + "; }");
  leadingBox_.set_valign(Gtk::ALIGN_CENTER);
  leadingBox_.pack_start(leading, false, false);
  title_.set_text(title);
  title_.set_xalign(0);
  title_.get_style_context()->add_class("title-small");
  subtitle_.set_text(subtitle);
  subtitle_.set_xalign(0);
  subtitle_.get_style_context()->add_class("body-small");
  texts_.pack_start(title_, false, false);
  texts_.pack_start(subtitle_, false, false);
  pack_start(leadingBox_, false, false);
  pack_start(texts_, true, true);
  if (trailing) {
    pack_start(*trailing, false, false);
  }
  show_all();
}

}  // namespace pdv
