/*
 * Drives the customer dialog through its real widgets: each test seeds the active store, opens the
 * dialog with open(), types or clicks, and reads the outcome with finish() from the task that
 * open() returned. That task yields the saved record, or nullopt when the dialog was cancelled or
 * closed. A test that sets no onSave gets one that appends the record to handed_, which shows
 * whether and how often anything was handed over. open() also looks up dialog_, so it has to run
 * before any helper that uses that pointer.
 */
#include "pdv/widgets/forms/customer_dialog.h"

#include "pdv/widgets/forms/address_list_item.h"
#include "tests/gui/forms/forms_fixture.h"
#include "tests/gui/support/typed_keys.h"
#include "ui/theme/theme_mode.h"

namespace pdv {
namespace customer_dialog_test {
namespace {

class CustomerDialogTest : public test::FormsFixture {
 protected:
  // The task comes back still pending, so the test can act on the dialog before it waits for the
  // result. The null check is an EXPECT because ASSERT macros return void and do not compile in a
  // function with a return value.
  Task<std::optional<CustomerModel>> open(CustomerDialog::Options options) {
    if (!options.onSave) {
      options.onSave = [this](CustomerModel record) {
        handed_.push_back(record);
        return ready();
      };
    }
    auto task = CustomerDialog::show(page_, container_, std::move(options));
    // The dialog has to be built and shown before the lookup, since find() skips widgets that are
    // not visible.
    settle();
    dialog_ = find<CustomerDialog>(*host_, "customer-dialog");
    EXPECT_NE(dialog_, nullptr);
    return task;
  }

  // Fills the open address form and presses its confirm button.
  void addAddress(const std::string& street, const std::string& number) {
    // addressForm() is null unless the address form is open. That makes it both the precondition
    // here and the sign, further down, that the confirm went through.
    AddressDialog* form = dialog_->addressForm();
    ASSERT_NE(form, nullptr);
    form->streetField().entry().set_text(street);
    form->numberField().entry().set_text(number);
    form->neighborhoodField().entry().set_text("Centro");
    form->actions().confirmButton().clicked();
    // waitFor() also settles once the form is gone, so the list of rows is up to date when the
    // caller reads it.
    ASSERT_TRUE(waitFor([&] { return dialog_->addressForm() == nullptr; }));
  }

  // The rows are searched for again on each call, so use the result at once and do not keep a row
  // across a change of the list. They come in child order, so rows()[1] is the second address
  // shown.
  std::vector<AddressListItem*> rows() {
    return findAll<AddressListItem>(dialog_->addressList(), "address-list-item");
  }

  static CustomerModel storedCustomer() {
    CustomerModel customer;
    customer.id = "c1";
    customer.tenantId = "tenant-1";
    customer.storeId = "store-1";
    customer.salesChannel = "pdv";
    customer.name = "Carla Souza";
    // Twelve digits on purpose: country code 55, area code 19 and an eight-digit number without
    // the leading 9, so that opening the record has something to normalise.
    customer.phone = "551987654321";
    customer.document = "52998224725";
    CustomerAddress home;
    home.id = "a1";
    home.street = "Rua A";
    home.number = "1";
    home.city = "Campinas";
    home.state = "SP";
    home.complement = "casa 2";
    home.reference = "portão azul";
    // A copy of the first address, so city, state and number are equal. Complement and reference
    // are cleared to leave them on the first row alone.
    CustomerAddress work = home;
    work.id = "a2";
    work.street = "Rua B";
    work.complement.reset();
    work.reference.reset();
    customer.addresses = {home, work};
    return customer;
  }

  // A real press on the barrier's own window, left of the panel.
  void clickPanelBarrier() {
    Gtk::Widget* barrier = nullptr;
    // A std::function rather than auto, because the lambda calls itself by name. The walk does not
    // stop at a hit, so if several widgets carry the class, the last one in tree order is pressed.
    std::function<void(Gtk::Widget&)> visit = [&](Gtk::Widget& w) {
      if (w.get_style_context()->has_class("pdv-side-barrier")) {
        barrier = &w;
      }
      if (auto* container = dynamic_cast<Gtk::Container*>(&w)) {
        for (Gtk::Widget* child : container->get_children()) {
          visit(*child);
        }
      }
    };
    visit(*host_);
    ASSERT_NE(barrier, nullptr);
    // A widget has a GDK window only once it is realized, and the event below cannot be addressed
    // without one.
    ASSERT_TRUE(barrier->get_window());
    GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
    // The event owns a reference to its window and gdk_event_free() drops it, hence the extra
    // g_object_ref here.
    event->button.window = GDK_WINDOW(g_object_ref(barrier->get_window()->gobj()));
    event->button.button = 1;
    // The coordinates are relative to the barrier's window, so a small x stays near its left edge
    // and clear of the panel.
    event->button.x = 40;
    event->button.y = 200;
    event->button.send_event = TRUE;
    gdk_event_set_device(
        event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    // Dispatches the event directly instead of queueing it, so the handlers have run when this
    // returns. settle() then lets their consequences finish.
    gtk_main_do_event(event);
    gdk_event_free(event);
    settle();
  }

  // Set by open() and meant for use until that dialog closes; the next open() replaces it.
  CustomerDialog* dialog_ = nullptr;
  // Filled only by the default onSave and not emptied by open(), so records pile up when one test
  // saves several times.
  std::vector<CustomerModel> handed_;
};

TEST_F(CustomerDialogTest, NewCustomerFromASearchAddsAddressesAndHandsOverTheRecord) {
  seedStore();
  CustomerDialog::Options options;
  // The outer spaces stay in the field as proposed and are trimmed only in the record, which ends
  // up with "Maria Lima".
  options.initialName = "  Maria Lima ";
  options.initialPhone = "19987654321";
  auto saved = open(std::move(options));
  EXPECT_EQ(dialog_->nameField().text(), "  Maria Lima ");
  EXPECT_EQ(dialog_->phoneField().text(), "(19) 98765-4321");
  EXPECT_TRUE(shows(dialog_->actions().confirmButton(), "Criar"));
  EXPECT_TRUE(shows(dialog_->addressList(), "Nenhum endereço cadastrado"));
  EXPECT_TRUE(unresolvedIcons(*host_).empty());
  screenshot("customer_dialog_new");

  dialog_->addAddressButton().clicked();
  settle();
  EXPECT_TRUE(shows(*dialog_, "Novo Endereço"));
  screenshot("customer_dialog_address_form");
  addAddress("Rua A", "1");
  dialog_->addAddressButton().clicked();
  settle();
  addAddress("Rua B", "2");
  ASSERT_EQ(dialog_->workingAddresses().size(), 2u);
  // The dialog gives each new address an id of its own. The edit below must keep that id while the
  // street changes.
  const std::string firstId = dialog_->workingAddresses()[0].id;
  const std::string secondId = dialog_->workingAddresses()[1].id;
  EXPECT_FALSE(firstId.empty());
  EXPECT_NE(firstId, secondId);
  ASSERT_EQ(rows().size(), 2u);

  rows()[1]->editButton().clicked();
  settle();
  EXPECT_TRUE(shows(*dialog_, "Editar Endereço"));
  dialog_->addressForm()->streetField().entry().set_text("Rua C");
  dialog_->addressForm()->actions().confirmButton().clicked();
  ASSERT_TRUE(waitFor([&] { return dialog_->addressForm() == nullptr; }));
  ASSERT_EQ(dialog_->workingAddresses().size(), 2u);
  EXPECT_EQ(dialog_->workingAddresses()[1].street, "Rua C") << "replaced in place";
  EXPECT_EQ(dialog_->workingAddresses()[1].id, secondId);
  // The title joins street, number, neighborhood and city. No step here types a city: "Campinas"
  // is the city of the seeded store.
  EXPECT_EQ(rows()[1]->titleLabel().get_text(), "Rua C, 2, Centro, Campinas");
  screenshot("customer_dialog_addresses");

  // An email of blanks only counts as not given, so the record holds nullopt and not an empty
  // string. The document, never touched, ends the same way.
  dialog_->emailField().entry().set_text("   ");
  dialog_->actions().confirmButton().clicked();
  const auto record = finish(saved);
  ASSERT_TRUE(record);
  ASSERT_EQ(handed_.size(), 1u);
  EXPECT_EQ(record->name, "Maria Lima");
  EXPECT_EQ(record->phone, "19987654321");
  EXPECT_EQ(record->email, std::nullopt);
  EXPECT_EQ(record->document, std::nullopt);
  EXPECT_EQ(record->id, "") << "the caller gives a new customer its identity";
  ASSERT_EQ(record->addresses.size(), 2u);
  EXPECT_EQ(record->addresses[0].street, "Rua A");
}

TEST_F(CustomerDialogTest, InvalidFieldsShowTheirMessagesAndNothingIsHandedOver) {
  seedStore();
  auto saved = open({});
  // Two spaces must be treated like an empty name.
  dialog_->nameField().entry().set_text("  ");
  dialog_->emailField().entry().set_text("carla.example.com");
  // This is the valid CPF 52998224725 with its last check digit raised by one. The length is
  // right, so only the check digits can reject it.
  dialog_->documentField().entry().set_text("52998224726");
  dialog_->phoneField().entry().set_text("1234");
  settle();
  EXPECT_EQ(dialog_->documentField().text(), "529.982.247-26") << "masked as typed";
  // The name is already blank here, yet no message may show before the confirm button has been
  // pressed.
  EXPECT_FALSE(dialog_->nameField().errorLabel().get_visible());
  dialog_->actions().confirmButton().clicked();
  settle();
  EXPECT_EQ(dialog_->nameField().errorLabel().get_text(), "Nome é obrigatório");
  EXPECT_EQ(dialog_->emailField().errorLabel().get_text(), "Email inválido");
  EXPECT_EQ(dialog_->documentField().errorLabel().get_text(), "CPF/CNPJ inválido");
  EXPECT_EQ(dialog_->phoneField().errorLabel().get_text(), "Telefone inválido");
  screenshot("customer_dialog_errors");
  EXPECT_TRUE(handed_.empty());
  // The rejected confirm left the dialog open and its task pending, so it takes a cancel to end
  // the task.
  dialog_->actions().cancelButton().clicked();
  EXPECT_EQ(finish(saved), std::nullopt);
}

// The phone and the document typed key by key: each digit lands where it
// was typed, also in the middle of the masked text.
TEST_F(CustomerDialogTest, MaskedFieldsTypedKeyByKey) {
  seedStore();
  auto saved = open({});
  // In keys, Ⓐ selects all the text, ⇱ goes to its start and → moves one character to the right;
  // the other characters are typed as they stand.
  struct Row {
    const char* what;
    FormField* field;
    const char* keys;
    const char* shown;
  };
  FormField* phone = &dialog_->phoneField();
  FormField* document = &dialog_->documentField();
  // In the third row, 1123456789 first shows as "(11) 2345-6789". Five steps from the start pass
  // "(11) ", so the 9 lands before the 2 and the eleven digits regroup as "(11) 92345-6789". In
  // the row with X and Y, twelve characters are already in place when they are typed. Only digits
  // fit the last two places, so both letters are dropped and 35 still completes the number.
  const std::vector<Row> rows{
      {"phone", phone, "11912345678", "(11) 91234-5678"},
      {"phone, with the country code", phone, "Ⓐ5511912345678", "(11) 91234-5678"},
      {"phone, a digit put in after the area code", phone, "Ⓐ1123456789⇱→→→→→9", "(11) 92345-6789"},
      {"CPF", document, "52998224725", "529.982.247-25"},
      {"CNPJ", document, "Ⓐ11222333000181", "11.222.333/0001-81"},
      {"CNPJ with letters", document, "Ⓐ12ABC34501DE35", "12.ABC.345/01DE-35"},
      {"CNPJ with letters typed in lower case", document, "Ⓐ12abc34501de35", "12.ABC.345/01DE-35"},
      {"no letter where a check digit goes", document, "Ⓐ12ABC34501DEXY35",
       "12.ABC.345/01DE-35"},
      {"a letter makes it a CNPJ at once", document, "Ⓐ12a", "12.A"},
  };
  // The rows share two entries and run on what the row before left there. Each row after the first
  // on a field therefore starts with Ⓐ, and a new row needs it too.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.what) + ": " + row.keys);
    test::typeKeysInto(row.field->entry(), row.keys);
    settle();
    EXPECT_EQ(row.field->text(), row.shown);
  }
  screenshot("customer_dialog_typed");
  dialog_->actions().cancelButton().clicked();
  EXPECT_EQ(finish(saved), std::nullopt);
}

// A company registered this year: its CNPJ with letters is typed, accepted
// and handed over as it is sent, in both themes; "Criar" pressed with the
// real pointer.
TEST_F(CustomerDialogTest, ACnpjWithLettersIsAcceptedAndKept) {
  seedStore();
  for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
    SCOPED_TRACE(mode == ThemeMode::light ? "light" : "dark");
    // The theme change is run to its end before the dialog opens, so the whole form is drawn in
    // the mode under test.
    test::runToCompletion(container_.read(themeModeProvider.notifier()).setThemeMode(mode));
    handed_.clear();
    auto saved = open({});
    test::typeKeysInto(dialog_->nameField().entry(), "Cia Nova");
    test::typeKeysInto(dialog_->documentField().entry(), "12abc34501de35");
    settle();
    EXPECT_EQ(dialog_->documentField().text(), "12.ABC.345/01DE-35");
    screenshot(mode == ThemeMode::light ? "customer_dialog_cnpj_letters_light"
                                        : "customer_dialog_cnpj_letters_dark");
    Gtk::Button& create = dialog_->actions().confirmButton();
    // Aims at the middle of the button, in the button's own coordinates. The allocation is known
    // because the dialog has been shown and settled.
    pointAt(create, create.get_allocated_width() / 2, create.get_allocated_height() / 2, true);
    const auto record = finish(saved);
    ASSERT_TRUE(record);
    // The record carries the bare value: letters in upper case although typed in lower case, and
    // none of the mask's dots, slash or dash.
    EXPECT_EQ(record->document, "12ABC34501DE35");
  }
}

TEST_F(CustomerDialogTest, EditedCustomerKeepsItsRecordAndCancellingLeavesNothingBehind) {
  seedStore();
  const CustomerModel stored = storedCustomer();
  {
    // The first opening deletes an address and then cancels. The dialog gets a copy of stored, and
    // the second opening uses the same record to show that the deletion was dropped.
    CustomerDialog::Options options;
    options.customer = stored;
    auto cancelled = open(std::move(options));
    // 551987654321 without the 55 leaves ten digits, 1987654321. A 9 after the area code gives
    // 19987654321, which the mask shows as below.
    EXPECT_EQ(dialog_->phoneField().text(), "(19) 98765-4321") << "9 inserted, 55 dropped";
    EXPECT_EQ(dialog_->documentField().text(), "529.982.247-25");
    EXPECT_TRUE(shows(dialog_->actions().confirmButton(), "Salvar"));
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_TRUE(shows(*rows()[0], "casa 2"));
    EXPECT_TRUE(shows(*rows()[0], "Ref.: portão azul"));
    rows()[0]->deleteButton().clicked();
    settle();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(dialog_->workingAddresses()[0].id, "a2");
    dialog_->actions().cancelButton().clicked();
    EXPECT_EQ(finish(cancelled), std::nullopt);
    EXPECT_TRUE(handed_.empty());
  }
  CustomerDialog::Options options;
  options.customer = stored;
  auto saved = open(std::move(options));
  ASSERT_EQ(rows().size(), 2u) << "the next opening starts from the record again";
  rows()[0]->deleteButton().clicked();
  settle();
  dialog_->nameField().entry().set_text("Carla S. Souza");
  dialog_->actions().confirmButton().clicked();
  const auto record = finish(saved);
  ASSERT_TRUE(record);
  // The test edits none of these three, so they must pass from the opened record to the saved one
  // unchanged.
  EXPECT_EQ(record->id, "c1");
  EXPECT_EQ(record->tenantId, "tenant-1");
  EXPECT_EQ(record->salesChannel, "pdv");
  EXPECT_EQ(record->name, "Carla S. Souza");
  // The phone was not touched either, but the record gets the normalised number and not the stored
  // 551987654321.
  EXPECT_EQ(record->phone, "19987654321");
  ASSERT_EQ(record->addresses.size(), 1u);
  EXPECT_EQ(record->addresses[0].id, "a2");
}

TEST_F(CustomerDialogTest, FailedSaveToastsTheErrorAndKeepsWhatWasTyped) {
  seedStore();
  int attempts = 0;
  // Holds the save open until the test fails it by hand. Each attempt puts in a fresh completer,
  // because the one before has already been used.
  std::optional<Completer<void>> pending;
  CustomerDialog::Options options;
  options.onSave = [&attempts, &pending](CustomerModel) -> Task<void> {
    ++attempts;
    pending.emplace();
    return pending->task();
  };
  auto saved = open(std::move(options));
  dialog_->nameField().entry().set_text("Bruno");
  dialog_->actions().confirmButton().clicked();
  // Read without settling first: the dialog must count as saving from within the click itself.
  EXPECT_TRUE(dialog_->saving());
  EXPECT_FALSE(dialog_->actions().confirmButton().get_sensitive());
  // clicked() emits the signal even on an insensitive button, so this shows that the dialog itself
  // ignores the press, not merely that the button is greyed out.
  dialog_->actions().confirmButton().clicked();
  pending->fail(std::make_exception_ptr(std::runtime_error("disco cheio")));
  ASSERT_TRUE(waitFor([&] { return !dialog_->saving(); }));
  EXPECT_EQ(attempts, 1) << "a second press during the save does nothing";
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Erro ao salvar: disco cheio"});
  EXPECT_EQ(dialog_->nameField().text(), "Bruno");
  EXPECT_EQ(host_->openCount(), 1u);
  EXPECT_TRUE(dialog_->actions().confirmButton().get_sensitive());
  dialog_->actions().confirmButton().clicked();
  // Completes the second attempt's own completer, which the press above has just created.
  pending->fail(std::make_exception_ptr(std::runtime_error("disco cheio")));
  ASSERT_TRUE(waitFor([&] { return !dialog_->saving(); }));
  EXPECT_EQ(attempts, 2) << "it can be saved again";
  // Closing from the host, without the cancel button, must also end the task with nullopt.
  host_->closeTop();
  EXPECT_EQ(finish(saved), std::nullopt);
}

// "Adicionar" pressed with the pointer, then the postal code typed at once,
// key by key, without a click on its field: the form opened on it.
TEST_F(CustomerDialogTest, TheAddressFormOpensOnThePostalCode) {
  seedStore();
  auto saved = open({});
  // typeKeys() sends its keys to whichever widget has the focus in the window, unlike
  // typeKeysInto(), which is given an entry. The window therefore needs the keyboard focus first.
  test::giveKeyboardFocus(*window_);
  Gtk::Button& add = dialog_->addAddressButton();
  pointAt(add, add.get_allocated_width() / 2, add.get_allocated_height() / 2, true);
  AddressDialog* form = dialog_->addressForm();
  ASSERT_NE(form, nullptr);
  test::typeKeys(*window_, "13010000");
  // The full eight-digit code can set off a lookup, so the fields are read only when none is
  // running.
  ASSERT_TRUE(waitFor([&] { return !form->lookupRunning(); }));
  EXPECT_EQ(form->zipCodeField().text(), "13010-000");
  EXPECT_EQ(form->streetField().text(), "") << "the code went into another field";
  screenshot("customer_dialog_address_typed_at_once");
  // Cancels the customer dialog while the address form is still open on it; its task has to end
  // all the same.
  dialog_->actions().cancelButton().clicked();
  EXPECT_EQ(finish(saved), std::nullopt);
}

// "Nome" has the focus whenever the customer form shows, with its text not
// selected: a key typed goes after the name instead of replacing it, both
// on opening with a proposed name and after an address was added (pressed,
// typed and saved with the pointer and the keys).
TEST_F(CustomerDialogTest, TheNameIsTypedOnNotOverWhenTheFormShows) {
  seedStore();
  CustomerDialog::Options proposed;
  proposed.initialName = "Carla";
  auto saved = open(std::move(proposed));
  test::giveKeyboardFocus(*window_);
  settle();
  // The same entry is checked before and after the address form, so the reference is kept across
  // it.
  Gtk::Entry& name = dialog_->nameField().entry();
  EXPECT_TRUE(name.has_focus());
  test::typeKeys(*window_, " Souza");
  settle();
  EXPECT_EQ(dialog_->nameField().text(), "Carla Souza");

  Gtk::Button& add = dialog_->addAddressButton();
  pointAt(add, add.get_allocated_width() / 2, add.get_allocated_height() / 2, true);
  AddressDialog* form = dialog_->addressForm();
  ASSERT_NE(form, nullptr);
  // The postal code is left empty: street, number and neighborhood are enough for the form to be
  // accepted.
  test::typeKeysInto(form->streetField().entry(), "Rua C");
  test::typeKeysInto(form->numberField().entry(), "12");
  test::typeKeysInto(form->neighborhoodField().entry(), "Centro");
  settle();
  Gtk::Button& keep = form->actions().confirmButton();
  pointAt(keep, keep.get_allocated_width() / 2, keep.get_allocated_height() / 2, true);
  ASSERT_TRUE(waitFor([&] { return dialog_->addressForm() == nullptr; }));
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_TRUE(name.has_focus()) << "the focus is back on the name";
  int start = 0;
  int end = 0;
  // GTK entries by default select their text when they take the focus, and the next key would then
  // replace the name. False here means that nothing is selected.
  EXPECT_FALSE(name.get_selection_bounds(start, end)) << "the name is not selected";
  test::typeKeys(*window_, " Lima");
  settle();
  EXPECT_EQ(dialog_->nameField().text(), "Carla Souza Lima");
  screenshot("customer_dialog_name_after_address");
  dialog_->actions().cancelButton().clicked();
  EXPECT_EQ(finish(saved), std::nullopt);
}

TEST_F(CustomerDialogTest, BackActionClosesOnlyTheAddressForm) {
  seedStore();
  // Escape and a click on the dimmed barrier beside the panel are both back
  // actions: each closes only the form on top.
  const std::vector<std::pair<const char*, std::function<void()>>> backActions{
      {"Escape", [this] { pressEscape(); }},
      {"barrier click", [this] { clickPanelBarrier(); }},
  };
  for (const auto& [name, back] : backActions) {
    SCOPED_TRACE(name);
    auto saved = open({});
    dialog_->addAddressButton().clicked();
    settle();
    ASSERT_NE(dialog_->addressForm(), nullptr);
    // Both helpers settle before they return, so the outcome can be read at once.
    back();
    EXPECT_EQ(dialog_->addressForm(), nullptr);
    EXPECT_EQ(host_->openCount(), 1u);
    EXPECT_TRUE(dialog_->nameField().is_visible());
    // With the address form gone, the same action now reaches the customer dialog, and its task
    // ends as if cancelled.
    back();
    EXPECT_EQ(host_->openCount(), 0u);
    EXPECT_EQ(finish(saved), std::nullopt);
  }
}

}  // namespace
}  // namespace customer_dialog_test
}  // namespace pdv
