// The customer, address and cancellation forms' pure rules: field checks,
// masks applied on opening, the pin rules, neighbourhood matching and the
// cancellation drawer's reasons and texts.

#include <algorithm>
#include <string>

#include "core/models/json/json_format_error.h"
#include "core/utils/geo.h"
#include "pdv/forms/address_form_rules.h"
#include "pdv/forms/address_pin.h"
#include "pdv/forms/cancellation_reasons.h"
#include "pdv/forms/customer_form_rules.h"
#include "pdv/location/via_cep_service.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

std::optional<GeoPoint> storePoint(const std::optional<json::value>& location) {
  if (!location) {
    return std::nullopt;
  }
  return geo::parseLocation(*location);
}

std::optional<GeocodeHit> hitFrom(const std::optional<json::object>& hit) {
  if (!hit) {
    return std::nullopt;
  }
  return GeocodeHit::fromJson(*hit);
}

std::string textAt(const json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->get_string()) : std::string();
}

AddressFormFields addressFields(const json::object& object) {
  return {textAt(object, "zipCode"),    textAt(object, "street"),    textAt(object, "number"),
          textAt(object, "complement"), textAt(object, "reference"), textAt(object, "neighborhood"),
          textAt(object, "city"),       textAt(object, "state")};
}

CustomerFormFields customerFields(const json::object& object) {
  return {textAt(object, "name"), textAt(object, "phone"), textAt(object, "email"),
          textAt(object, "document")};
}

json::value optionalText(const std::optional<std::string>& text) {
  return text ? json::value(*text) : json::value(nullptr);
}

json::value reasonsJson(const std::vector<IfoodCancellationReason>& reasons) {
  json::array out;
  for (const auto& reason : reasons) {
    out.push_back(reason.toJson());
  }
  return out;
}

std::vector<std::string> stringList(const json::value& value) {
  if (!value.is_array()) {
    throw UsageError("expected a list of texts");
  }
  std::vector<std::string> out;
  for (const auto& item : value.get_array()) {
    if (!item.is_string()) {
      throw UsageError("expected a list of texts");
    }
    out.emplace_back(item.get_string());
  }
  return out;
}

AvailablePlaces placesNamed(const json::value& names) {
  AvailablePlaces places;
  places.names = stringList(names);
  std::sort(places.names.begin(), places.names.end());
  return places;
}

OrderModel orderFor(const std::string& channel, const std::string& status) {
  OrderModel order;
  order.saleschannel = channel;
  order.statusCurrent = status;
  return order;
}

}  // namespace

void registerFormEntries(ProbeRegistry& registry) {
  registry.addFunction("snapshotAddress", [](std::optional<json::object> address) {
    return snapshotAddress(address ? std::optional(CustomerAddress::fromJson(*address))
                                   : std::nullopt)
        .toJson();
  });
  registry.addFunction("addressPinKey", [](json::object address) {
    return addressPinKey(CustomerAddress::fromJson(address));
  });
  // The store location is a {lat, lng} map or GeoJSON coordinates.
  registry.addFunction(
      "addressHasPin", [](json::object address, std::optional<json::value> storeLocation) {
        return addressHasPin(CustomerAddress::fromJson(address), storePoint(storeLocation));
      });
  registry.addFunction(
      "decidePin", [](json::object initial, json::object typed, std::optional<json::object> hit,
                      std::optional<json::value> storeLocation) {
        return std::string(pinDecisionName(decidePin(CustomerAddress::fromJson(initial),
                                                     CustomerAddress::fromJson(typed), hitFrom(hit),
                                                     storePoint(storeLocation))));
      });
  registry.addFunction("referenceToSave",
                       [](std::optional<std::string> previous, std::string typed) {
                         return optionalText(referenceToSave(previous, typed));
                       });
  registry.addFunction("_AddressDialogState._norm",
                       [](std::string text) { return normalizeAddressPart(text); });
  // Fields: zipCode, street, number, complement, reference, neighborhood,
  // city, state; the result names each invalid field's message.
  registry.addFunction("_AddressDialogState.validate", [](json::object fields) {
    const AddressFormErrors errors = validateAddressForm(addressFields(fields));
    json::object out;
    if (errors.zipCode)
      out["zipCode"] = *errors.zipCode;
    if (errors.street)
      out["street"] = *errors.street;
    if (errors.neighborhood)
      out["neighborhood"] = *errors.neighborhood;
    if (errors.city)
      out["city"] = *errors.city;
    if (errors.state)
      out["state"] = *errors.state;
    return out;
  });
  registry.addFunction("_AddressDialogState._typedAddress", [](json::object fields) {
    return typedAddress(addressFields(fields)).toJson();
  });
  // Freights as stored; the result is the places the neighbourhood field offers.
  registry.addFunction("_AddressDialogState._loadAvailablePlaces", [](json::value freights) {
    if (!freights.is_array()) {
      throw UsageError("expected a list of freights");
    }
    std::vector<FreightModel> models;
    for (const auto& freight : freights.get_array()) {
      if (!freight.is_object()) {
        throw JsonFormatError("FreightModel: expected a JSON object");
      }
      models.push_back(FreightModel::fromJson(freight.get_object()));
    }
    const auto places = AvailablePlaces::fromFreights(models);
    json::object idByName;
    for (const auto& [name, id] : places.idByName) {
      idByName[name] = id;
    }
    json::array names(places.names.begin(), places.names.end());
    return json::object{{"names", names}, {"idByName", idByName}};
  });
  registry.addFunction("_AddressDialogState._neighborhoodOptions",
                       [](json::value names, std::string text) -> json::value {
                         const auto options = neighborhoodOptions(placesNamed(names), text);
                         return json::array(options.begin(), options.end());
                       });
  registry.addFunction("_AddressDialogState._applyLookedUpNeighborhood", [](std::string district,
                                                                            json::value names) {
    const auto match = matchLookedUpNeighborhood(district, placesNamed(names));
    return json::object{
        {"selected", optionalText(match.selected)},
        {"neighborhood", match.neighborhood},
        {"suggestions", json::array(match.suggestions.begin(), match.suggestions.end())},
        {"outsideArea", match.outsideArea}};
  });
  registry.addFunction("ViaCepResult.fromReply", [](json::value reply) -> json::value {
    const auto result = ViaCepResult::fromReply(reply);
    return result ? json::value(result->toJson()) : json::value(nullptr);
  });
  registry.addFunction("ViaCepService._path",
                       [](std::string cep) { return optionalText(ViaCepService::pathFor(cep)); });

  registry.addFunction(
      "_CustomerDialogState.initialFields",
      [](std::optional<json::object> customer, std::optional<std::string> name,
         std::optional<std::string> phone) {
        const auto fields = initialCustomerFields(
            customer ? std::optional(CustomerModel::fromJson(*customer)) : std::nullopt, name,
            phone);
        return json::object{{"name", fields.name},
                            {"phone", fields.phone},
                            {"email", fields.email},
                            {"document", fields.document}};
      });
  registry.addFunction("_CustomerDialogState.validate", [](json::object fields) {
    const CustomerFormErrors errors = validateCustomerForm(customerFields(fields));
    json::object out;
    if (errors.name)
      out["name"] = *errors.name;
    if (errors.phone)
      out["phone"] = *errors.phone;
    if (errors.email)
      out["email"] = *errors.email;
    if (errors.document)
      out["document"] = *errors.document;
    return out;
  });
  registry.addFunction(
      "_CustomerDialogState._save", [](std::optional<json::object> customer, json::object fields) {
        std::optional<CustomerModel> original;
        if (customer) {
          original = CustomerModel::fromJson(*customer);
        }
        auto addresses = original ? original->addresses : std::vector<CustomerAddress>{};
        return buildCustomer(original, customerFields(fields), std::move(addresses)).toJson();
      });

  registry.addFunction("CancellationReasonDrawer.localReasons",
                       [] { return reasonsJson(localCancellationReasons()); });
  registry.addFunction("CancellationReasonDrawer._canConfirm",
                       [](std::string channel, std::string status,
                          std::optional<json::object> reason, std::string note) {
                         std::optional<IfoodCancellationReason> selected;
                         if (reason) {
                           selected = IfoodCancellationReason::fromJson(*reason);
                         }
                         return canConfirmCancellation(
                             CancellationChannel::of(orderFor(channel, status)), selected, note);
                       });
  registry.addFunction(
      "CancellationReasonDrawer._subtitle", [](std::string channel, std::string status) {
        return cancellationSubtitle(CancellationChannel::of(orderFor(channel, status)));
      });
  registry.addFunction(
      "CancellationReasonDrawer._successMessage",
      [](std::string channel, std::string status, std::string scope) {
        return cancellationSuccessMessage(
            CancellationChannel::of(orderFor(channel, status)),
            scope == "orderAndNfce" ? CancellationScope::orderAndNfce : CancellationScope::order);
      });
  registry.addFunction("CancellationReasonDrawer._readReasons", [](json::object data) {
    return reasonsJson(readCancellationReasonsReply(data));
  });
}

}  // namespace pdv::probe
