// The stored form of a note the fiscal signer signed, apart from the
// signing: the fuzz build reads the signer's documents without it.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "core/models/json/utc_date_time_converter.h"
#include "pdv/fiscal/fiscal_contingency_signer.h"

namespace pdv {

namespace {

namespace json = boost::json;

}  // namespace

FiscalDocumentModel FiscalContingencySigner::documentFrom(
    json::object signerDocument, const OrderModel& order,
    const std::optional<std::string>& originalKey, const FiscalDocumentModel& allocated,
    UtcTime now) {
  json::value status = nullptr;
  if (const json::value* given = signerDocument.if_contains("status")) {
    status = *given;
  }
  signerDocument["id"] = allocated.id;
  signerDocument["tenant_id"] = order.tenantId;
  signerDocument["store_id"] = order.storeId;
  signerDocument["order_id"] = order.id;
  signerDocument["status_current"] = status.is_null() ? json::value("contingency") : status;
  signerDocument["created_at"] = UtcDateTimeConverter::toJson(allocated.createdAt);
  signerDocument["updated_at"] = UtcDateTimeConverter::toJson(now);
  FiscalDocumentModel out = FiscalDocumentModel::fromJson(signerDocument);
  out.originalKey = originalKey;
  return out;
}

}  // namespace pdv
