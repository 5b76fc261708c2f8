// The pure rules behind the customer, address and cancellation forms.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/models/json/json_format_error.h"
#include "pdv/forms/address_form_rules.h"
#include "pdv/forms/address_pin.h"
#include "pdv/forms/cancellation_reasons.h"
#include "pdv/forms/customer_form_rules.h"

namespace pdv {
namespace form_rules_test {
namespace {

// Fills the four fields that make up the pin key and leaves the rest at their defaults, so a test
// adds just the field it is about. Number and CEP are optional so that a case can leave them
// absent instead of empty.
CustomerAddress addressAt(std::string street, std::optional<std::string> number,
                          std::optional<std::string> zip, std::string city) {
  CustomerAddress address;
  address.street = std::move(street);
  address.number = std::move(number);
  address.zipcode = std::move(zip);
  address.city = std::move(city);
  return address;
}

// Works on its own copy, so one base address can be pinned several times in a case table and still
// have no point itself.
CustomerAddress pinned(CustomerAddress address, double lat, double lng) {
  address.latitude = lat;
  address.longitude = lng;
  return address;
}

// The point is fixed and lies 0.06 degrees of longitude away from kStore, so a pin taken from it
// cannot be confused with the store's own point. Only the pinnable flag varies between cases.
GeocodeHit hit(bool pinnable) {
  GeocodeHit h;
  h.lat = -22.9;
  h.lng = -47.06;
  h.pinnable = pinnable;
  return h;
}

// Shares its latitude with hit(); longitude alone tells the two points apart.
const GeoPoint kStore{-22.9, -47.0};

TEST(AddressPinTest, KeyIgnoresAccentsCaseBlanksAndTheNonLocatingFields) {
  CustomerAddress a = addressAt(" Rua São João ", "10", "13010-000", "CAMPINAS");
  CustomerAddress b = addressAt("rua sao joao", " 10 ", "13010000", "Campinas");
  b.complement = "Apto 3";
  b.neighborhood = "Centro";
  b.state = "SP";
  b.reference = "portão azul";
  EXPECT_EQ(addressPinKey(a), addressPinKey(b));
  // Spells out the key format: street, number, CEP and city joined by "|", in lower case, without
  // accents, outer blanks or the CEP's hyphen. " Rua São João " thus becomes "rua sao joao" and
  // "13010-000" becomes "13010000".
  EXPECT_EQ(addressPinKey(a), "rua sao joao|10|13010000|campinas");
  // Absent fields still hold their place, so four empty parts leave three separators.
  EXPECT_EQ(addressPinKey(CustomerAddress{}), "|||");
  EXPECT_NE(addressPinKey(a),
            addressPinKey(addressAt("Rua São João", "11", "13010000", "Campinas")));
}

TEST(AddressPinTest, HasPinReadsCoordinatesThenTheStoredLocationAndIgnoresTheStoresOwnPoint) {
  const CustomerAddress base = addressAt("Rua A", "1", std::nullopt, "Campinas");
  CustomerAddress geoJson = base;
  // GeoJSON lists longitude first, so this is latitude -22.9 and longitude -47.06, away from the
  // store.
  geoJson.location =
      boost::json::object{{"type", "Point"}, {"coordinates", boost::json::array{-47.06, -22.9}}};
  CustomerAddress latLng = base;
  // The other accepted shape of a stored location, set to exactly kStore so that the table can
  // expect no pin from it.
  latLng.location = boost::json::object{{"lat", -22.9}, {"lng", -47.0}};
  CustomerAddress onlyLatitude = base;
  onlyLatitude.latitude = -22.9;
  struct Case {
    const char* name;
    CustomerAddress address;
    // Without a store there is nothing to compare with, so the same -22.9, -47.0 that is rejected
    // against kStore counts as a pin.
    std::optional<GeoPoint> store;
    bool expected;
  };
  // A point equal to the store's is treated as no pin, within a small tolerance: -22.90000005 is
  // 5e-8 degrees off and still counts as the store, while -22.91 with -47.06 is clearly elsewhere.
  // A latitude without a longitude is no point, even when no store is given.
  const std::vector<Case> cases{
      {"no point", base, kStore, false},
      {"coordinates, no store", pinned(base, -22.9, -47.0), std::nullopt, true},
      {"coordinates elsewhere", pinned(base, -22.91, -47.06), kStore, true},
      {"coordinates on the store", pinned(base, -22.9, -47.0), kStore, false},
      {"within 1e-7 of the store", pinned(base, -22.90000005, -47.0), kStore, false},
      {"GeoJSON location", geoJson, kStore, true},
      {"lat/lng map on the store", latLng, kStore, false},
      {"half a coordinate pair", onlyLatitude, std::nullopt, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(addressHasPin(c.address, c.store), c.expected) << c.name;
  }
}

TEST(AddressPinTest, DecisionTable) {
  const CustomerAddress place = addressAt("Rua A", "10", "13010000", "Campinas");
  const CustomerAddress moved = addressAt("Rua B", "10", "13010000", "Campinas");
  // The pin sits on the initial address; the typed addresses in the table carry no coordinates, as
  // decidePin looks to the initial one for an existing pin.
  const CustomerAddress pinnedPlace = pinned(place, -22.91, -47.06);
  // A pin on the store counts as unpinned. With the address unchanged, a pinnable hit therefore
  // gives set instead of keep, and no hit gives none instead of clear.
  const CustomerAddress onStore = pinned(place, kStore.lat, kStore.lng);
  struct Case {
    const char* name;
    CustomerAddress initial;
    CustomerAddress typed;
    std::optional<GeocodeHit> hit;
    PinDecision expected;
  };
  // A real pin is kept while the pin key is unchanged, whatever the geocoder found. Once the
  // street moves from "Rua A" to "Rua B" the old point no longer belongs to the address: a
  // pinnable hit replaces it, and a vague or missing hit clears it. With no pin to begin with, a
  // missing hit leaves nothing to do.
  const std::vector<Case> cases{
      {"pinned, unchanged", pinnedPlace, place, hit(true), PinDecision::keep},
      {"pinned, unchanged, no hit", pinnedPlace, place, std::nullopt, PinDecision::keep},
      {"pinned, moved, pinnable hit", pinnedPlace, moved, hit(true), PinDecision::set},
      {"pinned, moved, vague hit", pinnedPlace, moved, hit(false), PinDecision::clear},
      {"pinned, moved, no hit", pinnedPlace, moved, std::nullopt, PinDecision::clear},
      {"unpinned, pinnable hit", place, place, hit(true), PinDecision::set},
      {"unpinned, no hit", place, moved, std::nullopt, PinDecision::none},
      {"on the store, unchanged, pinnable hit", onStore, place, hit(true), PinDecision::set},
      {"on the store, unchanged, no hit", onStore, place, std::nullopt, PinDecision::none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decidePin(c.initial, c.typed, c.hit, kStore), c.expected) << c.name;
  }
}

TEST(AddressPinTest, ReferenceToSaveTellsAClearedReferenceFromNone) {
  EXPECT_EQ(referenceToSave(std::nullopt, "  portão azul "), "portão azul");
  EXPECT_EQ(referenceToSave("antiga", "nova"), "nova");
  // Blank text over a stored reference gives an empty string that is present, not nullopt. That
  // difference is how a save can say that the reference was removed.
  EXPECT_EQ(referenceToSave("antiga", "   "), std::optional<std::string>(""));
  // A stored reference that is itself empty still counts as stored, so the result is "" and not
  // nullopt.
  EXPECT_EQ(referenceToSave(std::string(), ""), std::optional<std::string>(""));
  EXPECT_EQ(referenceToSave(std::nullopt, "  "), std::nullopt);
}

TEST(AddressPinTest, SnapshotKeepsOnlyWhatThePinRulesCompare) {
  CustomerAddress full = pinned(addressAt("Rua A", "1", "13010000", "Campinas"), -22.9, -47.0);
  full.id = "a1";
  full.name = "Casa";
  full.complement = "fundos";
  full.neighborhood = "Centro";
  const CustomerAddress snapshot = snapshotAddress(full);
  // The name is not carried over: "Casa" gives way to "Endereço", the name buildSavedAddress also
  // gives a new address.
  EXPECT_EQ(snapshot.name, "Endereço");
  EXPECT_EQ(snapshot.id, "");
  EXPECT_EQ(snapshot.complement, std::nullopt);
  EXPECT_EQ(snapshot.neighborhood, std::nullopt);
  // Key and coordinates must survive the snapshot, since decidePin compares the first and checks
  // the second for an existing pin.
  EXPECT_EQ(addressPinKey(snapshot), addressPinKey(full));
  EXPECT_EQ(snapshot.latitude, -22.9);
  // No address at all snapshots to an empty one, with the same key as CustomerAddress{}.
  EXPECT_EQ(addressPinKey(snapshotAddress(std::nullopt)), "|||");
}

// Values go by position: CEP, street, number, complement, reference, neighbourhood, city, UF.
// Changing the order of the struct's members would shift them without a compile error, as they are
// all texts.
AddressFormFields validFields() {
  return {"13010-000", "Rua A", "10", "", "", "Centro", "Campinas", "SP"};
}

TEST(AddressFormRulesTest, EachFieldGetsItsOwnMessage) {
  struct Case {
    const char* name;
    std::function<void(AddressFormFields&)> change;
    // Picks the one error that the case checks; messages on other fields are not looked at here.
    std::function<std::optional<std::string>(const AddressFormErrors&)> field;
    std::optional<std::string> message;
  };
  // "1301-000" has seven digits and fails, while an empty CEP passes because the field is
  // optional. " sp" passes since blanks around the UF are ignored, and "SÃ" passes as two
  // characters although it takes three bytes in UTF-8.
  const std::vector<Case> cases{
      {"short CEP", [](auto& f) { f.zipCode = "1301-000"; }, [](auto& e) { return e.zipCode; },
       "CEP inválido"},
      {"CEP without hyphen", [](auto& f) { f.zipCode = "13010000"; },
       [](auto& e) { return e.zipCode; }, std::nullopt},
      {"no CEP", [](auto& f) { f.zipCode = ""; }, [](auto& e) { return e.zipCode; }, std::nullopt},
      {"blank street", [](auto& f) { f.street = "  "; }, [](auto& e) { return e.street; },
       "Rua é obrigatória"},
      {"blank neighbourhood", [](auto& f) { f.neighborhood = " "; },
       [](auto& e) { return e.neighborhood; }, "Bairro é obrigatório"},
      {"blank city", [](auto& f) { f.city = ""; }, [](auto& e) { return e.city; },
       "Cidade é obrigatória"},
      {"UF with blanks", [](auto& f) { f.state = " sp"; }, [](auto& e) { return e.state; },
       std::nullopt},
      {"one-letter UF", [](auto& f) { f.state = "S"; }, [](auto& e) { return e.state; },
       "UF inválida"},
      {"accented two-letter UF counts characters", [](auto& f) { f.state = "SÃ"; },
       [](auto& e) { return e.state; }, std::nullopt},
  };
  // The starting form must be free of errors, otherwise a message found below could not be put
  // down to the case's own change.
  EXPECT_FALSE(validateAddressForm(validFields()).any());
  for (const auto& c : cases) {
    AddressFormFields fields = validFields();
    c.change(fields);
    EXPECT_EQ(c.field(validateAddressForm(fields)), c.message) << c.name;
  }
}

FreightModel freight(std::vector<std::pair<std::string, std::string>> places) {
  FreightModel model;
  for (auto& [id, name] : places) {
    FreightPlace place;
    place.id = id;
    place.name = name;
    model.places.push_back(place);
  }
  return model;
}

TEST(AddressFormRulesTest, PlacesAreNamedOnceSortedAndTheLastIdOfANameWins) {
  // "Centro" comes twice, as p2 and then p4 in a later freight, and p3 has no name. The name is
  // listed once and leads to p4, and the nameless place is left out.
  const auto places =
      AvailablePlaces::fromFreights({freight({{"p1", "Vila Nova"}, {"p2", "Centro"}, {"p3", ""}}),
                                     freight({{"p4", "Centro"}, {"p5", "Cambuí"}})});
  EXPECT_EQ(places.names, (std::vector<std::string>{"Cambuí", "Centro", "Vila Nova"}));
  EXPECT_EQ(places.idByName.at("Centro"), "p4");
  // The overridden id still leads to its name, so an address saved with p2 can still be matched to
  // "Centro".
  EXPECT_EQ(places.nameById.at("p2"), "Centro");
  EXPECT_EQ(places.nameById.count("p3"), 0u);
  EXPECT_TRUE(AvailablePlaces::fromFreights({freight({{"x", ""}})}).empty());
}

TEST(AddressFormRulesTest, InitialPlacePrefersThePlaceIdThenTheStoredName) {
  const auto places =
      AvailablePlaces::fromFreights({freight({{"p1", "Centro"}, {"p2", "Vila Nova"}})});
  CustomerAddress byId;
  // The id and the stored name point to different places on purpose: p2 is "Vila Nova", so the id
  // has to win over "Centro".
  byId.placeId = "p2";
  byId.neighborhood = "Centro";
  EXPECT_EQ(initialPlace(places, byId).selected, "Vila Nova");
  EXPECT_TRUE(initialPlace(places, byId).neighborhoodFromPlace);
  CustomerAddress byName;
  // An id that no place has falls back to the stored name, compared without regard to case or
  // outer blanks. The flag is then false, because the match did not come from the id.
  byName.placeId = "gone";
  byName.neighborhood = "  vila NOVA ";
  EXPECT_EQ(initialPlace(places, byName).selected, "Vila Nova");
  EXPECT_FALSE(initialPlace(places, byName).neighborhoodFromPlace);
  CustomerAddress nowhere;
  nowhere.neighborhood = "Jardim";
  EXPECT_EQ(initialPlace(places, nowhere).selected, std::nullopt);
  EXPECT_EQ(initialPlace(places, std::nullopt).selected, std::nullopt);
}

TEST(AddressFormRulesTest, OptionsMatchNormalisedSubstrings) {
  AvailablePlaces places;
  places.names = {"Cambuí", "Centro", "Jardim São Paulo"};
  // A blank query filters nothing and returns the whole list.
  EXPECT_EQ(neighborhoodOptions(places, "  "), places.names);
  EXPECT_EQ(neighborhoodOptions(places, "CAMBUI"), std::vector<std::string>{"Cambuí"});
  EXPECT_EQ(neighborhoodOptions(places, "sao"), std::vector<std::string>{"Jardim São Paulo"});
  EXPECT_EQ(neighborhoodOptions(places, "c"), (std::vector<std::string>{"Cambuí", "Centro"}));
  EXPECT_TRUE(neighborhoodOptions(places, "xyz").empty());
}

TEST(AddressFormRulesTest, LookedUpDistrictSelectsSuggestsOrFlagsOutsideTheArea) {
  AvailablePlaces places;
  // One name is the beginning of the other, so "Jardim Florest" is one letter longer than the
  // first and one shorter than the second, close to both.
  places.names = {"Jardim Flores", "Jardim Floresta"};
  places.idByName = {{"Jardim Flores", "p1"}, {"Jardim Floresta", "p2"}};

  // The abbreviation "Jd." and the linking word "das" do not stop the match, and the registered
  // spelling replaces the one looked up.
  const auto exact = matchLookedUpNeighborhood("Jd. das Flores", places);
  EXPECT_EQ(exact.selected, "Jardim Flores");
  EXPECT_EQ(exact.neighborhood, "Jardim Flores");
  EXPECT_TRUE(exact.suggestions.empty());
  EXPECT_FALSE(exact.outsideArea);

  // With no match the looked-up name is kept as it came and the district is flagged as outside the
  // area.
  const auto none = matchLookedUpNeighborhood("Barão Geraldo", places);
  EXPECT_EQ(none.selected, std::nullopt);
  EXPECT_EQ(none.neighborhood, "Barão Geraldo");
  EXPECT_TRUE(none.outsideArea);

  // A near match selects nothing and keeps the text, leaving the choice to the operator. It is not
  // outside the area, because there are suggestions to offer.
  const auto both = matchLookedUpNeighborhood("Jardim Florest", places);
  EXPECT_EQ(both.selected, std::nullopt);
  EXPECT_EQ(both.neighborhood, "Jardim Florest");
  EXPECT_FALSE(both.outsideArea);
  EXPECT_FALSE(both.suggestions.empty());
  EXPECT_EQ(suggestionHeading(1), "Este bairro está cadastrado como:");
  EXPECT_EQ(suggestionHeading(2), "Mais de um bairro cadastrado combina. Escolha um:");
}

TEST(AddressFormRulesTest, SavedAddressKeepsTheRecordAndReplacesWhatWasTyped) {
  CustomerAddress original = pinned(addressAt("Rua A", "10", "13010000", "Campinas"), -22.9, -47.0);
  original.id = "a1";
  original.name = "Trabalho";
  original.placeId = "p1";
  original.reference = "portão";
  AddressFormFields fields{"13010-001", " Rua B ", " ",          " fundos ",
                           "",          "Centro",  " Campinas ", " sp"};
  AvailablePlaces none;
  // The new id is ignored because the original already has one. Typed texts are trimmed, a blank
  // number becomes nullopt, the CEP loses its hyphen and " sp" becomes "SP".
  CustomerAddress saved = buildSavedAddress(original, fields, none, std::nullopt, "new-id");
  EXPECT_EQ(saved.id, "a1");
  EXPECT_EQ(saved.name, "Trabalho");
  EXPECT_EQ(saved.street, "Rua B");
  EXPECT_EQ(saved.number, std::nullopt);
  EXPECT_EQ(saved.complement, "fundos");
  EXPECT_EQ(saved.reference, std::optional<std::string>("")) << "the operator cleared it";
  EXPECT_EQ(saved.zipcode, "13010001");
  EXPECT_EQ(saved.state, "SP");
  EXPECT_EQ(saved.placeId, "p1") << "without places the place id stays";
  EXPECT_EQ(saved.latitude, -22.9) << "coordinates follow the pin decision only";

  AvailablePlaces places;
  places.names = {"Centro"};
  places.idByName = {{"Centro", "p9"}};
  // Once places exist, the selection decides the place id. The typed neighbourhood "Centro" does
  // not select a place by itself, so the old p1 is dropped; passing "Centro" as the selection
  // gives p9.
  EXPECT_EQ(buildSavedAddress(original, fields, places, std::nullopt, "x").placeId, std::nullopt);
  EXPECT_EQ(buildSavedAddress(original, fields, places, "Centro", "x").placeId, "p9");

  const CustomerAddress fresh = buildSavedAddress(std::nullopt, fields, none, std::nullopt, "n1");
  EXPECT_EQ(fresh.id, "n1");
  EXPECT_EQ(fresh.name, "Endereço");
  // The same blank reference gives nullopt here, since a new address had none to clear.
  EXPECT_EQ(fresh.reference, std::nullopt);

  CustomerAddress cleared = saved;
  // A clear has to remove the stored location as well as the two coordinates: addressHasPin also
  // reads the location, so a leftover one would still count as a pin.
  cleared.location = boost::json::object{{"lat", 1.0}, {"lng", 2.0}};
  applyPinDecision(cleared, PinDecision::clear, std::nullopt);
  EXPECT_FALSE(cleared.latitude || cleared.longitude);
  EXPECT_TRUE(cleared.location.is_null());
  CustomerAddress set = saved;
  applyPinDecision(set, PinDecision::set, hit(true));
  EXPECT_EQ(set.latitude, -22.9);
  EXPECT_EQ(set.longitude, -47.06);
  // Setting a pin also renews the location, written as GeoJSON with longitude first.
  EXPECT_EQ(set.toJson().at("location").at("coordinates"), (boost::json::array{-47.06, -22.9}));
}

TEST(CustomerFormRulesTest, OpeningTextsComeFromTheCustomerElseTheProposal) {
  CustomerModel stored;
  stored.name = "Ana";
  stored.phone = "1987654321";
  stored.document = "52998224725";
  stored.email = "ana@example.com";
  const auto edited = initialCustomerFields(stored, "Outro", "11999999999");
  EXPECT_EQ(edited.name, "Ana");
  // The stored phone has ten digits: area code 19 and 87654321. The proposed name and phone are
  // ignored because a customer is given.
  EXPECT_EQ(edited.phone, "(19) 98765-4321") << "a ninth digit goes in after the area code";
  EXPECT_EQ(edited.document, "529.982.247-25");
  EXPECT_EQ(edited.email, "ana@example.com");

  // Thirteen digits starting with 55; without these two, the eleven left are area code 11 and a
  // nine-digit number.
  const auto proposed = initialCustomerFields(std::nullopt, "João", "5511912345678");
  EXPECT_EQ(proposed.name, "João");
  EXPECT_EQ(proposed.phone, "(11) 91234-5678") << "the country code is dropped";
  EXPECT_EQ(proposed.document, "");
  EXPECT_EQ(initialCustomerFields(std::nullopt, std::nullopt, std::nullopt).phone, "");
}

TEST(CustomerFormRulesTest, ValidationMessages) {
  struct Case {
    CustomerFormFields fields;
    CustomerFormErrors expected;
  };
  // Both lists run name, phone, email, document. Only the name is required, and an email of blanks
  // counts as not given. "(11) 1234" has too few digits, and 529.982.247-26 fails because its last
  // check digit should be 5.
  const std::vector<Case> cases{
      {{"Ana", "", "", ""}, {}},
      {{"  ", "", "", ""}, {"Nome é obrigatório", {}, {}, {}}},
      {{"Ana", "(11) 1234", "", ""}, {{}, "Telefone inválido", {}, {}}},
      {{"Ana", "", "   ", ""}, {}},
      {{"Ana", "", "ana.example.com", ""}, {{}, {}, "Email inválido", {}}},
      {{"Ana", "", "", "529.982.247-26"}, {{}, {}, {}, "CPF/CNPJ inválido"}},
      {{"Ana", "(19) 98765-4321", "ana@example.com", "11.222.333/0001-81"}, {}},
  };
  for (const auto& c : cases) {
    // The four messages are compared in every case, so one that turns up on the wrong field fails
    // too.
    const auto errors = validateCustomerForm(c.fields);
    EXPECT_EQ(errors.name, c.expected.name) << c.fields.name;
    EXPECT_EQ(errors.phone, c.expected.phone) << c.fields.phone;
    EXPECT_EQ(errors.email, c.expected.email) << c.fields.email;
    EXPECT_EQ(errors.document, c.expected.document) << c.fields.document;
  }
}

TEST(CustomerFormRulesTest, SavedRecordReplacesOnlyTheFormsFields) {
  CustomerModel stored;
  stored.id = "c1";
  stored.tenantId = "t1";
  stored.storeId = "s1";
  stored.salesChannel = "pdv";
  stored.whatsappLid = "lid";
  stored.email = "old@example.com";
  // Two stored addresses against the one passed in below show that the list is replaced, not
  // merged.
  stored.addresses.resize(2);
  CustomerAddress kept;
  kept.id = "a1";
  const auto saved =
      buildCustomer(stored, {"  Ana  ", "(19) 98765-4321", "  ", "529.982.247-25"}, {kept});
  EXPECT_EQ(saved.id, "c1");
  EXPECT_EQ(saved.tenantId, "t1");
  EXPECT_EQ(saved.whatsappLid, "lid");
  EXPECT_EQ(saved.name, "Ana");
  EXPECT_EQ(saved.phone, "19987654321");
  // A blank email removes the stored one and leaves nullopt, not an empty text.
  EXPECT_EQ(saved.email, std::nullopt);
  EXPECT_EQ(saved.document, "52998224725");
  ASSERT_EQ(saved.addresses.size(), 1u);
  EXPECT_EQ(saved.addresses[0].id, "a1");

  const auto fresh = buildCustomer(std::nullopt, {"Bia", "", "bia@x.com", ""}, {});
  // A new customer gets no id here; it stays empty.
  EXPECT_EQ(fresh.id, "");
  EXPECT_EQ(fresh.phone, std::nullopt);
  EXPECT_EQ(fresh.document, std::nullopt);
  EXPECT_EQ(fresh.email, "bia@x.com");

  // A CNPJ with letters is kept with them, in upper case, as it is sent.
  const auto company = buildCustomer(std::nullopt, {"Cia", "", "", "12.abc.345/01DE-35"}, {});
  EXPECT_EQ(company.document, "12ABC34501DE35");
  CustomerModel withLetters;
  withLetters.document = "12ABC34501DE35";
  EXPECT_EQ(initialCustomerFields(withLetters, std::nullopt, std::nullopt).document,
            "12.ABC.345/01DE-35");
  // The text shown for a saved CNPJ with letters passes validation, so such a customer can be
  // opened and saved again unchanged.
  EXPECT_EQ(validateCustomerForm({"Cia", "", "", "12.ABC.345/01DE-35"}).document, std::nullopt);
}

OrderModel orderOf(std::string channel, std::string status) {
  OrderModel order;
  order.saleschannel = std::move(channel);
  order.statusCurrent = std::move(status);
  return order;
}

TEST(CancellationRulesTest, ChannelDecidesTheOtherReasonTextsAndMessages) {
  struct Case {
    const char* channel;
    const char* status;
    const char* otherCode;
    const char* subtitle;
    const char* success;
  };
  // The status matters for food99 alone: while open its other code is "1080", and once finished it
  // falls back to "99" and the local texts. An ifood order keeps its texts in both states.
  const std::vector<Case> cases{
      {"pdv", "open", "99", "Selecione um motivo para cancelar o pedido.", "Pedido cancelado"},
      {"ifood", "open", "99", "O motivo será exibido para o cliente no iFood.",
       "Cancelamento solicitado ao iFood"},
      {"ifood", "finished", "99", "O motivo será exibido para o cliente no iFood.",
       "Cancelamento solicitado ao iFood"},
      {"food99", "open", "1080", "O motivo será enviado para a 99.",
       "Cancelamento enviado para a 99"},
      {"food99", "finished", "99", "Selecione um motivo para cancelar o pedido.",
       "Pedido cancelado"},
  };
  for (const auto& c : cases) {
    const auto channel = CancellationChannel::of(orderOf(c.channel, c.status));
    SCOPED_TRACE(std::string(c.channel) + " " + c.status);
    EXPECT_EQ(channel.otherCode(), c.otherCode);
    EXPECT_EQ(cancellationSubtitle(channel), c.subtitle);
    EXPECT_EQ(cancellationSuccessMessage(channel, CancellationScope::order), c.success);
    // When the NFC-e is cancelled too, the message is the same for each of these channels.
    EXPECT_EQ(cancellationSuccessMessage(channel, CancellationScope::orderAndNfce),
              "Pedido e NFC-e cancelados");
  }
}

TEST(CancellationRulesTest, OtherReasonNeedsFourCharactersOnceTrimmed) {
  const auto local = CancellationChannel::of(orderOf("pdv", "open"));
  const IfoodCancellationReason other{"Outro", "99"};
  const IfoodCancellationReason duplicate{"O pedido está duplicado", "20"};
  // Free text does not replace a choice: without a reason nothing can be confirmed.
  EXPECT_FALSE(canConfirmCancellation(local, std::nullopt, "qualquer"));
  // An ordinary reason needs no text; the length rule applies to the channel's other code.
  EXPECT_TRUE(canConfirmCancellation(local, duplicate, ""));
  EXPECT_FALSE(canConfirmCancellation(local, other, "  abc  "));
  EXPECT_TRUE(canConfirmCancellation(local, other, " abcd "));
  EXPECT_TRUE(canConfirmCancellation(local, other, "ação")) << "characters, not bytes";
  // Three characters but five bytes in UTF-8, so a count of bytes would wrongly let it through.
  EXPECT_FALSE(canConfirmCancellation(local, other, "açã"));
  // For an open 99Food order "99" is an ordinary code and "1080" the other.
  const auto food99 = CancellationChannel::of(orderOf("food99", "open"));
  // The reason refused above with a short text passes here with none, because the code is compared
  // with the channel's own other code and not with its description.
  EXPECT_TRUE(canConfirmCancellation(food99, other, ""));
  EXPECT_FALSE(canConfirmCancellation(food99, IfoodCancellationReason{"Outro", "1080"}, "ab"));

  const auto& reasons = localCancellationReasons();
  ASSERT_EQ(reasons.size(), 10u);
  EXPECT_EQ(reasons.front().cancelCodeId, "10");
  EXPECT_EQ(reasons.back().description, "Outro");
}

TEST(CancellationRulesTest, ReasonsReply) {
  const auto two = readCancellationReasonsReply(boost::json::object{
      {"reasons", boost::json::array{
                      boost::json::object{{"description", "Loja fechada"}, {"cancelCodeId", "501"}},
                      boost::json::object{{"description", "Outro"}, {"cancelCodeId", "99"}}}}});
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].cancelCodeId, "501");
  // A missing list, or one that is not an array, reads as no reasons. A malformed entry inside an
  // array throws instead, so a damaged list is not shown in part.
  EXPECT_TRUE(readCancellationReasonsReply({}).empty());
  EXPECT_TRUE(readCancellationReasonsReply({{"reasons", "none"}}).empty());
  EXPECT_THROW(readCancellationReasonsReply({{"reasons", boost::json::array{1}}}), JsonFormatError);
  EXPECT_THROW(readCancellationReasonsReply(
                   {{"reasons", boost::json::array{boost::json::object{{"description", "x"}}}}}),
               std::exception);
  // An empty message is replaced by a general one; any other text is passed on as it is.
  EXPECT_EQ(cancellationReasonsCallError(""), "Erro ao buscar motivos de cancelamento");
  EXPECT_EQ(cancellationReasonsCallError("Sem conexão"), "Sem conexão");
}

}  // namespace
}  // namespace form_rules_test
}  // namespace pdv
