// The customer picker's steps, what a tap and a save select, the avatar
// letter and the map route of an address.
#include <gtest/gtest.h>

#include "pdv/editor/customer_selection_rules.h"

namespace pdv {
namespace customer_selection_rules_test {
namespace {

// Only the id and street vary, so two addresses differ just where a test needs them to.
// Neighborhood and coordinates stay unset until the route test fills them.
CustomerAddress csAddress(std::string id, std::string street) {
  CustomerAddress address;
  address.id = std::move(id);
  address.street = std::move(street);
  address.number = "10";
  address.city = "São Paulo";
  address.state = "SP";
  return address;
}

TEST(CustomerSelectionRulesTest, StepsTitlesAndConfirm) {
  EXPECT_EQ(initialCustomerSelectionStep(true, "Ana", std::nullopt),
            CustomerSelectionStep::details);
  // A phone number without a customer goes straight to the form, so the typed digits can start a
  // new customer. With nothing known the list comes first.
  EXPECT_EQ(initialCustomerSelectionStep(false, std::nullopt, "11999"),
            CustomerSelectionStep::form);
  EXPECT_EQ(initialCustomerSelectionStep(false, std::nullopt, std::nullopt),
            CustomerSelectionStep::list);
  EXPECT_EQ(customerSelectionStepName(CustomerSelectionStep::editAddressForm),
            "_Step.editAddressForm");
  EXPECT_EQ(customerSelectionTitle(CustomerSelectionStep::form, false), "Novo Cliente");
  EXPECT_EQ(customerSelectionTitle(CustomerSelectionStep::form, true), "Editar Cliente");
  EXPECT_EQ(customerSelectionTitle(CustomerSelectionStep::details, true), "Selecionar Cliente");
  EXPECT_EQ(customerSelectionTitle(CustomerSelectionStep::addressForm, false), "Novo Endereço");
  // The four cases fit one rule: the first argument is required, and the third blocks confirming
  // unless the second is also true. Thus true, false, true is refused and true, true, true is
  // accepted.
  EXPECT_TRUE(customerSelectionConfirmable(true, false, false));
  EXPECT_FALSE(customerSelectionConfirmable(true, false, true));
  EXPECT_TRUE(customerSelectionConfirmable(true, true, true));
  EXPECT_FALSE(customerSelectionConfirmable(false, true, false));

  CustomerModel customer;
  customer.addresses = {csAddress("a1", "Rua A")};
  // A lone address leaves nothing to choose and is taken with the customer. As soon as there are
  // two, the choice is left to the user.
  EXPECT_EQ(addressChosenWithCustomer(customer)->id, "a1");
  customer.addresses.push_back(csAddress("a2", "Rua B"));
  EXPECT_EQ(addressChosenWithCustomer(customer), std::nullopt);
}

TEST(CustomerSelectionRulesTest, SavingAnAddressReplacesOrAppendsAndKeepsTheSelection) {
  int issued = 0;
  // The counter is captured by reference, so the ids also reveal how often one was requested:
  // "new-2" further down means exactly one request per added address.
  const auto newId = [&issued] { return "new-" + std::to_string(++issued); };
  const std::vector<CustomerAddress> one{csAddress("a1", "Rua A")};

  // The first address of a customer becomes the selection.
  AddressUpsert first = upsertCustomerAddress({}, csAddress("", "Rua A"), newId);
  ASSERT_EQ(first.addresses.size(), 1u);
  EXPECT_EQ(first.saved.id, "new-1");
  EXPECT_EQ(selectedAddressAfterSave(first.addresses, std::nullopt, first.saved)->id, "new-1");

  // A second one is appended and not selected.
  AddressUpsert second = upsertCustomerAddress(one, csAddress("typed-id", "Rua B"), newId);
  ASSERT_EQ(second.addresses.size(), 2u);
  // An id that matches nothing in the list is not kept; "typed-id" is replaced by a freshly issued
  // one.
  EXPECT_EQ(second.addresses.back().id, "new-2");
  EXPECT_EQ(selectedAddressAfterSave(second.addresses, one.front(), second.saved)->id, "a1");
  // Having no earlier selection is not enough to select the saved address. It must also be the
  // only one, as in the first case.
  EXPECT_EQ(selectedAddressAfterSave(second.addresses, std::nullopt, second.saved), std::nullopt);

  // Editing the selected one keeps it selected with its new content.
  std::vector<CustomerAddress> two = second.addresses;
  // The copy keeps the id "a1", and that match makes the save replace the entry instead of
  // appending a third.
  CustomerAddress edited = two.front();
  edited.street = "Rua A, nova";
  AddressUpsert replaced = upsertCustomerAddress(two, edited, newId);
  ASSERT_EQ(replaced.addresses.size(), 2u);
  EXPECT_EQ(replaced.addresses.front().street, "Rua A, nova");
  // The selection passed in still holds the old street. It is matched to the saved address by id,
  // and the new content is returned.
  EXPECT_EQ(selectedAddressAfterSave(replaced.addresses, two.front(), replaced.saved)->street,
            "Rua A, nova");
  EXPECT_EQ(two.front().street, "Rua A") << "the list given is left as it was";
}

TEST(CustomerSelectionRulesTest, AvatarLettersAndMapRoutes) {
  EXPECT_EQ(avatarLetter(""), "?");
  EXPECT_EQ(avatarLetter("ana"), "A");
  // The accented letter takes two bytes in UTF-8, so taking or upper-casing only the first byte
  // would break it.
  EXPECT_EQ(avatarLetter("íris"), "Í");

  CustomerAddress address = csAddress("a1", "Rua Treze de Maio");
  address.neighborhood = "Bela Vista";
  address.latitude = -23.5;
  address.longitude = -46.0;
  // Coordinates win over the written address when both are present.
  EXPECT_EQ(customerRouteUri("https://www.google.com", address),
            "https://www.google.com/maps/search/?api=1&query=-23.5,-46.0");
  // Losing one coordinate is enough to fall back to text, since half a position cannot be mapped.
  // Street, number, neighborhood and city are joined with commas and percent-encoded byte by byte,
  // so "ã" becomes %C3%A3.
  address.latitude.reset();
  EXPECT_EQ(customerRouteUri("https://www.google.com", address),
            "https://www.google.com/maps/search/?api=1&query="
            "Rua%20Treze%20de%20Maio%2C%2010%2C%20Bela%20Vista%2C%20S%C3%A3o%20Paulo");
  // Characters that would end the query or add a parameter stay inside it.
  address.street = "Rua A&query=x#y";
  // A raw "#" would start a fragment and a raw "&" a new parameter, either of which would cut the
  // address short.
  const std::string uri = *customerRouteUri("https://www.google.com", address);
  EXPECT_EQ(uri.find('#'), std::string::npos);
  EXPECT_EQ(uri.find("&query=x"), std::string::npos);
  // Only an https base is opened.
  EXPECT_EQ(customerRouteUri("http://www.google.com", address), std::nullopt);
  // Other schemes and an empty base yield no link at all, so callers have to handle an absent
  // result.
  EXPECT_EQ(customerRouteUri("file:///etc", address), std::nullopt);
  EXPECT_EQ(customerRouteUri("", address), std::nullopt);
}

}  // namespace
}  // namespace customer_selection_rules_test
}  // namespace pdv
