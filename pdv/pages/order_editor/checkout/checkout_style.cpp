/*
 * Builds the checkout's stylesheet as one string and turns payment tones and kinds into the class
 * and icon names used with it. checkoutCss() takes its neutral colours from the given theme and
 * its status colours from AppPalette, so another theme needs the text built again.
 * setPaymentTone() ties a widget to those rules by giving it at most one of the classes
 * paymentToneClass() returns, and the badge and dot rules then combine with that class. No state
 * is kept between calls.
 */
#include "pdv/pages/order_editor/checkout/checkout_style.h"

#include <array>
#include <sstream>

#include "core/constants/enums.h"
#include "core/theme/app_palette.h"

namespace pdv {

namespace {

// setPaymentTone() clears old classes by walking this list, so a new tone must be added here too;
// otherwise its class would stay on a widget after the tone changes.
constexpr std::array<PaymentTone, 5> kAllPaymentTones{PaymentTone::outline, PaymentTone::success,
                                                      PaymentTone::warning, PaymentTone::info,
                                                      PaymentTone::danger};

}  // namespace

// Theme colours are streamed as they are, so they must already be CSS colour text, while palette
// colours go through argbToCss() first. Where two rules have equal specificity the later one wins,
// so the order of the lines matters.
std::string checkoutCss(const ThemeData& t) {
  const std::string primary = argbToCss(AppPalette::accent);
  const std::string success = argbToCss(AppPalette::success);
  const std::string warning = argbToCss(AppPalette::warning);
  const std::string info = argbToCss(AppPalette::information);
  const std::string danger = argbToCss(AppPalette::error);
  std::ostringstream css;
  css << ".pdv-tone-outline { color: " << t.outline << "; }\n";
  css << ".pdv-tone-success { color: " << success << "; }\n";
  css << ".pdv-tone-warning { color: " << warning << "; }\n";
  css << ".pdv-tone-info { color: " << info << "; }\n";
  css << ".pdv-tone-danger { color: " << danger << "; }\n";
  css << ".pdv-tone-primary { color: " << primary << "; }\n";
  css << ".pdv-pay-badge { border-radius: 4px; padding: 2px 8px; }\n";
  // The outline colour is text here, so its faint background is made by GTK's alpha() instead of
  // argbToCss(). A tone shown as a badge needs two rules, this background and the dot colour
  // below.
  css << ".pdv-pay-badge.pdv-tone-outline { background-color: alpha(" << t.outline << ", 0.1); }\n";
  css << ".pdv-pay-badge.pdv-tone-success { background-color: "
      << argbToCss(AppPalette::success, 10) << "; }\n";
  css << ".pdv-pay-badge.pdv-tone-warning { background-color: "
      << argbToCss(AppPalette::warning, 10) << "; }\n";
  css << ".pdv-pay-badge label { font-size: 11px; font-weight: 600; color: inherit; }\n";
  // The radius is half of the 6px minimum size, which makes the dot a circle.
  css << ".pdv-pay-dot { border-radius: 3px; min-width: 6px; min-height: 6px; }\n";
  css << ".pdv-pay-badge.pdv-tone-outline .pdv-pay-dot { background-color: " << t.outline
      << "; }\n";
  css << ".pdv-pay-badge.pdv-tone-success .pdv-pay-dot { background-color: " << success << "; }\n";
  css << ".pdv-pay-badge.pdv-tone-warning .pdv-pay-dot { background-color: " << warning << "; }\n";
  // The transparent 2px border reserves the room of the selection border. Selecting a chip then
  // changes a colour only, and its neighbours do not shift.
  css << "button.pdv-pay-chip { border-radius: 12px; padding: 8px 4px; background: "
      << t.surfaceContainer << "; border: 2px solid transparent; box-shadow: none; }\n";
  css << "button.pdv-pay-chip.selected { border-color: " << primary << "; }\n";
  css << "button.pdv-pay-chip:disabled { opacity: 0.5; }\n";
  css << "button.pdv-pay-chip label { font-size: 11px; font-weight: 500; }\n";
  css << "button.pdv-pay-outros { border-radius: 12px; padding: 8px 4px; background: none; "
         "border: none; box-shadow: none; color: "
      << t.textSecondary << "; }\n";
  css << "button.pdv-pay-outros:disabled { opacity: 0.5; }\n";
  css << "button.pdv-pay-outros label { font-size: 11px; font-weight: 600; }\n";
  css << ".pdv-pay-corner { font-size: 10px; font-weight: bold; border-radius: 4px; "
         "padding: 1px 4px; }\n";
  css << ".pdv-pay-corner.surcharge { color: #1a1a1a; background-color: " << warning << "; }\n";
  css << ".pdv-pay-corner.discount { color: #ffffff; background-color: " << success << "; }\n";
  css << "button.pdv-pay-tile { border-radius: 8px; padding: 16px; background: "
      << t.surfaceContainer << "; border: none; box-shadow: none; }\n";
  css << ".pdv-pay-inline, .pdv-pay-readonly { border-radius: 12px; padding: 12px 16px; "
         "background-color: "
      << t.surfaceContainer << "; }\n";
  // Overrides the 12px 16px padding of the shared rule above, with the same specificity, so it
  // must stay after it.
  css << ".pdv-pay-readonly { padding: 16px; }\n";
  css << ".pdv-pay-amount { font-weight: 600; color: " << success << "; }\n";
  css << ".pdv-pay-online { font-size: 11px; font-weight: 600; color: " << success
      << "; background-color: " << argbToCss(AppPalette::success, 10)
      << "; border-radius: 4px; padding: 2px 8px; }\n";
  css << ".pdv-pay-mismatch { border-radius: 8px; padding: 8px; background-color: "
      << argbToCss(AppPalette::warning, 10) << "; }\n";
  css << ".pdv-pay-panel { background-color: " << t.surface << "; border-radius: 16px; }\n";
  css << ".pdv-summary-total label { font-size: 18px; font-weight: bold; }\n";
  css << ".pdv-summary-total .pdv-summary-value { color: " << primary << "; }\n";
  css << ".pdv-summary-small label { font-size: 12px; }\n";
  css << "switch.pdv-service-switch { min-height: 16px; min-width: 30px; }\n";
  css << "switch.pdv-service-switch slider { min-height: 14px; min-width: 14px; }\n";
  css << ".pdv-cart-summary-card { border-radius: 12px; padding: 12px 16px; background-color: "
      << t.surfaceContainer << "; }\n";
  css << "button.pdv-add-square { border-radius: 12px; background: " << primary
      << "; color: #ffffff; min-width: 48px; min-height: 48px; border: none; }\n";
  css << ".pdv-info-pill { border-radius: 12px; padding: 2px 10px; font-size: 12px; "
         "font-weight: 600; }\n";
  css << ".pdv-info-bar { padding: 8px 12px; }\n";
  // Gives digits equal width where the font supports it, so amounts line up and do not jitter as
  // they change.
  css << ".pdv-tabular { font-feature-settings: \"tnum\"; }\n";
  css << "button.pdv-submit-outline { border-radius: 12px; min-height: 48px; }\n";
  css << "button.pdv-submit-filled { border-radius: 12px; min-height: 48px; background: " << primary
      << "; color: #ffffff; border: none; }\n";
  // Colours the children directly, because a theme rule that matches a label or image itself beats
  // a colour inherited from the button.
  css << "button.pdv-submit-filled label, button.pdv-submit-filled image { color: #ffffff; }\n";
  css << "button.pdv-submit-filled:disabled { opacity: 0.6; }\n";
  return css.str();
}

// The switch has no default branch, so a compiler that checks enum switches can report a tone left
// out. The result is a string literal and stays valid for the whole run.
const char* paymentToneClass(PaymentTone tone) {
  switch (tone) {
    case PaymentTone::success:
      return "pdv-tone-success";
    case PaymentTone::warning:
      return "pdv-tone-warning";
    case PaymentTone::info:
      return "pdv-tone-info";
    case PaymentTone::danger:
      return "pdv-tone-danger";
    case PaymentTone::outline:
      break;
  }
  return "pdv-tone-outline";
}

// Removes the listed tone classes before adding the new one, so going from success to warning
// leaves pdv-tone-warning alone. Without a tone the widget ends up with none of them.
// pdv-tone-primary is not in the list and survives this call.
void setPaymentTone(Gtk::Widget& widget, std::optional<PaymentTone> tone) {
  auto style = widget.get_style_context();
  for (const PaymentTone each : kAllPaymentTones) {
    style->remove_class(paymentToneClass(each));
  }
  if (tone) {
    style->add_class(paymentToneClass(*tone));
  }
}

std::string paymentKindIconName(const std::string& kind) {
  switch (PaymentType::fromString(kind)) {
    case PaymentType::creditCard:
    case PaymentType::debitCard:
      return "auth-smartcard-symbolic";
    case PaymentType::money:
      return "accessories-calculator-symbolic";
    case PaymentType::pix:
    case PaymentType::qrcode:
      return "view-grid-symbolic";
    case PaymentType::foodVoucher:
    case PaymentType::mealVoucher:
      return "starred-symbolic";
    case PaymentType::other:
      break;
  }
  return "emblem-documents-symbolic";
}

// The image is managed: the container it is added to takes it over, so the caller must place it in
// one. The pixel size overrides the size implied by ICON_SIZE_BUTTON.
Gtk::Image* paymentKindIcon(const std::string& kind, int pixelSize) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(paymentKindIconName(kind), Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(pixelSize);
  image->get_style_context()->add_class("pdv-tone-primary");
  return image;
}

}  // namespace pdv
