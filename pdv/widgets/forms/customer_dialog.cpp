/*
 * Shows a customer form and an address form as two pages of one Gtk::Stack; the address form is
 * created when opened and destroyed after it closes. Address changes touch only the working copy
 * in addresses_, which save() merges with the validated fields into a record for onSave. show()
 * wraps onSave so that a successful save also closes the side panel with the record as its result.
 * Callbacks this dialog defers to an idle turn, and runSave() after its wait, test a guard from
 * alive_ first, because the dialog may be gone by then.
 */
#include "pdv/widgets/forms/customer_dialog.h"

#include "base/crypto/uuid.h"
#include "pdv/forms/customer_form_rules.h"
#include "pdv/input/input_masks.h"
#include "pdv/widgets/forms/address_list_item.h"
#include "pdv/widgets/forms/form_support.h"
#include "ui/overlay/overlay_host.h"
#include "ui/toast/toast_notifier.h"

namespace pdv {

namespace {

// The aliasing constructor with an empty owner gives a pointer that counts no references and
// deletes nothing, so the formatter must outlive each entry that uses it.
std::shared_ptr<const TextInputFormatter> borrowed(const TextInputFormatter& formatter) {
  return std::shared_ptr<const TextInputFormatter>(std::shared_ptr<void>(), &formatter);
}

}  // namespace

CustomerDialog::CustomerDialog(ProviderContainer& container, Options options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), options_(std::move(options)) {
  set_name("customer-dialog");
  if (options_.customer) {
    addresses_ = options_.customer->addresses;
  }
  buildForm();
  const CustomerFormFields initial =
      initialCustomerFields(options_.customer, options_.initialName, options_.initialPhone);
  name_.entry().set_text(initial.name);
  phone_.entry().set_text(initial.phone);
  email_.entry().set_text(initial.email);
  document_.entry().set_text(initial.document);
  rebuildAddressList();
  // "Nome" has the focus whenever the customer form shows: when it opens
  // (also in a panel whose stack would move the focus one field on) and when
  // it comes back from the address form. Its text is left unselected, so a
  // key pressed then does not replace a name typed or proposed before.
  focusWhenShown(*this, name_.entry(), FocusedText::caretAtEnd);
  // The window is unknown during construction, so the Escape and barrier handlers are connected
  // once the dialog is placed in one, and again if it moves.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { attachBackKey(); });
}

// The window and the barrier can outlive this dialog, and the handlers on them hold a bare `this`.
CustomerDialog::~CustomerDialog() {
  backKey_.disconnect();
  barrierPress_.disconnect();
}

void CustomerDialog::buildForm() {
  form_.set_margin_start(16);
  form_.set_margin_end(16);
  form_.set_margin_top(8);
  form_.set_margin_bottom(16);

  name_.entry().set_max_length(200);
  name_.entry().set_input_hints(Gtk::INPUT_HINT_UPPERCASE_WORDS);
  form_.pack_start(name_, false, false);
  phone_.entry().set_placeholder_text("(00) 00000-0000");
  phone_.entry().set_input_purpose(Gtk::INPUT_PURPOSE_PHONE);
  attachFormatter(phone_.entry(), borrowed(InputMasks::phone()), nullptr);
  form_.pack_start(phone_, false, false);
  email_.entry().set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
  form_.pack_start(email_, false, false);
  document_.entry().set_placeholder_text("CPF ou CNPJ");
  // A CNPJ may carry letters.
  document_.entry().set_input_purpose(Gtk::INPUT_PURPOSE_FREE_FORM);
  attachFormatter(document_.entry(), borrowed(InputMasks::document()), nullptr);
  form_.pack_start(document_, false, false);

  addressesTitle_.set_text("Endereços");
  addressesTitle_.set_xalign(0);
  addressesTitle_.get_style_context()->add_class("title-small");
  addressHeader_.pack_start(addressesTitle_, true, true);
  auto* addContent = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4));
  auto* plus = Gtk::manage(new Gtk::Image());
  plus->set_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
  addContent->pack_start(*plus, false, false);
  addContent->pack_start(*Gtk::manage(new Gtk::Label("Adicionar")), false, false);
  addAddress_.add(*addContent);
  addAddress_.set_name("customer-add-address");
  addAddress_.get_style_context()->add_class("pdv-text");
  addAddress_.signal_clicked().connect([this] {
    // The record is built when saving starts, so an address added during the save would not be in
    // it.
    if (!saving_) {
      openAddressForm(std::nullopt);
    }
  });
  addressHeader_.pack_end(addAddress_, false, false);
  form_.pack_start(addressHeader_, false, false);
  form_.pack_start(addressList_, false, false);

  DialogActionButtons::Options actions;
  actions.confirmLabel = options_.customer ? "Salvar" : "Criar";
  actions.onCancel = [this] {
    if (options_.onCancel) {
      options_.onCancel();
    }
  };
  actions.onConfirm = [this] { save(); };
  actions_ = Gtk::manage(new DialogActionButtons(std::move(actions)));
  AppDialogOptions frame;
  frame.content = &form_;
  frame.actions = actions_;
  frame.asDialog = false;
  frame_ = Gtk::manage(new AppDialog(std::move(frame)));

  addressHeading_.set_xalign(0);
  addressHeading_.set_margin_start(16);
  addressHeading_.set_margin_top(8);
  addressHeading_.set_margin_bottom(8);
  addressHeading_.get_style_context()->add_class("title-medium");
  auto css = Gtk::CssProvider::create();
  css->load_from_data("* { font-weight: 600; }");
  addressHeading_.get_style_context()->add_provider(css,
                                                    GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  addressPage_.pack_start(addressHeading_, false, false);

  stack_.add(*frame_, "customer");
  stack_.add(addressPage_, "address");
  stack_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  pack_start(stack_, true, true);
  show_all();
  // GtkStack ignores a request for a child that is not visible, so this has to follow show_all().
  stack_.set_visible_child("customer");
}

void CustomerDialog::rebuildAddressList() {
  for (Gtk::Widget* child : addressList_.get_children()) {
    gtk_widget_destroy(child->gobj());
  }
  if (addresses_.empty()) {
    auto* empty = Gtk::manage(new Gtk::Label("Nenhum endereço cadastrado"));
    empty->set_name("customer-no-addresses");
    empty->set_xalign(0);
    empty->get_style_context()->add_class("body-small");
    empty->get_style_context()->add_class("pdv-muted");
    addressList_.pack_start(*empty, false, false);
  }
  for (std::size_t i = 0; i < addresses_.size(); ++i) {
    // Each row captures its position, not its address, so every change to addresses_ must be
    // followed by a rebuild.
    auto* row = Gtk::manage(new AddressListItem(
        addresses_[i],
        [this, i] {
          if (!saving_) {
            openAddressForm(i);
          }
        },
        [this, i] {
          // The bounds test matters between an erase and the deferred rebuild: with two addresses,
          // removing row 0 leaves a size of 1, and a click on the old row 1 is then ignored.
          if (saving_ || i >= addresses_.size()) {
            return;
          }
          addresses_.erase(addresses_.begin() + static_cast<std::ptrdiff_t>(i));
          scheduleAddressListRebuild();
        }));
    addressList_.pack_start(*row, false, false);
  }
  addressList_.show_all();
}

void CustomerDialog::scheduleAddressListRebuild() {
  // The row that asked is still inside its own click handler.
  auto alive = alive_.guard();
  Glib::signal_idle().connect_once([this, alive] {
    if (alive) {
      rebuildAddressList();
    }
  });
}

// Without an index, or with one past the end, the form starts a new address: with two addresses, 1
// edits the second and 2 is reset to none. Resetting keeps the heading and editingIndex_ in step
// with the empty form.
void CustomerDialog::openAddressForm(std::optional<std::size_t> index) {
  if (addressForm_ != nullptr) {
    closeAddressForm();
  }
  std::optional<CustomerAddress> address;
  if (index && *index < addresses_.size()) {
    address = addresses_[*index];
  } else {
    index.reset();
  }
  editingIndex_ = index;
  addressHeading_.set_text(index ? "Editar Endereço" : "Novo Endereço");
  auto alive = alive_.guard();
  addressForm_ = Gtk::manage(new AddressDialog(
      container_, std::move(address),
      [this, alive](CustomerAddress saved) {
        if (alive) {
          applyAddress(std::move(saved));
        }
      },
      [this, alive] {
        if (alive) {
          closeAddressForm();
        }
      }));
  addressPage_.pack_start(*addressForm_, true, true);
  addressPage_.show_all();
  stack_.set_visible_child("address");
}

void CustomerDialog::closeAddressForm() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // Read before the page switch, which moves the focus itself. Focus is reclaimed only if it was
  // inside this dialog, so closing the form does not take it from another part of the window.
  const Gtk::Widget* focus = window != nullptr ? window->get_focus() : nullptr;
  const bool focusInside = focus != nullptr && (focus == this || focus->is_ancestor(*this));
  stack_.set_visible_child("customer");
  // The stack gives the focus back to the control that had it when the
  // address form opened ("Adicionar", "Editar"); the form says "Nome" has
  // it whenever the customer form shows, unselected as on opening.
  if (focusInside) {
    name_.entry().grab_focus_without_selecting();
    name_.entry().set_position(-1);
  }
  if (addressForm_ != nullptr) {
    AddressDialog* form = addressForm_;
    // Cleared now rather than in the idle callback, so handleBack() and the Escape handler treat
    // the form as closed at once and a second close schedules no second destroy.
    addressForm_ = nullptr;
    editingIndex_.reset();
    // The form may be inside its own button's handler; it goes once that
    // returns (with this dialog, if that goes first).
    form->hide();
    auto alive = alive_.guard();
    Glib::signal_idle().connect_once([form, alive] {
      if (alive) {
        gtk_widget_destroy(GTK_WIDGET(form->gobj()));
      }
    });
  }
}

// An edit replaces the entry in its place; anything else is appended under a fresh id. This has to
// come before closeAddressForm(), which resets editingIndex_.
void CustomerDialog::applyAddress(CustomerAddress address) {
  if (editingIndex_ && *editingIndex_ < addresses_.size()) {
    addresses_[*editingIndex_] = std::move(address);
  } else {
    address.id = uuidV4();
    addresses_.push_back(std::move(address));
  }
  closeAddressForm();
  // No deferral is needed here: the call comes from the address form, so no row is inside its own
  // handler.
  rebuildAddressList();
}

bool CustomerDialog::handleBack() {
  if (addressForm_ == nullptr) {
    return false;
  }
  closeAddressForm();
  return true;
}

// Runs on every hierarchy change. The old connections go first, so a dialog that was moved or
// taken out leaves no handler on its former window.
void CustomerDialog::attachBackKey() {
  backKey_.disconnect();
  barrierPress_.disconnect();
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (window == nullptr) {
    return;
  }
  // A click on the barrier of the panel that holds this form is a back
  // action too. "event" runs before the host's button-press-event handler
  // there, which would close the whole panel. A host that shows this form as
  // its own panel puts it in its place before it registers the panel: the
  // barrier is found once that is done, before any click can come.
  if (!hearBarrier() && OverlayHost::of(*this) != nullptr) {
    auto alive = alive_.guard();
    Glib::signal_idle().connect_once(
        [this, alive] {
          // This is a single retry. High priority puts it ahead of queued input events, which GTK
          // handles at default priority.
          if (alive) {
            hearBarrier();
          }
        },
        Glib::PRIORITY_HIGH);
  }
  // "event" runs before the overlay's Escape handler on key-press-event, so
  // a back action with the address form open closes only that form.
  backKey_ = window->signal_event().connect(
      [this](GdkEvent* event) {
        if (event->type != GDK_KEY_PRESS || event->key.keyval != GDK_KEY_Escape ||
            addressForm_ == nullptr || !is_visible()) {
          return false;
        }
        // If the topmost panel neither is nor contains this form, Escape belongs to that panel and
        // is passed on. Without a host or an open panel, the form takes the key itself.
        OverlayHost* host = OverlayHost::of(*this);
        Gtk::Widget* top = host ? host->topmost() : nullptr;
        if (host != nullptr && top != nullptr && !is_ancestor(*top) && top != this) {
          return false;
        }
        return handleBack();
      },
      false);
}

bool CustomerDialog::hearBarrier() {
  barrierPress_.disconnect();
  OverlayHost* host = OverlayHost::of(*this);
  Gtk::Widget* barrier = host != nullptr ? host->barrierOf(*this) : nullptr;
  if (barrier == nullptr) {
    return false;
  }
  // The press is consumed only when handleBack() closed an address form. Otherwise false lets it
  // travel on to the host's own handler.
  barrierPress_ = barrier->signal_event().connect(
      [this](GdkEvent* event) { return event->type == GDK_BUTTON_PRESS && handleBack(); }, false);
  return true;
}

// All four fields receive their result on each run, not just the failing ones, so the form
// reflects the latest attempt.
bool CustomerDialog::validate() {
  const CustomerFormErrors errors =
      validateCustomerForm({name_.text(), phone_.text(), email_.text(), document_.text()});
  name_.setError(errors.name);
  phone_.setError(errors.phone);
  email_.setError(errors.email);
  document_.setError(errors.document);
  return !errors.any();
}

void CustomerDialog::setSaving(bool saving) {
  saving_ = saving;
  actions_->setLoading(saving);
}

void CustomerDialog::save() {
  if (saving_ || !validate()) {
    return;
  }
  // Set before the task starts: a save that finishes without suspending calls setSaving(false)
  // inside runSave(), and that has to come last.
  setSaving(true);
  CustomerModel record =
      buildCustomer(options_.customer,
                    {name_.text(), phone_.text(), email_.text(), document_.text()}, addresses_);
  runSave(this, alive_.guard(), std::move(record)).detach();
}

// Static, with the guard held in the coroutine's own frame, so the guard can still be read after
// the dialog is destroyed. A missing onSave counts as success.
Task<void> CustomerDialog::runSave(CustomerDialog* self, AliveToken::Guard alive,
                                   CustomerModel record) {
  std::optional<std::string> failure;
  try {
    if (self->options_.onSave) {
      Task<void> saving = self->options_.onSave(std::move(record));
      co_await std::move(saving);
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // A successful save may already have removed the form, so self must not be touched before this
  // test. A failure that arrives after the form is gone shows no toast.
  if (!alive) {
    co_return;
  }
  if (failure) {
    self->container_.read(toastProvider.notifier()).error("Erro ao salvar: " + *failure);
  }
  self->setSaving(false);
}

Task<std::optional<CustomerModel>> CustomerDialog::show(Gtk::Widget& context,
                                                        ProviderContainer& container,
                                                        Options options) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  // The callbacks are built before the dialog exists, so they share this cell, which is filled in
  // after construction.
  auto panelRef = std::make_shared<Gtk::Widget*>(nullptr);
  SaveCallback callerSave = std::move(options.onSave);
  options.onSave = [host, panelRef, callerSave](CustomerModel record) -> Task<void> {
    // The captures are passed as parameters to a captureless coroutine, which keeps them in its
    // own frame. Captures of a coroutine lambda would live in the closure instead, and closing the
    // panel can destroy that along with the dialog's options while the coroutine is still running.
    return [](OverlayHost* host, std::shared_ptr<Gtk::Widget*> panelRef, SaveCallback save,
              CustomerModel record) -> Task<void> {
      if (save) {
        Task<void> saving = save(record);
        co_await std::move(saving);
      }
      // Reached only if the save did not throw; an exception goes on to runSave(), which reports
      // it and leaves the panel open.
      if (*panelRef != nullptr) {
        host->close(**panelRef, std::any(std::move(record)));
      }
    }(host, panelRef, callerSave, std::move(record));
  };
  options.onCancel = [host, panelRef] {
    if (*panelRef != nullptr) {
      host->close(**panelRef);
    }
  };
  auto* dialog = Gtk::manage(new CustomerDialog(container, std::move(options)));
  dialog->set_size_request(440, -1);
  dialog->get_style_context()->add_class("pdv-page");
  *panelRef = dialog;
  Task<OverlayHost::Result> shown = host->showSidePanel(dialog);
  OverlayHost::Result result = co_await std::move(shown);
  // Cancelling closes without a value, so both a missing result and an empty one mean that nothing
  // was saved. The cast needs exactly the CustomerModel stored by the wrapped onSave.
  if (!result || !result->has_value()) {
    co_return std::nullopt;
  }
  co_return std::any_cast<CustomerModel>(*result);
}

}  // namespace pdv
