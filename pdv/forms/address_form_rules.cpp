/*
 * Checks what was typed into an address form, works out which delivery place it refers to and
 * builds the CustomerAddress to store. AvailablePlaces::fromFreights comes first, because the
 * place functions and buildSavedAddress read the lists it makes. A place is handled by name while
 * it is being chosen and turns back into an id in buildSavedAddress. That function leaves
 * coordinates as they were, so a pin decision takes effect only once applyPinDecision runs on its
 * result.
 */
#include "pdv/forms/address_form_rules.h"

#include <glib.h>

#include <algorithm>
#include <set>

#include "core/utils/text_utils.h"
#include "core/validation/zip_code_input.h"
#include "pdv/input/input_masks.h"
#include "pdv/location/place_matcher.h"

namespace pdv {

namespace {

std::string trimmed(std::string_view text) {
  return std::string(trimUnicodeSpace(text));
}

std::optional<std::string> trimmedOrNone(std::string_view text) {
  std::string value = trimmed(text);
  if (value.empty()) {
    return std::nullopt;
  }
  return value;
}

// GLib returns a new buffer that must be released with g_free, hence the copy before returning.
// The length is passed because a string_view need not end in a null byte.
std::string upper(std::string_view text) {
  gchar* up = g_utf8_strup(text.data(), static_cast<gssize>(text.size()));
  std::string out(up);
  g_free(up);
  return out;
}

// Accents survive here, so "São" and "Sao" stay different, unlike with normalizeAddressPart.
std::string lowerTrimmed(std::string_view text) {
  const std::string_view t = trimUnicodeSpace(text);
  gchar* low = g_utf8_strdown(t.data(), static_cast<gssize>(t.size()));
  std::string out(low);
  g_free(low);
  return out;
}

}  // namespace

// No check returns early, so one call reports the errors of all the fields together.
AddressFormErrors validateAddressForm(const AddressFormFields& fields) {
  AddressFormErrors errors;
  if (auto error = ZipCodeInput::dirty(fields.zipCode).error()) {
    errors.zipCode = std::string(validationMessage(*error));
  }
  if (trimmed(fields.street).empty()) {
    errors.street = "Rua é obrigatória";
  }
  if (trimmed(fields.neighborhood).empty()) {
    errors.neighborhood = "Bairro é obrigatório";
  }
  if (trimmed(fields.city).empty()) {
    errors.city = "Cidade é obrigatória";
  }
  const std::string state = trimmed(fields.state);
  // The encoding is checked first because g_utf8_strlen needs valid UTF-8. It counts characters,
  // not bytes, after trimming: " sp " passes, "S" fails.
  if (!g_utf8_validate(state.data(), static_cast<gssize>(state.size()), nullptr) ||
      g_utf8_strlen(state.data(), static_cast<gssize>(state.size())) != 2) {
    errors.state = "UF inválida";
  }
  return errors;
}

AvailablePlaces AvailablePlaces::fromFreights(const std::vector<FreightModel>& freights) {
  AvailablePlaces places;
  std::set<std::string> names;
  for (const auto& freight : freights) {
    for (const auto& place : freight.places) {
      // A place without a name gets no entry in either map, so an address holding its id falls
      // back to the name comparison in initialPlace.
      if (place.name.empty()) {
        continue;
      }
      names.insert(place.name);
      // If ids a and b are both called "Centro", nameById keeps both, so an address stored with
      // either still opens on "Centro".
      places.idByName[place.name] = place.id;
      places.nameById[place.id] = place.name;
    }
  }
  places.names.assign(names.begin(), names.end());
  return places;
}

InitialPlace initialPlace(const AvailablePlaces& places,
                          const std::optional<CustomerAddress>& address) {
  if (places.empty() || !address) {
    return {};
  }
  // The id wins over the stored text, so a renamed place shows its present name. An id that is no
  // longer listed falls through to the text.
  if (address->placeId) {
    if (auto it = places.nameById.find(*address->placeId); it != places.nameById.end()) {
      return {it->second, true};
    }
  }
  const std::string stored = lowerTrimmed(address->neighborhood.value_or(""));
  for (const auto& name : places.names) {
    if (lowerTrimmed(name) == stored) {
      // A stored " CENTRO " selects "Centro", but false leaves the neighbourhood text as it was
      // stored.
      return {name, false};
    }
  }
  return {};
}

std::vector<std::string> neighborhoodOptions(const AvailablePlaces& places, std::string_view text) {
  const std::string needle = normalizeAddressPart(text);
  if (needle.empty()) {
    return places.names;
  }
  std::vector<std::string> options;
  for (const auto& name : places.names) {
    if (normalizeAddressPart(name).find(needle) != std::string::npos) {
      options.push_back(name);
    }
  }
  return options;
}

NeighborhoodMatch matchLookedUpNeighborhood(std::string_view district,
                                            const AvailablePlaces& places) {
  const PlaceMatch match = PlaceMatcher::match(district, places.names);
  NeighborhoodMatch out;
  // Only an exact match selects a place, and the store's spelling then replaces the looked-up one.
  // Anything weaker keeps the district text and offers the candidates without selecting.
  if (match.confidence == PlaceMatchConfidence::exact && match.name) {
    out.selected = match.name;
    out.neighborhood = *match.name;
    return out;
  }
  out.neighborhood = std::string(district);
  out.suggestions = match.candidates;
  out.outsideArea = match.confidence == PlaceMatchConfidence::none;
  return out;
}

// Fills just the four fields that addressPinKey reads; the others keep their defaults.
CustomerAddress typedAddress(const AddressFormFields& fields) {
  CustomerAddress typed;
  typed.street = trimmed(fields.street);
  typed.number = trimmedOrNone(fields.number);
  typed.zipcode = InputMasks::digitsOnly(fields.zipCode);
  typed.city = trimmed(fields.city);
  return typed;
}

CustomerAddress buildSavedAddress(const std::optional<CustomerAddress>& original,
                                  const AddressFormFields& fields, const AvailablePlaces& places,
                                  const std::optional<std::string>& selectedPlace,
                                  const std::string& newId) {
  CustomerAddress address;
  if (original) {
    // Starting from a copy keeps what the form doesn't edit, such as the id, the name and the
    // coordinates.
    address = *original;
  } else {
    address.id = newId;
    address.name = "Endereço";
  }
  address.street = trimmed(fields.street);
  address.number = trimmedOrNone(fields.number);
  address.complement = trimmedOrNone(fields.complement);
  address.reference =
      referenceToSave(original ? original->reference : std::nullopt, fields.reference);
  address.neighborhood = trimmed(fields.neighborhood);
  address.city = trimmed(fields.city);
  address.state = upper(trimmed(fields.state));
  address.zipcode = InputMasks::digitsOnly(fields.zipCode);
  // The old id is dropped before the lookup, so it can't outlive a change of neighbourhood, even
  // when the selected name isn't in idByName.
  if (!places.empty()) {
    address.placeId.reset();
    if (selectedPlace) {
      if (auto it = places.idByName.find(*selectedPlace); it != places.idByName.end()) {
        address.placeId = it->second;
      }
    }
  }
  return address;
}

// A set decision without a hit changes nothing, and neither do keep and none.
void applyPinDecision(CustomerAddress& address, PinDecision decision,
                      const std::optional<GeocodeHit>& hit) {
  if (decision == PinDecision::set && hit) {
    address.latitude = hit->lat;
    address.longitude = hit->lng;
  } else if (decision == PinDecision::clear) {
    address.latitude.reset();
    address.longitude.reset();
    // The pin check falls back to location when latitude or longitude is missing, so leaving it
    // here could bring the old pin back.
    address.location = nullptr;
  }
}

std::string suggestionHeading(std::size_t count) {
  return count == 1 ? "Este bairro está cadastrado como:"
                    : "Mais de um bairro cadastrado combina. Escolha um:";
}

}  // namespace pdv
