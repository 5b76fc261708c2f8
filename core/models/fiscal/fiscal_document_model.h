#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// An NFC-e issued for one order. Never changed after it is built: a new state
// of a document is a new record that replaces the old one. Several keys carry
// the standard's tag names (nNF, cNF, serie, tpEmis, vTotTrib, cStat).
struct FiscalDocumentModel {
  std::string id;
  std::string tenantId;
  std::string storeId;
  std::string orderId;
  std::optional<std::string> key;
  std::optional<std::string> originalKey;
  std::int64_t nNf = 0;
  std::optional<std::string> cNf;
  std::int64_t serie = 0;
  std::optional<UtcTime> issuedAt;
  std::optional<std::int64_t> tpEmis;  // 9: offline contingency
  std::optional<std::string> url;
  std::optional<std::string> urlQrCode;
  std::optional<std::string> protocol;
  std::optional<UtcTime> authorizedAt;
  std::optional<std::string> complement;
  std::optional<std::int64_t> vTotTribCents;
  std::optional<std::int64_t> typeFreight;
  std::optional<std::int64_t> typeService;
  std::optional<std::int64_t> typePaymentFee;
  std::optional<UtcTime> canceledAt;
  std::optional<std::string> xmlPath;
  std::string statusCurrent;  // free text, compared exactly
  std::optional<std::int64_t> cStat;
  UtcTime createdAt;
  UtcTime updatedAt;

  // The authority's rejection of a number it already holds under another
  // access key.
  static constexpr std::int64_t kDuplicateNumberStatus = 539;

  static FiscalDocumentModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // "pending" or "unknown": the outcome of the emission is not known yet.
  bool isOpen() const;
  // Not open and not "rejected": the number is spent for good.
  bool isSettled() const;
  // Whether a new emission attempt may take over this document's number.
  bool allowsRetryOnSameNumber() const;
};

}  // namespace pdv
