#pragma once

#include <boost/json/object.hpp>
#include <string>

namespace pdv {

// One tenant of the tenant list.
struct TenantSummary {
  std::string id;
  std::string name;

  static TenantSummary fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

}  // namespace pdv
