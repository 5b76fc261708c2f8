#pragma once
// The checkout's style rules (payment chips, tiles, badges, the summary
// and the layouts' panels) and the colour class of a payment tone.

#include <gtkmm.h>

#include <string>

#include "pdv/editor/checkout_payment_rules.h"
#include "ui/theme/app_theme.h"

namespace pdv {

std::string checkoutCss(const ThemeData& theme);

// "pdv-tone-success" and the like; the outline tone has its own too.
const char* paymentToneClass(PaymentTone tone);
// Replaces whatever tone class the widget had.
void setPaymentTone(Gtk::Widget& widget, std::optional<PaymentTone> tone);

// The icon of a payment kind (PaymentType wire text; unknown kinds get the
// generic one).
std::string paymentKindIconName(const std::string& kind);
Gtk::Image* paymentKindIcon(const std::string& kind, int pixelSize);

}  // namespace pdv
