/*
 * Shows the time left to answer a dispute as text and as a bar, and builds the card of a disputed
 * item. Text, colour and bar all derive from remaining(), which reads the clock afresh, so nothing
 * is counted down and a late tick adds no drift. A timer runs while the widget is mapped; each
 * tick redraws and, at zero, calls onExpiry once. update() swaps the options and redraws without
 * touching the timer.
 */
#include "pdv/widgets/dispute/dispute_countdown.h"

#include <glibmm/markup.h>

#include "base/time/clock.h"
#include "core/providers/time_providers.h"
#include "core/theme/app_palette.h"
#include "core/utils/currency_utils.h"
#include "core/utils/text_utils.h"
#include "pdv/dispute/dispute_texts.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/app/ui_providers.h"

namespace pdv {

namespace {

constexpr Argb kPrimary = AppPalette::accent;
constexpr Argb kBlue = 0xFF60A5FA;

// Drops the alpha byte: 0xFF60A5FA becomes "#60A5FA". Those seven characters and the terminator
// fill the buffer exactly.
std::string hexOf(Argb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour & 0xFFFFFF));
  return text;
}

// Ignores the colour's own alpha and uses opacity instead. Each byte is scaled to 0..1, so 0x60
// becomes 96 / 255, about 0.38.
void setSource(const Cairo::RefPtr<Cairo::Context>& cr, Argb colour, double opacity) {
  cr->set_source_rgba(((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                      (colour & 0xFF) / 255.0, opacity);
}

// The radius is at most 4 and never more than half the shorter side, so the corner arcs can't
// overlap. A bar 100 wide and 4 high gets radius 2; one filled only 2 wide gets radius 1.
void roundedBar(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) {
  const double r = std::min(4.0, std::min(width, height) / 2);
  cr->begin_new_sub_path();
  cr->arc(width - r, r, r, -M_PI / 2, 0);
  cr->arc(width - r, height - r, r, 0, M_PI / 2);
  cr->arc(r, height - r, r, M_PI / 2, M_PI);
  cr->arc(r, r, r, M_PI, 3 * M_PI / 2);
  cr->close_path();
}

}  // namespace

DisputeCountdown::DisputeCountdown(ProviderContainer& container, Options options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), options_(std::move(options)) {
  set_name("dispute-countdown");
  set_margin_start(16);
  set_margin_end(16);
  set_margin_top(16);
  set_margin_bottom(8);
  headline_.set_xalign(0);
  headline_.set_line_wrap(true);
  headline_.get_style_context()->add_class("body-medium");
  consequence_.set_xalign(0);
  consequence_.set_line_wrap(true);
  consequence_.set_margin_top(4);
  consequence_.get_style_context()->add_class("body-small");
  // A drawing area asks for no height of its own, so the bar needs this request to be seen.
  bar_.set_size_request(-1, 4);
  bar_.set_margin_top(8);
  bar_.signal_draw().connect(sigc::mem_fun(*this, &DisputeCountdown::drawBar), false);
  pack_start(headline_, false, false);
  pack_start(consequence_, false, false);
  pack_start(bar_, false, false);
  redraw();
}

void DisputeCountdown::update(Options options) {
  options_ = std::move(options);
  redraw();
}

// Never negative: a passed deadline gives zero. The cast cuts off fractions, so less than a
// millisecond left already counts as expired.
std::chrono::milliseconds DisputeCountdown::remaining() const {
  const auto now = container_.read(clockProvider)->nowUtc();
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      options_.deadline - std::chrono::time_point_cast<std::chrono::microseconds>(now));
  return std::max(left, std::chrono::milliseconds::zero());
}

double DisputeCountdown::progress() const {
  // Without a start the window is 15 minutes long, so the total passed on is 900000 ms.
  const UtcTime start = options_.start.value_or(options_.deadline - std::chrono::minutes(15));
  return disputeProgress(remaining(), std::chrono::duration_cast<std::chrono::milliseconds>(
                                          options_.deadline - start));
}

Argb DisputeCountdown::colour() const {
  return disputeCountdownColour(remaining()).value_or(kPrimary);
}

// Starts the timer only if none is running and the expiry hasn't been told. A deadline that passed
// while the widget was unmapped is told on the first tick after it is mapped again.
void DisputeCountdown::on_map() {
  Gtk::Box::on_map();
  if (!timer_.active() && !notified_) {
    timer_ =
        container_.read(uiSchedulerProvider)->every(std::chrono::seconds(1), [this] { tick(); });
  }
}

void DisputeCountdown::on_unmap() {
  timer_.cancel();
  Gtk::Box::on_unmap();
}

void DisputeCountdown::tick() {
  redraw();
  if (!notified_ && remaining().count() == 0) {
    // Set before the callback runs, so nothing the callback sets off can tell the expiry a second
    // time. The redraw above has already put up the expired text.
    notified_ = true;
    timer_.cancel();
    if (options_.onExpiry) {
      options_.onExpiry();
    }
  }
}

void DisputeCountdown::redraw() {
  const auto left = remaining();
  const std::string tint = hexOf(colour());
  if (left.count() > 0) {
    headline_.set_markup("Você tem <span weight=\"bold\" foreground=\"" + tint + "\">" +
                         Glib::Markup::escape_text(disputeRemainingInWords(left)) +
                         "</span> para responder");
    // The pending note replaces the warning about the customer only while time is left; after the
    // deadline the expired note takes its place.
    if (options_.pendingNote) {
      consequence_.set_text(*options_.pendingNote);
    } else {
      std::string name = std::string(trimUnicodeSpace(options_.customerName.value_or("")));
      if (name.empty()) {
        name = "o cliente";
      }
      // The name goes into markup and must be escaped: a raw "&" or "<" in it would break the
      // parsing. The notes use set_text() and need no escaping.
      consequence_.set_markup("Caso não responda, <span weight=\"bold\" foreground=\"" +
                              hexOf(kBlue) + "\">" + Glib::Markup::escape_text(name) +
                              "</span> pode recorrer ao iFood");
    }
  } else {
    headline_.set_markup("<span weight=\"bold\" foreground=\"" + hexOf(AppPalette::error) +
                         "\">O prazo para resposta expirou</span>");
    consequence_.set_text(options_.expiredNote);
  }
  bar_.queue_draw();
}

// Paints a faint track over the full width, then the remaining share in the same colour on top. At
// zero progress only the track is drawn.
bool DisputeCountdown::drawBar(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = bar_.get_allocated_width();
  const double height = bar_.get_allocated_height();
  const Argb fill = colour();
  setSource(cr, fill, 0.15);
  roundedBar(cr, width, height);
  cr->fill();
  const double filled = width * progress();
  if (filled > 0) {
    setSource(cr, fill, 1.0);
    roundedBar(cr, filled, height);
    cr->fill();
  }
  return true;
}

// A missing quantity or amount shows a dash, which keeps it apart from a real zero: quantity 0
// reads "0x". The reason line is left out when its translation is empty.
DisputeItemCard::DisputeItemCard(std::optional<long long> quantity,
                                 std::optional<long long> amountCents,
                                 std::optional<std::string> reason, std::optional<std::string> name,
                                 bool complement)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  installDialogStyles();
  set_name("dispute-item-card");
  styleWidget(*this,
              "padding: 16px; border-radius: 12px; background-color: alpha(currentColor, 0.06); "
              "border-left: 3px solid " +
                  argbToCss(AppPalette::warning) + ";");
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  auto* tag = makeLabel(quantity ? std::to_string(*quantity) + "x" : "—", {"label-small", "bold"});
  tag->set_name("dispute-item-quantity");
  tag->set_line_wrap(false);
  styleWidget(*tag, "color: " + argbToCss(AppPalette::warning) + "; background-color: " + argbToCss(AppPalette::warning, 10) +
                        "; border-radius: 4px; padding: 2px 8px;");
  row->pack_start(*tag, false, false);
  auto* title = makeLabel(name.value_or(complement ? "Complemento" : "Item"), {"body-medium"});
  title->set_name("dispute-item-name");
  title->set_line_wrap(false);
  // The name takes the spare width and is shortened at its end, so a long one doesn't push the
  // amount out of the row.
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  styleWidget(*title, "font-weight: 600;");
  row->pack_start(*title, true, true);
  auto* amount = makeLabel(amountCents ? CurrencyUtils::format(*amountCents) : "—", {"bold"});
  amount->set_name("dispute-item-amount");
  amount->set_line_wrap(false);
  row->pack_start(*amount, false, false);
  pack_start(*row, false, false);
  const std::string reasonText = translateDisputeReason(reason);
  if (!reasonText.empty()) {
    auto* reasonLabel = makeLabel(reasonText, {"body-small", "pdv-muted"});
    reasonLabel->set_name("dispute-item-reason");
    reasonLabel->set_margin_top(4);
    pack_start(*reasonLabel, false, false);
  }
  if (complement) {
    auto* mark = makeLabel("complemento", {"body-small", "pdv-italic", "pdv-outline-text"});
    mark->set_margin_top(4);
    pack_start(*mark, false, false);
  }
  // Has to follow the last pack_start(), as GTK 3 child widgets start out hidden.
  show_all();
}

}  // namespace pdv
