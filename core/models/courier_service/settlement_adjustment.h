#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/models/courier_service/courier_enums.h"

namespace pdv {

// A manual correction of a courier's pay.
struct SettlementAdjustment {
  std::optional<std::string> id;
  SettlementAdjustmentKind kind = SettlementAdjustmentKind::other;
  std::int64_t cents = 0;  // signed
  std::optional<std::int64_t> kmM;
  std::optional<std::string> note;

  // Fails on an unknown kind and on missing cents.
  static SettlementAdjustment fromJson(const boost::json::object& json);
  // Always "kind", "cents", "km_m", "note", nulls written as null; the id is
  // the server's and is not sent back.
  boost::json::object toJson() const;
  boost::json::object describe() const;
};

}  // namespace pdv
