/*
 * Shows the dispute a customer opened on an iFood order, collects the operator's answer and sends
 * it. build() creates the widgets from dispute_, their signals write into form_ through choose()
 * and formChanged(), and refresh() brings the widgets in line with the form, the expiry and the
 * submitting flag. submit() turns the form into an answer that submitRun() sends, closing the
 * drawer with true on success. Evidence pictures load separately through loadImages(), where a
 * counter drops results that a newer load has overtaken. Coroutines check a guard from alive_
 * before using the drawer after a suspension.
 */
#include "pdv/pages/board/handshake_dispute_drawer.h"

#include <any>
#include <numbers>

#include "core/logging/logger.h"
#include "core/providers/time_providers.h"
#include "core/utils/currency_utils.h"
#include "pdv/dispute/dispute_drawer_ui.h"
#include "pdv/dispute/dispute_texts.h"
#include "pdv/shell/platform_drawer.h"
#include "pdv/widgets/dispute/dispute_countdown.h"
#include "pdv/widgets/dispute/dispute_evidence_images.h"
#include "pdv/widgets/dispute/dispute_evidence_viewer.h"
#include "pdv/widgets/kit/currency_text_field.h"
#include "pdv/workflow/ifood_dispute_service.h"
#include "ui/overlay/overlay_host.h"
#include "ui/toast/toast_notifier.h"
#include "ui/widgets/drawn_area.h"
#include "ui/widgets/shown_on_demand.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_disposal.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

namespace {

constexpr const char* kDisputeRed = "#F87171";
constexpr const char* kDisputeBlue = "#60A5FA";

// The css argument holds bare declarations: "font-weight: 700;" becomes "label { font-weight: 700;
// }". An empty string leaves the label with its classes only.
Gtk::Label* disputeLabel(const std::string& text, std::initializer_list<const char*> classes,
                         const std::string& css = {}) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->set_line_wrap(true);
  for (const char* cls : classes) {
    label->get_style_context()->add_class(cls);
  }
  if (!css.empty()) {
    setWidgetStyle(*label, "label { " + css + " }");
  }
  return label;
}

// The body should be a managed widget, since the card becomes its parent and nobody else here
// keeps ownership of it.
Gtk::Widget* disputeSectionCard(const std::string& title, Gtk::Widget& body) {
  auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  card->set_border_width(12);
  card->get_style_context()->add_class("pdv-dispute-section");
  setWidgetStyle(*card, "box { background-color: alpha(#737373, 0.10); border-radius: 12px; }");
  card->pack_start(*disputeLabel(title, {"title-small"}, "font-weight: 700;"), false, false);
  card->pack_start(body, false, false);
  return card;
}

Gtk::TextView* disputeTextArea(int minLines) {
  auto* view = Gtk::make_managed<Gtk::TextView>();
  view->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  view->set_accepts_tab(false);  // Tab moves on to the next control
  view->set_left_margin(8);
  view->set_right_margin(8);
  view->set_top_margin(6);
  view->set_bottom_margin(6);
  // Only a minimum height, with the width left to the layout: two lines give 20 * 2 + 12 = 52
  // pixels, where 12 equals the top and bottom margins together.
  view->set_size_request(-1, 20 * minLines + 12);
  setWidgetStyle(*view, "textview { border: 1px solid alpha(#737373, 0.5); border-radius: 6px; }");
  return view;
}

// Accepting null lets formChanged() read text areas that build() did not create for this dispute.
std::string disputeTextOf(Gtk::TextView* view) {
  return view == nullptr ? std::string() : std::string(view->get_buffer()->get_text());
}

// Returns the combo empty and with nothing selected. Callers append entries with an id, because
// formChanged() reads the id and not the visible text.
Gtk::ComboBoxText* disputeDropDown(Gtk::Box& into, const std::string& caption) {
  into.pack_start(*disputeLabel(caption, {"label-medium"}), false, false);
  auto* combo = Gtk::make_managed<Gtk::ComboBoxText>();
  into.pack_start(*combo, false, false);
  return combo;
}

}  // namespace

// The callback given to watches_ is what brings a change of the watched submitting flag back into
// refresh(). An order without a dispute leaves dispute_ empty, and build() then shows only a
// notice.
HandshakeDisputeDrawer::HandshakeDisputeDrawer(ProviderContainer& container, OrderModel order)
    : container_(container), order_(std::move(order)), watches_(container, [this] { refresh(); }) {
  set_name("handshake-dispute-drawer");
  if (const OrderHandshake* dispute = orderDispute(order_)) {
    dispute_ = *dispute;
    const UtcTime now = std::chrono::time_point_cast<std::chrono::microseconds>(
        container_.read(clockProvider)->nowUtc());
    // Has to be settled before build(), which leaves out the evidence, the options and the send
    // button when canAct() is false. After this, only expire() changes the flag.
    expired_ = disputeExpired(*dispute_, now);
  }
  add(root_);
  busy_.set_name("dispute-busy-layer");
  setWidgetStyle(busy_, "eventbox { background-color: rgba(0, 0, 0, 0.4); }");
  auto* loading = Gtk::make_managed<CorvelLoading>();
  loading->set_halign(Gtk::ALIGN_CENTER);
  loading->set_valign(Gtk::ALIGN_CENTER);
  busy_.add(*loading);
  busy_.set_no_show_all(true);
  add_overlay(busy_);
  // The order matters: build() creates the slot that loadImages() fills, and the closing refresh()
  // applies the visibility and sensitivity that build() does not set.
  build();
  if (canAct()) {
    loadImages();
  }
  refresh();
}

HandshakeDisputeDrawer::~HandshakeDisputeDrawer() {
  // After the frame in which the drawer went away, the decoded pictures of
  // this dispute leave the image cache.
  if (std::shared_ptr<const DisputeImagesResult> result = evidenceResult_) {
    // The lambda owns the result through its shared pointer and captures no member, so it can run
    // after the drawer is gone.
    Glib::signal_idle().connect_once([result] { evictDisputeEvidenceImages(result->images); });
  }
}

// Governs whether answering is possible at all, whatever the form holds. Answered, expired and
// missing disputes all give a read-only drawer.
bool HandshakeDisputeDrawer::canAct() const {
  return dispute_ && !dispute_->isAnswered() && !expired_;
}

// Judges only the content of the form, not the deadline, so submit() has to ask canAct() as well.
bool HandshakeDisputeDrawer::canSubmit() const {
  return dispute_ && disputeCanSubmit(*dispute_, form_);
}

// Null unless build() created the money field, which it does only for a monetary alternative.
Gtk::Entry* HandshakeDisputeDrawer::amountEntry() const {
  return amount_ == nullptr ? nullptr : &amount_->entry();
}

// Rebuilds the whole content from dispute_ and order_. Parts that need an answer still to be
// possible are created only while canAct() holds, and are also listed in actOnly_ so that a later
// expiry can hide them without another build.
void HandshakeDisputeDrawer::build() {
  // The raw pointers below refer to widgets under root_, so they are cleared together with it.
  // Each one stays null unless its section is built again, and the rest of the class relies on
  // that null to know a field is absent.
  discardChildren(root_);
  actOnly_.clear();
  options_.clear();
  optionTitles_.clear();
  evidence_ = nullptr;
  evidenceSlot_ = nullptr;
  send_ = nullptr;
  amount_ = nullptr;
  details_ = nullptr;
  reject_ = nullptr;
  acceptReason_ = minutes_ = delayReason_ = nullptr;
  if (!dispute_) {
    auto* none = disputeLabel("Disputa não encontrada", {"body-medium"});
    none->set_xalign(0.5);
    none->set_valign(Gtk::ALIGN_CENTER);
    root_.pack_start(*none, true, true);
    root_.show_all();
    return;
  }
  const OrderHandshake& dispute = *dispute_;
  const std::string type = dispute.type.value_or("");

  // Header.
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_border_width(16);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  Gtk::Label* title =
      disputeLabel(disputeHeaderTitle(order_), {"title-medium"}, "font-weight: 700;");
  title->set_line_wrap(false);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  titles->pack_start(*title, false, false);
  subtitle_ = disputeSubtitle(type);
  titles->pack_start(*disputeLabel(subtitle_, {"body-small", "pdv-outline-text"}), false, false);
  header->pack_start(*titles, true, true);
  auto* closeButton = Gtk::make_managed<Gtk::Button>();
  closeButton->set_name("dispute-drawer-close");
  auto* closeIcon = Gtk::make_managed<Gtk::Image>();
  closeIcon->set_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
  closeButton->add(*closeIcon);
  closeButton->set_relief(Gtk::RELIEF_NONE);
  closeButton->set_valign(Gtk::ALIGN_START);
  closeButton->signal_clicked().connect([this] { close(false); });
  header->pack_start(*closeButton, false, false);
  root_.pack_start(*header, false, false);

  // Countdown.
  if (!dispute.isAnswered() && dispute.expiresAt) {
    DisputeCountdown::Options countdown;
    countdown.deadline = *dispute.expiresAt;
    countdown.customerName = order_.displayCustomerName();
    // The guard keeps a late expiry signal from reaching a drawer that has been destroyed.
    countdown.onExpiry = [this, guard = alive_.guard()] {
      if (guard.alive()) {
        expire();
      }
    };
    root_.pack_start(*Gtk::make_managed<DisputeCountdown>(container_, std::move(countdown)), false,
                     false);
  }

  // The scrolling list.
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  list->set_border_width(16);
  scroller->add(*list);
  root_.pack_start(*scroller, true, true);

  if (dispute.isAnswered()) {
    // Dereferencing the status relies on isAnswered() being true only when a status is present.
    resolved_ = disputeResolvedText(*dispute.status);
    auto* banner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    banner->set_name("dispute-resolved-banner");
    banner->set_border_width(12);
    setWidgetStyle(*banner, std::string("box { background-color: alpha(") + kDisputeBlue +
                                ", 0.1); border-radius: 8px; }");
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("emblem-ok-symbolic", Gtk::ICON_SIZE_BUTTON);
    setWidgetStyle(*icon, std::string("image { color: ") + kDisputeBlue + "; }");
    banner->pack_start(*icon, false, false);
    banner->pack_start(*disputeLabel(resolved_, {"body-medium"},
                                     std::string("color: ") + kDisputeBlue + "; font-weight: 600;"),
                       true, true);
    list->pack_start(*banner, false, false);
  }
  if (dispute.message && !dispute.message->empty()) {
    list->pack_start(*disputeSectionCard("Mensagem do cliente",
                                         *disputeLabel(*dispute.message, {"body-medium"})),
                     false, false);
  }
  if (canAct() && dispute.evidences && !dispute.evidences->empty()) {
    // The slot stays in the card while rebuildEvidence() replaces its content, so a reload does
    // not disturb the card or its place in the list.
    evidenceSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    Gtk::Widget* card = disputeSectionCard("Evidências", *evidenceSlot_);
    // The whole card is registered, not just the slot, so that its title disappears with the
    // pictures on expiry.
    actOnly_.push_back(card);
    list->pack_start(*card, false, false);
    rebuildEvidence();
  }
  // A missing list and an empty one are treated alike; the section appears as soon as either items
  // or garnishes exist.
  const auto items = dispute.items.value_or(std::vector<HandshakeItem>());
  const auto garnishes = dispute.garnishItems.value_or(std::vector<HandshakeGarnish>());
  if (!items.empty() || !garnishes.empty()) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    box->pack_start(*disputeLabel("Itens em disputa", {"title-small"}, "font-weight: 700;"), false,
                    false);
    for (const HandshakeItem& item : items) {
      box->pack_start(
          *Gtk::make_managed<DisputeItemCard>(item.quantity, item.amountCents, item.reason,
                                              disputeItemName(order_, item.uniqueId), false),
          false, false);
    }
    for (const HandshakeGarnish& garnish : garnishes) {
      box->pack_start(
          *Gtk::make_managed<DisputeItemCard>(garnish.quantity, garnish.amountCents, garnish.reason,
                                              disputeGarnishName(order_, garnish), true),
          false, false);
    }
    list->pack_start(*box, false, false);
  }
  if (canAct()) {
    auto* choices = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    choices->set_name("dispute-options");
    choices->pack_start(*disputeLabel("Escolha uma das opções pra responder:", {"title-small"},
                                      "font-weight: 600;"),
                        false, false);

    // Accept.
    Gtk::Box* acceptFields = nullptr;
    const auto reasons = dispute.acceptCancellationReasons.value_or(std::vector<std::string>());
    // Without reason codes the accept card has no fields, and acceptReason_ and details_ remain
    // null.
    if (!reasons.empty()) {
      acceptFields = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
      acceptReason_ = disputeDropDown(*acceptFields, "Motivo");
      for (const std::string& code : reasons) {
        // The raw code is the entry's id and the translation only its label, so the wording on
        // screen never enters the answer.
        acceptReason_->append(code, translateDisputeReason(code));
      }
      acceptReason_->signal_changed().connect([this] { formChanged(); });
      acceptFields->pack_start(*disputeLabel("Detalhes (opcional)", {"label-medium"}), false,
                               false);
      details_ = disputeTextArea(2);
      details_->get_buffer()->signal_changed().connect([this] { formChanged(); });
      acceptFields->pack_start(*details_, false, false);
    }
    choices->pack_start(*optionCard(DisputeChoice::accept, disputeAcceptTitle(dispute),
                                    disputeAcceptSubtitle(type), acceptFields),
                        false, false);

    // Alternative.
    if (const HandshakeAlternative* alt = disputeAlternative(dispute)) {
      const std::string altType = disputeAltType(dispute);
      Gtk::Box* fields = nullptr;
      if (disputeMonetaryAlt(dispute)) {
        fields = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
        fields->pack_start(
            *disputeLabel("Qual o valor você gostaria de reembolsar o cliente?", {"body-medium"}),
            false, false);
        CurrencyTextFieldOptions money;
        money.label = "R$";
        money.textAlign = 0.5F;
        money.dense = true;
        // The text passed in is ignored, because formChanged() reads the field itself along with
        // all the others.
        money.onChanged = [this](const std::string&) { formChanged(); };
        amount_ = Gtk::make_managed<CurrencyTextField>(std::move(money));
        fields->pack_start(*amount_, false, false);
        fields->pack_start(*disputeLabel("Você pode oferecer um valor menor ou até " +
                                             CurrencyUtils::format(disputeMaxAmountCents(dispute)) +
                                             " de reembolso",
                                         {"body-small", "pdv-outline-text"}),
                           false, false);
      } else if (disputeDelayAlt(dispute)) {
        fields = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
        minutes_ = disputeDropDown(*fields, "Minutos adicionais");
        for (std::int64_t m : alt->allowedMinutes.value_or(std::vector<std::int64_t>())) {
          // The id is the plain number: 15 becomes id "15" with label "15 min", and formChanged()
          // parses the id back to 15.
          minutes_->append(std::to_string(m), std::to_string(m) + " min");
        }
        minutes_->signal_changed().connect([this] { formChanged(); });
        delayReason_ = disputeDropDown(*fields, "Motivo do atraso");
        for (const std::string& code : alt->allowedReasons.value_or(std::vector<std::string>())) {
          delayReason_->append(code, translateDisputeReason(code));
        }
        delayReason_->signal_changed().connect([this] { formChanged(); });
      }
      choices->pack_start(*optionCard(DisputeChoice::alternative, disputeAlternativeTitle(altType),
                                      disputeAlternativeSubtitle(altType), fields),
                          false, false);
    }

    // Reject.
    if (!disputeDelayAlt(dispute)) {
      auto* fields = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
      fields->pack_start(
          *disputeLabel("Conte para o cliente por qual motivo você vai recusar:", {"body-medium"}),
          false, false);
      reject_ = disputeTextArea(2);
      reject_->get_buffer()->signal_changed().connect([this] {
        // At most 500 characters can be typed.
        Glib::RefPtr<Gtk::TextBuffer> buffer = reject_->get_buffer();
        const Glib::ustring text = buffer->get_text();
        // Glib::ustring counts characters, not bytes, so accented letters count once and the cut
        // cannot split one. If 520 characters are pasted, the first 500 are put back, and the
        // signal that follows finds the text within the limit and goes on to formChanged().
        if (text.size() > kDisputeRejectReasonMaxChars) {
          buffer->set_text(text.substr(0, kDisputeRejectReasonMaxChars));
          return;  // the change above comes back here
        }
        formChanged();
      });
      fields->pack_start(*reject_, false, false);
      choices->pack_start(*optionCard(DisputeChoice::reject, disputeRejectTitle(dispute),
                                      "Cliente ainda pode solicitar uma análise do iFood", fields),
                          false, false);
    }
    actOnly_.push_back(choices);
    list->pack_start(*choices, false, false);

    // Submit bar.
    send_ = Gtk::make_managed<Gtk::Button>("Enviar");
    send_->set_name("dispute-send");
    setWidgetStyle(*send_, std::string("button { background: ") + kDisputeRed +
                               "; color: #FFFFFF; font-size: 16px; font-weight: 700;"
                               " border-radius: 8px; min-height: 44px; }");
    send_->set_margin_start(16);
    send_->set_margin_end(16);
    send_->set_margin_bottom(16);
    send_->signal_clicked().connect([this] { submit(); });
    // Expiry hides the button through this list, while refresh() sets its sensitivity separately
    // from canSubmit().
    actOnly_.push_back(send_);
    root_.pack_start(*send_, false, false);
  }
  // Option fields are marked to ignore show_all(), so they stay hidden here until refresh()
  // reveals those of the chosen option.
  root_.show_all();
}

// Builds one selectable card and registers it in options_, through which refresh() later restyles
// it. The fields may be null for an option that needs no input.
Gtk::Widget* HandshakeDisputeDrawer::optionCard(DisputeChoice choice, const std::string& title,
                                                const std::string& subtitle, Gtk::Widget* fields) {
  optionTitles_.push_back(title);
  auto* card = Gtk::make_managed<Gtk::EventBox>();
  card->set_name("dispute-option");
  // A Gtk::EventBox receives only the events in its mask, and the click handler below depends on
  // button release.
  card->add_events(Gdk::BUTTON_RELEASE_MASK);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  box->set_border_width(12);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* radio = Gtk::make_managed<DrawnArea>();
  radio->set_size_request(22, 22);
  radio->set_valign(Gtk::ALIGN_START);
  // The selection is read from form_ at drawing time, so the radio keeps no state of its own and a
  // queue_draw() is enough to update it.
  radio->signal_draw().connect([this, choice](const Cairo::RefPtr<Cairo::Context>& cr) {
    const bool selected = form_.choice == choice;
    // The ring is centred in the 22 pixel square. Radius 9 plus half the line width of 2 reaches
    // 10 pixels from the centre at 11, which leaves 1 pixel free on each side.
    cr->arc(11, 11, 9, 0, 2 * std::numbers::pi);
    if (selected) {
      // The same red as kDisputeRed, written as Cairo fractions; the grey in the other branch
      // matches #737373 used for the card background.
      cr->set_source_rgb(0xF8 / 255.0, 0x71 / 255.0, 0x71 / 255.0);
      cr->set_line_width(2);
      cr->stroke();
      // stroke() has cleared the path, so this arc starts a new one and fill() paints only the
      // inner dot.
      cr->arc(11, 11, 5, 0, 2 * std::numbers::pi);
      cr->fill();
    } else {
      cr->set_source_rgb(0x73 / 255.0, 0x73 / 255.0, 0x73 / 255.0);
      cr->set_line_width(2);
      cr->stroke();
    }
    return true;
  });
  head->pack_start(*radio, false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->pack_start(*disputeLabel(title, {"body-large"}, "font-weight: 700;"), false, false);
  texts->pack_start(*disputeLabel(subtitle, {"body-small", "pdv-outline-text"}), false, false);
  head->pack_start(*texts, true, true);
  box->pack_start(*head, false, false);
  if (fields != nullptr) {
    // Without this, the show_all() at the end of build() would open the fields of every option at
    // once.
    fields->set_no_show_all(true);
    // The radio's 22 pixels plus the header spacing of 10 give 32, which lines the fields up with
    // the title text.
    fields->set_margin_start(32);
    box->pack_start(*fields, false, false);
  }
  card->add(*box);
  card->signal_button_release_event().connect([this, choice](GdkEventButton*) {
    choose(choice);
    // Returning false lets the release event travel on to other handlers.
    return false;
  });
  options_.push_back({choice, card, radio, fields});
  return card;
}

// Changes only the choice. Whatever was typed or picked under another option stays in form_ and
// returns to view when that option is chosen again.
void HandshakeDisputeDrawer::choose(DisputeChoice choice) {
  if (!canAct()) {
    return;
  }
  form_.choice = choice;
  refresh();
}

// Reads all inputs again, whichever one changed, so form_ always mirrors the widgets. The choice
// is left alone, as it comes from choose() and not from an input field.
void HandshakeDisputeDrawer::formChanged() {
  form_.acceptDetails = disputeTextOf(details_);
  form_.rejectReason = disputeTextOf(reject_);
  form_.amountText = amount_ == nullptr ? std::string() : amount_->text();
  // Resetting first matters when a combo has no selection: its active id is then empty, and the
  // earlier code must not linger in the form.
  form_.acceptReason.reset();
  if (acceptReason_ != nullptr && !acceptReason_->get_active_id().empty()) {
    form_.acceptReason = std::string(acceptReason_->get_active_id());
  }
  form_.minutes.reset();
  if (minutes_ != nullptr && !minutes_->get_active_id().empty()) {
    // The ids were written with std::to_string, so they parse as numbers. The empty check above is
    // needed because std::stoll throws on an empty string.
    form_.minutes = std::stoll(std::string(minutes_->get_active_id()));
  }
  form_.delayReason.reset();
  if (delayReason_ != nullptr && !delayReason_->get_active_id().empty()) {
    form_.delayReason = std::string(delayReason_->get_active_id());
  }
  refresh();
}

// Brings the existing widgets in line with the current state without rebuilding them, so typed
// text and selections survive. It may run at any time after build(), since it goes through the
// lists and checks send_ for null.
void HandshakeDisputeDrawer::refresh() {
  // The flag lives in a provider and not in the drawer, and reading it through watches_ ties later
  // changes of it to this method.
  const bool submitting = watches_.watch(disputeDrawerUiProvider).submitting;
  if (submitting) {
    showWithContent(busy_);
  } else {
    busy_.hide();
  }
  for (Gtk::Widget* widget : actOnly_) {
    widget->set_visible(canAct());
  }
  for (const OptionView& option : options_) {
    const bool selected = form_.choice == option.choice;
    setWidgetStyle(*option.card, std::string("eventbox { border-radius: 12px; background-color: ") +
                                     (selected ? std::string("alpha(") + kDisputeRed + ", 0.1)"
                                               : std::string("alpha(#737373, 0.10)")) +
                                     "; }");
    if (option.fields != nullptr) {
      if (selected) {
        // The flag set in optionCard() must be lifted first, because GTK ignores show_all() on a
        // widget that still carries it.
        option.fields->set_no_show_all(false);
        option.fields->show_all();
      } else {
        option.fields->hide();
      }
    }
    option.radio->queue_draw();
  }
  if (send_ != nullptr) {
    send_->set_sensitive(canSubmit());
  }
}

void HandshakeDisputeDrawer::expire() {
  // A repeated expiry does nothing. The first one hides the answer controls through refresh() but
  // destroys none of them.
  if (expired_) {
    return;
  }
  expired_ = true;
  refresh();
}

void HandshakeDisputeDrawer::rebuildEvidence() {
  // There is no slot when build() left out the evidence card, so callers need not check for it
  // themselves.
  if (evidenceSlot_ == nullptr) {
    return;
  }
  discardChildren(*evidenceSlot_);
  // While a load is running the viewer gets null, even if an earlier result is still held. The
  // callback lets the viewer start a new load.
  evidence_ = Gtk::make_managed<DisputeEvidenceViewer>(evidenceLoading_ ? nullptr : evidenceResult_,
                                                       [this] { loadImages(); });
  evidenceSlot_->pack_start(*evidence_, false, false);
  evidence_->show_all();
}

void HandshakeDisputeDrawer::loadImages() {
  if (!dispute_) {
    return;
  }
  std::vector<std::string> urls = disputeEvidenceUrls(*dispute_);
  // With no pictures to fetch, the service is not called; an empty result is stored at once, so
  // the viewer does not stay in its loading state.
  if (urls.empty()) {
    evidenceLoading_ = false;
    evidenceResult_ = std::make_shared<const DisputeImagesResult>();
    rebuildEvidence();
    return;
  }
  // Gives this load its own number. If load 1 finishes after load 2 has started, it compares 1
  // with loadCounter_ at 2 and drops its result.
  const int counter = ++loadCounter_;
  evidenceLoading_ = true;
  rebuildEvidence();
  // The id and the URLs are handed over by value, so the coroutine owns them across its
  // suspension.
  loadImagesRun(this, alive_.guard(), counter, dispute_->disputeId.value_or(""), std::move(urls))
      .detach();
}

Task<void> HandshakeDisputeDrawer::loadImagesRun(HandshakeDisputeDrawer* self,
                                                 AliveToken::Guard guard, int counter,
                                                 std::string disputeId,
                                                 std::vector<std::string> urls) {
  std::shared_ptr<IFoodDisputeService> service = self->container_.read(ifoodDisputeServiceProvider);
  Task<DisputeImagesResult> fetching = service->fetchImages(std::move(disputeId), std::move(urls));
  DisputeImagesResult result = co_await std::move(fetching);
  // Only the last load started is shown.
  if (!guard.alive() || counter != self->loadCounter_) {
    co_return;
  }
  // Holding the old result here keeps its image list available for eviction after the member has
  // been replaced.
  std::shared_ptr<const DisputeImagesResult> previous = self->evidenceResult_;
  self->evidenceResult_ = std::make_shared<const DisputeImagesResult>(std::move(result));
  self->evidenceLoading_ = false;
  if (previous) {
    evictDisputeEvidenceImages(previous->images);
  }
  self->rebuildEvidence();
}

void HandshakeDisputeDrawer::submit() {
  // The checks are repeated here because the deadline may have passed or the form changed since
  // the button was last refreshed.
  if (!dispute_ || !canAct() || !canSubmit()) {
    return;
  }
  // Turning the form into an answer can still yield nothing, in which case nothing is sent and the
  // drawer stays as it is.
  std::optional<DisputeAnswer> answer = disputeAnswer(*dispute_, form_);
  if (!answer) {
    return;
  }
  submitRun(this, alive_.guard(), std::move(*answer)).detach();
}

Task<void> HandshakeDisputeDrawer::submitRun(HandshakeDisputeDrawer* self, AliveToken::Guard guard,
                                             DisputeAnswer answer) {
  // This refers to the container itself and not to a member's storage, so it can be used after the
  // drawer is gone, as the last line of this method does.
  ProviderContainer& container = self->container_;
  const std::string orderId = self->order_.id;
  // From here every way out has to clear the flag again, since it belongs to the container and
  // would otherwise stay set after this drawer closes.
  container.read(disputeDrawerUiProvider.notifier()).setSubmitting(true);
  std::shared_ptr<IFoodDisputeService> service = container.read(ifoodDisputeServiceProvider);
  DisputeActionResult result;
  try {
    // The action string picks the service call, and whatever is neither reject nor alternative is
    // sent as an acceptance.
    if (answer.action == "ifood-dispute-reject") {
      Task<DisputeActionResult> call = service->reject(answer.disputeId, answer.reason);
      result = co_await std::move(call);
    } else if (answer.action == "ifood-dispute-alternative") {
      Task<DisputeActionResult> call = service->submitAlternative(
          answer.disputeId, answer.alternativeId, answer.alternativeType, answer.amountCents,
          answer.additionalTimeInMinutes, answer.additionalTimeReason);
      result = co_await std::move(call);
    } else {
      Task<DisputeActionResult> call =
          service->accept(answer.disputeId, answer.reason, answer.detailReason);
      result = co_await std::move(call);
    }
  } catch (...) {
    // An exception skips the reset at the end, so the flag is cleared here before the error is
    // passed on.
    container.read(disputeDrawerUiProvider.notifier()).setSubmitting(false);
    throw;
  }
  // The status is saved, the toast shown and the drawer closed only while the drawer still exists.
  // On failure it stays open with the form intact.
  if (guard.alive()) {
    if (result.ok) {
      // A failed local save is logged there and does not stop the answer.
      persistDisputeStatus(container, orderId, answer.localStatus);
      container.read(toastProvider.notifier()).success(answer.successText);
      self->close(true);
    } else {
      container.read(toastProvider.notifier())
          .error(result.message && !result.message->empty() ? *result.message
                                                            : "Falha ao enviar ação");
    }
  }
  // Runs whether or not the drawer survived the call.
  container.read(disputeDrawerUiProvider.notifier()).setSubmitting(false);
}

// The value travels through the overlay host to show(): false from the close button, true after an
// accepted answer. Without a host the call does nothing.
void HandshakeDisputeDrawer::close(bool value) {
  if (OverlayHost* host = OverlayHost::of(*this)) {
    host->close(*this, std::any(value));
  }
}

Task<std::optional<bool>> HandshakeDisputeDrawer::show(Gtk::Widget& context,
                                                       ProviderContainer& container,
                                                       OrderModel order) {
  ProviderContainer* owner = &container;
  // The builder lambda shares the order, and each drawer it builds receives a copy.
  auto shared = std::make_shared<OrderModel>(std::move(order));
  PlatformDrawerOptions options;
  options.desktopWidth = kWidth;
  Task<OverlayHost::Result> closing = showPlatformDrawer(
      context,
      [owner, shared](Gtk::Widget&) -> Gtk::Widget* {
        return Gtk::make_managed<HandshakeDisputeDrawer>(*owner, shared->copy());
      },
      options);
  OverlayHost::Result value = co_await std::move(closing);
  // A close without a bool gives nullopt, so the caller can tell three endings apart: true for an
  // answer sent, false for the close button, and nothing for any other dismissal.
  if (!value || value->type() != typeid(bool)) {
    co_return std::nullopt;
  }
  co_return std::any_cast<bool>(*value);
}

}  // namespace pdv
