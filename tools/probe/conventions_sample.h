#pragma once
// A record with one field of every kind the record conventions know, so the
// shared reader and writer can be exercised from the shell before (and
// independently of) any real record: `pdv-probe read ConventionsSample`.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/utc_time.h"

namespace pdv::probe {

struct ConventionsSamplePart {
  std::string name;
  std::optional<std::int64_t> quantity;

  static ConventionsSamplePart fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

struct ConventionsSample {
  std::string id;                                // required text
  std::optional<std::string> note;               // optional text
  std::string status = "pending";                // enumeration text, default "pending"
  std::int64_t totalCents = 0;                   // required integer
  std::int64_t discountCents = 0;                // optional integer, default 0
  std::optional<double> rate;                    // optional real
  bool isActive = false;                         // optional boolean, default false
  UtcTime createdAt;                             // required date-time
  std::optional<UtcTime> closedAt;               // optional date-time
  std::optional<ConventionsSamplePart> main;     // optional nested record
  std::vector<ConventionsSamplePart> parts;      // list of records, default empty
  std::optional<std::vector<std::string>> tags;  // optional list of texts
  std::optional<boost::json::object> location;   // free map
  std::optional<std::int64_t> amountCents;       // IntFromDynamicConverter
  std::optional<std::string> number;             // StringFromDynamicConverter
  bool isSelected = false;                       // local only, never in JSON

  static ConventionsSample fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv::probe
