/*
 * Runs the customer picker as a small state machine: step_ names the step, and showStep() rebuilds
 * the page, the title and the action bar from the panel's fields. The list page stays in the stack
 * for good while the other pages are built anew on each showing, so choices live in fields, not in
 * widgets. Rows come from the picker list provider, and its changes run refreshRows(). Customer
 * and address forms hand their data to two coroutines, which save first and take over the saved
 * record only if the panel still lives. The result leaves through closeSlotConfigPanel(), from
 * selectCustomer() when no address is needed and otherwise from confirm().
 */
#include "pdv/pages/order_editor/selection/customer_selection_panel.h"

#include "base/crypto/uuid.h"
#include "core/constants/enums.h"
#include "core/exceptions/state_error.h"
#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/customer_repository.h"
#include "core/sync/server_clock.h"
#include "pdv/board/customers_list.h"
#include "pdv/pages/order_editor/selection/selection_cards.h"
#include "pdv/pages/order_editor/shared/after_frame.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "pdv/session/session_providers.h"
#include "pdv/widgets/forms/address_dialog.h"
#include "pdv/widgets/forms/customer_dialog.h"
#include "ui/widgets/accessible_state.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

constexpr double kCustomerPanelLoadMoreDistance = 200.0;
constexpr const char* kCustomerPanelLogger = "CustomerSelectionPanel";

// Search, paging and prepending go through this one notifier, the same picker scope that
// refreshRows() watches, so each of them comes back to the panel as a change of that state.
CustomersListNotifier& customerPickerList(ProviderContainer& container) {
  return container.read(customersListProvider(CustomersListScope::picker).notifier());
}

}  // namespace

Task<std::optional<CustomerSelectionResult>> CustomerSelectionPanel::show(
    Gtk::Widget& context, ProviderContainer& container, Options options) {
  return showPickPanel<CustomerSelectionResult, CustomerSelectionPanel>(
      context, container, "Selecionar Cliente", std::move(options));
}

CustomerSelectionPanel::CustomerSelectionPanel(ProviderContainer& container, Options options,
                                               SelectionPanelHeader& header)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      header_(header),
      requiresAddress_(options.requiresAddress),
      watches_(container, [this] { refreshRows(); }) {
  set_name("customer-selection-panel");
  ensureEditorStyle(container);
  step_ = initialCustomerSelectionStep(options.initialCustomer.has_value(),
                                       options.newCustomerName, options.newCustomerPhone);
  // A given customer wins over a prefilled name and phone, and the initial address is taken only
  // together with that customer. The prefill is kept only when the panel opens on the form.
  if (options.initialCustomer) {
    selected_ = std::move(options.initialCustomer);
    selectedAddress_ = std::move(options.initialAddress);
  } else if (step_ == CustomerSelectionStep::form) {
    prefillName_ = std::move(options.newCustomerName);
    prefillPhone_ = std::move(options.newCustomerPhone);
  }

  stack_.add(*buildListView(), "list");
  stack_.set_vexpand(true);
  stack_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  pack_start(stack_, Gtk::PACK_EXPAND_WIDGET);

  pack_start(bar_, Gtk::PACK_SHRINK);

  // The first call also starts the watch on the list provider. showStep() comes after show_all()
  // so that its choice of page and bar has the last word over showing everything.
  refreshRows();
  show_all();
  showStep();
  // A search left from an earlier opening is cleared once the panel shows.
  afterFrame(alive_.guard(), [this] {
    if (get_mapped()) {
      customerPickerList(container_).resetQuery();
    }
  });
  // The back key is attached here and not in the constructor body, because the panel has no window
  // yet while it is being built.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { attachBackKey(); });
}

// Both handlers call into the panel, so they are cut before the members they use are destroyed.
CustomerSelectionPanel::~CustomerSelectionPanel() {
  backKey_.disconnect();
  scrolled_.disconnect();
}

Gtk::Widget* CustomerSelectionPanel::buildListView() {
  listView_.set_border_width(16);
  search_.set_placeholder_text("Buscar por nome ou telefone...");
  nameFieldByHint(search_);
  search_.set_icon_from_icon_name("system-search-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  search_.set_name("customer-search");
  search_.signal_changed().connect([this] {
    const std::string text = search_.get_text();
    search_.set_icon_from_icon_name(text.empty() ? "" : "edit-clear-symbolic",
                                    Gtk::ENTRY_ICON_SECONDARY);
    search_.set_icon_tooltip_text("Limpar", Gtk::ENTRY_ICON_SECONDARY);
    customerPickerList(container_).onSearchChanged(text);
  });
  search_.signal_icon_release().connect([this](Gtk::EntryIconPosition position, const GdkEventButton*) {
    if (position != Gtk::ENTRY_ICON_SECONDARY) {
      return;
    }
    // Emptying a filled entry fires signal_changed by itself, so the notifier first gets
    // onSearchChanged() with the empty text and then clearSearch().
    search_.set_text("");
    customerPickerList(container_).clearSearch();
  });
  // Focus is taken on mapping, so the cursor returns to the search field each time the list page
  // is mapped again and not just at the first opening.
  search_.signal_map().connect([this] { search_.grab_focus(); });
  listView_.pack_start(search_, Gtk::PACK_SHRINK);

  newCustomer_.set_label("Novo Cliente");
  newCustomer_.set_name("customer-new");
  newCustomer_.get_style_context()->add_class("pdv-outlined");
  // All three fields feed the form: a leftover editing_ would make persistCustomer() treat the new
  // customer as an edit, and leftover prefill would show up in the blank form.
  newCustomer_.signal_clicked().connect([this] {
    prefillName_.reset();
    prefillPhone_.reset();
    editing_.reset();
    setStep(CustomerSelectionStep::form);
  });
  listView_.pack_start(newCustomer_, Gtk::PACK_SHRINK);

  listScroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  listScroller_.set_vexpand(true);
  listScroller_.add(rows_);
  scrolled_ = listScroller_.get_vadjustment()->signal_value_changed().connect(
      [this] { maybeLoadMore(); });
  listView_.pack_start(listScroller_, Gtk::PACK_EXPAND_WIDGET);
  return &listView_;
}

// Runs on each scroll movement, so loadMore() is called again for every movement that ends within
// the distance.
void CustomerSelectionPanel::maybeLoadMore() {
  auto adjustment = listScroller_.get_vadjustment();
  // What is still hidden below the view. With an upper bound of 1000 and a page of 500, a value of
  // 300 leaves 200 and loads more, while 299 leaves 201 and does not.
  const double left =
      adjustment->get_upper() - (adjustment->get_value() + adjustment->get_page_size());
  if (left <= kCustomerPanelLoadMoreDistance) {
    customerPickerList(container_).loadMore().detach();
  }
}

// Reads the tiles from the row box itself, where the cast skips spinners and the empty state. The
// pointers hold only until the next refreshRows(), which discards the rows.
std::vector<CustomerListTile*> CustomerSelectionPanel::customerTiles() {
  std::vector<CustomerListTile*> out;
  for (Gtk::Widget* child : rows_.get_children()) {
    if (auto* tile = dynamic_cast<CustomerListTile*>(child)) {
      out.push_back(tile);
    }
  }
  return out;
}

// Rebuilds all rows from the provider's state. It runs when that state changes and when showStep()
// returns to the list, since the mark on the chosen row depends on selected_, which the provider
// knows nothing about.
void CustomerSelectionPanel::refreshRows() {
  const CustomersListState& state =
      watches_.watch(customersListProvider(CustomersListScope::picker));
  discardChildren(rows_);
  emptyTexts_.clear();
  if (state.customers.empty()) {
    // Loading matters only while there are no rows; a reload with customers already present leaves
    // them on screen.
    if (state.isLoading) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      spinner->set_size_request(32, 32);
      spinner->set_margin_top(32);
      rows_.pack_start(*spinner, Gtk::PACK_SHRINK);
    } else {
      // The entry and the provider's query can differ, for example when a query from an earlier
      // opening still stands while the entry is empty. Either one is enough to speak of a search
      // with no match.
      const bool searching = !search_.get_text().empty() || !state.searchQuery.empty();
      const std::string title = searching ? "Nenhum cliente encontrado" : "Nenhum cliente cadastrado";
      const std::string subtitle =
          searching ? "Crie um novo ou busque outro termo" : "Crie um novo cliente para comecar";
      auto* empty = Gtk::make_managed<EmptyState>("system-search-symbolic", title, subtitle, 64);
      empty->set_vexpand(true);
      empty->set_size_request(-1, 280);
      rows_.pack_start(*empty, Gtk::PACK_EXPAND_WIDGET);
      emptyTexts_ = {title, subtitle};
    }
    rows_.show_all();
    return;
  }
  for (const auto& customer : state.customers) {
    if (!customer) {
      continue;
    }
    // The tile's callback keeps its own copy, because it runs long after this loop, when the
    // provider may have replaced its list.
    CustomerModel row = *customer;
    auto* tile = Gtk::make_managed<CustomerListTile>(
        row, selected_ && selected_->id == row.id, [this, row] { selectCustomer(row); });
    rows_.pack_start(*tile, Gtk::PACK_SHRINK);
  }
  // This spinner stands for the part of the list still to come. It follows hasMore, so it is there
  // even when no load is running.
  if (state.hasMore) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    spinner->set_size_request(24, 24);
    rows_.pack_start(*spinner, Gtk::PACK_SHRINK);
  }
  rows_.show_all();
}

// Serves both a tap on a row and a customer just created. Without a required address the tap is
// the whole choice: the panel closes at once with no address, and the details step is never shown.
void CustomerSelectionPanel::selectCustomer(const CustomerModel& customer) {
  if (!requiresAddress_) {
    closeSlotConfigPanel(*this, std::make_any<CustomerSelectionResult>(
                                    CustomerSelectionResult{customer, std::nullopt}));
    return;
  }
  selected_ = customer;
  // The address is always set anew here, so one that belonged to the customer chosen before cannot
  // stay behind.
  selectedAddress_ = addressChosenWithCustomer(customer);
  setStep(CustomerSelectionStep::details);
}

void CustomerSelectionPanel::setStep(CustomerSelectionStep step) {
  step_ = step;
  showStep();
}

// Draws the present step from the fields. It may be called with step_ unchanged, as the address
// cards do to move their mark and update the confirm button.
void CustomerSelectionPanel::showStep() {
  header_.title().set_text(customerSelectionTitle(step_, editing_.has_value()));
  // The call may come from a widget on the old page itself, so the page is only noted here and
  // handed to showPickStep() once its successor exists.
  Gtk::Widget* old = stepPage_;
  stepPage_ = nullptr;
  // These pointers lead into the page that is going away. Clearing them first means the accessors
  // give null for whatever the new step does not build.
  infoHeader_ = nullptr;
  addressCards_.clear();
  addAddress_ = nullptr;
  customerDialog_ = nullptr;
  addressDialog_ = nullptr;
  switch (step_) {
    case CustomerSelectionStep::list:
      break;
    case CustomerSelectionStep::details:
      // Without a customer no page is built, and a null stepPage_ stands for the list.
      if (selected_) {
        stepPage_ = buildDetailsView();
      }
      break;
    case CustomerSelectionStep::form:
      stepPage_ = buildCustomerForm();
      break;
    case CustomerSelectionStep::addressForm:
      stepPage_ = buildAddressForm(false);
      break;
    case CustomerSelectionStep::editAddressForm:
      stepPage_ = buildAddressForm(true);
      break;
  }
  showPickStep(stack_, stepPage_, old);
  // Rows are rebuilt only when the list itself is shown. Going from a tapped row to the details
  // therefore leaves the tile whose callback is still running in place.
  if (stepPage_ == nullptr) {
    refreshRows();
  }
  // The form steps bring their own save and cancel, so the bar belongs to the list and the details
  // only.
  bar_.reveal(step_ == CustomerSelectionStep::list || step_ == CustomerSelectionStep::details);
  refreshActions();
}

// Uses the same test as confirm(), so the button and the action agree.
void CustomerSelectionPanel::refreshActions() {
  bar_.confirmButton().set_sensitive(customerSelectionConfirmable(
      selected_.has_value(), selectedAddress_.has_value(), requiresAddress_));
}

// Needs selected_ to be set, which showStep() checks before calling. The address cards are
// collected in addressCards_, which showStep() has emptied.
Gtk::Widget* CustomerSelectionPanel::buildDetailsView() {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_border_width(16);
  infoHeader_ = Gtk::make_managed<CustomerInfoHeader>(
      *selected_,
      [this] {
        // Copying the customer into editing_ is what turns the form into an edit. selected_ stays
        // set, so cancelling leads back to these details.
        editing_ = selected_;
        setStep(CustomerSelectionStep::form);
      },
      [this] {
        // The address goes with its customer; kept alone it would be carried into the next choice.
        selected_.reset();
        selectedAddress_.reset();
        setStep(CustomerSelectionStep::list);
      });
  column->pack_start(*infoHeader_, Gtk::PACK_SHRINK);

  auto* headingRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // requiresAddress_ shapes this page in three places: the heading, the text for an empty list and
  // whether a card can be selected at all.
  heading_ = requiresAddress_ ? "Endereço de Entrega *" : "Enderecos";
  headingRow->pack_start(*editorLabel(heading_, {"pdv-pick-heading"}), Gtk::PACK_EXPAND_WIDGET);
  addAddress_ = pickTextButton("Adicionar", "list-add-symbolic");
  addAddress_->set_name("customer-panel-add-address");
  addAddress_->signal_clicked().connect([this] {
    editingAddress_.reset();
    setStep(CustomerSelectionStep::addressForm);
  });
  headingRow->pack_start(*addAddress_, Gtk::PACK_SHRINK);
  column->pack_start(*headingRow, Gtk::PACK_SHRINK);

  noAddressText_.clear();
  if (selected_->addresses.empty()) {
    noAddressText_ = requiresAddress_ ? "Adicione um endereco de entrega" : "Nenhum endereco cadastrado";
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    box->get_style_context()->add_class("pdv-pick-empty-box");
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("mark-location-symbolic", Gtk::ICON_SIZE_DIALOG);
    icon->set_pixel_size(32);
    box->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* text = editorLabel(noAddressText_, {"pdv-pick-sub"});
    text->set_xalign(0.5);
    box->pack_start(*text, Gtk::PACK_SHRINK);
    column->pack_start(*box, Gtk::PACK_SHRINK);
  }
  for (const CustomerAddress& address : selected_->addresses) {
    // Stays empty when no address is required: the cards then offer no selection, but editing
    // still works.
    std::function<void()> onSelect;
    if (requiresAddress_) {
      onSelect = [this, address] {
        selectedAddress_ = address;
        showStep();
      };
    }
    auto* card = Gtk::make_managed<SelectableAddressCard>(
        address, selectedAddress_ && selectedAddress_->id == address.id, std::move(onSelect),
        [this, address] {
          editingAddress_ = address;
          setStep(CustomerSelectionStep::editAddressForm);
        });
    addressCards_.push_back(card);
    column->pack_start(*card, Gtk::PACK_SHRINK);
  }
  scroller->add(*column);
  return scroller;
}

// editing_ decides between the two uses of the form; prefilled values are passed only for a new
// customer, so they cannot compete with the data of an existing one.
Gtk::Widget* CustomerSelectionPanel::buildCustomerForm() {
  CustomerDialog::Options options;
  options.customer = editing_;
  if (!editing_) {
    options.initialName = prefillName_;
    options.initialPhone = prefillPhone_;
  }
  // The task is returned to the dialog and not detached, so that an exception from
  // persistCustomer() reaches the form.
  options.onSave = [this](CustomerModel filled) {
    return persistCustomer(this, alive_.guard(), std::move(filled));
  };
  options.onCancel = [this] { cancelForm(); };
  customerDialog_ = Gtk::make_managed<CustomerDialog>(container_, std::move(options));
  return customerDialog_;
}

Gtk::Widget* CustomerSelectionPanel::buildAddressForm(bool editing) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  Gtk::Label* title =
      editorLabel(editing ? "Editar Endereço" : "Novo Endereço", {"pdv-pick-heading"});
  title->set_margin_start(16);
  title->set_margin_top(12);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  addressDialog_ = Gtk::make_managed<AddressDialog>(
      container_, editing ? editingAddress_ : std::nullopt,
      [this](CustomerAddress address) {
        // Detached, unlike the customer save: persistAddress() reports a failed save itself with a
        // toast, and the dialog awaits nothing.
        persistAddress(this, alive_.guard(), std::move(address)).detach();
      },
      [this, editing] {
        if (editing) {
          editingAddress_.reset();
        }
        setStep(CustomerSelectionStep::details);
      });
  addressDialog_->set_vexpand(true);
  column->pack_start(*addressDialog_, Gtk::PACK_EXPAND_WIDGET);
  return column;
}

// Returns to where the form was opened: the details when a customer is selected, the list
// otherwise. The prefill is dropped too, so a later form starts blank.
void CustomerSelectionPanel::cancelForm() {
  editing_.reset();
  prefillName_.reset();
  prefillPhone_.reset();
  setStep(selected_ ? CustomerSelectionStep::details : CustomerSelectionStep::list);
}

// Tests the condition again so that the result does not depend on the button's state; selected_ is
// dereferenced below.
void CustomerSelectionPanel::confirm() {
  if (!customerSelectionConfirmable(selected_.has_value(), selectedAddress_.has_value(),
                                    requiresAddress_)) {
    return;
  }
  closeSlotConfigPanel(*this, std::make_any<CustomerSelectionResult>(
                                  CustomerSelectionResult{*selected_, selectedAddress_}));
}

bool CustomerSelectionPanel::handleBack() {
  switch (step_) {
    case CustomerSelectionStep::form:
      // The customer dialog can have an address form of its own open. The first back then goes to
      // the dialog, and only a back without that inner form cancels the customer form.
      if (customerDialog_ != nullptr && customerDialog_->addressForm() != nullptr) {
        return customerDialog_->handleBack();
      }
      cancelForm();
      return true;
    case CustomerSelectionStep::editAddressForm:
      editingAddress_.reset();
      setStep(CustomerSelectionStep::details);
      return true;
    case CustomerSelectionStep::addressForm:
      setStep(CustomerSelectionStep::details);
      return true;
    case CustomerSelectionStep::list:
    case CustomerSelectionStep::details:
      break;
  }
  return false;
}

void CustomerSelectionPanel::attachBackKey() {
  // The hierarchy can change more than once, so the old connection is cut first; otherwise one
  // back press would step back twice.
  backKey_.disconnect();
  // In a form step the back gesture steps back instead of closing the panel.
  backKey_ = connectPickBackKey(*this, [this] { return handleBack(); });
}

// Static, with self and a guard, because the save can outlast the panel. After the await nothing
// of self may be touched until the guard has been checked.
Task<void> CustomerSelectionPanel::persistCustomer(CustomerSelectionPanel* self,
                                                   AliveToken::Guard alive, CustomerModel filled) {
  ProviderContainer& container = self->container_;
  // The tenant the data layer works for; without it (or a store) nothing can
  // be saved, and the form says so instead of waiting forever.
  const std::optional<std::string> tenantId = container.read(sessionTenantIdProvider);
  const std::optional<std::string> storeId = container.read(activeStoreIdProvider);
  if (!tenantId || tenantId->empty()) {
    throw StateError("Nenhum usuário conectado");
  }
  if (!storeId || storeId->empty()) {
    throw StateError("Nenhuma loja selecionada");
  }
  // Settled before the await, because editing_ is reset after the save while the code below still
  // has to tell a new customer from an edited one.
  const bool creating = !self->editing_.has_value();
  CustomerModel record = std::move(filled);
  const UtcTime now = ServerClock::now();
  // Only a new record gets an id, owner, channel and creation time; an edited one keeps what came
  // with the form. Both share one reading of the clock, so a new record has equal createdAt and
  // updatedAt.
  if (creating) {
    record.id = uuidV4();
    record.tenantId = *tenantId;
    record.storeId = *storeId;
    record.salesChannel = std::string(SalesChannel(SalesChannel::pdv).wire());
    record.isActive = true;
    record.createdAt = now;
  }
  record.updatedAt = now;
  // Copied for the log, since the record is moved into the save.
  const std::string id = record.id;
  std::shared_ptr<CustomerRepository> repository = container.read(customerRepositoryProvider);
  std::shared_ptr<CustomerModel> saved;
  try {
    Task<std::shared_ptr<CustomerModel>> saving = repository->saveCustomer(std::move(record));
    saved = co_await std::move(saving);
  } catch (const std::exception&) {
    // The form shows the error; the log names the record only.
    createLogger(kCustomerPanelLogger)->warn("Customer {} was not saved", id);
    throw;
  }
  // Closing the panel does not undo the save, it only skips the steps that follow on screen.
  // Without a saved record the form stays as it is.
  if (!alive || !saved) {
    co_return;
  }
  self->editing_.reset();
  if (creating) {
    customerPickerList(container).prepend(saved);
    // Takes the same way as a tap, so when no address is required this closes the panel. Nothing
    // may use self afterwards.
    self->selectCustomer(*saved);
    co_return;
  }
  self->selected_ = *saved;
  if (self->selectedAddress_) {
    // Looks up the selected address by id in the saved record. If "b" was selected and the record
    // holds "a" and "b", the new "b" is taken; if only "a" is left, the selection becomes empty.
    std::optional<CustomerAddress> kept;
    for (const CustomerAddress& address : saved->addresses) {
      if (address.id == self->selectedAddress_->id) {
        kept = address;
      }
    }
    self->selectedAddress_ = kept;
  }
  self->setStep(CustomerSelectionStep::details);
}

Task<void> CustomerSelectionPanel::persistAddress(CustomerSelectionPanel* self,
                                                  AliveToken::Guard alive,
                                                  CustomerAddress address) {
  // One address save at a time: a second submit while the first is running is dropped, since both
  // would start from the same address list.
  if (!self->selected_ || self->savingAddress_) {
    co_return;
  }
  self->savingAddress_ = true;
  ProviderContainer& container = self->container_;
  // The customer shown stays as it is until the save has succeeded.
  const CustomerModel& shown = *self->selected_;
  AddressUpsert upsert =
      upsertCustomerAddress(shown.addresses, std::move(address), [] { return uuidV4(); });
  Task<CustomerAddressSave> saving =
      saveCustomerAddresses(container, shown, upsert.addresses, kCustomerPanelLogger);
  const CustomerAddressSave result = co_await std::move(saving);
  if (!alive) {
    co_return;
  }
  // Released before the result is examined, so that after a failed save the form, still open with
  // its input, can be submitted again.
  self->savingAddress_ = false;
  if (result.toastIfUnsaved(container)) {
    co_return;
  }
  self->selected_ = *result.saved;
  // The selection is settled from the saved list, the earlier choice and the address just written,
  // because a save may concern an address other than the selected one.
  self->selectedAddress_ =
      selectedAddressAfterSave(result.saved->addresses, self->selectedAddress_, upsert.saved);
  self->editingAddress_.reset();
  self->setStep(CustomerSelectionStep::details);
}

}  // namespace pdv
