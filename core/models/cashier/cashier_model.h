#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// One cash-register session of an operator, from the opening float to the
// closing count. The session is open exactly while closeDate is absent;
// closing sets closeDate, closeAmountCents and updatedAt on the held record,
// the only fields that change after creation.
struct CashierModel {
  std::string id;
  std::string tenantId;
  std::string storeId;
  std::string userId;
  std::optional<std::string> userName;
  std::int64_t openAmountCents = 0;
  UtcTime openDate;
  std::optional<std::int64_t> closeAmountCents;
  std::optional<UtcTime> closeDate;
  UtcTime createdAt;
  UtcTime updatedAt;

  bool isOpen() const { return !closeDate.has_value(); }

  static CashierModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
