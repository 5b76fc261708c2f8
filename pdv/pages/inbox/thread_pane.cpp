/*
 * Shows one conversation: the header, the scrolling wall of messages and the composer.
 * ThreadPane::renderWall() runs whenever a watched provider changes; it turns the thread's
 * messages into keyed entries, keeps the widgets of entries that did not change and has
 * buildEntry() make the rest. Each MessageBubble lays out one message and hands retry and resend
 * back through callbacks, which the pane forwards to the thread's notifier. The entry widgets
 * belong to shown_, while column_ only displays them, so dropping one from the map is what takes
 * it off the wall.
 */
#include "pdv/pages/inbox/thread_pane.h"

#include <glibmm/markup.h>

#include <algorithm>

#include "core/inbox/inbox_phone.h"
#include "pdv/couriers/courier_map_link.h"
#include "pdv/inbox/inbox_clock.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/inbox/inbox_gate.h"
#include "pdv/inbox/inbox_texts.h"
#include "pdv/inbox/inbox_thread.h"
#include "pdv/pages/inbox/thread_header.h"
#include "pdv/session/session_providers.h"
#include "pdv/widgets/inbox/inbox_avatar.h"
#include "pdv/widgets/inbox/inbox_composer.h"
#include "pdv/widgets/inbox/inbox_surface.h"
#include "pdv/widgets/inbox/media_bubble.h"
#include "ui/dialog/app_dialog.h"
#include "ui/vexi/vexi_avatar.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

constexpr Argb kAlertRed = 0xFFB91C1C;
constexpr Argb kWarningAmber = 0xFFFFB300;

// Symbolic icons are painted in the CSS text colour, so each image gets its own small provider
// with the wanted one.
Gtk::Image* threadIcon(const char* name, int size, Argb color) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(size);
  auto css = Gtk::CssProvider::create();
  css->load_from_data("image { color: " + argbToCss(color) + "; }");
  image->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  return image;
}

Gtk::Button* threadTextButton(const std::string& text, Argb color, const std::string& key) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_name(key);
  auto* label = Gtk::make_managed<Gtk::Label>();
  // Colour and weight are put into the label's markup, so the button needs no style sheet of its
  // own.
  label->set_markup(inboxMarkup(text, {.color = color, .weight = 600}));
  button->add(*label);
  button->set_halign(Gtk::ALIGN_START);
  return button;
}

// Writes the set fields of a style as Pango attributes, each with a leading space, ready to follow
// the opening of a span. A weight of 700 with italic gives weight="700" style="italic"; an empty
// style gives an empty string.
std::string spanAttributes(const InboxTextStyle& style) {
  std::string out;
  if (style.fontWeight) {
    out += " weight=\"" + std::to_string(*style.fontWeight) + "\"";
  }
  if (style.italic && *style.italic) {
    out += " style=\"italic\"";
  }
  if (style.decoration) {
    // Decoration is a set of bits, so underline and strikethrough are tested apart and can both
    // apply.
    if ((*style.decoration & kDecorationUnderline) != 0) {
      out += " underline=\"single\"";
    }
    if ((*style.decoration & kDecorationLineThrough) != 0) {
      out += " strikethrough=\"true\"";
    }
  }
  if (style.fontFamily) {
    // The family name lands inside a quoted attribute, so it is escaped like the message text.
    out += " font_family=\"" + Glib::Markup::escape_text(*style.fontFamily) + "\"";
  }
  if (style.color) {
    out += " foreground=\"" + argbToHex(*style.color) + "\"";
  }
  return out;
}

// A centred chip: a day or the conversation's state.
Gtk::Widget* threadChip(const std::string& key, const std::string& text,
                        const InboxPalette& palette) {
  // The outer box does the centring, which leaves the coloured surface only as wide as its text
  // and margins.
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  box->set_halign(Gtk::ALIGN_CENTER);
  box->set_margin_top(8);
  box->set_margin_bottom(8);
  auto* chip = Gtk::make_managed<InboxSurface>();
  chip->set_name(key);
  chip->setFill(palette.chip);
  chip->setCorners(8);
  auto* label = inboxLabel(text, {.color = palette.chipInk, .sizePx = 12});
  label->set_margin_start(10);
  label->set_margin_end(10);
  label->set_margin_top(4);
  label->set_margin_bottom(4);
  chip->add(*label);
  box->pack_start(*chip, Gtk::PACK_SHRINK);
  return box;
}

}  // namespace

// ---- LinkedText ----

LinkedText::LinkedText(ProviderContainer& container, const std::string& text,
                       const InboxPalette& palette)
    : container_(container), css_(Gtk::CssProvider::create()) {
  // Turns the message into one Pango markup string, span by span, and gives it to the label as a
  // whole. Links get the accent colour and an underline, quotes the muted colour.
  InboxTextStyle linkStyle;
  linkStyle.color = palette.accent;
  linkStyle.decoration = kDecorationUnderline;
  InboxTextStyle quoteStyle;
  quoteStyle.color = palette.muted;
  // The label's own link handling opens the address; no per-link handler
  // needs to live beside it.
  const InboxLinkTapFactory noTap = [](const std::string&) { return std::function<void()>(); };
  std::string markup;
  for (const WhatsAppSpan& span : whatsAppSpans(text, linkStyle, noTap, quoteStyle)) {
    // The text is escaped because an ampersand or a less-than sign typed by the customer would
    // otherwise be read as markup, and the label would reject the whole string.
    std::string piece = "<span" + spanAttributes(span.style) + ">" +
                        Glib::Markup::escape_text(span.text) + "</span>";
    if (span.link) {
      // links_ collects the addresses in the order they appear in the text; an address that occurs
      // twice is listed twice.
      links_.push_back(*span.link);
      piece = "<a href=\"" + Glib::Markup::escape_text(*span.link) + "\">" + piece + "</a>";
    }
    markup += piece;
  }
  // The outer span sets the ink colour for everything; a span inside with its own foreground
  // overrides it.
  set_markup("<span foreground=\"" + argbToHex(palette.ink) + "\">" + markup + "</span>");
  set_selectable(true);
  set_line_wrap(true);
  // Breaking inside a word is allowed when it does not fit, so a long address cannot force the
  // bubble wider than its share.
  set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  set_xalign(0);
  // GTK colours links through their own CSS nodes. Visited links are named too, so that they keep
  // the accent colour after a click.
  css_->load_from_data("label link, label link:visited { color: " + argbToCss(palette.accent) + "; }");
  get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // Connected ahead of GTK's default handler, and returning true stops that handler. The address
  // is thus opened once, through inboxExternalLinkProvider.
  signal_activate_link().connect(
      [this](const Glib::ustring& uri) {
        container_.read(inboxExternalLinkProvider)(uri.raw()).detach();
        return true;
      },
      false);
}

// ---- InboxMediaPlaceholder ----

InboxMediaPlaceholder::InboxMediaPlaceholder(ProviderContainer& container,
                                             const InboxMessage& message,
                                             const InboxPalette& palette)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4) {
  // Location and contact have icons of their own; every other kind that ends up here gets the
  // question mark.
  const char* icon = message.kind == InboxMessageKind::location  ? "mark-location-symbolic"
                     : message.kind == InboxMessageKind::contact ? "avatar-default-symbolic"
                                                                 : "dialog-question-symbolic";
  auto* title = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  title->pack_start(*threadIcon(icon, 18, palette.ink), Gtk::PACK_SHRINK);
  title->pack_start(*inboxLabel(inboxPlaceholderTitle(message.kind), {.color = palette.ink, .weight = 600}),
                    Gtk::PACK_SHRINK);
  pack_start(*title, Gtk::PACK_SHRINK);
  for (const std::string& line : inboxPlaceholderLines(message)) {
    auto* label = inboxLabel(line, {.color = palette.ink});
    label->set_selectable(true);
    label->set_line_wrap(true);
    pack_start(*label, Gtk::PACK_SHRINK);
  }
  // The map button needs both coordinates. The test is for presence, not value, so a latitude of 0
  // on the equator still gets one.
  if (message.kind == InboxMessageKind::location && message.media && message.media->latitude &&
      message.media->longitude) {
    auto* button = threadTextButton("Abrir no mapa", palette.accent, "inbox-map-" + message.id);
    const std::string uri = courierPositionUri(*message.media->latitude, *message.media->longitude);
    // The address is computed now and captured by value, because message is only a reference and
    // the click can come long after it is gone.
    button->signal_clicked().connect(
        [&container, uri] { container.read(inboxExternalLinkProvider)(uri).detach(); });
    pack_start(*button, Gtk::PACK_SHRINK);
  }
  // Text that came with the message goes below the details; an empty one adds no line.
  const std::string caption = message.text.value_or("");
  if (!caption.empty()) {
    auto* label = inboxLabel(caption, {.color = palette.ink});
    label->set_selectable(true);
    label->set_line_wrap(true);
    pack_start(*label, Gtk::PACK_SHRINK);
  }
}

// ---- MessageBubble ----

MessageBubble::MessageBubble(ProviderContainer& container, const InboxMessage& message,
                             bool startsGroup, const MessageBubbleContext& context,
                             std::function<void()> onRetry, std::function<void()> onResendUncertain)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      container_(container),
      onRetry_(std::move(onRetry)),
      onResendUncertain_(std::move(onResendUncertain)) {
  // Builds the content from top to bottom: author, body, footer and, for an outgoing message of
  // uncertain fate, a notice. All of it sits in one surface, whose width is decided later in
  // on_size_allocate().
  const InboxPalette& palette = context.palette;
  const bool outgoing = message.direction == InboxDirection::outbound;
  outgoing_ = outgoing;
  const Argb bubbleColor = outgoing ? palette.outgoingBubble : palette.incomingBubble;
  set_name("inbox-message-" + message.id);
  // The first bubble of a group stands 8 pixels off the one above, the following ones 2, so
  // messages of one group read as a block.
  set_margin_top(startsGroup ? 8 : 2);

  auto* surface = Gtk::make_managed<InboxSurface>();
  surface->setFill(bubbleColor);
  corners_ = {8, 8, 8, 8};
  if (startsGroup) {
    // The first bubble of a group loses one rounded corner: an outgoing one ends with {8, 0, 8,
    // 8}, an incoming one with {0, 8, 8, 8}. Later bubbles of the group keep all four.
    corners_[outgoing ? 1 : 0] = 0;
  }
  surface->setCorners(corners_);
  surface_ = surface;

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->set_margin_start(10);
  column->set_margin_end(10);
  column->set_margin_top(6);
  column->set_margin_bottom(6);
  // No label means no author row.
  if (auto author = inboxAuthorLabel(message, context.userId, context.userName)) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    if (author->mascot) {
      row->pack_start(*Gtk::make_managed<VexiAvatar>(16), Gtk::PACK_SHRINK);
    }
    row->pack_start(*inboxLabel(author->text, {.color = author->accent ? palette.accent : palette.muted,
                                               .sizePx = 12,
                                               .weight = 700}),
                    Gtk::PACK_SHRINK);
    column->pack_start(*row, Gtk::PACK_SHRINK);
  }
  // A revoked message shows this line in place of its body, whatever its kind; the footer with the
  // time is still drawn.
  if (message.revokedAt) {
    column->pack_start(*inboxLabel("Apagada pelo cliente", {.color = palette.ink, .italic = true}),
                       Gtk::PACK_SHRINK);
  } else {
    switch (message.kind) {
      case InboxMessageKind::text:
        column->pack_start(*Gtk::make_managed<LinkedText>(container_, message.text.value_or(""), palette),
                           Gtk::PACK_SHRINK);
        break;
      case InboxMessageKind::image:
      case InboxMessageKind::sticker:
      case InboxMessageKind::audio:
      case InboxMessageKind::document:
      case InboxMessageKind::video: {
        auto* media = Gtk::make_managed<MediaBubble>(container_, message);
        media->set_name("inbox-media-bubble-" + message.id);
        column->pack_start(*media, Gtk::PACK_SHRINK);
        break;
      }
      // Location, contact and any kind without a case of its own fall to the placeholder, so a
      // message is never drawn without a body.
      default:
        column->pack_start(*Gtk::make_managed<InboxMediaPlaceholder>(container_, message, palette),
                           Gtk::PACK_SHRINK);
        break;
    }
  }
  column->pack_start(*footer(message, palette, bubbleColor), Gtk::PACK_SHRINK);
  if (outgoing && message.status == InboxMessageStatus::uncertain) {
    column->pack_start(*uncertainNotice(palette, bubbleColor), Gtk::PACK_SHRINK);
  }
  surface->add(*column);
  if (outgoing) {
    pack_end(*surface, Gtk::PACK_SHRINK);
  } else {
    pack_start(*surface, Gtk::PACK_SHRINK);
  }
}

// Gives the bubble its natural width, capped at 70% of the wall, but never below its minimum nor
// above the wall. On a wall of 400 the cap is 280: a natural width of 90 stays 90, one of 500
// becomes 280, and a minimum of 300 wins over the cap.
int MessageBubble::bubbleWidthFor(int wallWidth) const {
  int minimum = 0;
  int natural = 0;
  surface_->get_preferred_width(minimum, natural);
  const int widest = static_cast<int>(wallWidth * 0.7);
  return std::min(wallWidth, std::max(minimum, std::min(natural, widest)));
}

Gtk::SizeRequestMode MessageBubble::get_request_mode_vfunc() const {
  // The text wraps, so the height depends on the width; this makes GTK ask for the height at a
  // given width.
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void MessageBubble::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                         int& natural) const {
  // Measures at the width the bubble will really take, not at the full width of the row. Both this
  // and on_size_allocate() must use bubbleWidthFor(), or wrapped text would get a height meant for
  // another width.
  surface_->get_preferred_height_for_width(bubbleWidthFor(width), minimum, natural);
}

// Answers a height request that comes without a width by assuming the surface's natural one.
void MessageBubble::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int widthMinimum = 0;
  int widthNatural = 0;
  surface_->get_preferred_width(widthMinimum, widthNatural);
  surface_->get_preferred_height_for_width(widthNatural, minimum, natural);
}

void MessageBubble::on_size_allocate(Gtk::Allocation& allocation) {
  // The box sizes its own CSS box here: drawn without one, GTK warns on
  // every frame that shows the bubble. The surface is then placed again,
  // at its own width on the sender's side.
  Gtk::Box::on_size_allocate(allocation);
  const int width = bubbleWidthFor(allocation.get_width());
  int minimum = 0;
  int natural = 0;
  surface_->get_preferred_height_for_width(width, minimum, natural);
  // An outgoing bubble is pushed to the right edge: in a row at x 16 that is 400 wide, a bubble of
  // 280 starts at 16 + 400 - 280 = 136. An incoming one starts at 16.
  const int x = outgoing_ ? allocation.get_x() + allocation.get_width() - width : allocation.get_x();
  // The surface takes the row's height, but at least what its content needs at this width.
  Gtk::Allocation place(x, allocation.get_y(), width, std::max(minimum, allocation.get_height()));
  surface_->size_allocate(place);
}

Gtk::Widget* MessageBubble::footer(const InboxMessage& message, const InboxPalette& palette,
                                   Argb bubble) {
  const auto& clock = container_.read(inboxClockProvider);
  // The alert red is adjusted against the bubble's own colour, since outgoing and incoming bubbles
  // have different backgrounds.
  const Argb alert = inboxLegibleColor(kAlertRed, palette.ink, bubble);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->set_halign(Gtk::ALIGN_END);
  row->pack_start(*inboxLabel(inboxClockLabel(message.createdAt, clock.zone()),
                              {.color = palette.muted, .sizePx = 11}),
                  Gtk::PACK_SHRINK);
  if (message.direction == InboxDirection::outbound) {
    // Only outgoing messages carry a delivery icon. Failed and uncertain share the alert icon, and
    // a status without a case leaves the pointer null, so no icon is added.
    Gtk::Image* icon = nullptr;
    switch (message.status) {
      case InboxMessageStatus::pending:
        icon = threadIcon("document-open-recent-symbolic", 14, palette.muted);
        icon->set_name("inbox-status-pending");
        break;
      case InboxMessageStatus::sent:
        icon = threadIcon("object-select-symbolic", 14, palette.muted);
        icon->set_name("inbox-status-sent");
        break;
      case InboxMessageStatus::failed:
      case InboxMessageStatus::uncertain:
        icon = threadIcon("dialog-error-symbolic", 14, alert);
        icon->set_name("inbox-status-alert");
        break;
      default:
        break;
    }
    if (icon != nullptr) {
      row->pack_start(*icon, Gtk::PACK_SHRINK);
    }
  }
  if (message.status == InboxMessageStatus::failed) {
    row->pack_start(*inboxLabel("Falhou", {.color = alert, .sizePx = 11}), Gtk::PACK_SHRINK);
    auto* retry = threadTextButton("Tentar de novo", palette.accent, "inbox-retry-" + message.id);
    retry->signal_clicked().connect([this] {
      // The callback is optional, and calling an empty std::function would throw.
      if (onRetry_) {
        onRetry_();
      }
    });
    row->pack_start(*retry, Gtk::PACK_SHRINK);
  }
  return row;
}

// Tells the operator that the message may have arrived already. The resend button therefore asks
// first, since going ahead can deliver it twice.
Gtk::Widget* MessageBubble::uncertainNotice(const InboxPalette& palette, Argb bubble) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->pack_start(*threadIcon("dialog-warning-symbolic", 18,
                              inboxLegibleColor(kWarningAmber, palette.ink, bubble)),
                  Gtk::PACK_SHRINK);
  row->pack_start(*inboxLabel("Pode ter sido enviada. Confira no celular.",
                              {.color = palette.ink, .sizePx = 12}),
                  Gtk::PACK_SHRINK);
  column->pack_start(*row, Gtk::PACK_SHRINK);
  auto* resend = threadTextButton("Reenviar mesmo assim", palette.ink, "inbox-resend-confirm");
  resend->signal_clicked().connect([this] {
    // The coroutine lambda captures nothing and receives self and the guard as parameters.
    // Parameters are copied into the coroutine's frame, while captures would vanish with the
    // lambda when this click handler returns.
    auto ask = [](MessageBubble* self, AliveToken::Guard guard) -> Task<void> {
      const std::optional<bool> answer = co_await AppDialog::confirm(
          *self, "Reenviar mesmo assim?", "O cliente pode receber duas vezes.", "Reenviar");
      // While the question is open, the wall may replace this bubble, for instance because the
      // message's status changed. The guard is then dead and the answer is dropped.
      if (guard.alive() && answer.value_or(false) && self->onResendUncertain_) {
        self->onResendUncertain_();
      }
    };
    ask(this, alive_.guard()).detach();
  });
  column->pack_start(*resend, Gtk::PACK_SHRINK);
  return column;
}

// ---- ThreadPane ----

ThreadPane::ThreadPane(ProviderContainer& container, std::string conversationId,
                       std::function<void()> onBack, std::function<void()> onToggleCard,
                       std::function<Gtk::Widget*(bool compact)> newOrderButtonBuilder)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      conversationId_(std::move(conversationId)),
      watches_(container, [this] { renderWall(); }) {
  set_name("inbox-thread-pane");
  header_ = Gtk::make_managed<ThreadHeader>(container_, conversationId_, std::move(onBack),
                                            std::move(onToggleCard),
                                            std::move(newOrderButtonBuilder));
  header_->set_margin_start(12);
  header_->set_margin_end(12);
  header_->set_margin_top(8);
  header_->set_margin_bottom(8);
  pack_start(*header_, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);

  wall_ = Gtk::make_managed<InboxSurface>();
  wall_->set_name("inbox-thread-wall");
  column_.set_name("inbox-thread-list");
  // A short conversation sits at the bottom of the wall, next to the composer, instead of at the
  // top.
  column_.set_valign(Gtk::ALIGN_END);
  column_.set_margin_start(16);
  column_.set_margin_end(16);
  column_.set_margin_top(16);
  column_.set_margin_bottom(16);
  older_.set_name("inbox-load-older");
  older_.set_relief(Gtk::RELIEF_NONE);
  older_.set_halign(Gtk::ALIGN_CENTER);
  // Shown only while older messages are on the server, whatever show_all does.
  older_.set_no_show_all(true);
  // Only asks the thread for more; the older messages show up through the watched state, when
  // renderWall() runs again.
  older_.signal_clicked().connect([this] {
    container_.read(inboxThreadProvider(conversationId_).notifier()).loadOlder().detach();
  });
  column_.pack_start(older_, Gtk::PACK_SHRINK);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(column_);
  auto adjustment = scroller_.get_vadjustment();
  // The newest message stays in view while the operator has not scrolled up.
  adjustment->signal_value_changed().connect([this, adjustment] {
    // Remembers whether the view is at the end, with 4 pixels of tolerance. With an upper bound of
    // 2000 and a page of 500 the end is 1500, so any position from 1496 on counts.
    stickToBottom_ = adjustment->get_value() >=
                     adjustment->get_upper() - adjustment->get_page_size() - 4;
  });
  // This signal comes when the content or the page changes size, not when the user scrolls. A view
  // that was at the end is moved to the new end; one that was scrolled up stays where it is.
  adjustment->signal_changed().connect([this, adjustment] {
    if (stickToBottom_) {
      adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
    }
  });
  wallOverlay_.add(scroller_);
  wallState_.set_halign(Gtk::ALIGN_CENTER);
  wallState_.set_valign(Gtk::ALIGN_CENTER);
  // The spinner or failure text lies over the scroller in the middle of the wall, so it does not
  // scroll with the messages.
  wallOverlay_.add_overlay(wallState_);
  wall_->add(wallOverlay_);
  pack_start(*wall_, true, true);

  composer_ = std::make_unique<InboxComposer>(container_, conversationId_);
  pack_start(*composer_, Gtk::PACK_SHRINK);
  viewing_ = container_.read(inboxThreadProvider(conversationId_).notifier()).view();
  // Has to be called by hand once: the subscriptions are made by the watch() calls inside it, so
  // before that no change could trigger a draw.
  renderWall();
  show_all();
}

void ThreadPane::setActions(std::function<void()> onBack, std::function<void()> onToggleCard) {
  header_->setActions(std::move(onBack), std::move(onToggleCard));
}

ThreadPane::~ThreadPane() {
  // Destroys the message widgets while the column that displays them and the rest of the pane
  // still exist.
  shown_.clear();
}

// Gives null for a key that is not on the wall. The widget stays owned by shown_, so a later
// renderWall() can destroy it.
Gtk::Widget* ThreadPane::entryWidget(const std::string& key) const {
  const auto found = shown_.find(key);
  return found == shown_.end() ? nullptr : found->second.widget.get();
}

// Builds the widget for one entry: a centred chip for anything that is not a message, otherwise a
// bubble. It is not a managed widget; the caller owns it through the returned pointer.
std::unique_ptr<Gtk::Widget> ThreadPane::buildEntry(const InboxWallEntry& entry,
                                                    const MessageBubbleContext& context) {
  if (entry.kind != InboxWallEntry::Kind::message) {
    auto holder = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    holder->set_halign(Gtk::ALIGN_CENTER);
    holder->pack_start(*threadChip(entry.key, entry.label, context.palette), Gtk::PACK_SHRINK);
    holder->show_all();
    return holder;
  }
  // The callbacks keep a copy of the id, because entries_ is replaced on every draw while a bubble
  // can stay on the wall for many of them.
  const std::string id = entry.message->id;
  auto retry = [this, id] {
    container_.read(inboxThreadProvider(conversationId_).notifier()).retry(id).detach();
  };
  auto resend = [this, id] {
    container_.read(inboxThreadProvider(conversationId_).notifier()).resendUncertain(id).detach();
  };
  auto bubble = std::make_unique<MessageBubble>(container_, *entry.message, entry.startsGroup,
                                                context, retry, resend);
  bubble->show_all();
  return bubble;
}

// Brings the wall in line with the thread. Rebuilding everything would lose text selections and
// the state of media bubbles, so widgets are matched by entry key and reused where nothing
// changed.
void ThreadPane::renderWall() {
  const ThreadState& thread = watches_.watch(inboxThreadProvider(conversationId_));
  const InboxState& list = watches_.watch(inboxControllerProvider);
  const InboxClock& clock = watches_.watch(inboxClockProvider);
  const std::optional<AuthUser>& user = watches_.watch(currentUserProvider);
  const InboxPalette palette = inboxPaletteOf(container_, &watches_);
  wall_->setFill(palette.wall);

  // Stays empty when the list does not hold the conversation; the thread's messages are drawn all
  // the same.
  std::optional<InboxConversation> conversation;
  if (auto found = list.conversations.find(conversationId_); found != list.conversations.end()) {
    conversation = found->second;
  }
  entries_ = inboxWallEntries(thread.messages, conversation, clock.now(), thread.hasMore, clock.zone());
  // The context is stored with each entry and compared on the next draw, so another user or
  // palette rebuilds the bubbles even though the messages are the same.
  MessageBubbleContext context{.userId = user ? std::optional<std::string>(user->id) : std::nullopt,
                               .userName = user ? std::optional<std::string>(user->name) : std::nullopt,
                               .palette = palette};

  older_.set_visible(thread.hasMore);
  older_.set_sensitive(!thread.loadingOlder);
  older_.set_label("Carregar mensagens anteriores");
  // set_label() leaves a plain label in the button, so the accent colour is applied to it again on
  // each draw.
  if (auto* label = dynamic_cast<Gtk::Label*>(older_.get_child())) {
    label->set_markup(inboxMarkup("Carregar mensagens anteriores", {.color = palette.accent, .weight = 600}));
  }

  std::map<std::string, ShownEntry> next;
  int position = 1;  // after the older-messages button
  for (const InboxWallEntry& entry : entries_) {
    ShownEntry shown;
    // A widget is reused only if key, entry and context all match. If the second of three messages
    // changes its status, the first and third move over from shown_ and the second is built anew;
    // its old widget stays behind in shown_.
    if (auto old = shown_.find(entry.key);
        old != shown_.end() && old->second.entry == entry && old->second.context == context) {
      shown = std::move(old->second);
      shown_.erase(old);
    } else {
      shown = ShownEntry{entry, context, buildEntry(entry, context)};
    }
    // A reused widget already sits in the column, and packing it a second time would be an error
    // in GTK.
    if (shown.widget->get_parent() == nullptr) {
      column_.pack_start(*shown.widget, Gtk::PACK_SHRINK);
    }
    // Moves each widget to its place in the new order, so older messages loaded later land above
    // the ones already shown. Outdated widgets are pushed behind the last entry until they are
    // destroyed below.
    column_.reorder_child(*shown.widget, position++);
    next.insert_or_assign(entry.key, std::move(shown));
  }
  // What is left in shown_ is gone from the wall; destroying it removes it.
  shown_ = std::move(next);

  // The spinner or the failure text shown before goes for good; only taken
  // out, each one would live on with the pane.
  discardChildren(wallState_);
  // A loaded conversation without messages shows an empty list, not the spinner. Entries that
  // already exist stay visible even if loading failed, so the failure text appears only when there
  // is nothing else to show.
  const bool showList = thread.loaded || !entries_.empty();
  scroller_.set_visible(showList);
  if (!showList) {
    if (!thread.failure) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_size_request(24, 24);
      spinner->start();
      wallState_.pack_start(*spinner, Gtk::PACK_SHRINK);
    } else {
      wallState_.pack_start(*inboxLabel("Não foi possível carregar a conversa", {.color = palette.ink}),
                            Gtk::PACK_SHRINK);
    }
    wallState_.show_all();
  }
}

}  // namespace pdv
