#pragma once
// Fiscal codes and rates of one kind of merchandise (resource "taxations").
// The terminal computes nothing from them; the key order is the order the
// fiscal signer receives.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

struct TaxProfileModel {
  std::string id;
  std::string tenantId;
  std::string name;
  std::string ncm;
  std::string cfop;
  std::string origin;
  std::optional<std::string> icmsCst;
  std::optional<std::int64_t> icmsAliquotBps;
  std::optional<std::int64_t> reductionBps;
  std::optional<std::string> pisCofinsCst;
  std::optional<std::int64_t> pisAliquotBps;
  std::optional<std::int64_t> cofinsAliquotBps;
  std::optional<std::int64_t> ibptFederalBps;
  std::optional<std::int64_t> ibptStateBps;
  std::optional<std::string> cest;
  std::optional<std::string> cst;
  std::optional<std::string> cClassTrib;
  std::optional<std::int64_t> ibsUfsAliquotBps;
  std::optional<std::int64_t> ibsUfsReductionBps;
  std::optional<std::int64_t> ibsMunsAliquotBps;
  std::optional<std::int64_t> ibsMunsReductionBps;
  std::optional<std::int64_t> cbsAliquotBps;
  std::optional<std::int64_t> cbsReductionBps;
  UtcTime createdAt;
  UtcTime updatedAt;

  static TaxProfileModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
