/*
 * Shows the customer list with its search field, count and create and edit dialog. Typing,
 * scrolling and retrying only call the list notifier; its state comes back through the watch in
 * refresh, which redraws the body. refresh first boils the state down to a text key and leaves the
 * widgets alone if the key is unchanged, and otherwise rebuilds them and restores scroll position
 * and focus. Saving in the dialog does not touch the rows either: runCustomerDialog waits for the
 * panel to close and then asks the notifier to refresh.
 */
#include "pdv/pages/customers/customers_page.h"

#include "base/crypto/uuid.h"
#include "core/constants/enums.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/customer_repository.h"
#include "core/sync/server_clock.h"
#include "core/theme/app_palette.h"
#include "pdv/board/customers_list.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/pages/order_editor/selection/selection_cards.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/widgets/forms/customer_dialog.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/accessible_state.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

Gtk::Button* customersFilledButton(const std::string& text, const std::string& name) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*boardIcon("list-add-symbolic", 16), Gtk::PACK_SHRINK);
  row->pack_start(*boardLabel(text, {"semibold"}), Gtk::PACK_SHRINK);
  button->add(*row);
  button->get_style_context()->add_class("suggested-action");
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

// Returns a plain widget, but it is really a vertical box. The empty state in refresh casts it
// back to add a button, so it must remain a Gtk::Box.
Gtk::Widget* customersState(const std::string& icon, const std::string& title, Argb colour) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_vexpand(true);
  column->pack_start(*boardIcon(icon, 64, argbToCss(colour)), Gtk::PACK_SHRINK);
  Gtk::Label* label = boardLabel(title, {"title-medium"});
  label->set_halign(Gtk::ALIGN_CENTER);
  column->pack_start(*label, Gtk::PACK_SHRINK);
  return column;
}

}  // namespace

CustomersPage::CustomersPage(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { refresh(); }) {
  set_name("customers-page");
  get_style_context()->add_class("pdv-page");
  new_ = customersFilledButton("Novo Cliente", "customers-new");
  new_->signal_clicked().connect([this] { showCustomerDialog(std::nullopt); });
  AppTopBarOptions bar;
  bar.titleText = "Clientes";
  bar.actions.push_back(new_);
  pack_start(*Gtk::manage(new AppTopBar(container_, std::move(bar))), Gtk::PACK_SHRINK);

  search_.set_name("customers-search");
  search_.set_placeholder_text("Buscar por nome ou telefone...");
  nameFieldByHint(search_);
  search_.set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  search_.set_margin_start(16);
  search_.set_margin_end(16);
  search_.set_margin_top(12);
  search_.signal_changed().connect([this] {
    // The clear icon is there only while the field has text. This handler runs on each edit,
    // including those made by code.
    search_.set_icon_from_icon_name(search_.get_text().empty() ? "" : "edit-clear-symbolic",
                                    Gtk::ENTRY_ICON_SECONDARY);
    search_.set_icon_tooltip_text("Limpar", Gtk::ENTRY_ICON_SECONDARY);
    list().onSearchChanged(search_.get_text().raw());
  });
  search_.signal_icon_release().connect(
      [this](Gtk::EntryIconPosition position, const GdkEventButton*) {
        // The leading magnifier also sends this signal, so only the trailing icon may clear.
        // Setting the text runs the changed handler above first; clearSearch then follows.
        if (position == Gtk::ENTRY_ICON_SECONDARY) {
          search_.set_text("");
          list().clearSearch();
        }
      });
  pack_start(search_, Gtk::PACK_SHRINK);
  count_.set_name("customers-count");
  count_.set_halign(Gtk::ALIGN_START);
  count_.set_margin_start(20);
  count_.set_margin_top(8);
  count_.set_margin_bottom(8);
  count_.get_style_context()->add_class("dim-label");
  pack_start(count_, Gtk::PACK_SHRINK);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  // Fills the body before the first show, so the page never appears with an empty one.
  refresh();
  show_all();
}

CustomersPage::~CustomersPage() = default;

// Looks the notifier up on each call. The scope must be the one refresh watches, or searches and
// page loads would act on a list that this page does not show.
CustomersListNotifier& CustomersPage::list() {
  return container_.read(customersListProvider(CustomersListScope::page).notifier());
}

void CustomersPage::refresh() {
  const CustomersListState& state = watches_.watch(customersListProvider(CustomersListScope::page));
  const bool searching = !state.searchQuery.empty();
  // While searching, the number is that of the customers held in the list; otherwise it is the
  // total reported by the state. This is set before the key check because the total can change
  // while the rows stay the same.
  count_.set_text(
      customersCountLine(searching, searching ? state.customers.size() : state.totalCount));

  std::string key;
  // Loading and error take over the body only while no customer is held. With rows on screen,
  // fetching another page or failing to do so leaves them standing.
  if (state.customers.empty()) {
    if (state.isLoading) {
      key = "loading";
    } else if (state.errorMessage) {
      key = "error|" + *state.errorMessage;
    } else {
      key = searching ? "none-found" : "none";
    }
  } else {
    // A list key begins with "more|" or "|", so it can never be taken for one of the state keys
    // above. One customer c1 named Ana, without a phone and with no further page, gives
    // "|c1/Ana/,". The prefix matters too: when the last page is reached, the key changes and the
    // loading ring goes away.
    key = state.hasMore ? "more|" : "|";
    for (const auto& customer : state.customers) {
      key += customer->id + "/" + customer->name + "/" + customer->phone.value_or("") + ",";
    }
  }
  // Nothing visible has changed, so the widgets stay, and with them the scroll position and the
  // keyboard focus.
  if (key == key_) {
    return;
  }
  key_ = key;
  // Must be read before the children are deleted, since scroller_ is one of them. Coming from a
  // state without a list it is 0, and no position is restored.
  const double position = scroller_ != nullptr ? scroller_->get_vadjustment()->get_value() : 0;
  // A longer page of the list is the list made again: the keyboard stays on
  // the same customer.
  const std::optional<FocusMark> focused = markFocus(body_);
  // get_children returns its own vector, so removing children does not disturb the loop.
  for (Gtk::Widget* child : body_.get_children()) {
    body_.remove(*child);
    delete child;
  }
  // The old scroller is gone, and onScrolled and scrollToEnd rely on null to mean that no list is
  // shown. The other three fields describe the body and are filled again by whichever branch runs
  // below.
  scroller_ = nullptr;
  listed_.clear();
  bodyState_.clear();
  moreRow_ = false;
  if (key == "loading") {
    auto* loading = Gtk::make_managed<CorvelLoading>();
    loading->set_halign(Gtk::ALIGN_CENTER);
    loading->set_valign(Gtk::ALIGN_CENTER);
    loading->start();
    body_.pack_start(*loading, Gtk::PACK_EXPAND_WIDGET);
  } else if (key.starts_with("error|")) {
    bodyState_ = "Erro ao carregar clientes";
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    column->set_halign(Gtk::ALIGN_CENTER);
    column->set_valign(Gtk::ALIGN_CENTER);
    column->pack_start(*boardIcon("dialog-error-symbolic", 64, argbToCss(AppPalette::error)),
                       Gtk::PACK_SHRINK);
    column->pack_start(*boardLabel(bodyState_, {"title-medium"}), Gtk::PACK_SHRINK);
    // The message is certain to be set here, because an "error|" key is made only from one.
    column->pack_start(*boardLabel(*state.errorMessage, {"body-small"}), Gtk::PACK_SHRINK);
    auto* retry = Gtk::make_managed<Gtk::Button>("Tentar novamente");
    retry->set_name("customers-retry");
    retry->get_style_context()->add_class("suggested-action");
    retry->set_halign(Gtk::ALIGN_CENTER);
    retry->signal_clicked().connect([this] { list().load().detach(); });
    column->pack_start(*retry, Gtk::PACK_SHRINK);
    body_.pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  } else if (key == "none-found") {
    bodyState_ = "Nenhum cliente encontrado";
    body_.pack_start(*customersState("system-users-symbolic", bodyState_, AppPalette::mutedText),
                     Gtk::PACK_EXPAND_WIDGET);
  } else if (key == "none") {
    bodyState_ = "Nenhum cliente cadastrado";
    auto* column = customersState("system-users-symbolic", bodyState_, AppPalette::mutedText);
    auto* add = customersFilledButton("Adicionar Cliente", "customers-add");
    add->set_halign(Gtk::ALIGN_CENTER);
    add->signal_clicked().connect([this] { showCustomerDialog(std::nullopt); });
    dynamic_cast<Gtk::Box*>(column)->pack_start(*add, Gtk::PACK_SHRINK);
    body_.pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  } else {
    scroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller_->set_name("customers-list");
    scroller_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    rows->set_margin_start(16);
    rows->set_margin_end(16);
    rows->set_margin_bottom(16);
    for (const auto& customer : state.customers) {
      listed_.push_back(customer->id);
      // The handler keeps its own copy, so a click opens the dialog with the customer this row was
      // built from, whatever the list state holds by then.
      CustomerModel tapped = *customer;
      auto* row = Gtk::make_managed<CustomerListTile>(
          *customer, false, [this, tapped] { showCustomerDialog(tapped); });
      row->set_name("customer-" + customer->id);
      rows->pack_start(*row, Gtk::PACK_SHRINK);
    }
    // The ring is the last row and stands for the page still to come; onScrolled asks for that
    // page as the end draws near.
    if (state.hasMore) {
      moreRow_ = true;
      auto* ring = Gtk::make_managed<InlineLoadingIcon>(24);
      ring->set_halign(Gtk::ALIGN_CENTER);
      ring->set_margin_top(12);
      ring->set_margin_bottom(12);
      ring->start();
      rows->pack_start(*ring, Gtk::PACK_SHRINK);
    }
    scroller_->add(*rows);
    // Lets the scroller follow the keyboard: moving focus to a row out of view scrolls it in.
    rows->set_focus_vadjustment(scroller_->get_vadjustment());
    auto adjustment = scroller_->get_vadjustment();
    adjustment->signal_value_changed().connect([this] { onScrolled(); });
    // A new scroller has no height yet, and setting the value now would clamp it to the top. The
    // handler waits until the range is long enough: for position 500 and a page size of 400, until
    // upper reaches 900. It then sets the value once and disconnects itself, which is why it
    // shares the connection object that is filled in after connecting.
    if (position > 0) {
      // A grown list keeps the reading position once its height is known.
      auto restore = std::make_shared<sigc::connection>();
      *restore = adjustment->signal_changed().connect([adjustment, position, restore] {
        if (adjustment->get_upper() - adjustment->get_page_size() >= position) {
          adjustment->set_value(position);
          restore->disconnect();
        }
      });
    }
    body_.pack_start(*scroller_, Gtk::PACK_EXPAND_WIDGET);
  }
  body_.show_all();
  if (focused) {
    restoreFocus(body_, *focused);
  }
}

void CustomersPage::onScrolled() {
  if (scroller_ == nullptr) {
    return;
  }
  const auto adjustment = scroller_->get_vadjustment();
  // Asks for the next page 200 pixels before the end. With a height of 2000 and a page size of
  // 600, that begins at 1200.
  if (adjustment->get_value() >= adjustment->get_upper() - adjustment->get_page_size() - 200) {
    // Not inside the scroll signal: a page rebuilds the list that scrolls.
    Glib::signal_idle().connect_once(
        sigc::track_obj([this] { list().loadMore().detach(); }, *this));
  }
}

void CustomersPage::scrollToEnd() {
  if (scroller_ == nullptr) {
    return;
  }
  const auto adjustment = scroller_->get_vadjustment();
  adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
  // Called directly because set_value sends no signal when the view is already at the end, and the
  // next page should be asked for then as well.
  onScrolled();
}

// With no customer the dialog creates one; with a customer it edits that one. The guard goes along
// because the page may be destroyed while the dialog is open.
void CustomersPage::showCustomerDialog(std::optional<CustomerModel> customer) {
  runCustomerDialog(this, alive_.guard(), std::move(customer)).detach();
}

Task<void> CustomersPage::runCustomerDialog(CustomersPage* self, AliveToken::Guard alive,
                                            std::optional<CustomerModel> customer) {
  ProviderContainer& container = self->container_;
  // The tenant the data layer works for and the store; without them a
  // customer cannot be stamped, so nothing opens.
  const std::optional<std::string> tenantId = container.read(sessionTenantIdProvider);
  const std::optional<std::string> storeId = container.read(activeStoreIdProvider);
  // An empty id counts as missing, just like an absent one.
  if (!tenantId || tenantId->empty() || !storeId || storeId->empty()) {
    co_return;
  }
  const bool creating = !customer.has_value();
  const std::string title = creating ? "Novo Cliente" : "Editar Cliente";
  // The builder and the save handler hold copies of the customer, ids and title, so they do not
  // lean on the page. The container is held by reference and must outlive the panel.
  auto builder = [&container, customer, tenantId, storeId, title, creating](Gtk::Widget& panel) {
    auto* header = Gtk::make_managed<SelectionPanelHeader>(title);
    CustomerDialog::Options options;
    options.customer = customer;
    options.onCancel = [&panel] { closeSlotConfigPanel(panel); };
    options.onSave = [&container, &panel, tenantId, storeId,
                      creating](CustomerModel filled) -> Task<void> {
      // The inner lambda captures nothing and takes everything as parameters. A coroutine copies
      // its parameters into its own frame, while captures stay in the lambda object, which may be
      // gone when the save resumes. The container and the panel are still only referred to, not
      // copied.
      return [](ProviderContainer& container, Gtk::Widget* panel, std::string tenantId,
                std::string storeId, bool creating, CustomerModel record) -> Task<void> {
        // Taken once, so a new record has exactly the same creation and update time.
        const UtcTime now = ServerClock::now();
        // Only a new record gets an id, owner, channel and creation time. An edited one keeps what
        // the dialog hands back and has just its update time moved.
        if (creating) {
          record.id = uuidV4();
          record.tenantId = tenantId;
          record.storeId = storeId;
          record.salesChannel = std::string(SalesChannel(SalesChannel::pdv).wire());
          record.isActive = true;
          record.createdAt = now;
        }
        record.updatedAt = now;
        std::shared_ptr<CustomerRepository> repository =
            container.read(customerRepositoryProvider);
        Task<std::shared_ptr<CustomerModel>> saving = repository->saveCustomer(std::move(record));
        std::shared_ptr<CustomerModel> saved = co_await std::move(saving);
        // A null result leaves the panel open with what was typed. On success the saved customer
        // travels back as the panel's result, in the type showSlotConfigPanel is asked for below.
        if (saved) {
          closeSlotConfigPanel(*panel, std::any(*saved));
        }
      }(container, &panel, *tenantId, *storeId, creating, std::move(filled));
    };
    auto* body = Gtk::make_managed<CustomerDialog>(container, std::move(options));
    return Gtk::make_managed<SlotConfigScaffold>(*header, *body);
  };
  Task<std::optional<CustomerModel>> showing =
      showSlotConfigPanel<CustomerModel>(*self, container, builder);
  const std::optional<CustomerModel> saved = co_await std::move(showing);
  // Cancelling gives no customer, so the list is not fetched again. The guard has to be checked
  // before self is used, as the page may have gone while the panel was open.
  if (saved && alive) {
    Task<void> refreshing = self->list().refresh();
    co_await std::move(refreshing);
  }
}

}  // namespace pdv
