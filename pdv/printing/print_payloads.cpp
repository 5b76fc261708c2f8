/*
 * Builds the JSON for order copies and decides whether a print client's version is recent enough.
 * orderPrintMap extends an order's own JSON with the header data, and orderPrintData then wraps
 * that map for one kind of copy. withPlaceName has to run before the map is built, since the map
 * takes the place name from the order it is given.
 */
#include "pdv/printing/print_payloads.h"

#include <boost/json/array.hpp>

#include "core/utils/text_utils.h"
#include "pdv/update/version_compare.h"

namespace pdv {

namespace {

// Blank text counts as absent, so a name of only spaces cannot hide a fallback or print as an
// empty line.
std::optional<std::string> headerText(const std::optional<std::string>& text) {
  if (!text) {
    return std::nullopt;
  }
  const std::string_view trimmed = trimUnicodeSpace(*text);
  if (trimmed.empty()) {
    return std::nullopt;
  }
  return std::string(trimmed);
}

}  // namespace

double reaisOf(std::int64_t cents) {
  // Dividing by 100.0 keeps the cents: 1999 gives 19.99, where integer division would give 19.
  return static_cast<double>(cents) / 100.0;
}

ReceiptHeader receiptHeaderFor(const std::optional<std::string>& fallbackStoreName,
                               const StoreModel* store,
                               const std::optional<std::string>& userName) {
  ReceiptHeader header;
  if (store != nullptr) {
    header.storeName = headerText(store->name);
    if (store->fiscal) {
      header.cnpj = headerText(store->fiscal->cnpj);
    }
    header.whatsapp = headerText(store->whatsapp);
  }
  // Checked after the store, so the fallback serves both a missing store and a store whose name is
  // blank.
  if (!header.storeName) {
    header.storeName = headerText(fallbackStoreName);
  }
  header.userName = headerText(userName);
  return header;
}

boost::json::object branchPayload(const std::string& storeId, const ReceiptHeader& header) {
  boost::json::object branch{{"id", storeId}, {"name", header.storeName.value_or("")}};
  if (header.cnpj) {
    branch["cnpj"] = *header.cnpj;
  }
  if (header.whatsapp) {
    branch["whatsapp"] = *header.whatsapp;
  }
  return branch;
}

boost::json::object orderPrintMap(const OrderModel& order, const OrderPrintSources& sources) {
  boost::json::object map = order.toJson();
  const ReceiptHeader header =
      receiptHeaderFor(sources.fallbackStoreName, sources.store, sources.userName);
  // Assigning by key replaces an entry of the same name that the order's JSON may already hold.
  map["branch"] = branchPayload(order.storeId, header);
  if (sources.userId) {
    map["user"] =
        boost::json::object{{"id", *sources.userId}, {"name", sources.userName.value_or("")}};
  }
  if (sources.note != nullptr) {
    map["nfce"] = sources.note->toJson();
  }
  return map;
}

boost::json::object orderPrintData(PrintType type, const boost::json::object& orderMap,
                                   const std::vector<std::string>& additionIds) {
  if (type == PrintType::nfce) {
    return orderMap;
  }
  boost::json::object data{{"order", orderMap}};
  // Only the production copy is narrowed to the added lines: ids a and b give two items there,
  // while an order copy ignores them.
  if (type == PrintType::production && !additionIds.empty()) {
    boost::json::array items;
    for (const std::string& id : additionIds) {
      items.push_back(boost::json::object{{"id", id}});
    }
    data["items"] = std::move(items);
    data["isAddition"] = true;
  }
  return data;
}

OrderModel withPlaceName(const OrderModel& order, const FreightPlaceName& placeName) {
  const std::optional<OrderShippingAddress>& address = order.shippingAddress;
  // The address is tested first because the later conditions dereference it. An empty lookup
  // function is caught here too, as calling it would throw.
  if (!address || !address->freightPlaceId || address->place || headerText(address->placeName) ||
      !placeName) {
    return order.copy();
  }
  std::optional<std::string> name = placeName(*address->freightPlaceId);
  OrderModel named = order.copy();
  if (name) {
    named.shippingAddress->placeName = std::move(name);
  }
  return named;
}

bool supportsTableBill(const std::optional<std::string>& version) {
  return printClientVersionAtLeast(version, "1.9.0");
}

bool printClientVersionAtLeast(const std::optional<std::string>& version,
                               std::string_view minimum) {
  if (!version) {
    return false;
  }
  std::string_view trimmed = trimUnicodeSpace(*version);
  std::string_view bare = trimmed;
  if (!bare.empty() && bare.front() == 'v') {
    bare.remove_prefix(1);
  }
  // " v1.9.0 " is trimmed and loses its v, so it equals the minimum "1.9.0" as text; other
  // versions are left to isNewerVersion.
  return bare == minimum || isNewerVersion(trimmed, minimum);
}

}  // namespace pdv
