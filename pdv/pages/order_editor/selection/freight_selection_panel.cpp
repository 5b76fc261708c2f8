/*
 * Lets the operator choose a freight, shows its price and delivery time, and hands both to the
 * opener on confirm(). A chosen freight is shown at once with an initial calculation, while a
 * quote is fetched in the background and may replace it. quoteSequence_ links the two: an answer
 * whose number is no longer the latest is dropped. showStep() rebuilds the page from the fields,
 * so they are changed first and drawn afterwards. Address corrections made here are saved to the
 * customer before the price follows them.
 */
#include "pdv/pages/order_editor/selection/freight_selection_panel.h"

#include "base/crypto/uuid.h"
#include "core/models/catalog/freight_model.h"
#include "core/models/store/store_model.h"
#include "core/providers/repository_providers.h"
#include "pdv/editor/customer_selection_rules.h"
#include "pdv/location/freight_quote_service.h"
#include "pdv/order/freight_by_id_provider.h"
#include "pdv/pages/order_editor/selection/selection_cards.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "pdv/widgets/forms/address_dialog.h"
#include "pdv/widgets/kit/currency_text_field.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

constexpr const char* kFreightPanelLogger = "FreightSelectionPanel";

// The panel's text buttons sit at the start of their row.
Gtk::Button* freightTextButton(const std::string& text, const std::string& iconName) {
  Gtk::Button* button = pickTextButton(text, iconName);
  button->set_halign(Gtk::ALIGN_START);
  return button;
}

}  // namespace

Task<std::optional<FreightSelectionResult>> FreightSelectionPanel::show(
    Gtk::Widget& context, ProviderContainer& container, Options options) {
  return showPickPanel<FreightSelectionResult, FreightSelectionPanel>(
      context, container, "Selecionar Frete", std::move(options));
}

// The order's freight, the customer and the address are moved out of options here, while
// currentFreightId stays in place and is read at the end of the body.
FreightSelectionPanel::FreightSelectionPanel(ProviderContainer& container, Options options,
                                             SelectionPanelHeader& header)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      header_(header),
      orderFreight_(std::move(options.orderFreight)),
      customer_(std::move(options.customer)),
      working_(std::move(options.address)),
      watches_(container, [this] { refreshList(); }) {
  set_name("freight-selection-panel");
  ensureEditorStyle(container);
  auto* listScroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  listScroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  listPage_.set_border_width(16);
  listScroller->add(listPage_);
  stack_.add(*listScroller, "list");
  stack_.set_vexpand(true);
  pack_start(stack_, Gtk::PACK_EXPAND_WIDGET);

  pack_start(bar_, Gtk::PACK_SHRINK);

  refreshList();
  show_all();
  showStep();
  // Set up after the first showStep(), so that adopting the freight works on a finished panel. The
  // outer check asks whether a value has arrived, the inner one whether it holds a freight; in
  // both negative cases the list stays.
  if (options.currentFreightId) {
    currentFreight_ = container_.listen(
        freightByIdProvider(*options.currentFreightId),
        [this](const AsyncValue<std::optional<FreightModel>>& value) {
          if (value.valueIfAny() && *value.valueIfAny()) {
            adoptCurrentFreight(**value.valueIfAny());
          }
        },
        true);
  }
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { attachBackKey(); });
}

FreightSelectionPanel::~FreightSelectionPanel() { backKey_.disconnect(); }

// Gives nothing while the store's configuration is not loaded or no store is there. It reads
// through watches_, so a later change of the configuration runs refreshList(); that redraws the
// list but does not touch a price already calculated.
std::optional<GeoPoint> FreightSelectionPanel::storePoint() {
  const auto& store = watches_.watch(activeStoreConfigProvider);
  if (store.valueIfAny() && *store.valueIfAny()) {
    return (*store.valueIfAny())->point();
  }
  return std::nullopt;
}

// Turns a failed read into null, so requestQuote() can pass the result on without an error path of
// its own.
std::shared_ptr<FreightQuoteService> FreightSelectionPanel::quoteService() {
  try {
    return container_.read(freightQuoteServiceProvider);
  } catch (const std::exception&) {
    // Without a sync connection the local price stands.
    return nullptr;
  }
}

// Gate for automatic pricing: a freight that counts as kept is neither quoted in requestQuote()
// nor recalculated after an address edit.
bool FreightSelectionPanel::isKept(const FreightModel& freight) const {
  return isKeptFreight(freight, orderFreight_);
}

// The cast skips spinners and empty states. The pointers hold only until the next refreshList(),
// which discards the children.
std::vector<FreightListTile*> FreightSelectionPanel::freightTiles() {
  std::vector<FreightListTile*> out;
  for (Gtk::Widget* child : listPage_.get_children()) {
    if (auto* tile = dynamic_cast<FreightListTile*>(child)) {
      out.push_back(tile);
    }
  }
  return out;
}

void FreightSelectionPanel::refreshList() {
  const auto& freights = watches_.watch(freightsStreamProvider);
  discardChildren(listPage_);
  listStateTexts_.clear();
  // An error takes over the page only if no value was ever received; with earlier freights at hand
  // they stay listed. This test has to come before the spinner's, because both cases lack a value.
  if (freights.hasError() && !freights.valueIfAny()) {
    auto* empty = Gtk::make_managed<EmptyState>("package-x-generic-symbolic",
                                                "Erro ao carregar fretes",
                                                std::string("Tente novamente mais tarde"));
    empty->set_size_request(-1, 280);
    listPage_.pack_start(*empty, Gtk::PACK_EXPAND_WIDGET);
    listStateTexts_ = {"Erro ao carregar fretes", "Tente novamente mais tarde"};
  } else if (!freights.valueIfAny()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    spinner->set_size_request(32, 32);
    spinner->set_margin_top(32);
    listPage_.pack_start(*spinner, Gtk::PACK_SHRINK);
  } else if (freights.valueIfAny()->empty()) {
    auto* empty = Gtk::make_managed<EmptyState>(
        "package-x-generic-symbolic", "Nenhum frete cadastrado",
        std::string("Configure fretes no painel administrativo"));
    empty->set_size_request(-1, 280);
    listPage_.pack_start(*empty, Gtk::PACK_EXPAND_WIDGET);
    listStateTexts_ = {"Nenhum frete cadastrado", "Configure fretes no painel administrativo"};
  } else {
    for (const FreightModel& freight : *freights.valueIfAny()) {
      // Copied for the callback, which outlives both this loop and the provider's present list.
      FreightModel row = freight;
      auto* tile = Gtk::make_managed<FreightListTile>(
          row, selected_ && selected_->id == row.id, [this, row] { selectFreight(row); });
      listPage_.pack_start(*tile, Gtk::PACK_SHRINK);
    }
  }
  listPage_.show_all();
}

// Common path for the order's present freight and for a tapped one. The freight and its first
// price are set before setStep(), which draws from them, and the quote comes last, so the operator
// sees a price while it is on its way.
void FreightSelectionPanel::adoptCurrentFreight(const FreightModel& freight) {
  selected_ = freight;
  calculation_ = initialFreightCalculation(freight, working_, orderFreight_, storePoint());
  manualOpen_ = false;
  setStep(FreightSelectionStep::details);
  requestQuote(freight);
}

void FreightSelectionPanel::selectFreight(const FreightModel& freight) {
  adoptCurrentFreight(freight);
}

void FreightSelectionPanel::requestQuote(const FreightModel& freight) {
  // Returns before the counter is raised, so an answer still on its way for another freight is
  // left to shouldApplyQuote(), which gets both ids.
  if (isKept(freight)) {
    return;
  }
  // Makes earlier questions outdated. If freight A asked with number 1 and freight B then asks
  // with 2, the answer to 1 no longer equals quoteSequence_ and is dropped, in whatever order the
  // answers come.
  const std::uint64_t sequence = ++quoteSequence_;
  ++pendingQuotes_;
  Task<FreightPriceCalculation> asked =
      quoteFreightPrice(freight, working_, quoteService(), storePoint());
  awaitQuote(this, alive_.guard(), sequence, freight.id, std::move(asked)).detach();
}

// Static, with self and a guard, since the answer can come after the panel is gone. The freight's
// id travels by value because the selection may change during the wait.
Task<void> FreightSelectionPanel::awaitQuote(FreightSelectionPanel* self, AliveToken::Guard alive,
                                             std::uint64_t sequence, std::string freightId,
                                             Task<FreightPriceCalculation> asked) {
  FreightPriceCalculation answer = co_await std::move(asked);
  if (!alive) {
    co_return;
  }
  // Counted down before the sequence test, so that outdated answers also leave the number of
  // pending quotes.
  --self->pendingQuotes_;
  if (sequence != self->quoteSequence_) {
    co_return;
  }
  // Taken from the state at arrival, not at asking. Applying a manual price does not raise
  // quoteSequence_, so this flag is how shouldApplyQuote() learns of a price typed in the
  // meantime.
  const bool manual = self->calculation_ && self->calculation_->isManual;
  const std::optional<std::string> keptId =
      self->orderFreight_ ? std::optional<std::string>(self->orderFreight_->id) : std::nullopt;
  const std::optional<std::string> selectedId =
      self->selected_ ? std::optional<std::string>(self->selected_->id) : std::nullopt;
  if (!shouldApplyQuote(manual, keptId, freightId, selectedId)) {
    co_return;
  }
  self->calculation_ = std::move(answer);
  // Redrawing during the address edit would throw away what is being typed. The new price is
  // stored anyway and appears when the details are next built.
  if (self->step_ == FreightSelectionStep::details) {
    self->showStep();
  }
}

void FreightSelectionPanel::clearSelection() {
  // Drops any quote still on its way, so it cannot bring a price back after the selection is gone.
  ++quoteSequence_;
  selected_.reset();
  calculation_.reset();
  manualOpen_ = false;
  setStep(FreightSelectionStep::list);
  // showStep() does not rebuild the rows in this panel, so without this call the dropped freight
  // could stay marked.
  refreshList();
}

void FreightSelectionPanel::setStep(FreightSelectionStep step) {
  step_ = step;
  showStep();
}

void FreightSelectionPanel::showStep() {
  header_.title().set_text(step_ == FreightSelectionStep::editAddress ? "Editar Endereço"
                                                                      : "Selecionar Frete");
  // The old page may hold the button whose click led here; it is passed to showPickStep() only
  // after the new page has been built.
  Gtk::Widget* old = stepPage_;
  stepPage_ = nullptr;
  // All of these point into the old page. Handlers such as onChanged in buildManualInput() test
  // for null, so the pointers must be cleared before the new page is built.
  infoHeader_ = nullptr;
  pricePanel_ = nullptr;
  changeValue_ = nullptr;
  manualField_ = nullptr;
  apply_ = nullptr;
  manualCancel_ = nullptr;
  neighborhood_ = nullptr;
  editAddress_ = nullptr;
  addressDialog_ = nullptr;
  timeText_.clear();
  // Details without a freight build no page, which leaves the list, as in the list step itself.
  if (step_ == FreightSelectionStep::details && selected_) {
    stepPage_ = buildDetails();
  } else if (step_ == FreightSelectionStep::editAddress) {
    stepPage_ = buildAddressEdit();
  }
  showPickStep(stack_, stepPage_, old);
  bar_.reveal(step_ == FreightSelectionStep::details);
  refreshActions();
}

void FreightSelectionPanel::refreshActions() {
  // An open manual input blocks confirming, so a typed but not yet applied value cannot be passed
  // over in favour of the old price. confirm() tests the same conditions.
  bar_.confirmButton().set_sensitive(!manualOpen_ && selected_ && calculation_ &&
                                     calculation_->confirmable());
}

// Needs selected_, which showStep() has checked. Texts and widgets that tests or callers read
// later are kept in fields as the page is built.
Gtk::Widget* FreightSelectionPanel::buildDetails() {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_border_width(16);
  infoHeader_ = Gtk::make_managed<FreightInfoHeader>(*selected_, [this] { clearSelection(); });
  column->pack_start(*infoHeader_, Gtk::PACK_SHRINK);

  column->pack_start(*editorLabel("Valor do Frete", {"pdv-pick-heading"}), Gtk::PACK_SHRINK);
  // With no calculation yet the price panel still gets a value, a default one.
  FreightPriceCalculation shown;
  if (calculation_) {
    shown = *calculation_;
  }
  pricePanel_ = Gtk::make_managed<FreightPricePanel>(shown);
  column->pack_start(*pricePanel_, Gtk::PACK_SHRINK);

  if (manualOpen_) {
    column->pack_start(*buildManualInput(), Gtk::PACK_SHRINK);
  } else {
    changeValue_ = freightTextButton("Alterar valor", "document-edit-symbolic");
    changeValue_->set_name("freight-change-value");
    changeValue_->signal_clicked().connect([this] {
      // Only the flag and the text change here; showStep() then swaps this button for the input.
      // Clearing the text makes each opening start empty.
      manualOpen_ = true;
      manualText_.clear();
      showStep();
    });
    column->pack_start(*changeValue_, Gtk::PACK_SHRINK);
  }

  // The presence of a customer is part of the decision because the corrected address is saved to
  // that customer.
  if (showsNeighborhoodFix(*selected_, calculation_, customer_.has_value())) {
    column->pack_start(*buildNeighborhoodFix(), Gtk::PACK_SHRINK);
  }

  if (const std::optional<std::string> time = freightTimeText(*selected_, calculation_)) {
    column->pack_start(*editorLabel("Tempo de Entrega", {"pdv-pick-heading"}), Gtk::PACK_SHRINK);
    timeText_ = *time;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("appointment-soon-symbolic", Gtk::ICON_SIZE_BUTTON);
    row->pack_start(*icon, Gtk::PACK_SHRINK);
    row->pack_start(*editorLabel(*time, {"pdv-pick-name"}), Gtk::PACK_SHRINK);
    column->pack_start(*row, Gtk::PACK_SHRINK);
  }
  scroller->add(*column);
  return scroller;
}

Gtk::Widget* FreightSelectionPanel::buildManualInput() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  CurrencyTextFieldOptions options;
  options.label = "Valor do frete";
  options.autofocus = true;
  options.onChanged = [this](const std::string& text) {
    // Keeps the typed text outside the widget: a quote arriving meanwhile can rebuild the page,
    // and the new field is then filled from here.
    manualText_ = text;
    // The field exists before the button does, so a change of text while the page is being built
    // finds apply_ still null.
    if (apply_ != nullptr) {
      apply_->set_sensitive(parseManualFreightCents(text).has_value());
    }
  };
  manualField_ = Gtk::make_managed<CurrencyTextField>(options);
  manualField_->entry().set_placeholder_text("0,00");
  if (!manualText_.empty()) {
    manualField_->setText(manualText_);
  }
  box->pack_start(*manualField_, Gtk::PACK_SHRINK);
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  buttons->set_halign(Gtk::ALIGN_END);
  manualCancel_ = Gtk::make_managed<Gtk::Button>("Cancelar");
  manualCancel_->set_relief(Gtk::RELIEF_NONE);
  // Only closes the input; calculation_ was not touched while typing, so the earlier price is
  // shown again.
  manualCancel_->signal_clicked().connect([this] {
    manualOpen_ = false;
    showStep();
  });
  apply_ = Gtk::make_managed<Gtk::Button>("Aplicar");
  apply_->get_style_context()->add_class("pdv-tonal");
  // Set from the kept text as well, since restoring it above happened before this button existed.
  apply_->set_sensitive(parseManualFreightCents(manualText_).has_value());
  apply_->signal_clicked().connect([this] { applyManualValue(); });
  buttons->pack_start(*manualCancel_, Gtk::PACK_SHRINK);
  buttons->pack_start(*apply_, Gtk::PACK_SHRINK);
  box->pack_start(*buttons, Gtk::PACK_SHRINK);
  return box;
}

// Parses the field once more and does nothing if there is no valid amount, which leaves the input
// open for correction.
void FreightSelectionPanel::applyManualValue() {
  if (!selected_ || manualField_ == nullptr) {
    return;
  }
  const std::optional<std::int64_t> cents = parseManualFreightCents(manualField_->text());
  if (!cents) {
    return;
  }
  // The delivery time is worked out from the calculation about to be replaced, so it has to be
  // read before the assignment; here it is, as an argument.
  calculation_ = manualFreightCalculation(
      *cents, manualFreightTime(*selected_, calculation_, orderFreight_));
  manualOpen_ = false;
  manualText_.clear();
  showStep();
}

std::vector<std::string> FreightSelectionPanel::neighborhoodSuggestions(
    const std::string& typed) const {
  if (!selected_) {
    return {};
  }
  return freightPlaceSuggestions(*selected_, typed);
}

Gtk::Widget* FreightSelectionPanel::buildNeighborhoodFix() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  box->get_style_context()->add_class("pdv-pick-empty-box");
  box->pack_start(*editorLabel("Corrigir bairro do endereço", {"pdv-pick-heading"}),
                  Gtk::PACK_SHRINK);
  neighborhood_ = Gtk::make_managed<Gtk::Entry>();
  neighborhood_->set_name("freight-neighborhood");
  neighborhood_->set_placeholder_text("Bairro");
  neighborhood_->set_icon_from_icon_name("mark-location-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  neighborhood_->set_icon_from_icon_name("pan-down-symbolic", Gtk::ENTRY_ICON_SECONDARY);
  auto* popover = Gtk::make_managed<Gtk::Popover>(*neighborhood_);
  auto* options = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  popover->add(*options);
  // The handlers capture the widget itself, because neighborhood_ is reset to null by every
  // showStep().
  Gtk::Entry* entry = neighborhood_;
  // Rebuilds the options from the present text each time, so the popover cannot show suggestions
  // for an earlier entry.
  const auto fill = [this, options, popover, entry] {
    discardChildren(*options);
    for (const std::string& name : neighborhoodSuggestions(entry->get_text())) {
      auto* option = Gtk::make_managed<Gtk::ModelButton>();
      option->property_text() = name;
      option->signal_clicked().connect([this, name, popover] {
        // The popover is closed first, because the save started next ends in a rebuild of the page
        // that holds it.
        popover->popdown();
        chooseNeighborhood(name);
      });
      options->pack_start(*option, Gtk::PACK_SHRINK);
    }
    options->show_all();
  };
  neighborhood_->signal_icon_release().connect(
      [popover, fill](Gtk::EntryIconPosition position, const GdkEventButton*) {
        if (position == Gtk::ENTRY_ICON_SECONDARY) {
          fill();
          popover->popup();
        }
      });
  neighborhood_->signal_changed().connect([popover, fill, entry] {
    // Emptying the entry does not open the popover; the arrow icon does so whatever the text is.
    if (!entry->get_text().empty()) {
      fill();
      popover->popup();
    }
  });
  neighborhood_->signal_activate().connect([this, entry] {
    const std::vector<std::string> names = neighborhoodSuggestions(entry->get_text());
    // Enter accepts only an unambiguous text: with one suggestion it is chosen, with none or two
    // nothing happens and typing can go on.
    if (names.size() == 1) {
      chooseNeighborhood(names.front());
    }
  });
  box->pack_start(*neighborhood_, Gtk::PACK_SHRINK);
  editAddress_ = freightTextButton("Editar endereço completo", "document-edit-symbolic");
  editAddress_->signal_clicked().connect([this] { setStep(FreightSelectionStep::editAddress); });
  box->pack_start(*editAddress_, Gtk::PACK_SHRINK);
  return box;
}

// Builds a changed copy of the working address and sends it to the save; working_ itself changes
// only when the save succeeds.
void FreightSelectionPanel::chooseNeighborhood(const std::string& placeName) {
  if (!working_ || !selected_) {
    return;
  }
  persistAddressEdit(this, alive_.guard(), addressWithPlace(*working_, *selected_, placeName))
      .detach();
}

Gtk::Widget* FreightSelectionPanel::buildAddressEdit() {
  addressDialog_ = Gtk::make_managed<AddressDialog>(
      container_, working_,
      [this](CustomerAddress address) {
        persistAddressEdit(this, alive_.guard(), std::move(address)).detach();
      },
      [this] { setStep(FreightSelectionStep::details); });
  addressDialog_->set_vexpand(true);
  return addressDialog_;
}

// Shared end of both corrections, the suggested neighbourhood and the full address form. It saves
// the address, then brings price and page in line with it.
Task<void> FreightSelectionPanel::persistAddressEdit(FreightSelectionPanel* self,
                                                     AliveToken::Guard alive,
                                                     CustomerAddress address) {
  // The address is stored as part of the customer, so without one there is nothing to save to. The
  // flag drops a second submit while a save is running.
  if (!self->customer_ || self->savingAddress_) {
    co_return;
  }
  self->savingAddress_ = true;
  ProviderContainer& container = self->container_;
  // The customer and the working address change only once the save holds.
  const CustomerModel& shown = *self->customer_;
  // Copied before the address is moved away. An address with the id "a1" keeps "a1" even if the
  // upsert asks for an id, and only one with an empty id gets a fresh one.
  const std::string keptId = address.id;
  AddressUpsert upsert = upsertCustomerAddress(shown.addresses, std::move(address), [keptId] {
    return keptId.empty() ? uuidV4() : keptId;
  });
  Task<CustomerAddressSave> saving =
      saveCustomerAddresses(container, shown, upsert.addresses, kFreightPanelLogger);
  const CustomerAddressSave result = co_await std::move(saving);
  if (!alive) {
    co_return;
  }
  // Released before the result is examined, so a failed save can be tried again with customer,
  // address and price unchanged.
  self->savingAddress_ = false;
  if (result.toastIfUnsaved(container)) {
    co_return;
  }
  self->customer_ = *result.saved;
  self->working_ = upsert.saved;
  // Tells confirm() to hand the new address to the opener.
  self->addressChanged_ = true;
  // Set directly and not through setStep(), which would draw at once with the price of the old
  // address.
  self->step_ = FreightSelectionStep::details;
  // A price typed by hand and the price of a kept freight survive an address change; any other
  // selected freight is priced again for the new address.
  const bool recompute = self->selected_ && !self->isKept(*self->selected_) &&
                         !(self->calculation_ && self->calculation_->isManual);
  if (recompute) {
    self->calculation_ = calculateFreightPrice(*self->selected_, self->working_, self->storePoint());
  }
  self->showStep();
  if (recompute) {
    self->requestQuote(*self->selected_);
  } else {
    // No new quote is asked for in this branch, but one asked for the old address may still be on
    // its way. Raising the number drops it; in the other branch requestQuote() does that itself.
    ++self->quoteSequence_;
  }
}

void FreightSelectionPanel::confirm() {
  if (manualOpen_ || !selected_ || !calculation_ || !calculation_->confirmable()) {
    return;
  }
  FreightSelectionResult result;
  result.freight = *selected_;
  // confirmable() alone decides whether the calculation may leave the panel. If it lets one
  // without a price through, the result carries 0; a price of 750 cents leaves as 750.
  result.priceCents = calculation_->priceCents.value_or(0);
  result.time = calculation_->time;
  result.name = keptFreightName(*selected_, orderFreight_);
  // The address is filled in only after an edit saved here, so an unchanged one is not reported
  // back.
  if (addressChanged_) {
    result.address = working_;
  }
  closeSlotConfigPanel(*this, std::make_any<FreightSelectionResult>(std::move(result)));
}

// Only the address edit steps back. In the details the answer is false too, so back does not lead
// to the list; that way goes through clearSelection().
bool FreightSelectionPanel::handleBack() {
  if (step_ != FreightSelectionStep::editAddress) {
    return false;
  }
  setStep(FreightSelectionStep::details);
  return true;
}

void FreightSelectionPanel::attachBackKey() {
  // Runs at every change of the hierarchy, so the earlier connection is cut to keep a single one.
  backKey_.disconnect();
  // While the address is edited the back gesture returns to the details.
  backKey_ = connectPickBackKey(*this, [this] { return handleBack(); });
}

}  // namespace pdv
