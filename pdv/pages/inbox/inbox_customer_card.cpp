/*
 * Draws the customer panel beside a conversation and redraws it whenever something it watches
 * changes. render() empties and refills the header and body boxes, while the slot between them is
 * filled once, in the constructor. The body shows an unknown customer, a loading row, an error
 * with a retry, or the summary built by summaryBody() and recentOrderRow(). render() also decides
 * when a summary has to be fetched and asks through requestSummary(), which waits until the main
 * loop is idle. The store's answer then arrives as another render(), not in the middle of the one
 * that asked.
 */
#include "pdv/pages/inbox/inbox_customer_card.h"

#include "core/inbox/inbox_phone.h"
#include "core/utils/currency_utils.h"
#include "pdv/inbox/customer_summary_store.h"
#include "pdv/inbox/inbox_action_rules.h"
#include "pdv/inbox/inbox_clock.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/inbox/inbox_texts.h"
#include "pdv/pages/inbox/inbox_order_buttons.h"
#include "pdv/widgets/inbox/inbox_surface.h"
#include "pdv/widgets/kit/local_whatsapp_button.h"
#include "ui/dialog/dialog_button_row.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace {

// The column and its labels are managed, so they belong to whichever container the caller packs
// the result into. Both labels need xalign 0 because a Gtk::Label otherwise centres its text in
// the width it is given.
Gtk::Widget* cardFact(const std::string& caption, const std::string& value,
                      const InboxPalette& palette) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* label = inboxLabel(caption, {.color = palette.muted, .sizePx = 12});
  label->set_xalign(0);
  column->pack_start(*label, Gtk::PACK_SHRINK);
  auto* text = inboxLabel(value, {.color = palette.ink});
  text->set_xalign(0);
  // The card has no horizontal scrolling, so a value longer than the card is wide, such as an
  // address, has to break over several lines.
  text->set_line_wrap(true);
  column->pack_start(*text, Gtk::PACK_SHRINK);
  return column;
}

Gtk::Widget* cardStatBox(const std::string& caption, const std::string& value,
                         const InboxPalette& palette) {
  auto* box = Gtk::make_managed<InboxSurface>();
  box->setFill(palette.chip);
  box->setCorners(8);
  // The card is 320 wide less 16 of margin on each side, which is 288, so two boxes of 140 leave 8
  // for the gap between them. This is a minimum: a long value still widens its box.
  box->set_size_request(140, -1);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->set_margin_start(10);
  column->set_margin_end(10);
  column->set_margin_top(8);
  column->set_margin_bottom(8);
  auto* label = inboxLabel(caption, {.color = palette.muted, .sizePx = 12});
  label->set_xalign(0);
  column->pack_start(*label, Gtk::PACK_SHRINK);
  auto* text = inboxLabel(value, {.color = palette.ink, .sizePx = 15, .weight = 700});
  text->set_xalign(0);
  column->pack_start(*text, Gtk::PACK_SHRINK);
  box->add(*column);
  return box;
}

Gtk::Widget* cardHeading(const std::string& text, const InboxPalette& palette) {
  auto* label = inboxLabel(text, {.color = palette.ink, .weight = 700});
  label->set_xalign(0);
  label->set_margin_top(8);
  return label;
}

}  // namespace

InboxCustomerCard::InboxCustomerCard(ProviderContainer& container, std::string conversationId,
                                     std::function<void()> onClose, Gtk::Widget* newOrderControl)
    : container_(container),
      conversationId_(std::move(conversationId)),
      onClose_(std::move(onClose)),
      watches_(container, [this] { render(); }) {
  // The frame is built once, as header, slot and body inside one scrolled column, and render()
  // comes last because it fills boxes that must already be in place. watches_ is declared after
  // those boxes, so it is destroyed before them.
  set_name("inbox-customer-card");
  // The width follows the content and only the height scrolls, so a long order history stays
  // reachable in a short window.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  set_size_request(320, -1);
  column_.set_margin_start(16);
  column_.set_margin_end(16);
  column_.set_margin_top(16);
  column_.set_margin_bottom(16);
  column_.pack_start(header_, Gtk::PACK_SHRINK);
  slot_.set_name("inbox-card-new-order-slot");
  slot_.set_margin_top(16);
  slot_.set_margin_bottom(16);
  // Redraws empty header_ and body_ but not slot_, so a control packed here keeps its own state,
  // such as a press still in progress. With null the slot stays empty and the rest of the card is
  // unchanged.
  if (newOrderControl != nullptr) {
    slot_.pack_start(*newOrderControl, Gtk::PACK_SHRINK);
  }
  column_.pack_start(slot_, Gtk::PACK_SHRINK);
  column_.pack_start(body_, Gtk::PACK_SHRINK);
  add(column_);
  render();
  show_all();
}

// render() calls this with `force` false and the retry button with `force` true. The id is copied
// into the callback because the caller's string may be gone by the time it runs.
void InboxCustomerCard::requestSummary(const std::string& customerId, bool force) {
  // After the current frame, and only while the card is still there.
  const AliveToken::Guard guard = alive_.guard();
  Glib::signal_idle().connect_once([this, guard, customerId, force] {
    // container_ is reached through `this`, so the guard, which the callback holds as its own
    // copy, has to be tested before anything else.
    if (guard.alive()) {
      container_.read(customerSummaryStoreProvider.notifier()).request(customerId, force);
    }
  });
}

// Runs from the constructor and again as the callback of watches_. The main watches are taken
// before any early return, so a card drawn for an unknown customer still hears when the customer
// turns up.
void InboxCustomerCard::render() {
  const InboxState& list = watches_.watch(inboxControllerProvider);
  const auto& customerValue = watches_.watch(customerForConversationProvider(conversationId_));
  const CustomerSummaryMap& summaries = watches_.watch(customerSummaryStoreProvider);
  const InboxClock& clock = watches_.watch(inboxClockProvider);
  const InboxPalette palette = inboxPaletteOf(container_, &watches_);

  const auto found = list.conversations.find(conversationId_);
  const InboxConversation* conversation =
      found == list.conversations.end() ? nullptr : &found->second;
  // Null stands both for a provider that has no value yet and for a value that holds no customer.
  // The two are drawn alike, as a customer who is not registered.
  std::shared_ptr<const CustomerModel> customer;
  if (const auto& value = customerValue.valueIfAny(); value) {
    customer = *value;
  }

  // ---- Header ----
  for (Gtk::Widget* child : header_.get_children()) {
    header_.remove(*child);
  }
  // The registered name wins, then the conversation's title, then a fixed word when the
  // conversation isn't listed either. A name made only of blanks counts as missing, because it is
  // trimmed before the test.
  std::string name;
  if (customer && !inboxTrim(customer->name).empty()) {
    name = inboxTrim(customer->name);
  } else if (!conversation) {
    name = "Cliente";
  } else {
    name = inboxConversationTitle(*conversation);
  }
  // The conversation's own number comes before the one on the customer record. An empty string is
  // treated like an absent number, so it doesn't hide the record's number.
  std::string phone;
  if (conversation && !conversation->customerPhone.value_or("").empty()) {
    phone = *conversation->customerPhone;
  } else if (customer) {
    phone = customer->phone.value_or("");
  }
  auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* nameLabel = inboxLabel(name, {.color = palette.ink, .sizePx = 18, .weight = 700});
  nameLabel->set_name("inbox-card-name");
  nameLabel->set_xalign(0);
  nameLabel->set_line_wrap(true);
  names->pack_start(*nameLabel, Gtk::PACK_SHRINK);
  // A conversation title can itself be the formatted number. The comparison uses the formatted
  // text, as that is what would be drawn, so the same number isn't shown on two lines.
  if (!phone.empty() && inboxFormatPhone(phone) != name) {
    auto* phoneLabel = inboxLabel(inboxFormatPhone(phone), {.color = palette.muted, .sizePx = 13});
    phoneLabel->set_name("inbox-card-phone");
    phoneLabel->set_xalign(0);
    names->pack_start(*phoneLabel, Gtk::PACK_SHRINK);
  }
  header_.pack_start(*names, true, true);
  // A missing phone is passed as nullopt and not as an empty string, so the button is told plainly
  // that there is no number.
  auto* local = Gtk::make_managed<LocalWhatsAppButton>(
      container_, phone.empty() ? std::nullopt : std::optional<std::string>(phone), 18);
  local->set_name("inbox-card-local-whatsapp");
  local->set_valign(Gtk::ALIGN_START);
  header_.pack_start(*local, Gtk::PACK_SHRINK);
  // An empty function means the card can't be closed, as in the three-column page, and then no
  // close button is drawn.
  if (onClose_) {
    auto* close = Gtk::make_managed<Gtk::Button>();
    close->set_name("inbox-card-close");
    setIconTooltip(*close, "Fechar");
    close->set_relief(Gtk::RELIEF_NONE);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
    close->set_image(*icon);
    close->set_valign(Gtk::ALIGN_START);
    close->signal_clicked().connect([this] { onClose_(); });
    header_.pack_start(*close, Gtk::PACK_SHRINK);
  }

  // ---- Body ----
  for (Gtk::Widget* child : body_.get_children()) {
    body_.remove(*child);
  }
  // Without a customer there is no id to ask a summary for, so drawing ends here. firstDrawing_ is
  // left as it is: the first draw that does have a customer still counts as the first one below.
  if (!customer) {
    auto* unknown = inboxLabel("Cliente ainda não cadastrado", {.color = palette.muted});
    unknown->set_name("inbox-card-unknown");
    unknown->set_xalign(0);
    body_.pack_start(*unknown, Gtk::PACK_SHRINK);
    show_all();
    return;
  }
  body_.pack_start(*cardFact("Cliente desde", customerCardDate(customer->createdAt, clock.zone()), palette),
                   Gtk::PACK_SHRINK);
  if (!customer->addresses.empty()) {
    body_.pack_start(*cardFact("Endereço principal", customer->addresses.front().formatted(), palette),
                     Gtk::PACK_SHRINK);
  }
  auto* gap = Gtk::make_managed<Gtk::Box>();
  gap->set_size_request(-1, 8);
  body_.pack_start(*gap, Gtk::PACK_SHRINK);

  const auto entry = summaries.find(customer->id);
  // A ready entry that carries no summary counts as failed. The last branch further down relies on
  // this when it dereferences entry->second.summary.
  const bool failed = entry != summaries.end() &&
                      (entry->second.status == CustomerSummaryStatus::failed ||
                       (entry->second.status == CustomerSummaryStatus::ready && !entry->second.summary));
  // A summary is requested when there is no entry, when a ready one is no longer fresh, or when an
  // earlier attempt had failed before this card was first drawn. A failure seen on a later draw
  // isn't retried here, since each failure would cause a draw and each draw another request. For
  // example, a card opening on a failed entry asks once; if that fails too, the error stays until
  // the retry button is pressed.
  if (entry == summaries.end() ||
      (entry->second.status == CustomerSummaryStatus::ready && !entry->second.isFresh(clock.now())) ||
      (entry->second.status == CustomerSummaryStatus::failed && firstDrawing_)) {
    requestSummary(customer->id, false);
  }
  firstDrawing_ = false;
  // A ready summary that has gone stale is not sent to this branch, so the old figures stay on
  // screen while the new request waits its turn.
  if (entry == summaries.end() || entry->second.status == CustomerSummaryStatus::loading) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_name("inbox-card-loading");
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(16, 16);
    spinner->start();
    row->pack_start(*spinner, Gtk::PACK_SHRINK);
    row->pack_start(*inboxLabel("Carregando histórico…", {.color = palette.muted}), Gtk::PACK_SHRINK);
    body_.pack_start(*row, Gtk::PACK_SHRINK);
  } else if (failed) {
    auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    block->set_name("inbox-card-error");
    auto* text = inboxLabel("Não foi possível carregar o histórico", {.color = palette.alertInk});
    text->set_xalign(0);
    block->pack_start(*text, Gtk::PACK_SHRINK);
    auto* retry = Gtk::make_managed<Gtk::Button>();
    retry->set_name("inbox-card-retry");
    retry->set_relief(Gtk::RELIEF_NONE);
    retry->set_halign(Gtk::ALIGN_START);
    retry->add(*inboxLabel("Tentar de novo", {.color = palette.accent, .weight = 600}));
    // The handler outlives this draw and its `customer` pointer, so it keeps its own copy of the
    // id. The request is deferred, so the redraw that removes this button doesn't come from inside
    // its own click.
    const std::string customerId = customer->id;
    retry->signal_clicked().connect([this, customerId] { requestSummary(customerId, true); });
    block->pack_start(*retry, Gtk::PACK_SHRINK);
    body_.pack_start(*block, Gtk::PACK_SHRINK);
  } else {
    body_.pack_start(*summaryBody(*entry->second.summary), Gtk::PACK_SHRINK);
  }
  // New widgets start hidden in GTK 3, so each redraw has to end by showing what it packed; the
  // early return above does the same.
  show_all();
}

// The palette and the clock are read here without watching them. render() already watches both, so
// a change in either one redraws the card and brings control back here.
Gtk::Widget* InboxCustomerCard::summaryBody(const CustomerSummary& summary) {
  const InboxPalette palette = inboxPaletteOf(container_);
  const date::time_zone* zone = container_.read(inboxClockProvider).zone();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  // Boxes of 140 side by side while they fit, two a line in the card's
  // 320 width.
  auto* stats = Gtk::make_managed<DialogButtonRow>(Gtk::ALIGN_START, 8, 8);
  auto stat = [&](const std::string& caption, const std::string& value) {
    stats->add(*cardStatBox(caption, value, palette));
  };
  auto dateOrDash = [&](const std::optional<UtcTime>& time) {
    return time ? customerCardDate(*time, zone) : std::string("—");
  };
  stat("Pedidos", std::to_string(summary.ordersCount));
  // The average is optional, and a dash tells "no average" apart from an average of zero. The
  // dates follow the same rule through dateOrDash.
  stat("Ticket médio",
       summary.averageTicketCents ? CurrencyUtils::format(*summary.averageTicketCents) : "—");
  stat("Primeiro pedido", dateOrDash(summary.firstOrderAt));
  stat("Último pedido", dateOrDash(summary.lastOrderAt));
  // Four boxes fill two lines of two. The cancelled count makes a fifth, on a third line, so it is
  // added only when there is something to report.
  if (summary.canceledCount > 0) {
    stat("Cancelados", std::to_string(summary.canceledCount));
  }
  column->pack_start(*stats, Gtk::PACK_SHRINK);

  if (!summary.topProducts.empty()) {
    column->pack_start(*cardHeading("Mais pedidos", palette), Gtk::PACK_SHRINK);
    for (const CustomerTopProduct& product : summary.topProducts) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->set_name("top-" + product.key);
      auto* name = inboxLabel(product.name, {.color = palette.ink});
      name->set_xalign(0);
      // GTK applies the line limit only when wrapping and ellipsizing are both on. Together the
      // three settings let a long product name take two lines and then end in an ellipsis.
      name->set_line_wrap(true);
      name->set_lines(2);
      name->set_ellipsize(Pango::ELLIPSIZE_END);
      row->pack_start(*name, true, true);
      row->pack_start(*inboxLabel(customerCardOrderCount(product.orders), {.color = palette.muted}),
                      Gtk::PACK_SHRINK);
      column->pack_start(*row, Gtk::PACK_SHRINK);
    }
  }
  // The "no orders yet" text depends on the count, not just on an empty list. With ordersCount at
  // 3 and no recent rows, nothing is added here, since that text would contradict the figure above
  // it.
  if (!summary.recentOrders.empty()) {
    column->pack_start(*cardHeading("Últimos pedidos", palette), Gtk::PACK_SHRINK);
    for (const CustomerRecentOrder& order : summary.recentOrders) {
      column->pack_start(*recentOrderRow(order), Gtk::PACK_SHRINK);
    }
  } else if (summary.ordersCount == 0) {
    auto* none = inboxLabel("Ainda sem pedidos", {.color = palette.muted});
    none->set_xalign(0);
    column->pack_start(*none, Gtk::PACK_SHRINK);
  }
  return column;
}

// Runs within render(), so its watch on the local copy of the order makes the whole card redraw
// when that copy appears or changes. That is how a plain row turns into one that can be pressed.
Gtk::Widget* InboxCustomerCard::recentOrderRow(const CustomerRecentOrder& order) {
  const InboxPalette palette = inboxPaletteOf(container_);
  const date::time_zone* zone = container_.read(inboxClockProvider).zone();
  const auto& local = watches_.watch(localOrderProvider(order.id));
  std::shared_ptr<const OrderModel> stored;
  if (const auto& value = local.valueIfAny(); value) {
    stored = *value;
  }
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_top(4);
  row->set_margin_bottom(4);
  auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  // An order with control "12" is titled "#12"; one without a control gets the plain word.
  auto* title = inboxLabel(order.control ? "#" + *order.control : std::string("Pedido"),
                           {.color = palette.ink, .weight = 700});
  title->set_xalign(0);
  left->pack_start(*title, Gtk::PACK_SHRINK);
  auto* when = inboxLabel(customerCardDate(order.createdAt, zone) + " · " +
                              customerCardChannel(order.salesChannel),
                          {.color = palette.muted, .sizePx = 12});
  when->set_xalign(0);
  left->pack_start(*when, Gtk::PACK_SHRINK);
  row->pack_start(*left, true, true);
  auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* total = inboxLabel(CurrencyUtils::format(order.totalPriceCents), {.color = palette.ink, .weight = 600});
  total->set_xalign(1);
  right->pack_start(*total, Gtk::PACK_SHRINK);
  auto* status = inboxLabel(customerCardStatus(order.status), {.color = palette.muted, .sizePx = 12});
  status->set_xalign(1);
  right->pack_start(*status, Gtk::PACK_SHRINK);
  row->pack_start(*right, Gtk::PACK_SHRINK);

  auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  holder->set_name("recent-" + order.id);
  // Only an order that this terminal holds can be opened, so only then is the row wrapped in a
  // button. Otherwise the same row is packed bare, under the same holder name.
  if (stored) {
    auto* tap = Gtk::make_managed<Gtk::Button>();
    tap->set_name("recent-tap-" + order.id);
    tap->set_relief(Gtk::RELIEF_NONE);
    tap->add(*row);
    // The handler shares ownership of the order, so it can still open it after the provider's
    // value has moved on. The final `false` opens the tab without a conversation link, though its
    // way back to the conversation is still set.
    const std::shared_ptr<const OrderModel> keep = stored;
    tap->signal_clicked().connect([this, keep] {
      openOrderFromConversation(container_, conversationId_, *keep, false);
    });
    holder->pack_start(*tap, Gtk::PACK_SHRINK);
  } else {
    holder->pack_start(*row, Gtk::PACK_SHRINK);
  }
  return holder;
}

}  // namespace pdv
