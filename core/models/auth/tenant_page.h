#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <vector>

#include "core/models/auth/tenant_summary.h"

namespace pdv {

// One page of the tenant list. The reader gets the page number that was asked
// for, which also stands in for a missing page count.
struct TenantPage {
  std::vector<TenantSummary> items;  // summaries without an id are dropped
  std::int64_t page = 0;
  std::int64_t pages = 0;

  static TenantPage fromJson(const boost::json::object& json, std::int64_t page);

  bool hasMore() const { return page < pages; }
  boost::json::object describe() const;
};

}  // namespace pdv
