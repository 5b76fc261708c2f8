#include "core/models/auth/tenant_page.h"

#include <algorithm>

#include "core/models/json/record_reader.h"

namespace pdv {

TenantPage TenantPage::fromJson(const boost::json::object& json, std::int64_t page) {
  RecordReader r(json, "TenantPage");
  TenantPage out;
  out.items = r.recordsOr<TenantSummary>("items");
  std::erase_if(out.items, [](const TenantSummary& t) { return t.id.empty(); });
  out.page = page;
  const boost::json::object meta = r.mapOr("meta");
  out.pages = RecordReader(meta, "TenantPage.meta").integerOr("pages", page);
  return out;
}

boost::json::object TenantPage::describe() const {
  boost::json::object out;
  boost::json::array list;
  for (const TenantSummary& t : items) {
    list.emplace_back(t.describe());
  }
  out["items"] = std::move(list);
  out["page"] = page;
  out["pages"] = pages;
  out["hasMore"] = hasMore();
  return out;
}

}  // namespace pdv
