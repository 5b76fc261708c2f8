/*
 * Builds the widgets that show an order's payments and let a method be picked: a status badge, a
 * warning strip, read-only rows, a row of method chips and a side panel of tiles. The badge, the
 * chips and the panel compare new input with what they last drew and touch their widgets only on a
 * difference. When chips or tiles do change, the old children are deleted and the set is built
 * again, so pointers taken earlier from the accessors go stale. A chip reports through the
 * caller's actions; a tile closes the panel with its method.
 */
#include "pdv/pages/order_editor/checkout/payment_pieces.h"

#include <algorithm>
#include <boost/json/serialize.hpp>

#include "core/models/catalog/payment_model.h"
#include "core/providers/repository_providers.h"
#include "core/theme/app_palette.h"
#include "core/utils/currency_utils.h"
#include "pdv/order/compact_payment_chips_notifier.h"
#include "pdv/pages/order_editor/checkout/checkout_style.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/accessible_state.h"
#include "ui/widgets/announcement.h"
#include "ui/widgets/dashed_rounded_border_painter.h"
#include "ui/widgets/drawn_area.h"

namespace pdv {

namespace {

// With `wrap`, the text breaks between words when its column is narrow,
// never inside a word and never cut: "Cartão de Crédito" and "Cartão de
// Débito" differ only in their last word.
Gtk::Label* paymentPieceLabel(const std::string& text, std::initializer_list<const char*> classes,
                              bool wrap = false) {
  Gtk::Label* label = editorLabel(text, classes);
  if (wrap) {
    label->set_line_wrap(true);
    label->set_line_wrap_mode(Pango::WRAP_WORD);
    // A label centres its text in the width it is given, so a wrapped one needs this to start at
    // the left edge of its column.
    label->set_xalign(0);
  }
  return label;
}

// A corner badge over a chip; none when there is no text.
Gtk::Label* chipCornerBadge(const std::optional<std::string>& text, const char* kind,
                            Gtk::Align side) {
  if (!text) {
    return nullptr;
  }
  auto* badge = Gtk::make_managed<Gtk::Label>(*text);
  badge->get_style_context()->add_class("pdv-pay-corner");
  badge->get_style_context()->add_class(kind);
  badge->set_halign(side);
  // Pinned to the top of the overlay, the badge reaches into the 6 pixel margin that methodChip()
  // leaves above the button.
  badge->set_valign(Gtk::ALIGN_START);
  return badge;
}

}  // namespace

// --- Status badge ------------------------------------------------------------

PaymentStatusBadge::PaymentStatusBadge(const std::vector<OrderPayment>& payments,
                                       std::int64_t totalCents) {
  set_name("payment-status-badge");
  set_halign(Gtk::ALIGN_END);
  set_valign(Gtk::ALIGN_CENTER);
  get_style_context()->add_class("pdv-pay-badge");
  dot_.get_style_context()->add_class("pdv-pay-dot");
  dot_.set_size_request(6, 6);
  dot_.set_valign(Gtk::ALIGN_CENTER);
  row_.pack_start(dot_, Gtk::PACK_SHRINK);
  row_.pack_start(label_, Gtk::PACK_SHRINK);
  add(row_);
  shown_.text = "\x01";  // forces the first update to draw
  update(payments, totalCents);
  show_all();
}

// Runs on each change of the payments or the total, and goes on only when the text or the tone
// differs from the one shown. That keeps a screen reader from hearing the same state again while
// an amount is typed.
void PaymentStatusBadge::update(const std::vector<OrderPayment>& payments,
                                std::int64_t totalCents) {
  PaymentBadgeText next = paymentStatusBadge(payments, totalCents);
  if (next == shown_) {
    return;
  }
  // Must be read before shown_ is replaced below, since the marker text is the only sign of the
  // constructor's call. That first call sets the label but announces nothing.
  const bool first = shown_.text == "\x01";
  shown_ = std::move(next);
  label_.set_text(shown_.text);
  setPaymentTone(*this, shown_.tone);
  if (!first) {
    // "Pagamento completo" is read off the badge as the amounts are typed.
    announce(*this, shown_.text);
  }
}

// --- Mismatch banner and read-only rows --------------------------------------

MismatchBanner::MismatchBanner() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  set_name("payment-mismatch-banner");
  get_style_context()->add_class("pdv-pay-mismatch");
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("dialog-warning-symbolic", Gtk::ICON_SIZE_BUTTON);
  icon->set_pixel_size(18);
  icon->get_style_context()->add_class("pdv-tone-warning");
  pack_start(*icon, Gtk::PACK_SHRINK);
  pack_start(*paymentPieceLabel("Pagamentos desatualizados", {"body-small"}), Gtk::PACK_SHRINK);
  show_all();
}

// Everything is decided once, from the payment as it stands: there is no update(), so a changed
// payment needs a new row. The change line, the online tag and the fee appear only when the
// payment has them; the icon, the label and the amount are there for every payment.
ReadOnlyPaymentItem::ReadOnlyPaymentItem(const OrderPayment& payment, const std::string& label,
                                         const std::string& salesChannel)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0), label_(label) {
  set_name("readonly-payment");
  get_style_context()->add_class("pdv-pay-readonly");
  Gtk::Image* icon = paymentKindIcon(payment.paymentKind, 22);
  icon->set_margin_end(16);
  pack_start(*icon, Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->pack_start(*paymentPieceLabel(label, {"pdv-semibold"}, true), Gtk::PACK_SHRINK);
  if (const auto change = receivedAndChangeText(payment)) {
    // Wraps between its parts rather than widening the payment column.
    column->pack_start(*paymentPieceLabel(*change, {"body-small", "pdv-tone-outline"}, true),
                       Gtk::PACK_SHRINK);
  }
  pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  if (payment.online) {
    tag_ = onlinePaymentTag(salesChannel);
    auto* tag = Gtk::make_managed<Gtk::Label>(*tag_);
    tag->get_style_context()->add_class("pdv-pay-online");
    tag->set_valign(Gtk::ALIGN_CENTER);
    tag->set_margin_end(8);
    pack_start(*tag, Gtk::PACK_SHRINK);
  }
  // A missing fee and a fee without a total both count as 0, and only a fee above 0 gets a label.
  // A fee of 150 cents is shown with a plus sign in front of the formatted amount.
  if (const std::int64_t fee = payment.fee ? payment.fee->totalCents.value_or(0) : 0; fee > 0) {
    Gtk::Label* feeLabel =
        paymentPieceLabel("+" + CurrencyUtils::format(fee), {"body-small", "pdv-tone-warning"});
    feeLabel->set_margin_end(8);
    pack_start(*feeLabel, Gtk::PACK_SHRINK);
  }
  pack_start(*paymentPieceLabel(CurrencyUtils::format(payment.effectivePaidAmountCents()),
                                {"pdv-pay-amount"}),
             Gtk::PACK_SHRINK);
  show_all();
}

// --- Method chips ------------------------------------------------------------

PaymentMethodChips::PaymentMethodChips(ProviderContainer& container,
                                       std::vector<PaymentModel> methods, std::string salesChannel,
                                       std::optional<std::string> storeId,
                                       PaymentChipsActions actions,
                                       std::set<std::string> selectedIds)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8),
      container_(container),
      methods_(std::move(methods)),
      salesChannel_(std::move(salesChannel)),
      storeId_(std::move(storeId)),
      actions_(std::move(actions)),
      selectedIds_(std::move(selectedIds)),
      watches_(container, [this] {
        // The setting is read through watches_ here too, and the chips are rebuilt only if the
        // value really flipped.
        const bool compact = watches_.watch(compactPaymentChipsProvider);
        if (compact != compact_) {
          compact_ = compact;
          rebuild();
        }
      }) {
  // Also shown outside the editor (the board's payment switch), where nothing
  // else has installed the chips' look.
  ensureEditorStyle(container);
  set_name("payment-method-chips");
  // Equal places for all the chips, "Outros" included, whatever the length of their names.
  set_homogeneous(true);
  compact_ = watches_.watch(compactPaymentChipsProvider);
  // No width has been allocated yet, so this first layout is worked out for width 0. The first
  // on_size_allocate() with a real width corrects it.
  rebuild();
}

// Takes the full new state and rebuilds only if something visible changed. Methods are compared by
// their JSON and in order, so a renamed method or a new sequence counts as a change even when the
// ids are the same.
void PaymentMethodChips::update(std::vector<PaymentModel> methods, std::string salesChannel,
                                std::optional<std::string> storeId, PaymentChipsActions actions,
                                std::set<std::string> selectedIds) {
  const bool same =
      methods.size() == methods_.size() &&
      std::equal(
          methods.begin(), methods.end(), methods_.begin(),
          [](const PaymentModel& a, const PaymentModel& b) { return a.toJson() == b.toJson(); }) &&
      salesChannel == salesChannel_ && storeId == storeId_ && selectedIds == selectedIds_ &&
      static_cast<bool>(actions.select) == static_cast<bool>(actions_.select) &&
      static_cast<bool>(actions.others) == static_cast<bool>(actions_.others);
  // Stored even when nothing else changed. The click handlers look in actions_ at the moment of
  // the click, so the new callbacks take effect without a rebuild.
  actions_ = std::move(actions);
  if (same) {
    return;
  }
  methods_ = std::move(methods);
  salesChannel_ = std::move(salesChannel);
  storeId_ = std::move(storeId);
  selectedIds_ = std::move(selectedIds);
  rebuild();
}

std::vector<std::string> PaymentMethodChips::chipLabels() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < layout_.shownMethods && i < methods_.size(); ++i) {
    out.push_back(methods_[i].displayName());
  }
  return out;
}

std::pair<std::optional<std::string>, std::optional<std::string>> PaymentMethodChips::chipBadges(
    std::size_t index) const {
  // An index past the last chip gives two empty badges instead of failing.
  return index < badges_.size() ? badges_[index] : std::make_pair(std::nullopt, std::nullopt);
}

// Picks up a new width and asks for new chips only when it leads to another layout. Ending at once
// on an unchanged width also keeps the allocation that follows a rebuild from scheduling the next
// one.
void PaymentMethodChips::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  if (allocation.get_width() == width_) {
    return;
  }
  width_ = allocation.get_width();
  if (paymentChipLayout(methods_.size(), width_, compact_) == layout_) {
    return;
  }
  // Children change after this allocation, never inside it.
  relayout_.disconnect();
  // At most one rebuild waits at a time, because the earlier one is disconnected first. The
  // destructor disconnects it too, as the handler uses this object. Returning false makes it run
  // once.
  relayout_ = Glib::signal_idle().connect([this] {
    rebuild();
    return false;
  });
}

// Throws away all the chips and makes them again from the current methods, width and compact
// setting. The order matters: layout_ is computed before the chips, which read their sizes from
// it, and chips_ and badges_ are emptied first because methodChip() appends to both.
void PaymentMethodChips::rebuild() {
  // A relayout still waiting would only repeat the work done here.
  relayout_.disconnect();
  for (Gtk::Widget* child : get_children()) {
    remove(*child);
    // gtkmm keeps a managed widget alive when it is removed from its container, so it has to be
    // deleted by hand.
    delete child;
  }
  chips_.clear();
  badges_.clear();
  others_ = nullptr;
  layout_ = paymentChipLayout(methods_.size(), width_, compact_);
  // The extra 6 pixels are the chip's top margin: a chip size of 70 makes the row ask for 76. The
  // width is left to the parent.
  set_size_request(-1, layout_.chipSize + 6);
  for (std::size_t i = 0; i < layout_.shownMethods; ++i) {
    pack_start(*methodChip(methods_[i], i), Gtk::PACK_EXPAND_WIDGET);
  }
  if (layout_.others) {
    pack_start(*othersChip(), Gtk::PACK_EXPAND_WIDGET);
  }
  show_all();
}

Gtk::Widget* PaymentMethodChips::methodChip(const PaymentModel& method, std::size_t index) {
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  auto* chip = Gtk::make_managed<Gtk::Button>();
  chip->set_name("payment-chip-" + std::to_string(index));
  chip->get_style_context()->add_class("pdv-pay-chip");
  if (selectedIds_.contains(method.id)) {
    chip->get_style_context()->add_class("selected");
  }
  chip->set_margin_top(6);
  // The width of 1 is only a minimum; the homogeneous row hands out the real one.
  chip->set_size_request(1, layout_.chipSize);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  content->set_valign(Gtk::ALIGN_CENTER);
  content->pack_start(*paymentKindIcon(method.kind, layout_.iconSize), Gtk::PACK_SHRINK);
  // Wrapped between words, never cut: credit and debit cards differ only
  // in their last word.
  auto* name = Gtk::make_managed<Gtk::Label>(method.displayName());
  name->set_line_wrap(true);
  name->set_line_wrap_mode(Pango::WRAP_WORD);
  // Keeps the natural width of a long name small, so the name wraps in the chip instead of asking
  // for a wider row.
  name->set_max_width_chars(1);
  name->set_justify(Gtk::JUSTIFY_CENTER);
  content->pack_start(*name, Gtk::PACK_SHRINK);
  chip->add(*content);
  chip->set_tooltip_text(method.displayName());
  // The methods already on the order are chosen: read as pressed toggles.
  setAccessibleRole(*chip, ATK_ROLE_TOGGLE_BUTTON);
  setAccessibleChecked(*chip, selectedIds_.contains(method.id));
  setAccessibleName(*chip, method.displayName());
  if (actions_.select) {
    // A copy, because `method` refers to an element of methods_, which update() replaces.
    PaymentModel chosen = method;
    chip->signal_clicked().connect([this, chosen] {
      if (actions_.select) {
        actions_.select(chosen);
      }
    });
  } else {
    chip->set_sensitive(false);
  }
  overlay->add(*chip);
  auto badges = std::make_pair(paymentSurchargeBadge(method),
                               paymentDiscountBadge(method, salesChannel_, storeId_));
  if (Gtk::Label* surcharge = chipCornerBadge(badges.first, "surcharge", Gtk::ALIGN_END)) {
    addDecoration(*overlay, *surcharge);
  }
  if (Gtk::Label* discount = chipCornerBadge(badges.second, "discount", Gtk::ALIGN_START)) {
    addDecoration(*overlay, *discount);
  }
  // Pushed together with the chip, so that the same index finds both in chipBadges() and
  // chipButtons().
  badges_.push_back(std::move(badges));
  chips_.push_back(chip);
  return overlay;
}

Gtk::Widget* PaymentMethodChips::othersChip() {
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->set_margin_top(6);
  // Keeps the red, green and blue bytes and replaces the top byte with 0x80: 0xFF123456 would
  // become 0x80123456.
  auto* border = Gtk::make_managed<DashedRoundedBorder>(
      0x80000000U | (AppPalette::mutedText & 0x00FFFFFFU), 12);
  auto* chip = Gtk::make_managed<Gtk::Button>();
  chip->set_name("payment-chip-outros");
  chip->get_style_context()->add_class("pdv-pay-outros");
  chip->set_size_request(1, layout_.chipSize);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  content->set_valign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("view-more-symbolic", Gtk::ICON_SIZE_BUTTON);
  icon->set_pixel_size(layout_.iconSize);
  content->pack_start(*icon, Gtk::PACK_SHRINK);
  content->pack_start(*Gtk::make_managed<Gtk::Label>("Outros"), Gtk::PACK_SHRINK);
  chip->add(*content);
  if (actions_.others) {
    chip->signal_clicked().connect([this] {
      if (!actions_.others) {
        return;
      }
      // The methods left out are gathered at the click, from the list and layout then in force.
      // With 7 methods and 4 shown, the last 3 are handed over. The std::min keeps the start from
      // passing the end of the list.
      std::vector<PaymentModel> hidden(
          methods_.begin() +
              static_cast<std::ptrdiff_t>(std::min(layout_.shownMethods, methods_.size())),
          methods_.end());
      actions_.others(std::move(hidden));
    });
  } else {
    chip->set_sensitive(false);
  }
  overlay->add(*border);
  overlay->add_overlay(*chip);
  others_ = chip;
  return overlay;
}

// --- Selection panel ---------------------------------------------------------

PaymentTile::PaymentTile(const PaymentModel& method, const std::string& salesChannel,
                         const std::optional<std::string>& storeId, std::function<void()> onTap)
    : name_(method.displayName()),
      fee_(paymentFeeInfo(method)),
      discount_(paymentDiscountBadge(method, salesChannel, storeId)) {
  set_name("payment-tile-" + method.id);
  get_style_context()->add_class("pdv-pay-tile");
  set_margin_bottom(8);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  row->pack_start(*paymentKindIcon(method.kind, 24), Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->pack_start(*paymentPieceLabel(name_, {"pdv-semibold"}, true), Gtk::PACK_SHRINK);
  if (fee_) {
    column->pack_start(*paymentPieceLabel(*fee_, {"body-small", "pdv-tone-warning"}),
                       Gtk::PACK_SHRINK);
  }
  if (discount_) {
    // The tile says "Desconto 5%" where the chip's badge says "-5%".
    discount_ = "Desconto " + discount_->substr(1);
    column->pack_start(*paymentPieceLabel(*discount_, {"body-small", "pdv-tone-success"}),
                       Gtk::PACK_SHRINK);
  }
  row->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  auto* add = Gtk::make_managed<Gtk::Image>();
  add->set_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
  add->set_pixel_size(24);
  add->get_style_context()->add_class("pdv-tone-primary");
  row->pack_end(*add, Gtk::PACK_SHRINK);
  // The local `add` image hides the inherited method of that name, hence the explicit `this`.
  this->add(*row);
  signal_clicked().connect(std::move(onTap));
  show_all();
}

Task<std::optional<PaymentModel>> PaymentSelectionPanel::show(Gtk::Widget& context,
                                                              ProviderContainer& container,
                                                              PaymentMethodFilter filter,
                                                              std::string salesChannel,
                                                              std::optional<std::string> storeId) {
  // The builder keeps only a pointer, so the container has to outlive the open panel.
  ProviderContainer* owner = &container;
  return showSlotConfigPanel<PaymentModel>(
      context, container,
      [owner, filter = std::move(filter), salesChannel = std::move(salesChannel),
       storeId = std::move(storeId)](Gtk::Widget&) -> Gtk::Widget* {
        auto* header = Gtk::make_managed<SelectionPanelHeader>("Pagamentos");
        auto* body =
            Gtk::make_managed<PaymentSelectionPanel>(*owner, filter, salesChannel, storeId);
        return Gtk::make_managed<SlotConfigScaffold>(*header, *body);
      });
}

PaymentSelectionPanel::PaymentSelectionPanel(ProviderContainer& container,
                                             PaymentMethodFilter filter, std::string salesChannel,
                                             std::optional<std::string> storeId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      filter_(std::move(filter)),
      salesChannel_(std::move(salesChannel)),
      storeId_(std::move(storeId)),
      watches_(container, [this] { refresh(); }) {
  ensureEditorStyle(container);
  set_name("payment-selection-panel");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Scrolls only up and down; the panel is always at least as wide as its tiles need.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  body_.set_border_width(16);
  scroller->add(body_);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  refresh();
}

// Runs once from the constructor and again whenever the watched methods change. It works out the
// state and the filtered list first, and leaves the widgets alone if both match what is shown, so
// an unrelated change doesn't replace the tiles under the user's finger.
void PaymentSelectionPanel::refresh() {
  const auto& stream = watches_.watch(paymentsStreamProvider);
  std::vector<PaymentModel> listed;
  int state = 0;  // 0 loading, 1 failed, 2 listed
  // A value is preferred to an error: if the stream holds both, the list stays up and the error
  // message is not shown.
  if (stream.hasValue()) {
    state = 2;
    for (const PaymentModel& method : *stream.valueIfAny()) {
      if (isUsablePaymentMethod(method) && (!filter_ || filter_(method))) {
        listed.push_back(method);
      }
    }
  } else if (stream.hasError()) {
    state = 1;
  }
  std::vector<std::string> ids;
  for (const PaymentModel& method : listed) {
    // The whole method is serialized, not just its id, so a new name or fee also redraws the
    // tiles.
    ids.push_back(boost::json::serialize(method.toJson()));
  }
  // shownState_ starts at -1, which no state equals, so the first call draws even while loading
  // with an empty list.
  if (state == shownState_ && ids == shownIds_) {
    return;
  }
  shownState_ = state;
  shownIds_ = std::move(ids);
  for (Gtk::Widget* child : body_.get_children()) {
    body_.remove(*child);
    delete child;
  }
  tiles_.clear();
  emptyTitle_.reset();
  // Shared by the failed and the empty case; it also records the title that emptyTitle() returns.
  // While loading or listing, that title stays unset.
  auto emptyState = [this](const std::string& title, const std::string& hint) {
    emptyTitle_ = title;
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    box->set_border_width(24);
    box->set_valign(Gtk::ALIGN_CENTER);
    box->set_vexpand(true);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("emblem-documents-symbolic", Gtk::ICON_SIZE_DIALOG);
    icon->set_pixel_size(48);
    icon->set_margin_bottom(16);
    box->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* titleLabel = Gtk::make_managed<Gtk::Label>(title);
    titleLabel->set_margin_bottom(4);
    box->pack_start(*titleLabel, Gtk::PACK_SHRINK);
    auto* hintLabel = Gtk::make_managed<Gtk::Label>(hint);
    hintLabel->get_style_context()->add_class("body-small");
    hintLabel->set_justify(Gtk::JUSTIFY_CENTER);
    box->pack_start(*hintLabel, Gtk::PACK_SHRINK);
    box->get_style_context()->add_class("pdv-tone-outline");
    body_.pack_start(*box, Gtk::PACK_EXPAND_WIDGET);
  };
  if (state == 0) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    spinner->set_vexpand(true);
    body_.pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
  } else if (state == 1) {
    emptyState("Erro ao carregar", "Tente novamente mais tarde");
  } else if (listed.empty()) {
    emptyState("Nenhuma forma de pagamento", "Configure no painel administrativo");
  } else {
    for (const PaymentModel& method : listed) {
      // The method is captured by value because `listed` ends with this call, long before a tap.
      auto* tile = Gtk::make_managed<PaymentTile>(
          method, salesChannel_, storeId_, [this, method] { closeSlotConfigPanel(*this, method); });
      tiles_.push_back(tile);
      body_.pack_start(*tile, Gtk::PACK_SHRINK);
    }
  }
  // The constructor's show_all() came before these children existed, so they need their own.
  body_.show_all();
}

}  // namespace pdv
