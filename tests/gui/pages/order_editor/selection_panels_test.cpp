// The customer, freight and courier panels and the order's summary cards
// on a real window over the real record stores: saves that fail leave the
// customer as it was, the neighbourhood fix stores the chosen place, the
// courier list's empty and marked rows, and the cards' forms.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/exceptions/sync_queue_rejected_exception.h"
#include "pdv/pages/order_editor/selection/courier_selection_panel.h"
#include "pdv/pages/order_editor/selection/customer_selection_panel.h"
#include "pdv/pages/order_editor/selection/freight_selection_panel.h"
#include "pdv/pages/order_editor/selection/selection_cards.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/widgets/forms/address_dialog.h"
#include "pdv/widgets/forms/customer_dialog.h"
#include "pdv/widgets/kit/currency_text_field.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/typed_keys.h"
#include "ui/toast/toast_notifier.h"

namespace pdv {
namespace selection_panels_test {
namespace {

using namespace std::chrono_literals;

// Drives the selection panels and summary cards through real widgets and checks both what they
// show and what they hand back. A panel test writes records into registry_, calls notify(), opens
// a panel over page_ and keeps the returned task, which yields its result once the panel is
// confirmed, picked from or closed. Widgets are looked up only after the window has settled or a
// pumped condition holds, because the panels fill in over time. The card tests build their widgets
// directly from option structs and observe them through callbacks, label texts, accessible names
// and key presses.
CustomerAddress spAddress(std::string id, std::string street, std::string neighborhood) {
  CustomerAddress address;
  address.id = std::move(id);
  address.name = "Casa";
  address.street = std::move(street);
  address.number = "840";
  address.city = "São Paulo";
  address.state = "SP";
  address.neighborhood = std::move(neighborhood);
  address.reference = "Portão azul";
  address.latitude = -23.5613;
  address.longitude = -46.6475;
  return address;
}

// Each call builds a fresh, equal customer, so a test can change its copy (id, phone) without
// touching another. The single address is in Mooca, which matters to the freight test: none of the
// places there has that name.
CustomerModel spCustomer() {
  CustomerModel customer;
  customer.id = "cust-1";
  customer.tenantId = test::kTenant;
  customer.storeId = test::kStore;
  customer.salesChannel = "pdv";
  customer.name = "Ana Souza";
  customer.phone = "11987654321";
  customer.addresses = {spAddress("addr-1", "Rua Treze de Maio", "Mooca")};
  return customer;
}

// The active flag decides whether the courier panel lists the record at all; the courier test
// relies on an inactive one staying out.
CourierModel spCourier(std::string id, std::string name, bool active) {
  CourierModel courier;
  courier.id = std::move(id);
  courier.tenantId = test::kTenant;
  courier.storeId = test::kStore;
  courier.name = std::move(name);
  courier.isActive = active;
  return courier;
}

// page_ is a member, so it is already built when the constructor body hands it to the host. Each
// test therefore starts with the host in a window and the label as the page that panels open over.
class SelectionPanelsTest : public test::EditorFixture {
 protected:
  SelectionPanelsTest() {
    host_->setPages(page_);
    showInWindow(*host_, 1100, 760);
  }

  // The tests upsert straight into the record stores and use this to announce the change. It
  // settles afterwards, so callers can go on to read widgets without a settle of their own.
  void notify(ResourceType resource) {
    container_.read(dataChangeNotifierProvider)->notify(resource);
    settle();
  }

  // Copies the messages in the order the provider holds them; the save test reads back() as the
  // latest, after checking that the list is not empty.
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (const ToastData& toast : container_.read(toastProvider)) {
      out.push_back(toast.message);
    }
    return out;
  }

  // Finds the panel in the widget tree by type. The result may be null while nothing of that type
  // is up, so callers assert it or poll for it, and a pointer from one opening must not be reused
  // for the next.
  template <class W>
  W* panel() {
    return findLast<W>(*host_);
  }

  // The customer panel on the customer on file and their one address, as
  // an order that needs an address opens it.
  Task<std::optional<CustomerSelectionResult>> showCustomerOnFile() {
    // The record goes into the store as well as into the options, since the save test later reads
    // cust-1 back from the store to see what was written.
    registry_->customers.upsert(spCustomer());
    notify(ResourceType::customers);
    // The options hold their own copies of the customer and the address. The temporary that
    // front() refers to lives until the end of this statement, long enough for the address to be
    // copied.
    Task<std::optional<CustomerSelectionResult>> picked = CustomerSelectionPanel::show(
        page_, container_,
        CustomerSelectionPanel::Options{.initialCustomer = spCustomer(),
                                        .initialAddress = spCustomer().addresses.front(),
                                        .requiresAddress = true});
    settle();
    // The task is still pending here. The caller has to keep it and move it into runToCompletion
    // once the panel has been confirmed or closed.
    return picked;
  }

  Gtk::Label page_{"Pedido"};
};

// Saves the same open form twice, first refused and then accepted, and compares the panel's copies
// with the store after each attempt.
TEST_F(SelectionPanelsTest, AFailedAddressSaveLeavesTheCustomerAsItWas) {
  Task<std::optional<CustomerSelectionResult>> picked = showCustomerOnFile();
  auto* customers = panel<CustomerSelectionPanel>();
  ASSERT_NE(customers, nullptr);
  EXPECT_EQ(customers->step(), CustomerSelectionStep::details);
  EXPECT_EQ(customers->addressesHeading(), "Endereço de Entrega *");
  ASSERT_EQ(customers->addressCards().size(), 1u);
  EXPECT_TRUE(customers->addressCards().front()->selected());
  customers->addressCards().front()->editButton().clicked();
  settle();
  ASSERT_EQ(customers->step(), CustomerSelectionStep::editAddressForm);
  ASSERT_NE(customers->addressDialog(), nullptr);
  // Only the reference changes: the pin stays and no geocoding is needed.
  customers->addressDialog()->referenceField().entry().set_text("Casa amarela");
  // Refuses every record whatever its resource, so the save fails at the queue and not in the
  // form's own checks.
  queue_->refuseWhen = [](ResourceType, const boost::json::object&) { return true; };
  customers->addressDialog()->save();
  settle();
  EXPECT_EQ(customers->step(), CustomerSelectionStep::editAddressForm) << "the form stays";
  ASSERT_FALSE(toasts().empty());
  EXPECT_TRUE(toasts().back().starts_with("Erro ao salvar: ")) << toasts().back();
  // The error text must not carry the customer's name.
  EXPECT_EQ(toasts().back().find("Ana"), std::string::npos);
  // The panel gives out the customer and the selected address separately, and the store has its
  // own record. All three must still read "Portão azul", or a later confirm could return content
  // that was not saved.
  EXPECT_EQ(customers->selectedCustomer()->addresses.front().reference, "Portão azul");
  EXPECT_EQ(customers->selectedAddress()->reference, "Portão azul");
  EXPECT_EQ(registry_->customers.getById("cust-1")->addresses.front().reference, "Portão azul");
  screenshot("selection_customer_save_failed");

  // Accepted the second time: the selected address keeps its id and takes
  // the new content, in the panel and in the store.
  queue_->refuseWhen = nullptr;
  // The form was left open with "Casa amarela" in it, so the second attempt saves without typing
  // again.
  customers->addressDialog()->save();
  settle();
  EXPECT_EQ(customers->step(), CustomerSelectionStep::details);
  EXPECT_EQ(customers->selectedAddress()->id, "addr-1");
  EXPECT_EQ(customers->selectedAddress()->reference, "Casa amarela");
  EXPECT_EQ(registry_->customers.getById("cust-1")->addresses.front().reference, "Casa amarela");
  ASSERT_FALSE(queue_->items.empty());
  EXPECT_EQ(queue_->items.back().resource, ResourceType::customers);

  // The back gesture on a form steps back; on the details it closes.
  customers->addressCards().front()->editButton().clicked();
  settle();
  EXPECT_TRUE(customers->handleBack());
  settle();
  EXPECT_EQ(customers->step(), CustomerSelectionStep::details);
  // False means the panel had no step left to go back to and leaves the closing to its caller. The
  // panel itself is still up, which is why the confirm button can be clicked next.
  EXPECT_FALSE(customers->handleBack());
  customers->confirmButton().clicked();
  std::optional<CustomerSelectionResult> result = test::runToCompletion(std::move(picked));
  ASSERT_TRUE(result);
  // The result carries the edited address, not the one passed in when the panel opened.
  EXPECT_EQ(result->address->reference, "Casa amarela");
}

// The address form of the customer panel, for a new address and for the
// one on file, each opened with the pointer: the postal code typed at once,
// key by key, lands in "CEP". (Seven digits: the eighth would look it up.)
TEST_F(SelectionPanelsTest, TheAddressFormOpensOnThePostalCode) {
  Task<std::optional<CustomerSelectionResult>> picked = showCustomerOnFile();
  auto* customers = panel<CustomerSelectionPanel>();
  ASSERT_NE(customers, nullptr);
  ASSERT_EQ(customers->step(), CustomerSelectionStep::details);
  // The typed keys go to the window, not to a chosen field, so the window needs the keyboard focus
  // first; where the keys land is what the test measures.
  test::giveKeyboardFocus(*window_);
  // The button is held as a function so that it is fetched when its turn comes: the second opening
  // runs after the first has already shown the form and left it again.
  struct Opening {
    const char* what;
    std::function<Gtk::Button*()> button;
    const char* street;  // the street the form shows, untouched by the typing
  };
  const std::vector<Opening> openings{
      {"new_address", [customers] { return customers->addAddressButton(); }, ""},
      {"address_on_file", [customers] { return &customers->addressCards().front()->editButton(); },
       "Rua Treze de Maio"},
  };
  for (const Opening& opening : openings) {
    SCOPED_TRACE(opening.what);
    Gtk::Button* button = opening.button();
    ASSERT_NE(button, nullptr);
    // Presses the middle of the button with the pointer instead of emitting clicked(), because a
    // real press also moves the focus, and the form has to take it from there.
    pointAt(*button, button->get_allocated_width() / 2, button->get_allocated_height() / 2, true);
    AddressDialog* form = customers->addressDialog();
    ASSERT_NE(form, nullptr);
    test::typeKeys(*window_, "1301000");
    settle();
    // Seven digits give "13010-00": the field puts the hyphen after the fifth digit and leaves the
    // last group one digit short.
    EXPECT_EQ(form->zipCodeField().text(), "13010-00");
    // The street shows whether keys strayed: it stays empty for the new address and keeps the
    // stored name for the one on file.
    EXPECT_EQ(form->streetField().text(), opening.street);
    screenshot(std::string("selection_address_typed_at_once_") + opening.what);
    // Steps back to the details so that the next opening finds its button there.
    ASSERT_TRUE(customers->handleBack());
    settle();
    ASSERT_EQ(customers->step(), CustomerSelectionStep::details);
  }
  // Closing from the host, with nothing confirmed, must still finish the task, with no result.
  host_->closeTop();
  EXPECT_EQ(test::runToCompletion(std::move(picked)), std::nullopt);
}

// "Novo Cliente" pressed with the pointer in an order's customer panel: the
// form opens on "Nome", so a name typed at once lands there and not in
// "Telefone" (the panel's stack moves the focus one field on as it shows the
// form).
TEST_F(SelectionPanelsTest, TheNewCustomerFormOpensOnTheName) {
  // Without an initial customer or phone the panel does not start on the form, so the button has
  // to be pressed to get there.
  Task<std::optional<CustomerSelectionResult>> picked =
      CustomerSelectionPanel::show(page_, container_, CustomerSelectionPanel::Options{});
  settle();
  auto* customers = panel<CustomerSelectionPanel>();
  ASSERT_NE(customers, nullptr);
  test::giveKeyboardFocus(*window_);
  Gtk::Button& create = customers->newCustomerButton();
  pointAt(create, create.get_allocated_width() / 2, create.get_allocated_height() / 2, true);
  ASSERT_EQ(customers->step(), CustomerSelectionStep::form);
  CustomerDialog* dialog = customers->customerDialog();
  ASSERT_NE(dialog, nullptr);
  // Checked before typing, so a failure tells a wrong focus apart from keys that were lost.
  EXPECT_TRUE(dialog->nameField().entry().has_focus());
  test::typeKeys(*window_, "Bruno");
  settle();
  EXPECT_EQ(dialog->nameField().text(), "Bruno");
  // An empty phone proves that none of the letters went to the neighbouring field.
  EXPECT_EQ(dialog->phoneField().text(), "");
  screenshot("selection_new_customer_typed_at_once");
  host_->closeTop();
  EXPECT_EQ(test::runToCompletion(std::move(picked)), std::nullopt);
}

// A phone in the options makes the panel open straight on the form, with the number filled in and
// the name left empty.
TEST_F(SelectionPanelsTest, ANewCustomerFromAPhoneIsSavedAndGivenBack) {
  Task<std::optional<CustomerSelectionResult>> picked = CustomerSelectionPanel::show(
      page_, container_, CustomerSelectionPanel::Options{.newCustomerPhone = "11912345678"});
  settle();
  auto* customers = panel<CustomerSelectionPanel>();
  ASSERT_NE(customers, nullptr);
  ASSERT_EQ(customers->step(), CustomerSelectionStep::form);
  ASSERT_NE(customers->customerDialog(), nullptr);
  EXPECT_EQ(customers->customerDialog()->nameField().text(), "");
  // Only asks that something is there, so the test does not depend on how the field formats the
  // number.
  EXPECT_FALSE(customers->customerDialog()->phoneField().text().empty());
  customers->customerDialog()->nameField().entry().set_text("Bruno Lima");
  // Saved: without an address asked for, the new customer is the result.
  customers->customerDialog()->save();
  std::optional<CustomerSelectionResult> result =
      test::runToCompletion(std::move(picked), test::kHangGuard, &time_);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->customer.name, "Bruno Lima");
  EXPECT_EQ(result->customer.salesChannel, "pdv");
  EXPECT_EQ(result->customer.tenantId, test::kTenant);
  // The test supplies no id; it checks the length of the one the customer came back with and then
  // uses it as the key to find the record in the store.
  EXPECT_EQ(result->customer.id.size(), 36u);
  EXPECT_EQ(result->address, std::nullopt);
  EXPECT_NE(registry_->customers.getById(result->customer.id), nullptr);
}

// Follows one price through three states: the standard fee because Mooca matches no place, then
// the fee of the chosen place, then a typed value. Each state replaces the price of the one
// before.
TEST_F(SelectionPanelsTest, TheNeighbourhoodFixStoresThePlaceAndPricesIt) {
  StoreModel store;
  store.id = test::kStore;
  store.tenantId = test::kTenant;
  store.name = "Loja";
  registry_->stores.upsert(store);
  FreightModel freight;
  freight.id = "fee-1";
  freight.tenantId = test::kTenant;
  freight.name = "Bairros";
  freight.isActive = true;
  // This is what the fallback uses: the 40 and 60 come back below as "40 - 60 min".
  freight.standard = FreightStandard{900, FreightTime{40, 60}};
  FreightAvailability availability;
  // The store and the sales channel are the same as the customer's, so the freight is on offer for
  // this order.
  availability.id = "av";
  availability.storeId = test::kStore;
  availability.salesChannels = {"pdv"};
  availability.isActive = true;
  freight.availabilities = {availability};
  // Two places with different prices, so the 500 expected later can only come from Bela Vista and
  // not from Jardim Paulista's 600 or the standard 900.
  for (auto [id, name, cents] :
       {std::tuple{"p-bela", "Bela Vista", 500}, std::tuple{"p-jardim", "Jardim Paulista", 600}}) {
    FreightPlace place;
    place.id = id;
    place.name = name;
    place.priceCents = cents;
    place.time = FreightTime{20, 35};
    freight.places.push_back(place);
  }
  registry_->freights.upsert(freight);
  registry_->customers.upsert(spCustomer());
  notify(ResourceType::freights);

  Task<std::optional<FreightSelectionResult>> picked = FreightSelectionPanel::show(
      page_, container_,
      FreightSelectionPanel::Options{.orderFreight = std::nullopt,
                                     .customer = spCustomer(),
                                     .address = spCustomer().addresses.front(),
                                     .currentFreightId = std::string("fee-1")});
  // The panel may not exist yet, and when it does it may not have reached the details, so the
  // lookup sits inside the condition and is repeated until both hold.
  ASSERT_TRUE(test::pumpUntil(
      [&] {
        auto* p = panel<FreightSelectionPanel>();
        return p != nullptr && p->step() == FreightSelectionStep::details;
      },
      test::kHangGuard, &time_));
  auto* freights = panel<FreightSelectionPanel>();
  ASSERT_TRUE(freights->calculation());
  // The address says Mooca and neither place does, so the freight still gets a price, but the
  // status records that it is the standard one.
  EXPECT_EQ(freights->calculation()->status, FreightPriceStatus::usedStandardFallback);
  ASSERT_NE(freights->neighborhoodEntry(), nullptr) << "the fix is offered";
  // Lower-case "jard" finds "Jardim Paulista", so the match ignores case, and Bela Vista is
  // filtered out.
  EXPECT_EQ(freights->neighborhoodSuggestions("jard"), std::vector<std::string>{"Jardim Paulista"});
  EXPECT_EQ(freights->timeText(), "40 - 60 min");
  screenshot("selection_freight_fix");

  // One call does two things: it prices the order again from the chosen place and writes that
  // place to the customer on file.
  freights->chooseNeighborhood("Bela Vista");
  settle();
  ASSERT_TRUE(freights->calculation());
  EXPECT_EQ(freights->calculation()->status, FreightPriceStatus::available);
  EXPECT_EQ(freights->calculation()->priceCents, 500);
  // The entry is gone once a place matches, so a pointer to it must not be kept across the choice.
  EXPECT_EQ(freights->neighborhoodEntry(), nullptr);
  const auto stored = registry_->customers.getById("cust-1");
  // Both the place's id and its name are stored, while the reference stays as it was: the fix
  // replaces only the neighbourhood part of the address.
  EXPECT_EQ(stored->addresses.front().placeId, "p-bela");
  EXPECT_EQ(stored->addresses.front().neighborhood, "Bela Vista");
  EXPECT_EQ(stored->addresses.front().reference, "Portão azul");

  // A typed value: "Aplicar" only while the text reads as one.
  freights->changeValueButton()->clicked();
  settle();
  ASSERT_NE(freights->manualField(), nullptr);
  // With the field still empty, neither button works. Confirm is blocked too, so a half-typed
  // value cannot leave the panel; the value has to be applied first.
  EXPECT_FALSE(freights->applyButton()->get_sensitive());
  EXPECT_FALSE(freights->confirmButton().get_sensitive());
  // The last two digits typed are the cents: 1250 reads "12,50" and comes back as 1250 in
  // priceCents.
  test::typeKeysInto(freights->manualField()->entry(), "1250");
  settle();
  EXPECT_EQ(freights->manualField()->text(), "12,50") << "typed key by key";
  EXPECT_TRUE(freights->applyButton()->get_sensitive());
  freights->applyButton()->clicked();
  settle();
  EXPECT_TRUE(freights->calculation()->isManual);
  freights->confirmButton().clicked();
  std::optional<FreightSelectionResult> result = test::runToCompletion(std::move(picked));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->priceCents, 1250);
  // A typed value replaces the price only. The time is still that of Bela Vista, 20 to 35, not the
  // standard 40 to 60.
  EXPECT_EQ(result->time, (FreightTime{20, 35}));
  ASSERT_TRUE(result->address) << "the address changed in the panel";
  EXPECT_EQ(result->address->placeId, "p-bela");
}

TEST_F(SelectionPanelsTest, CourierRowsNoneAndTheEmptyList) {
  // An inactive courier is the only record, so the store is not empty and yet the panel must show
  // its empty state.
  registry_->couriers.upsert(spCourier("c-off", "Inativo", false));
  notify(ResourceType::couriers);
  Task<std::optional<CourierSelectionResult>> first =
      CourierSelectionPanel::show(page_, container_, std::nullopt);
  ASSERT_TRUE(test::pumpUntil(
      [&] {
        auto* p = panel<CourierSelectionPanel>();
        return p != nullptr && !p->stateTexts().empty();
      },
      test::kHangGuard, &time_));
  auto* couriers = panel<CourierSelectionPanel>();
  EXPECT_EQ(couriers->stateTexts(),
            (std::vector<std::string>{"Nenhum entregador cadastrado",
                                      "Cadastre entregadores no painel administrativo"}));
  EXPECT_TRUE(couriers->rows().empty()) << "no Nenhum row without couriers";

  // Couriers arrive while the panel is open.
  registry_->couriers.upsert(spCourier("c-1", "Paulo", true));
  // A courier without a name still gets a row; its avatar falls back to "?".
  registry_->couriers.upsert(spCourier("c-2", "", true));
  notify(ResourceType::couriers);
  // Three rows: Nenhum and the two active couriers. The inactive c-off is not counted.
  ASSERT_TRUE(
      test::pumpUntil([&] { return couriers->rows().size() == 3; }, test::kHangGuard, &time_));
  EXPECT_TRUE(couriers->rows().at(0)->selected()) << "Nenhum, without a courier id";
  std::vector<std::string> letters;
  for (CourierPickRow* row : couriers->rows()) {
    letters.push_back(row->avatarText());
  }
  EXPECT_EQ(letters, (std::vector<std::string>{"N", "P", "?"}));
  screenshot("selection_couriers");
  // Picking Nenhum gives a result with cleared set and no courier, so the order can tell "remove
  // the courier" from getting no result at all.
  couriers->rows().at(0)->clicked();
  std::optional<CourierSelectionResult> cleared = test::runToCompletion(std::move(first));
  ASSERT_TRUE(cleared);
  EXPECT_TRUE(cleared->cleared);
  EXPECT_EQ(cleared->courier, std::nullopt);
  settle();

  // An id no active courier has: no row is marked, not even Nenhum.
  Task<std::optional<CourierSelectionResult>> second =
      CourierSelectionPanel::show(page_, container_, std::string("c-off"));
  ASSERT_TRUE(test::pumpUntil(
      [&] {
        // Looks the panel up again, since the old pointer belongs to the first opening, which has
        // finished.
        couriers = panel<CourierSelectionPanel>();
        return couriers != nullptr && couriers->rows().size() == 3;
      },
      test::kHangGuard, &time_));
  // The order's courier c-off is inactive and has no row. Marking Nenhum would wrongly say that
  // the order has no courier.
  for (CourierPickRow* row : couriers->rows()) {
    EXPECT_FALSE(row->selected()) << row->name();
  }
  // Row 0 is Nenhum, so index 1 is the first courier, Paulo with id c-1.
  couriers->rows().at(1)->clicked();
  std::optional<CourierSelectionResult> chosen = test::runToCompletion(std::move(second));
  ASSERT_TRUE(chosen && chosen->courier);
  EXPECT_FALSE(chosen->cleared);
  EXPECT_EQ(chosen->courier->id, "c-1");
}

TEST_F(SelectionPanelsTest, SummaryCardsAndTheMapRoute) {
  // The callbacks capture these two by reference. They are declared before the cards and so
  // outlive them.
  std::vector<std::string> opened;
  int taps = 0;
  CustomerCardOptions base;
  base.phone = "11987654321";
  base.address = spAddress("a", "Rua Treze de Maio", "Bela Vista");
  base.onTap = [&] { ++taps; };
  base.openRoute = [&](const std::string& uri) { opened.push_back(uri); };
  base.mapBase = "https://www.google.com";

  CustomerCardOptions unnamed = base;
  unnamed.name = "";
  // Required adds the " *" to the empty card's text, and the tap still works there, since that is
  // how a customer gets chosen.
  unnamed.required = true;
  CustomerCard empty(unnamed);
  EXPECT_FALSE(empty.filled()) << "an empty name shows the empty card";
  EXPECT_EQ(empty.valueLabel().get_text(), "Selecionar cliente *");
  empty.tap();
  EXPECT_EQ(taps, 1);

  CustomerCardOptions named = base;
  named.name = "Ana Souza";
  named.onRemove = [] {};
  CustomerCard card(named);
  ASSERT_TRUE(card.filled());
  ASSERT_NE(card.routeButton(), nullptr);
  EXPECT_EQ(card.routeButton()->get_tooltip_text(), "Abrir rota no mapa");
  card.routeButton()->clicked();
  // Dropping the latitude alone is enough to make the pin unusable: the longitude is still set,
  // but the route falls back to searching by address. The first card was built and clicked before
  // this change.
  named.address->latitude.reset();
  named.address->reference = "";
  CustomerCard noPin(named);
  noPin.routeButton()->clicked();
  // One entry for each route button clicked, in that order: the pin first, the address second.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://www.google.com/maps/search/?api=1&query=-23.5613,-46.6475");
  // The address is percent-encoded as UTF-8: a space becomes %20, a comma %2C, and the ã of São
  // its two bytes %C3%A3. The text ends with the city, without the state.
  EXPECT_TRUE(
      opened[1].ends_with("query=Rua%20Treze%20de%20Maio%2C%20840%2C%20Bela%20Vista%2C%20"
                          "S%C3%A3o%20Paulo"))
      << opened[1];
  EXPECT_EQ(noPin.referenceLabel(), nullptr) << "no Ref.: line for an empty reference";

  CustomerCardOptions delivery = named;
  delivery.address.reset();
  // The warning needs both a missing address and an order that requires one; turning the
  // requirement off below removes it though the address is still missing.
  delivery.requiresAddress = true;
  CustomerCard warned(delivery);
  ASSERT_NE(warned.warningLabel(), nullptr);
  EXPECT_EQ(warned.warningLabel()->get_text(), "Selecione um endereço");
  delivery.requiresAddress = false;
  EXPECT_EQ(CustomerCard(delivery).warningLabel(), nullptr);

  FreightCard freight(std::string("Entrega"), 0, nullptr, nullptr);
  // A freight of zero is still a chosen freight, so the card shows a price. The space after R$ is
  // a no-break space, and an ordinary one would fail the comparison.
  EXPECT_EQ(freight.priceLabel()->get_text(), "R$\u00A00,00");
  // Passing no remove action leaves the button out altogether.
  EXPECT_EQ(freight.removeButton(), nullptr);
  // The name decides whether the card is filled: the same zero price without a name gives the
  // empty card.
  EXPECT_FALSE(FreightCard(std::nullopt, 0, nullptr, nullptr).filled());
  CourierCard courier(std::string("Paulo"), nullptr, nullptr);
  EXPECT_EQ(courier.removeButton(), nullptr);
  courier.tap();  // no tap action: nothing happens
  EXPECT_EQ(CourierCard(std::nullopt, nullptr, nullptr).valueLabel().get_text(),
            "Selecionar entregador");

  // The cards so far were checked without being shown; the style is set up now because these go
  // into a window for the screenshot.
  ensureEditorStyle(container_);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 8);
  column.set_border_width(16);
  column.pack_start(*Gtk::make_managed<CustomerCard>(base), Gtk::PACK_SHRINK);
  column.pack_start(*Gtk::make_managed<CustomerCard>(named), Gtk::PACK_SHRINK);
  // By now delivery no longer requires an address, so this card is drawn without one and without
  // the warning.
  column.pack_start(*Gtk::make_managed<CustomerCard>(delivery), Gtk::PACK_SHRINK);
  column.pack_start(*Gtk::make_managed<FreightCard>(
                        std::string("Entrega por distância"), 1250, [] {}, [] {}),
                    Gtk::PACK_SHRINK);
  column.pack_start(*Gtk::make_managed<CourierCard>(
                        std::string("Paulo Souza"), [] {}, [] {}),
                    Gtk::PACK_SHRINK);
  showInWindow(column, 420, 520);
  screenshot("selection_cards");
}

TEST_F(SelectionPanelsTest, CustomerPhonesReadInThePhoneFormat) {
  CustomerModel mobile = spCustomer();
  // The number on the order with 55 in front: 5511987654321 must read "(11) 98765-4321", exactly
  // like 11987654321. That is why this text is expected twice.
  mobile.phone = "5511987654321";
  CustomerModel landline = spCustomer();
  // spCustomer() returns the same id and name each time, so the other customers are given their
  // own.
  landline.id = "cust-2";
  landline.name = "Bruno Lima";
  landline.phone = "1133334444";
  CustomerModel tollFree = spCustomer();
  tollFree.id = "cust-3";
  tollFree.name = "Central";
  tollFree.phone = "0800 555 0101";
  CustomerCardOptions onOrder;
  onOrder.name = "Ana Souza";
  onOrder.phone = "11987654321";

  ensureEditorStyle(container_);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 8);
  column.set_border_width(16);
  column.pack_start(*Gtk::make_managed<CustomerCard>(onOrder), Gtk::PACK_SHRINK);
  column.pack_start(*Gtk::make_managed<CustomerListTile>(landline, false, [] {}), Gtk::PACK_SHRINK);
  column.pack_start(*Gtk::make_managed<CustomerListTile>(tollFree, false, [] {}), Gtk::PACK_SHRINK);
  column.pack_start(*Gtk::make_managed<CustomerInfoHeader>(
                        mobile, [] {}, [] {}),
                    Gtk::PACK_SHRINK);
  showInWindow(column, 420, 420);
  // Collects the texts of the whole column, so the checks cover the card, the tiles and the header
  // together.
  const std::vector<std::string> shown = texts(column);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "(11) 98765-4321"), 2)
      << "the order's customer card and the chosen customer's header";
  EXPECT_TRUE(contains(shown, "(11) 3333-4444")) << "a landline keeps its 4-4 split";
  EXPECT_TRUE(contains(shown, "0800 555 0101")) << "a toll-free number is shown as written";
  // The stored digits must not turn up anywhere, which would catch a widget that shows the number
  // both formatted and raw.
  for (const char* raw : {"11987654321", "5511987654321", "1133334444"}) {
    EXPECT_FALSE(contains(shown, raw)) << raw;
  }
  screenshot("selection_customer_phones");
}

// The checkout's Cliente, Frete and Entregador rows from the keyboard: each
// is a button read as its caption and what it shows, Tab goes from one to
// the next (and through a row's own buttons), Enter or Space opens it.
TEST_F(SelectionPanelsTest, SummaryRowsAreButtonsReadAsWhatTheyShow) {
  ensureEditorStyle(container_);
  std::vector<std::string> opened;
  CustomerCardOptions customer;
  customer.name = "Ana Souza";
  customer.phone = "11987654321";
  customer.onTap = [&] { opened.emplace_back("cliente"); };
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 8);
  auto* customerCard = Gtk::make_managed<CustomerCard>(customer);
  // No remove action here or on the courier, so each of these rows is a single button.
  auto* freight = Gtk::make_managed<FreightCard>(std::string("Entrega por distância"), 1250,
                                                 [&] { opened.emplace_back("frete"); }, nullptr);
  auto* courier = Gtk::make_managed<CourierCard>(std::string("Paulo Souza"),
                                                 [&] { opened.emplace_back("entregador"); }, nullptr);
  column.pack_start(*customerCard, Gtk::PACK_SHRINK);
  column.pack_start(*freight, Gtk::PACK_SHRINK);
  column.pack_start(*courier, Gtk::PACK_SHRINK);
  showInWindow(column, 420, 520);
  test::giveKeyboardFocus(*window_);
  // The element type is spelled out because the three pointers have different types, from which no
  // common one would be deduced.
  for (Gtk::Widget* card : std::initializer_list<Gtk::Widget*>{customerCard, freight, courier}) {
    EXPECT_EQ(test::accessibleRole(*card), "push button");
    EXPECT_TRUE(card->get_can_focus());
  }
  const std::string customerReading = test::accessibleName(*customerCard);
  // Finding the text at position 0 means the reading starts with the caption and the name; the
  // phone may follow anywhere after them.
  EXPECT_EQ(customerReading.rfind("Cliente: Ana Souza", 0), 0U) << customerReading;
  EXPECT_NE(customerReading.find("(11) 98765-4321"), std::string::npos) << customerReading;
  EXPECT_NE(test::accessibleName(*freight).find("Entrega por distância"), std::string::npos)
      << test::accessibleName(*freight);
  EXPECT_NE(test::accessibleName(*courier).find("Paulo Souza"), std::string::npos)
      << test::accessibleName(*courier);

  customerCard->grab_focus();
  test::pressKey(*window_, GDK_KEY_Return);
  settle();
  Gtk::Widget* stop = customerCard;
  // The number of Tabs depends on the buttons inside the customer row, so it is not fixed. The
  // limit of six ends the loop if the focus never arrives, and the assertion after it then fails.
  for (int i = 0; i < 6 && test::focusIn(*window_) != freight; ++i) {
    test::pressKey(*window_, GDK_KEY_Tab);
    settle();
    stop = test::focusIn(*window_);
  }
  ASSERT_EQ(stop, freight) << "Tab reaches the freight row";
  test::pressKey(*window_, GDK_KEY_space);
  settle();
  // Focus is set directly this time, since moving by Tab has been shown already; this part is
  // about the keypad's Enter.
  courier->grab_focus();
  test::pressKey(*window_, GDK_KEY_KP_Enter);
  settle();
  // Return, Space and the keypad's Enter each open their own row exactly once; a key handled twice
  // would add an entry.
  EXPECT_EQ(opened, (std::vector<std::string>{"cliente", "frete", "entregador"}));
}

}  // namespace
}  // namespace selection_panels_test
}  // namespace pdv
