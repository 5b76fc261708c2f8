#include "pdv/widgets/dialogs/dialog_parts.h"

#include "ui/overlay/overlay_host.h"

namespace pdv {

Gtk::Label* makeLabel(const std::string& text, std::initializer_list<const char*> classes) {
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  for (const char* cssClass : classes) {
    label->get_style_context()->add_class(cssClass);
  }
  return label;
}

Gtk::Image* makeIcon(const std::string& iconName, int pixels, std::optional<Argb> colour) {
  auto* image = Gtk::manage(new Gtk::Image());
  image->set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(pixels);
  if (colour) {
    styleWidget(*image, "color: " + argbToCss(*colour) + ";");
  }
  return image;
}

Gtk::Button* makeButton(const std::string& label, const std::string& style,
                        const std::string& iconName) {
  // The text is also the button's own label, which is what get_label(),
  // accessibility and lookups by label read; GTK's plain label child gives
  // way to the content below.
  auto* button = Gtk::manage(new Gtk::Button(label));
  button->remove();
  button->get_style_context()->add_class(style);
  auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  // A button given more width than its text (a full-width "Despachar com …",
  // the settlement's adjustment buttons in their grid) keeps the text in its
  // middle, as a plain label button does.
  content->set_halign(Gtk::ALIGN_CENTER);
  if (!iconName.empty()) {
    auto* image = Gtk::manage(new Gtk::Image());
    image->set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
    content->pack_start(*image, false, false);
  }
  auto* text = Gtk::manage(new Gtk::Label(label));
  content->pack_start(*text, false, false);
  button->add(*content);
  button->show_all();
  return button;
}

void styleWidget(Gtk::Widget& widget, const std::string& css) {
  static int counter = 0;
  const std::string name = "pdv-styled-" + std::to_string(++counter);
  widget.get_style_context()->add_class(name);
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data("." + name + " { " + css + " }");
  widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

void installDialogStyles() {
  static bool installed = false;
  if (installed || !Gdk::Screen::get_default()) {
    return;
  }
  installed = true;
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(
      ".pdv-field-error { color: #F87171; }\n"
      ".pdv-outline-text { color: #737373; }\n"
      ".pdv-dialog-body { padding: 16px; }\n"
      ".pdv-mono { font-family: monospace; letter-spacing: 0.5px; }\n"
      ".pdv-italic { font-style: italic; }\n"
      "button.pdv-outlined { border: 1px solid alpha(#8B5CF6, 0.5); border-radius: 8px; }\n");
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void copyToClipboard(const std::string& text) {
  Gtk::Clipboard::get()->set_text(text);
}

ToastNotifier& toastsOf(ProviderContainer& container) {
  return container.read(toastProvider.notifier());
}

bool DialogGuard::alive() const {
  return alive_.alive() && root_->isOpen();
}

bool DialogRoot::isOpen() const {
  return OverlayHost::of(const_cast<DialogRoot&>(*this)) != nullptr;
}

DialogRoot::DialogRoot(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container) {
  installDialogStyles();
}

void DialogRoot::setFrame(AppDialog* frame) {
  // The old step is hidden, not removed: its button may be the one whose
  // handler is switching steps right now.
  if (frame_ != nullptr) {
    frame_->hide();
    frame_->set_no_show_all(true);
  }
  frame_ = frame;
  pack_start(*frame_, true, true);
  frame_->show_all();
  show();
  // A new step of an open dialog takes the focus its old one had (now
  // hidden): its first control, unless the step focuses a field itself
  // afterwards.
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focus = window != nullptr ? window->get_focus() : nullptr;
  if (isOpen() && (focus == nullptr || !focus->is_ancestor(*frame_)) &&
      !frame_->child_focus(Gtk::DIR_TAB_FORWARD) && window != nullptr) {
    window->unset_focus();
  }
}

void DialogRoot::closeWith(std::optional<std::any> value) {
  if (auto* host = OverlayHost::of(*this)) {
    host->close(*this, std::move(value));
  }
}

}  // namespace pdv
