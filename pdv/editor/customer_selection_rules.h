#pragma once
// The customer, freight and courier pickers' small rules that have no
// widgets: the panel's steps, what a tap or a save selects, the avatar
// letter and the map route of an address.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/customer/customer_address.h"
#include "core/models/customer/customer_model.h"

namespace pdv {

enum class CustomerSelectionStep { list, details, form, addressForm, editAddressForm };

// "_Step.list", …
std::string customerSelectionStepName(CustomerSelectionStep step);

// Details with an initial customer, the form when a new customer's name or
// phone is given, else the list.
CustomerSelectionStep initialCustomerSelectionStep(bool hasInitialCustomer,
                                                   const std::optional<std::string>& newName,
                                                   const std::optional<std::string>& newPhone);

// "Novo Cliente", "Editar Cliente", "Novo Endereço", "Editar Endereço" or
// "Selecionar Cliente".
std::string customerSelectionTitle(CustomerSelectionStep step, bool editingCustomer);

bool customerSelectionConfirmable(bool hasCustomer, bool hasAddress, bool requiresAddress);

// The address a tap on a customer selects when an address is asked for:
// the only one, else none.
std::optional<CustomerAddress> addressChosenWithCustomer(const CustomerModel& customer);

// The customer's addresses with `address` put in: replacing the entry of the
// same id, or appended with a new id from `newId` when none has it. Gives
// the list and the address as stored.
struct AddressUpsert {
  std::vector<CustomerAddress> addresses;
  CustomerAddress saved;
};
AddressUpsert upsertCustomerAddress(const std::vector<CustomerAddress>& addresses,
                                    CustomerAddress address,
                                    const std::function<std::string()>& newId);

// The selected address after `saved` was stored: the only address of the
// customer, else the saved version when it is the one selected, else the
// selection as it was.
std::optional<CustomerAddress> selectedAddressAfterSave(
    const std::vector<CustomerAddress>& addresses, const std::optional<CustomerAddress>& selected,
    const CustomerAddress& saved);

// The first letter of a name in upper case; "?" for an empty name.
std::string avatarLetter(std::string_view name);

// "<base>/maps/search/?api=1&query=<query>": the address's latitude and
// longitude joined by "," when it has both (shortest decimal forms), else
// its one-line form percent-encoded. None unless `base` is an https address.
std::optional<std::string> customerRouteUri(std::string_view base, const CustomerAddress& address);

}  // namespace pdv
