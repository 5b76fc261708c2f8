#pragma once
// The address form's rules without its widgets: field checks, the store's
// named delivery places, matching a looked-up neighbourhood against them and
// building the address handed back.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/catalog/freight_model.h"
#include "core/models/customer/customer_address.h"
#include "pdv/forms/address_pin.h"
#include "pdv/location/place_match.h"

namespace pdv {

// What the eight fields hold, as typed.
struct AddressFormFields {
  std::string zipCode;
  std::string street;
  std::string number;
  std::string complement;
  std::string reference;
  std::string neighborhood;  // the neighbourhood text that is validated and saved
  std::string city;
  std::string state;
};

// Nothing when valid, else the message shown under the field.
struct AddressFormErrors {
  std::optional<std::string> zipCode;
  std::optional<std::string> street;
  std::optional<std::string> neighborhood;
  std::optional<std::string> city;
  std::optional<std::string> state;

  bool any() const { return zipCode || street || neighborhood || city || state; }
};

AddressFormErrors validateAddressForm(const AddressFormFields& fields);

// The store's named delivery places: names once each, sorted by their bytes.
struct AvailablePlaces {
  std::vector<std::string> names;
  std::map<std::string, std::string> idByName;  // a shared name keeps the last id met
  std::map<std::string, std::string> nameById;

  bool empty() const { return names.empty(); }
  static AvailablePlaces fromFreights(const std::vector<FreightModel>& freights);
};

// The place selected when the form opens: the one the address names by id,
// else one whose trimmed lower-case name equals the stored neighbourhood's.
// `neighborhoodFromPlace` says the neighbourhood text becomes that name.
struct InitialPlace {
  std::optional<std::string> selected;
  bool neighborhoodFromPlace = false;
};
InitialPlace initialPlace(const AvailablePlaces& places,
                          const std::optional<CustomerAddress>& address);

// The type-ahead's options: every name for an empty text, otherwise those
// whose normalised form contains the normalised text, in sorted order.
std::vector<std::string> neighborhoodOptions(const AvailablePlaces& places, std::string_view text);

// The form's neighbourhood after a postal-code answer named `district`.
struct NeighborhoodMatch {
  std::optional<std::string> selected;
  std::string neighborhood;
  std::vector<std::string> suggestions;
  bool outsideArea = false;
};
NeighborhoodMatch matchLookedUpNeighborhood(std::string_view district,
                                            const AvailablePlaces& places);

// Street and city trimmed, number trimmed (none when empty), postal code as
// its digits (none when empty): what the pin rules compare.
CustomerAddress typedAddress(const AddressFormFields& fields);

// The address handed back (coordinates untouched): a copy of `original`
// with the typed fields, or a new one named "Endereço" with `newId`. With
// places, the place id is the selected place's (none without a selection);
// without places it stays as it was.
CustomerAddress buildSavedAddress(const std::optional<CustomerAddress>& original,
                                  const AddressFormFields& fields, const AvailablePlaces& places,
                                  const std::optional<std::string>& selectedPlace,
                                  const std::string& newId);

// Coordinates after a save's decision.
void applyPinDecision(CustomerAddress& address, PinDecision decision,
                      const std::optional<GeocodeHit>& hit);

// The headings above the suggestion chips.
std::string suggestionHeading(std::size_t count);

inline constexpr const char* kOutsideAreaText =
    "Bairro fora da área de entrega cadastrada. O pedido usará a taxa padrão.";
inline constexpr const char* kPinFoundText = "Localização encontrada pelo endereço (IBGE)";
inline constexpr const char* kPinMissingText =
    "Sem localização: o frete usa o bairro ou a taxa padrão";

}  // namespace pdv
