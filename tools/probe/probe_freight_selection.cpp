// The delivery pickers: the freight price calculation and its road quote,
// the freight panel's helpers and texts, and the customer and courier
// pickers' rules. Freights, addresses, customers and order freights travel
// in their stored forms; a store point as {"lat", "lng"} or null; a
// calculation as FreightPriceCalculation::toJson writes it.

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/freight_model.h"
#include "core/models/customer/customer_address.h"
#include "core/models/customer/customer_model.h"
#include "core/models/order/order_freight.h"
#include "core/utils/geo.h"
#include "pdv/editor/customer_selection_rules.h"
#include "pdv/editor/freight_price.h"
#include "pdv/location/location_calls.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

std::optional<CustomerAddress> freightProbeAddress(const value& address) {
  if (!address.is_object()) {
    return std::nullopt;
  }
  return CustomerAddress::fromJson(address.as_object());
}

std::optional<GeoPoint> freightProbePoint(const value& point) {
  if (point.is_null()) {
    return std::nullopt;
  }
  return geo::parseLocation(point);
}

std::optional<OrderFreight> freightProbeOrderFreight(const value& orderFreight) {
  if (!orderFreight.is_object()) {
    return std::nullopt;
  }
  return OrderFreight::fromJson(orderFreight.as_object());
}

std::optional<FreightPriceCalculation> freightProbeCalculation(const value& calculation) {
  if (!calculation.is_object()) {
    return std::nullopt;
  }
  return FreightPriceCalculation::fromJson(calculation.as_object());
}

value freightProbeOptionalText(const std::optional<std::string>& text) {
  return text ? value(boost::json::string(*text)) : value(nullptr);
}

// The server's reply to "freight-quote" as {"success", "data"}; null for a
// call that got no answer.
FreightQuoteOutcome freightProbeOutcome(const value& reply) {
  if (!reply.is_object()) {
    return FreightQuoteFailed{};
  }
  const object& o = reply.as_object();
  const value* success = o.if_contains("success");
  const value* data = o.if_contains("data");
  try {
    return readFreightQuoteReply(success != nullptr && success->is_bool() && success->as_bool(),
                                 data != nullptr && data->is_object() ? data->as_object()
                                                                      : object{});
  } catch (const std::exception&) {
    return FreightQuoteFailed{};
  }
}

}  // namespace

void registerFreightSelectionEntries(ProbeRegistry& registry) {
  registry.addFunction("calculateFreightPrice", [](object freight, value address, value store) {
    return calculateFreightPrice(FreightModel::fromJson(freight), freightProbeAddress(address),
                                 freightProbePoint(store))
        .toJson();
  });
  registry.addFunction(
      "quoteFreightPrice", [](object freight, value address, value reply, value store) {
        const FreightQuoteOutcome outcome = freightProbeOutcome(reply);
        FreightQuoter quoter = [outcome](std::string, double, double) { return ready(outcome); };
        Task<FreightPriceCalculation> task =
            quoteFreightPrice(FreightModel::fromJson(freight), freightProbeAddress(address),
                              std::move(quoter), freightProbePoint(store));
        // Every step completes at once with an answered quoter.
        if (!task.isReady()) {
          throw UsageError("the quote did not complete");
        }
        return std::move(task).get().toJson();
      });
  registry.addFunction("initialFreightCalculation",
                       [](object freight, value address, value orderFreight, value store) {
                         return initialFreightCalculation(
                                    FreightModel::fromJson(freight), freightProbeAddress(address),
                                    freightProbeOrderFreight(orderFreight), freightProbePoint(store))
                             .toJson();
                       });
  registry.addFunction(
      "manualFreightTime", [](object freight, value calculation, value orderFreight) {
        return manualFreightTime(FreightModel::fromJson(freight),
                                 freightProbeCalculation(calculation),
                                 freightProbeOrderFreight(orderFreight))
            .toJson();
      });
  registry.addFunction("keptFreightName", [](object freight, value orderFreight) {
    return freightProbeOptionalText(
        keptFreightName(FreightModel::fromJson(freight), freightProbeOrderFreight(orderFreight)));
  });
  registry.addFunction("shouldApplyQuote",
                       [](bool isManual, std::optional<std::string> kept, std::string quoted,
                          std::optional<std::string> selected) {
                         return shouldApplyQuote(isManual, kept, quoted, selected);
                       });
  registry.addFunction("parseManualFreightCents",
                       [](std::string text) { return parseManualFreightCents(text); });
  registry.addFunction("addressWithPlace", [](object address, object freight, std::string name) {
    return addressWithPlace(CustomerAddress::fromJson(address), FreightModel::fromJson(freight),
                            name)
        .toJson();
  });
  registry.addFunction("showsNeighborhoodFix",
                       [](object freight, value calculation, bool hasCustomer) {
                         return showsNeighborhoodFix(FreightModel::fromJson(freight),
                                                     freightProbeCalculation(calculation),
                                                     hasCustomer);
                       });
  registry.addFunction("formatFreightDistance",
                       [](std::optional<std::int64_t> metres, std::optional<std::string> source) {
                         return formatFreightDistance(metres, source);
                       });
  registry.addFunction("FreightSelectionPanel.suggestions", [](object freight, std::string typed) {
    array out;
    for (const std::string& name : freightPlaceSuggestions(FreightModel::fromJson(freight), typed)) {
      out.emplace_back(boost::json::string(name));
    }
    return value(std::move(out));
  });
  registry.addFunction("FreightSelectionPanel.timeText", [](object freight, value calculation) {
    return freightProbeOptionalText(
        freightTimeText(FreightModel::fromJson(freight), freightProbeCalculation(calculation)));
  });
  registry.addFunction("FreightListTile.subtitle", [](object freight) {
    return freightProbeOptionalText(freightListSubtitle(FreightModel::fromJson(freight)));
  });
  registry.addFunction("_FreightPricePanel.text", [](object calculation) {
    const FreightPricePanelText text =
        freightPricePanelText(FreightPriceCalculation::fromJson(calculation));
    object out;
    out["price"] = freightProbeOptionalText(text.price);
    array lines;
    for (const std::string& line : text.lines) {
      lines.emplace_back(boost::json::string(line));
    }
    out["lines"] = std::move(lines);
    return out;
  });

  registry.addFunction("CustomerSelectionPanel.initialStep",
                       [](bool hasCustomer, std::optional<std::string> name,
                          std::optional<std::string> phone) {
                         return customerSelectionStepName(
                             initialCustomerSelectionStep(hasCustomer, name, phone));
                       });
  registry.addFunction("CustomerSelectionPanel.confirmable",
                       [](bool hasCustomer, bool hasAddress, bool requiresAddress) {
                         return customerSelectionConfirmable(hasCustomer, hasAddress,
                                                             requiresAddress);
                       });
  registry.addFunction("CustomerSelectionPanel.addressOnSelect", [](object customer) {
    const std::optional<CustomerAddress> chosen =
        addressChosenWithCustomer(CustomerModel::fromJson(customer));
    return chosen ? value(chosen->toJson()) : value(nullptr);
  });
  registry.addFunction("avatarLetter", [](std::string name) { return avatarLetter(name); });
  registry.addFunction("_openRoute", [](std::string base, object address) {
    return freightProbeOptionalText(customerRouteUri(base, CustomerAddress::fromJson(address)));
  });
}

}  // namespace pdv::probe
