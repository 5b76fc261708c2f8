#pragma once
// The JSON the print client receives for an order copy and a table bill,
// and the rules around it: the store header, the freight place name, which
// lines make an addition, and which print client can print table bills.
// Money leaves here in reais (cents / 100) as JSON numbers.

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/printing/receipt_header.h"
#include "core/printing/table_bill.h"

namespace pdv {

// Cents as the reais a payload carries (1250 → 12.5).
double reaisOf(std::int64_t cents);

// The store's name, else the fallback (the name of the user's entry for
// that store); the CNPJ of its fiscal block; its WhatsApp; the user's name.
ReceiptHeader receiptHeaderFor(const std::optional<std::string>& fallbackStoreName,
                               const StoreModel* store, const std::optional<std::string>& userName);

// {"id", "name" ("" when absent), "cnpj"?, "whatsapp"?}.
boost::json::object branchPayload(const std::string& storeId, const ReceiptHeader& header);

// What the order print map adds to an order's stored JSON.
struct OrderPrintSources {
  const StoreModel* store = nullptr;
  std::optional<std::string> fallbackStoreName;
  // The signed-in user, when there is one.
  std::optional<std::string> userId;
  std::optional<std::string> userName;
  // The order's newest settled fiscal document.
  const FiscalDocumentModel* note = nullptr;
};

// The order's stored JSON followed by "branch", "user" (signed in only) and
// "nfce" (only with a settled note).
boost::json::object orderPrintMap(const OrderModel& order, const OrderPrintSources& sources);

// The payload of one copy: the map itself for nfce, else {"order": map};
// a production copy of an addition adds "items" [{"id"}] and "isAddition".
boost::json::object orderPrintData(PrintType type, const boost::json::object& orderMap,
                                   const std::vector<std::string>& additionIds);

// The order with its delivery place named for the ticket when the address
// has a freight place id, no place block and a blank place name; a copy,
// the given order is left alone.
using FreightPlaceName = std::function<std::optional<std::string>(const std::string& placeId)>;
OrderModel withPlaceName(const OrderModel& order, const FreightPlaceName& placeName);

// Print clients from 1.9.0 on print table bills ("v1.9.0" too); an
// unreadable or missing version cannot.
bool supportsTableBill(const std::optional<std::string>& version);
// The version (trimmed, one leading "v" ignored) is `minimum` or newer.
bool printClientVersionAtLeast(const std::optional<std::string>& version,
                               std::string_view minimum);

}  // namespace pdv
