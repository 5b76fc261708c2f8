/*
 * Stateless functions decide which step the customer panel opens on, how it is titled, when it may
 * confirm and which address ends up selected. A save takes two calls: upsertCustomerAddress gives
 * the new list and the stored address, and selectedAddressAfterSave needs both to settle the
 * selection. The rest derives an avatar letter and a map link from plain values.
 */
#include "pdv/editor/customer_selection_rules.h"

#include <glib.h>

#include "core/utils/text_utils.h"

namespace pdv {

std::string customerSelectionStepName(CustomerSelectionStep step) {
  switch (step) {
    case CustomerSelectionStep::list:
      return "_Step.list";
    case CustomerSelectionStep::details:
      return "_Step.details";
    case CustomerSelectionStep::form:
      return "_Step.form";
    case CustomerSelectionStep::addressForm:
      return "_Step.addressForm";
    case CustomerSelectionStep::editAddressForm:
      break;
  }
  return "_Step.editAddressForm";
}

CustomerSelectionStep initialCustomerSelectionStep(bool hasInitialCustomer,
                                                   const std::optional<std::string>& newName,
                                                   const std::optional<std::string>& newPhone) {
  if (hasInitialCustomer) {
    return CustomerSelectionStep::details;
  }
  // Presence is what counts: an empty string given as name or phone still opens the form.
  if (newName || newPhone) {
    return CustomerSelectionStep::form;
  }
  return CustomerSelectionStep::list;
}

std::string customerSelectionTitle(CustomerSelectionStep step, bool editingCustomer) {
  switch (step) {
    case CustomerSelectionStep::form:
      return editingCustomer ? "Editar Cliente" : "Novo Cliente";
    case CustomerSelectionStep::editAddressForm:
      return "Editar Endereço";
    case CustomerSelectionStep::addressForm:
      return "Novo Endereço";
    case CustomerSelectionStep::list:
    case CustomerSelectionStep::details:
      break;
  }
  return "Selecionar Cliente";
}

bool customerSelectionConfirmable(bool hasCustomer, bool hasAddress, bool requiresAddress) {
  return hasCustomer && (!requiresAddress || hasAddress);
}

std::optional<CustomerAddress> addressChosenWithCustomer(const CustomerModel& customer) {
  if (customer.addresses.size() == 1) {
    return customer.addresses.front();
  }
  return std::nullopt;
}

AddressUpsert upsertCustomerAddress(const std::vector<CustomerAddress>& addresses,
                                    CustomerAddress address,
                                    const std::function<std::string()>& newId) {
  AddressUpsert out{addresses, address};
  for (CustomerAddress& entry : out.addresses) {
    // An address without an id never matches, so it cannot overwrite an entry whose id is empty
    // too.
    if (!address.id.empty() && entry.id == address.id) {
      entry = address;
      return out;
    }
  }
  // The id is set on saved before the append, so the list entry and the returned address carry the
  // same one. An id that matched no entry is replaced as well.
  out.saved.id = newId();
  out.addresses.push_back(out.saved);
  return out;
}

std::optional<CustomerAddress> selectedAddressAfterSave(
    const std::vector<CustomerAddress>& addresses, const std::optional<CustomerAddress>& selected,
    const CustomerAddress& saved) {
  if (addresses.size() == 1) {
    return addresses.front();
  }
  if (selected && selected->id == saved.id) {
    return saved;
  }
  return selected;
}

std::string avatarLetter(std::string_view name) {
  // g_utf8_get_char needs valid UTF-8, so invalid bytes give "?" just as an empty name does. The
  // length is passed because a string_view need not end in a null.
  if (name.empty() || !g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) {
    return "?";
  }
  const gunichar first = g_unichar_toupper(g_utf8_get_char(name.data()));
  std::string out;
  appendUtf8(out, static_cast<char32_t>(first));
  return out;
}

std::optional<std::string> customerRouteUri(std::string_view base, const CustomerAddress& address) {
  const std::string baseText(base);
  char* scheme = g_uri_parse_scheme(baseText.c_str());
  const bool https = scheme != nullptr && std::string_view(scheme) == "https";
  g_free(scheme);
  if (!https) {
    return std::nullopt;
  }
  std::string query;
  if (address.latitude && address.longitude) {
    query = realToText(*address.latitude) + "," + realToText(*address.longitude);
  } else {
    const std::string line = address.formatted();
    // With FALSE, letters outside ASCII are escaped too: "São José" becomes
    // "S%C3%A3o%20Jos%C3%A9".
    char* escaped = g_uri_escape_string(line.c_str(), nullptr, FALSE);
    query = escaped != nullptr ? escaped : "";
    g_free(escaped);
  }
  std::string trimmed = baseText;
  // Without this, a base ending in a slash would give a double slash before "maps".
  while (!trimmed.empty() && trimmed.back() == '/') {
    trimmed.pop_back();
  }
  return trimmed + "/maps/search/?api=1&query=" + query;
}

}  // namespace pdv
