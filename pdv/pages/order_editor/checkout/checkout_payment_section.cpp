/*
 * Shows the payments of one order tab and writes the operator's edits back to that tab's draft
 * order. The section watches the order and turns it into PaymentCardInputs, a plain snapshot plus
 * callbacks. The payment card matches its rows to that snapshot, building an editable card or a
 * read-only item for each payment. Typing, removing or choosing a method runs a callback that ends
 * in writePayments(), which hands the draft a new list. The changed order then comes back through
 * update(), so widgets hold copies and the draft stays the source. Widgets are reused between
 * passes to keep the cursor and focus while the operator types.
 */
#include "pdv/pages/order_editor/checkout/checkout_payment_section.h"

#include <boost/json/serialize.hpp>

#include "core/models/catalog/payment_model.h"
#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/pages/order_editor/checkout/checkout_style.h"
#include "pdv/pages/order_editor/shared/after_frame.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/accessible_state.h"
#include "ui/widgets/announcement.h"
#include "ui/widgets/end_wrap_row.h"

namespace pdv {

namespace {

// The result points into the vector passed in, so it is valid only until that vector changes. A
// payment without an id and an id missing from the list both give null.
const PaymentModel* methodWithId(const std::vector<PaymentModel>& methods,
                                 const std::optional<std::string>& id) {
  if (!id) {
    return nullptr;
  }
  for (const PaymentModel& method : methods) {
    if (method.id == *id) {
      return &method;
    }
  }
  return nullptr;
}

// Copies the method, so that an inline card does not keep a pointer into methods_, which refresh()
// replaces on each pass.
std::optional<PaymentModel> optionalMethod(const PaymentModel* method) {
  return method != nullptr ? std::optional<PaymentModel>(*method) : std::nullopt;
}

// An empty optional hides the label and leaves its old text in place. Equal text is not set again.
void setLabelIfChanged(Gtk::Label& label, const std::optional<std::string>& text) {
  label.set_visible(text.has_value());
  if (text && label.get_text() != *text) {
    label.set_text(*text);
  }
}

// The parameters are taken by value because the coroutine outlives the call that starts it: it is
// suspended while the panel is open, and references to the caller's locals would dangle.
Task<void> chooseOtherPayment(CheckoutPaymentSection* section, AliveToken::Guard guard,
                              ProviderContainer* container, std::vector<PaymentModel> leftOver,
                              std::string salesChannel, std::optional<std::string> storeId) {
  std::set<std::string> keep;
  for (const PaymentModel& method : leftOver) {
    keep.insert(method.id);
  }
  // An empty leftOver list means no restriction, so the filter then accepts each method. The set
  // is captured by copy because the filter is moved into the panel.
  PaymentMethodFilter filter = [keep](const PaymentModel& method) {
    return keep.empty() || keep.contains(method.id);
  };
  Task<std::optional<PaymentModel>> choosing = PaymentSelectionPanel::show(
      *section, *container, std::move(filter), std::move(salesChannel), std::move(storeId));
  const std::optional<PaymentModel> chosen = co_await std::move(choosing);
  // The section may have been destroyed while the panel was open, so the guard is tested before
  // the raw pointer is used. Without a choice the order stays as it is.
  if (!guard.alive() || !chosen) {
    co_return;
  }
  section->appendMethod(*chosen);
}

// The amount field of a payment card: right-aligned, dense, 130 wide.
CurrencyTextFieldOptions inlineAmountOptions(std::function<void(const std::string&)> onChanged) {
  CurrencyTextFieldOptions options;
  options.onChanged = std::move(onChanged);
  options.textAlign = 1.0F;
  options.style = "body-large";
  options.dense = true;
  return options;
}

}  // namespace

// --- Inline payment card -----------------------------------------------------

InlinePaymentCard::InlinePaymentCard(const OrderPayment& payment,
                                     std::optional<PaymentModel> method, std::int64_t limitCents,
                                     std::function<void(OrderPayment)> onChange,
                                     std::function<void()> onRemove, bool focusOnOpen)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      payment_(payment),
      method_(std::move(method)),
      limit_(limitCents),
      onChange_(std::move(onChange)),
      onRemove_(std::move(onRemove)),
      field_(inlineAmountOptions([this](const std::string& text) { onTyped(text); })) {
  get_style_context()->add_class("pdv-pay-inline");
  icon_ = paymentKindIcon(payment.paymentKind, 22);
  lead_.pack_start(*icon_, Gtk::PACK_SHRINK);
  // One line and never cut: "Cartão de Crédito" and "Cartão de Débito" must
  // not both read "Cartã…".
  name_.set_text(payment.displayName());
  name_.set_xalign(0);
  name_.get_style_context()->add_class("pdv-semibold");
  lead_.pack_start(name_, Gtk::PACK_EXPAND_WIDGET);
  field_.set_size_request(130, -1);
  field_.set_hexpand(false);
  field_.entry().set_width_chars(6);
  field_.set_valign(Gtk::ALIGN_CENTER);
  trail_.pack_start(field_, Gtk::PACK_SHRINK);
  remove_.set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
  remove_.set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(remove_, "Remover");
  // The amount is typed under the method's name; the cross says which
  // payment it takes away.
  labelField(name_, field_.entry());
  setAccessibleName(remove_, "Remover " + payment.displayName());
  remove_.set_valign(Gtk::ALIGN_CENTER);
  // The handler looks up onRemove_ at the moment of the click, so update() can swap the callback
  // without connecting the signal again.
  remove_.signal_clicked().connect([this] {
    if (onRemove_) {
      onRemove_();
    }
  });
  trail_.pack_start(remove_, Gtk::PACK_SHRINK);
  pack_start(row_, Gtk::PACK_SHRINK);
  discount_.set_xalign(0);
  discount_.get_style_context()->add_class("body-small");
  discount_.get_style_context()->add_class("pdv-tone-success");
  discount_.set_no_show_all(true);
  pack_start(discount_, Gtk::PACK_SHRINK);
  total_.set_xalign(0);
  total_.get_style_context()->add_class("body-small");
  side_.get_style_context()->add_class("body-small");
  footerRow_.pack_start(total_, Gtk::PACK_EXPAND_WIDGET);
  footerRow_.pack_end(side_, Gtk::PACK_SHRINK);
  // Keeps show_all() at the end of the constructor from revealing a footer that showFooter() has
  // hidden. It also keeps show_all() from reaching the children, which is why showFooter() shows
  // total_ itself.
  footerRow_.set_no_show_all(true);
  pack_start(footerRow_, Gtk::PACK_SHRINK);

  // remembered_ holds the amount text that matches payment_, and update() compares against it.
  // While replacing_ is set, onTyped() returns at once, so filling the field from code is not
  // taken for an edit and written to the order.
  remembered_ = paymentAmountText(editableAmountCents(payment_));
  replacing_ = true;
  field_.setText(remembered_);
  replacing_ = false;
  showFooter();
  show_all();
  // During construction the card is not yet packed into the window, so taking focus has to wait
  // for the frame. The guard drops the call if the card is gone by then. Selecting the whole text
  // lets the first key replace the suggested amount.
  if (focusOnOpen) {
    afterFrame(alive_.guard(), [this] {
      field_.entry().grab_focus();
      field_.entry().select_region(0, -1);
    });
  }
}

void InlinePaymentCard::update(const OrderPayment& payment, std::optional<PaymentModel> method,
                               std::int64_t limitCents, std::function<void(OrderPayment)> onChange,
                               std::function<void()> onRemove) {
  // Has to be worked out before payment_ is overwritten on the next line, or the two kinds would
  // always be equal and the icon would stay as it was.
  const bool kindChanged = payment.paymentKind != payment_.paymentKind;
  payment_ = payment;
  method_ = std::move(method);
  limit_ = limitCents;
  onChange_ = std::move(onChange);
  onRemove_ = std::move(onRemove);
  if (kindChanged) {
    icon_->set_from_icon_name(paymentKindIconName(payment.paymentKind), Gtk::ICON_SIZE_BUTTON);
  }
  if (name_.get_text() != payment.displayName()) {
    name_.set_text(payment.displayName());
    labelField(name_, field_.entry());
    setAccessibleName(remove_, "Remover " + payment.displayName());
  }
  const std::string formatted = paymentAmountText(editableAmountCents(payment_));
  // An edit made here comes back through the order as an update. If the amount equals remembered_,
  // it is that echo, and the field keeps the text and cursor the operator has. Only an amount
  // changed from elsewhere replaces the text, with the cursor put at the end.
  if (formatted != remembered_ && formatted != field_.text()) {
    replacing_ = true;
    field_.setText(formatted);
    field_.entry().set_position(-1);
    replacing_ = false;
    remembered_ = formatted;
  }
  showFooter();
}

// Turns the typed text into a new payment under the card's method and limit, possibly correcting
// the field, then reports it through onChange_.
void InlinePaymentCard::onTyped(const std::string& text) {
  if (replacing_) {
    return;
  }
  PaymentAmountEdit edit = paymentAmountEdit(text, method_ ? &*method_ : nullptr, payment_, limit_);
  if (edit.replacedText) {
    replacing_ = true;
    field_.setText(*edit.replacedText);
    field_.entry().set_position(-1);
    replacing_ = false;
  }
  // remembered_ and payment_ are stored before onChange_ runs, because the callback writes the
  // order and may lead back into update(), which compares with both.
  remembered_ = edit.rememberedText;
  payment_ = edit.payment;
  showFooter();
  if (onChange_) {
    onChange_(std::move(edit.payment));
  }
}

void InlinePaymentCard::showFooter() {
  InlinePaymentFooter next = inlinePaymentFooter(payment_);
  // Before the card is realized this shortcut is not taken, so the first pass sets the visibility
  // of the labels even if the footer equals the default one.
  if (next == footer_ && get_realized()) {
    return;
  }
  // The old side text and tone are saved before footer_ is replaced, to tell below whether the
  // change is new or different.
  const bool changeShown = footer_.side && footer_.sideTone == PaymentTone::info;
  const std::optional<std::string> shownSide = footer_.side;
  footer_ = std::move(next);
  // Speaks when the change appears or its text differs. If "Troco: R$ 31,30" stays while another
  // part of the footer changes, nothing is announced; if it becomes another amount, it is. A card
  // not yet realized stays silent.
  if (get_realized() && footer_.side && footer_.sideTone == PaymentTone::info &&
      (!changeShown || shownSide != footer_.side)) {
    // "Troco: R$ 31,30": what the operator reads once the amount received
    // is typed.
    announce(*this, *footer_.side);
  }
  setLabelIfChanged(discount_, footer_.discount);
  footerRow_.set_visible(footer_.total.has_value());
  if (footer_.total) {
    total_.set_text(*footer_.total);
    total_.show();
    setLabelIfChanged(side_, footer_.side);
    setPaymentTone(side_, footer_.sideTone);
  }
}

// --- Payment card ------------------------------------------------------------

PaymentCard::PaymentCard(ProviderContainer& container, PaymentCardInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      inputs_(std::move(inputs)),
      watches_(container, [this] { refresh(); }),
      lastSeenCount_(inputs_.payments.size()) {
  set_name("payment-card");
  // Packed at the end, so the chips and the banner, which are packed at the start, stay above the
  // rows whenever they are created.
  pack_end(list_, Gtk::PACK_SHRINK);
  refresh();
  show_all();
}

// A longer list means a payment was added, and the last one is to take focus: going from 1 to 2
// payments sets the target to index 1. A shorter list just lowers the count, so the next addition
// is noticed again. Payments present at construction do not take focus.
void PaymentCard::update(PaymentCardInputs inputs) {
  inputs_ = std::move(inputs);
  if (inputs_.payments.size() > lastSeenCount_) {
    focusTarget_ = inputs_.payments.size() - 1;
  }
  lastSeenCount_ = inputs_.payments.size();
  refresh();
}

// Gives null for an index past the end and also for a row shown as read-only.
InlinePaymentCard* PaymentCard::inlineCard(std::size_t index) const {
  return index < rows_.size() ? rows_[index].inlineCard : nullptr;
}

std::vector<ReadOnlyPaymentItem*> PaymentCard::readOnlyItems() const {
  std::vector<ReadOnlyPaymentItem*> out;
  for (const Row& row : rows_) {
    if (row.readOnly != nullptr) {
      out.push_back(row.readOnly);
    }
  }
  return out;
}

// Brings chips, banner and rows in line with inputs_ and the store's methods. It runs both from
// update() and when the watched stream changes, so it must cope with widgets that already exist.
// Until the stream has a value, the method list is built from an empty one.
void PaymentCard::refresh() {
  const auto& stream = watches_.watch(paymentsStreamProvider);
  methods_ = usablePaymentMethods(stream.valueIfAny().value_or(std::vector<PaymentModel>{}));
  // The read-only mode reads the labels from every method of the store.
  const std::vector<PaymentModel>& allMethods =
      stream.valueIfAny() ? *stream.valueIfAny() : methods_;

  if (inputs_.readOnly != shownReadOnly_ || (chips_ == nullptr && !inputs_.readOnly)) {
    shownReadOnly_ = inputs_.readOnly;
    if (chips_ != nullptr) {
      remove(*chips_);
      // gtkmm keeps a managed widget alive when it is removed from its container, so it has to be
      // deleted here. The pointer is cleared so that a later editable pass builds new chips.
      delete chips_;
      chips_ = nullptr;
    }
  }
  // Payments without a method id mark no chip, and two payments with the same method mark it once.
  std::set<std::string> selected;
  for (const OrderPayment& payment : inputs_.payments) {
    if (payment.paymentId) {
      selected.insert(*payment.paymentId);
    }
  }
  PaymentChipsActions actions{inputs_.select, inputs_.others};
  if (!inputs_.readOnly) {
    if (chips_ == nullptr) {
      chips_ = Gtk::make_managed<PaymentMethodChips>(container_, methods_, inputs_.salesChannel,
                                                     inputs_.storeId, actions, selected);
      pack_start(*chips_, Gtk::PACK_SHRINK);
      reorder_child(*chips_, 0);
      chips_->show();
    } else {
      chips_->update(methods_, inputs_.salesChannel, inputs_.storeId, actions, selected);
    }
  }
  if (mismatch_ == nullptr) {
    mismatch_ = Gtk::make_managed<MismatchBanner>();
    mismatch_->set_no_show_all(true);
    pack_start(*mismatch_, Gtk::PACK_SHRINK);
  }
  // With chips, the banner sits at position 1, right under them; in read-only mode there are no
  // chips and it goes first.
  reorder_child(*mismatch_, inputs_.readOnly ? 0 : 1);
  mismatch_->set_visible(inputs_.mismatch);

  const std::vector<OrderPayment>& payments = inputs_.payments;
  // Rows are matched to payments by position, not by identity. If the first of three payments is
  // removed, row 0 takes over the second payment, row 1 the third, and row 2 is dropped after the
  // loop.
  for (std::size_t i = 0; i < payments.size(); ++i) {
    const OrderPayment& payment = payments[i];
    const PaymentModel* method = methodWithId(methods_, payment.paymentId);
    // An online payment is shown read-only even while the rest of the order can still be edited.
    const bool readOnly = inputs_.readOnly || payment.online;
    if (i >= rows_.size()) {
      rows_.emplace_back();
    }
    Row& row = rows_[i];
    if (readOnly) {
      const std::string label = readOnlyPaymentLabel(payment, allMethods);
      // The key joins what the item is built from, so an unchanged row is not rebuilt. The label
      // is part of it because it also depends on the store's methods, which can arrive after the
      // payment itself.
      std::string key =
          boost::json::serialize(payment.toJson()) + "\n" + label + "\n" + inputs_.salesChannel;
      if (row.readOnly != nullptr && row.readOnlyKey == key) {
        continue;
      }
      auto* item = Gtk::make_managed<ReadOnlyPaymentItem>(payment, label, inputs_.salesChannel);
      if (row.widget != nullptr) {
        list_.remove(*row.widget);
        delete row.widget;
      }
      row = Row{item, nullptr, item, std::move(key)};
      list_.pack_start(*item, Gtk::PACK_SHRINK);
      // Packing puts the widget last, so it is moved to its index. Without this, replacing row 0
      // of three would leave its new widget at the bottom.
      list_.reorder_child(*item, static_cast<int>(i));
      continue;
    }
    // The callbacks carry the row's index, and a reused card gets new ones on each pass. If the
    // inputs offer no callback, the function stays empty and the card skips the call.
    std::function<void(OrderPayment)> change;
    if (inputs_.change) {
      change = [fn = inputs_.change, i](OrderPayment next) { fn(i, std::move(next)); };
    }
    std::function<void()> removeFn;
    if (inputs_.remove) {
      removeFn = [fn = inputs_.remove, i] { fn(i); };
    }
    // The limit is computed from the whole list, so an edit in one row can alter the limit of
    // another. That is why reused cards are updated too.
    const std::int64_t limit = paymentLimitCents(payments, i, inputs_.baseAmountCents);
    if (row.inlineCard != nullptr) {
      row.inlineCard->update(payment, optionalMethod(method), limit, std::move(change),
                             std::move(removeFn));
      continue;
    }
    // Focus is requested only for a card built here; an existing card that gets an update keeps
    // the focus state it has.
    auto* card = Gtk::make_managed<InlinePaymentCard>(payment, optionalMethod(method), limit,
                                                      std::move(change), std::move(removeFn),
                                                      focusTarget_ == i);
    card->set_name("inline_payment_" + std::to_string(i));
    if (row.widget != nullptr) {
      list_.remove(*row.widget);
      delete row.widget;
    }
    row = Row{card, card, nullptr, {}};
    list_.pack_start(*card, Gtk::PACK_SHRINK);
    list_.reorder_child(*card, static_cast<int>(i));
  }
  // Surplus rows go from the back, since the loop above has already moved the remaining payments
  // into the front ones.
  while (rows_.size() > payments.size()) {
    list_.remove(*rows_.back().widget);
    delete rows_.back().widget;
    rows_.pop_back();
  }
  list_.show();
  if (focusTarget_) {
    const std::size_t target = *focusTarget_;
    // The target is kept until after the frame, so a further refresh before then can still focus a
    // card it builds. The comparison protects a newer target: if 2 has been set meanwhile, the
    // callback for 1 leaves it alone.
    afterFrame(alive_.guard(), [this, target] {
      if (focusTarget_ == target) {
        focusTarget_.reset();
      }
    });
  }
}

// --- Section -----------------------------------------------------------------

CheckoutPaymentSection::CheckoutPaymentSection(ProviderContainer& container, std::string tabId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      tabId_(std::move(tabId)),
      watches_(container, [this] { update(); }) {
  ensureEditorStyle(container);
  set_name("checkout-payment-section");
  Gtk::Label* heading = editorLabel("Pagamento", {"title-medium", "bold"});
  const OrderModel& order = watches_.watch(orderTabProvider(tabId_));
  badge_ = Gtk::make_managed<PaymentStatusBadge>(
      order.payments.value_or(std::vector<OrderPayment>{}), order.totalPriceCents);
  // In a narrow payment column the badge goes under the heading rather than
  // widen the column.
  pack_start(*Gtk::make_managed<EndWrapRow>(*heading, *badge_, 8, 4), Gtk::PACK_SHRINK);
  card_ = Gtk::make_managed<PaymentCard>(container_, inputsFor(order));
  pack_start(*card_, Gtk::PACK_SHRINK);
  show_all();
}

// Builds a fresh snapshot for each order state. The callbacks hold no copy of the order; they read
// the draft again when they run.
PaymentCardInputs CheckoutPaymentSection::inputsFor(const OrderModel& order) {
  PaymentCardInputs inputs;
  inputs.payments = order.payments.value_or(std::vector<OrderPayment>{});
  inputs.salesChannel = order.saleschannel;
  inputs.storeId = paymentRulesStoreId(order, container_.read(activeStoreIdProvider));
  inputs.baseAmountCents = paymentBaseAmountCents(order);
  const bool closed = paymentsClosed(order);
  inputs.readOnly = closed;
  inputs.mismatch = order.hasPaymentMismatch();
  // When no payment can be added, both callbacks stay empty and are passed to the chips like that.
  if (canAddPayment(order)) {
    inputs.select = [this](const PaymentModel& method) { appendMethod(method); };
    inputs.others = [this](std::vector<PaymentModel> leftOver) { openOthers(std::move(leftOver)); };
  }
  if (!closed) {
    inputs.change = [this](std::size_t index, OrderPayment payment) {
      writePayments([&](std::vector<OrderPayment>& list) {
        // The index dates from the last refresh, while the list is read now and may be shorter. An
        // index past the end changes nothing.
        if (index < list.size()) {
          list[index] = std::move(payment);
        }
      });
    };
    inputs.remove = [this](std::size_t index) {
      writePayments([&](std::vector<OrderPayment>& list) {
        if (index < list.size()) {
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        }
      });
    };
  }
  return inputs;
}

void CheckoutPaymentSection::update() {
  const OrderModel& order = watches_.watch(orderTabProvider(tabId_));
  badge_->update(order.payments.value_or(std::vector<OrderPayment>{}), order.totalPriceCents);
  card_->update(inputsFor(order));
}

// Applies the change to a copy of the draft's current payments and hands the whole list back, so
// the order's own list is not edited in place.
void CheckoutPaymentSection::writePayments(
    const std::function<void(std::vector<OrderPayment>&)>& change) {
  DraftOrderNotifier& draft = container_.read(orderTabProvider(tabId_).notifier());
  std::vector<OrderPayment> list = draft.state().payments.value_or(std::vector<OrderPayment>{});
  const std::size_t before = list.size();
  change(list);
  // A list that was empty and still is gets no write, so an order with no payments value is not
  // given an empty list. Equal sizes above zero are written, because an edited amount leaves the
  // size unchanged.
  if (list.size() == before && before == 0) {
    return;
  }
  draft.setPayments(std::move(list));
}

void CheckoutPaymentSection::appendMethod(const PaymentModel& method) {
  DraftOrderNotifier& draft = container_.read(orderTabProvider(tabId_).notifier());
  const OrderModel order = draft.state().copy();
  // Checked again here because the choice may arrive long after the panel was opened, when the
  // order may no longer accept a payment.
  if (!canAddPayment(order)) {
    return;
  }
  OrderPayment payment = appendedPaymentFor(
      draft, order, method, paymentRulesStoreId(order, container_.read(activeStoreIdProvider)));
  // Moving the payment out of the lambda is fine because writePayments() calls the change exactly
  // once.
  writePayments([&](std::vector<OrderPayment>& list) { list.push_back(std::move(payment)); });
}

// The task is detached, since no one waits for its result. The alive guard passed along lets it
// stop if this section is destroyed first.
void CheckoutPaymentSection::openOthers(std::vector<PaymentModel> leftOver) {
  const OrderModel& order = container_.read(orderTabProvider(tabId_));
  chooseOtherPayment(this, alive_.guard(), &container_, std::move(leftOver), order.saleschannel,
                     paymentRulesStoreId(order, container_.read(activeStoreIdProvider)))
      .detach();
}

}  // namespace pdv
