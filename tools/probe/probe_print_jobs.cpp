// The print client's job payloads and their rules, and
// `pdv-probe print payload TYPE [--new-items ID,...]` which prints the
// payload a job would carry for a stored order (or, for "table", a table
// bill map) read from stdin.

#include <boost/json.hpp>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/models/cashier/cashier_model.h"
#include "core/models/cashier/cashier_movement_model.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/settings/settings_model.h"
#include "core/models/store/store_model.h"
#include "pdv/printing/addition_print_types.h"
#include "pdv/printing/cashier_print_payload.h"
#include "pdv/printing/print_client_cli_service.h"
#include "pdv/printing/print_payloads.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using Json = boost::json::value;
using Obj = boost::json::object;

// Strict by design of its checks: a single item that is not a string rejects the whole list. Order
// and duplicates are kept, and what only prefixes the error text so the caller can see which
// argument failed.
std::vector<std::string> jobTextList(const Json& list, const char* what) {
  if (!list.is_array()) {
    throw UsageError(std::string(what) + ": expected a list of texts");
  }
  std::vector<std::string> jobTexts;
  for (const Json& item : list.get_array()) {
    if (!item.is_string()) {
      throw UsageError(std::string(what) + ": expected a list of texts");
    }
    jobTexts.emplace_back(item.get_string());
  }
  return jobTexts;
}

// Going through a set drops duplicates and sorts: ["b", "a", "b"] becomes {"a", "b"}. Use
// jobTextList where the given order matters.
std::set<std::string> jobTextSet(const Json& list, const char* what) {
  const std::vector<std::string> jobTexts = jobTextList(list, what);
  return {jobTexts.begin(), jobTexts.end()};
}

Json jobTexts(const std::vector<std::string>& values) {
  boost::json::array out;
  for (const std::string& value : values) {
    out.emplace_back(value);
  }
  return out;
}

// Searches PrintType::kValues by wire text, so a type added there is accepted here without further
// change. The comparison is exact, and a text that matches no entry is a usage error rather than a
// default type.
PrintType jobPrintType(const std::string& wire) {
  for (const auto value : PrintType::kValues) {
    if (PrintType(value).wire() == wire) {
      return value;
    }
  }
  throw UsageError("unknown print type " + wire);
}

// Writes all four keys every time, with null for an unset field, so a reader of the output can
// tell an unset field from an empty text.
Obj jobHeaderJson(const ReceiptHeader& header) {
  Obj out;
  const auto put = [&out](const char* key, const std::optional<std::string>& value) {
    out[key] = value ? Json(*value) : Json(nullptr);
  };
  put("storeName", header.storeName);
  put("cnpj", header.cnpj);
  put("whatsapp", header.whatsapp);
  put("userName", header.userName);
  return out;
}

// Inverse of jobHeaderJson: null, absent and non-string values all become nullopt, while an empty
// string stays a set value. The initializer is positional, so the order of the get calls must
// match the field order of ReceiptHeader.
ReceiptHeader jobHeaderOf(const Obj& json) {
  const auto get = [&json](const char* key) -> std::optional<std::string> {
    const Json* value = json.if_contains(key);
    return value != nullptr && value->is_string() ? std::optional<std::string>(value->get_string())
                                                  : std::nullopt;
  };
  return ReceiptHeader{get("storeName"), get("cnpj"), get("whatsapp"), get("userName")};
}

// A value that is not a list gives UsageError. An entry that is not an object instead makes
// as_object throw the JSON library's own exception.
PaymentMethodsById jobPaymentMethods(const Json& list) {
  if (!list.is_array()) {
    throw UsageError("payment methods: expected a list");
  }
  std::vector<PaymentModel> methods;
  for (const Json& method : list.get_array()) {
    methods.push_back(PaymentModel::fromJson(method.as_object()));
  }
  return PaymentModel::paymentsById(methods);
}

// Splits on commas and skips empty pieces, so "a,,b," gives "a" and "b". Spaces are not trimmed:
// "a, b" gives "a" and " b".
std::vector<std::string> jobSplitIds(const std::string& text) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  // The bound is <= because a trailing comma leaves start equal to the size. For "a," start
  // becomes 2, substr returns an empty text that is skipped, and the missing comma ends the loop.
  // An empty input takes the same path once.
  while (start <= text.size()) {
    const std::size_t end = text.find(',', start);
    std::string id = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!id.empty()) {
      ids.push_back(std::move(id));
    }
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  return ids;
}

// A named function so that its address can be handed to TableBill::toPrintJson, while single
// orders call it directly. Both paths of the payload command thus build an order's map with the
// same default sources.
Obj jobPrintMap(const OrderModel& order) {
  return orderPrintMap(order, OrderPrintSources{});
}

}  // namespace

void registerPrintJobEntries(ProbeRegistry& registry) {
  registry.addFunction("supportsTableBill", [](std::optional<std::string> version) {
    return supportsTableBill(version);
  });
  registry.addFunction(
      "receiptHeaderFor", [](std::optional<std::string> fallback, std::optional<Obj> store,
                             std::optional<std::string> userName) {
        // Kept in a named local because receiptHeaderFor receives a pointer into it; the record
        // must live until that call returns. A null store becomes a null pointer.
        const std::optional<StoreModel> record =
            store ? std::optional<StoreModel>(StoreModel::fromJson(*store)) : std::nullopt;
        return jobHeaderJson(receiptHeaderFor(fallback, record ? &*record : nullptr, userName));
      });
  registry.addFunction("branchPayload", [](std::string storeId, Obj header) {
    return branchPayload(storeId, jobHeaderOf(header));
  });
  registry.addFunction("newItemIds", [](Obj order) {
    const std::set<std::string> ids = newItemIds(OrderModel::fromJson(order));
    // The ids come from a std::set, so they are listed in sorted order and not in the order of the
    // items.
    return jobTexts({ids.begin(), ids.end()});
  });
  registry.addFunction("additionItemIds", [](Obj order, Json ids) {
    return jobTexts(
        additionItemIds(OrderModel::fromJson(order), jobTextSet(ids, "additionItemIds")));
  });
  registry.addFunction("additionPrintTypes", [](Obj order, Json ids, Json types, Obj settings) {
    // The asked types keep the caller's order and duplicates, whereas the ids become a set. An
    // unknown wire text throws here, before the order or the settings are parsed.
    std::vector<PrintType> asked;
    for (const std::string& wire : jobTextList(types, "additionPrintTypes")) {
      asked.push_back(jobPrintType(wire));
    }
    std::vector<std::string> kept;
    for (PrintType type :
         additionPrintTypes(OrderModel::fromJson(order), jobTextSet(ids, "additionPrintTypes"),
                            asked, SettingsModel::fromJson(settings))) {
      kept.emplace_back(type.wire());
    }
    return jobTexts(kept);
  });
  // The ids stay a list here, so orderPrintData sees them in the given order with any duplicates,
  // unlike the two addition entries above.
  registry.addFunction("orderPrintData", [](std::string type, Obj map, Json ids) {
    return orderPrintData(jobPrintType(type), map, jobTextList(ids, "orderPrintData"));
  });
  // The place names as a map from freight place id to name.
  registry.addFunction("withPlaceName", [](Obj order, Obj places) {
    // The lambda returns nullopt both for an id that is not in the map and for a name that is not
    // a string. It holds places by reference, which is valid because the result is turned into
    // JSON within this same statement.
    return withPlaceName(OrderModel::fromJson(order),
                         [&places](const std::string& id) -> std::optional<std::string> {
                           const Json* name = places.if_contains(id);
                           return name != nullptr && name->is_string()
                                      ? std::optional<std::string>(name->get_string())
                                      : std::nullopt;
                         })
        .toJson();
  });
  registry.addFunction("TableBill.fromPrintJson", [](Obj map) {
    const TableBill bill = TableBill::fromPrintJson(map);
    boost::json::array orders;
    for (const OrderModel& order : bill.orders) {
      orders.push_back(order.toJson());
    }
    return Obj{{"number", bill.number}, {"orders", std::move(orders)}};
  });
  registry.addFunction(
      "buildLegacyCashierPrintPayload",
      [](Obj cashier, Json movements, std::optional<std::int64_t> counted, Obj orders, Json methods,
         std::string storeName) {
        std::vector<CashierMovementModel> list;
        for (const Json& movement : movements.as_array()) {
          list.push_back(CashierMovementModel::fromJson(movement.as_object()));
        }
        // Each order is filed under the key of the incoming map, not under an id read from the
        // order itself, so a test can file an order under any key.
        OrdersById byId;
        for (const auto& entry : orders) {
          byId.emplace(entry.key(), OrderModel::fromJson(entry.value().as_object()));
        }
        // counted is passed on as an optional, so a null count stays distinct from a count of 0.
        return buildLegacyCashierPrintPayload(CashierModel::fromJson(cashier), list, counted, byId,
                                              jobPaymentMethods(methods), storeName);
      });
  registry.addFunction("buildLegacyCashierMovementPrintPayload",
                       [](Obj cashier, Obj movement, Json methods, std::string storeName) {
                         return buildLegacyCashierMovementPrintPayload(
                             CashierModel::fromJson(cashier),
                             CashierMovementModel::fromJson(movement), jobPaymentMethods(methods),
                             storeName);
                       });
  // Non-table types only: a table job's arguments name a temporary file.
  registry.addFunction("PrintClientCliService.buildJobArgs", [](std::string type, Obj payload) {
    if (type == "table") {
      throw UsageError("PrintClientCliService.buildJobArgs: a table job writes a file");
    }
    // Only the argument list of the built job is returned, in order, since it is what a caller can
    // compare as text.
    return jobTexts(PrintClientCliService::buildJobArgs(type, payload).args);
  });
}

// Expects args without the "print" word itself. "render" is handled first and forwards everything
// after that word, so the checks below apply to "payload" alone.
int runPrintVerb(const std::vector<std::string>& args) {
  if (!args.empty() && args[0] == "render") {
    return runPrintRenderVerb({args.begin() + 1, args.end()});
  }
  // The size test must come first: it short-circuits before args[0] is read from what may be an
  // empty vector.
  if (args.size() < 2 || args[0] != "payload") {
    throw UsageError("print: expected payload TYPE [--new-items ID,...]");
  }
  const std::string& type = args[1];
  std::set<std::string> newItems;
  for (std::size_t i = 2; i < args.size(); ++i) {
    // The value is consumed by ++i inside the body, so the loop does not take it for an option.
    // Repeated options add up: --new-items a,b --new-items b,c gives {a, b, c}. With no value
    // after it, --new-items falls into the else branch.
    if (args[i] == "--new-items" && i + 1 < args.size()) {
      const std::vector<std::string> ids = jobSplitIds(args[++i]);
      newItems.insert(ids.begin(), ids.end());
    } else {
      throw UsageError("print payload: unknown option " + args[i]);
    }
  }
  // Reads standard input to its end, after the options are parsed, so a wrong option fails without
  // waiting for input. The print type is checked only later, in jobPrintType.
  const std::string input{std::istreambuf_iterator<char>(std::cin),
                          std::istreambuf_iterator<char>()};
  const Json json = parseJsonText(input);
  if (!json.is_object()) {
    throw JsonFormatError("print payload: expected a JSON object");
  }
  Obj payload;
  // "table" is tested before jobPrintType is used, because its input is a bill map holding several
  // orders instead of one order. The ids from --new-items play no part in this branch.
  if (type == "table") {
    payload = TableBill::fromPrintJson(json.get_object()).toPrintJson(&jobPrintMap);
  } else {
    const OrderModel order = OrderModel::fromJson(json.get_object());
    // Without --new-items the set is empty, and additionItemIds is still called with it, so the
    // choice of ids stays in that function.
    payload =
        orderPrintData(jobPrintType(type), jobPrintMap(order), additionItemIds(order, newItems));
  }
  // Output starts only once the payload is complete. Parsing and conversion errors leave as
  // exceptions before this line, so they put no partial JSON on standard output.
  std::cout << toJsonText(payload) << '\n';
  return 0;
}

}  // namespace pdv::probe
