#include "pdv/printing/print_payloads.h"

#include <boost/json/array.hpp>
#include <cmath>

#include "core/models/json/json_format_error.h"
#include "core/utils/text_utils.h"
#include "pdv/update/version_compare.h"

namespace pdv {

namespace {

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

std::int64_t billTableNumber(const boost::json::value& number) {
  if (number.is_int64()) {
    return number.get_int64();
  }
  if (number.is_uint64()) {
    return static_cast<std::int64_t>(number.get_uint64());
  }
  if (number.is_double() && std::isfinite(number.get_double())) {
    return static_cast<std::int64_t>(std::trunc(number.get_double()));
  }
  throw JsonFormatError("TableBill: key \"table\".\"number\": not a number");
}

}  // namespace

double reaisOf(std::int64_t cents) {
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

TableBill TableBill::fromPrintJson(const boost::json::object& json) {
  TableBill bill;
  if (const boost::json::value* orders = json.if_contains("orders");
      orders != nullptr && !orders->is_null()) {
    if (!orders->is_array()) {
      throw JsonFormatError("TableBill: key \"orders\": not a list");
    }
    for (const boost::json::value& element : orders->get_array()) {
      if (!element.is_object()) {
        throw JsonFormatError("TableBill: key \"orders\": an element is not an object");
      }
      bill.orders.push_back(OrderModel::fromJson(element.get_object()));
    }
  }
  const boost::json::value* table = json.if_contains("table");
  if (table != nullptr && !table->is_null() && !table->is_object()) {
    throw JsonFormatError("TableBill: key \"table\": not an object");
  }
  const boost::json::value* number =
      table != nullptr && table->is_object() ? table->get_object().if_contains("number") : nullptr;
  if (number != nullptr && !number->is_null()) {
    bill.number = billTableNumber(*number);
  } else if (!bill.orders.empty() && bill.orders.front().table) {
    bill.number = bill.orders.front().table->number;
  }
  return bill;
}

boost::json::object TableBill::toPrintJson(
    const std::function<boost::json::object(const OrderModel&)>& orderPayload) const {
  boost::json::array maps;
  for (const OrderModel& order : orders) {
    maps.push_back(orderPayload(order));
  }
  return boost::json::object{{"table", boost::json::object{{"number", number}}},
                             {"orders", std::move(maps)}};
}

bool supportsTableBill(const std::optional<std::string>& version) {
  if (!version) {
    return false;
  }
  std::string_view trimmed = trimUnicodeSpace(*version);
  std::string_view bare = trimmed;
  if (!bare.empty() && bare.front() == 'v') {
    bare.remove_prefix(1);
  }
  return bare == "1.9.0" || isNewerVersion(trimmed, "1.9.0");
}

}  // namespace pdv
