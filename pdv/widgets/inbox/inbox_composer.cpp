/*
 * Edits and sends the message draft of one conversation. Typed text goes to the conversation's
 * draft provider, and changes made to the draft elsewhere come back into the field; a flag and a
 * comparison keep the two from echoing each other. The connection state decides whether the button
 * and Enter send, and a change in it or in the palette renders the hint and styles again. Sending
 * clears the field, and with it the draft, and hands the trimmed text to the conversation's
 * thread.
 */
#include "pdv/widgets/inbox/inbox_composer.h"

#include <gdk/gdkkeysyms.h>

#include "core/sync/sync_providers.h"
#include "pdv/inbox/inbox_drafts.h"
#include "pdv/inbox/inbox_texts.h"
#include "pdv/inbox/inbox_thread.h"
#include "pdv/widgets/inbox/inbox_surface.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/drawn_area.h"

namespace pdv {

// With a subscription set the caller is also notified of later changes; with null this is a single
// read. A state not yet known counts as not connected.
bool inboxIsRealtime(ProviderContainer& container, ProviderSubscriptionSet* watches) {
  const AsyncValue<ConnectionStatus> status = watches != nullptr
                                                  ? watches->watch(connectionStateStreamProvider)
                                                  : container.read(connectionStateStreamProvider);
  const auto& value = status.valueIfAny();
  return value.has_value() && value->state == SyncConnectionState::realtime;
}

InboxComposer::InboxComposer(ProviderContainer& container, std::string conversationId)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8),
      container_(container),
      conversationId_(std::move(conversationId)),
      watches_(container, [this] { render(); }),
      css_(Gtk::CssProvider::create()) {
  set_name("inbox-composer");
  set_margin_start(12);
  set_margin_end(12);
  set_margin_top(8);
  set_margin_bottom(8);

  field_.set_name("inbox-composer-field");
  field_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  field_.set_left_margin(10);
  field_.set_right_margin(10);
  field_.set_top_margin(8);
  field_.set_bottom_margin(8);
  field_.set_accepts_tab(false);
  field_.get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // Connected ahead of the text view's own handler, so that returning true from onKey keeps Enter
  // from inserting a line break.
  field_.signal_key_press_event().connect(sigc::mem_fun(*this, &InboxComposer::onKey), false);
  // Key releases pass on; they only end a held Enter.
  field_.signal_key_release_event().connect(
      [this](GdkEventKey* event) {
        if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
          enterDown_ = false;
        }
        return false;
      },
      false);
  // An input method composing text owns Enter until it commits.
  g_signal_connect(field_.gobj(), "preedit-changed",
                   G_CALLBACK(+[](GtkTextView*, const char* preedit, gpointer self) {
                     static_cast<InboxComposer*>(self)->composing_ =
                         preedit != nullptr && *preedit != '\0';
                   }),
                   this);
  changed_ = field_.get_buffer()->signal_changed().connect([this] {
    if (!settingText_) {
      container_.read(inboxDraftProvider(conversationId_).notifier()).set(text());
    }
    hint_.set_visible(text().empty());
  });
  // One to five lines: the field grows with the text, then scrolls.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_propagate_natural_height(true);
  scroller_.set_min_content_height(36);
  // Five lines of 20 plus the field's top and bottom margins of 8 make 116.
  scroller_.set_max_content_height(5 * 20 + 16);
  scroller_.add(field_);
  fieldOverlay_.add(scroller_);
  hint_.set_halign(Gtk::ALIGN_START);
  hint_.set_valign(Gtk::ALIGN_CENTER);
  hint_.set_margin_start(12);
  hint_.set_can_focus(false);
  // Clicks go through the hint to the field underneath.
  addDecoration(fieldOverlay_, hint_);
  pack_start(fieldOverlay_, true, true);

  send_.set_name("inbox-composer-send");
  setIconTooltip(send_, "Enviar");
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("mail-send-symbolic", Gtk::ICON_SIZE_BUTTON);
  send_.set_image(*icon);
  send_.set_valign(Gtk::ALIGN_END);
  send_.get_style_context()->add_class("circular");
  send_.get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  send_.signal_clicked().connect([this] { sendNow(); });
  pack_start(send_, Gtk::PACK_SHRINK);

  setText(container_.read(inboxDraftProvider(conversationId_)));
  followDraft();
  render();
  show_all();
  // show_all has just made the hint visible, even over a restored draft, so its visibility is set
  // again.
  hint_.set_visible(text().empty());
}

InboxComposer::~InboxComposer() {
  // The draft listener goes first, so clearing the field changes nothing.
  draftWatch_.reset();
  changed_.disconnect();
}

// Replaces the subscription to the previous conversation's draft. Typing writes the draft and so
// calls this listener with the text already in the field; the comparison skips that case, as
// setting the text again would move the cursor.
void InboxComposer::followDraft() {
  draftWatch_.emplace(container_.listen(inboxDraftProvider(conversationId_),
                                        [this](const std::string& draft) {
                                          if (draft != text()) {
                                            setText(draft);
                                          }
                                        }));
}

void InboxComposer::setConversationId(std::string conversationId) {
  if (conversationId == conversationId_) {
    return;
  }
  // The id changes first, since the draft read, the new subscription and the change handler all
  // use it.
  conversationId_ = std::move(conversationId);
  setText(container_.read(inboxDraftProvider(conversationId_)));
  followDraft();
}

std::string InboxComposer::text() const {
  auto buffer = field_.get_buffer();
  return buffer->get_text(false);
}

void InboxComposer::setText(const std::string& text) {
  // The buffer signals its change during set_text, and may do so for the removal and the insertion
  // separately. The flag keeps these steps, including a passing empty text, from being written to
  // the draft.
  settingText_ = true;
  field_.get_buffer()->set_text(text);
  settingText_ = false;
  hint_.set_visible(text.empty());
}

void InboxComposer::render() {
  // Kept in a member because onKey needs the answer between renders.
  canSend_ = inboxIsRealtime(container_, &watches_);
  const InboxPalette palette = inboxPaletteOf(container_, &watches_);
  hint_.set_markup(inboxMarkup(canSend_ ? "Escreva uma mensagem"
                                        : "Sem conexão: a mensagem fica no rascunho",
                               {.color = palette.muted}));
  send_.set_sensitive(canSend_);
  css_->load_from_data(
      "textview, textview text { background-color: " + argbToCss(palette.incomingBubble) +
      "; color: " + argbToCss(palette.ink) + "; caret-color: " + argbToCss(palette.accent) +
      "; border-radius: 18px; }\n"
      "textview:focus { box-shadow: inset 0 0 0 1px " + argbToCss(palette.accent) + "; }\n"
      "button { background: " + argbToCss(InboxPalette::kActionColor) +
      "; color: white; border: none; min-width: 36px; min-height: 36px; }\n"
      "button:disabled { opacity: 0.5; }\n");
}

// Does not look at the connection itself: the button is insensitive and onKey checks canSend_
// while offline. Text of blanks alone is left in the field unsent.
void InboxComposer::sendNow() {
  const std::string typed = text();
  const std::string trimmed = inboxTrim(typed);
  if (trimmed.empty()) {
    return;
  }
  // Clearing the field empties the draft through the change listener.
  field_.get_buffer()->set_text("");
  container_.read(inboxThreadProvider(conversationId_).notifier()).send(trimmed).detach();
}

// Returning false leaves the key to the text view, so Shift+Enter breaks the line and an input
// method gets its Enter. A plain Enter is consumed even when nothing is sent: offline, the text
// stays as it was, without a new line.
bool InboxComposer::onKey(GdkEventKey* event) {
  if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter) {
    return false;
  }
  if ((event->state & GDK_SHIFT_MASK) != 0 || composing_) {
    return false;
  }
  // A held Enter repeats presses; only the first one sends.
  const bool repeated = enterDown_;
  enterDown_ = true;
  if (canSend_ && !repeated) {
    sendNow();
  }
  return true;
}

}  // namespace pdv
