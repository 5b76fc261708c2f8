/*
 * Registers functions of the data layer with the probe under fixed names, so that a caller holding
 * only plain values can run them. Each entry turns its arguments into the types the product code
 * takes, makes one call and returns the result as text, a flag, JSON or null. The entries share no
 * state, so they can be called in any order.
 */
#include <algorithm>
#include <boost/json.hpp>

#include "core/data/snapshot_groups.h"
#include "core/data/tenant_folder.h"
#include "core/models/catalog/product_model.h"
#include "core/repositories/availability_filter.h"
#include "core/repositories/customer_repository.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

void registerDataStoreEntries(ProbeRegistry& registry) {
  using boost::json::object;
  using boost::json::value;

  registry.addFunction(
      "AvailabilityFilterMixin.filterAvailability", [](object product, std::string store) {
        return AvailabilityFilterMixin::filterAvailability(ProductModel::fromJson(product), store)
            .toJson();
      });
  // The schedule test is given as the list of schedule-group ids that are
  // closed at the moment asked about; every other id counts as open.
  registry.addFunction("AvailabilityFilterMixin.isAvailableNow", [](object product,
                                                                    std::string store,
                                                                    value closedIds) {
    // Anything but an array leaves this list empty, which makes every schedule group count as
    // open. Elements that are not texts are skipped without an error.
    std::vector<std::string> closed;
    if (closedIds.is_array()) {
      for (const auto& id : closedIds.get_array()) {
        if (id.is_string()) {
          closed.emplace_back(id.get_string());
        }
      }
    }
    // A product with no schedule id is open whatever the list says. With closed ids ["a"], "a"
    // gives false, while "b" and an absent id give true. The lambda holds references to this
    // call's locals, so it must not be kept after the call returns.
    const ScheduleTest open = [&](const std::optional<std::string>& id) {
      return !id || std::find(closed.begin(), closed.end(), *id) == closed.end();
    };
    return AvailabilityFilterMixin::isAvailableNow(ProductModel::fromJson(product), store, open);
  });
  registry.addFunction("CustomerRepository.formPhone",
                       [](std::string phone) { return CustomerRepository::formPhone(phone); });
  registry.addFunction("CustomerRepository._phoneKey",
                       [](std::string phone) { return CustomerRepository::phoneKey(phone); });
  registry.addFunction("CacheSnapshotService.groupOf", [](std::string key) -> value {
    const auto resource = ResourceType::fromJsonKey(key);
    // An unknown key and a resource that belongs to no group both end as null, so the caller
    // cannot tell the two apart.
    const auto group = resource ? snapshotGroupOf(*resource) : std::nullopt;
    return group ? value(std::string(*group)) : value(nullptr);
  });
  registry.addFunction("isSafeTenantId", [](std::string id) { return isSafeTenantId(id); });
}

}  // namespace pdv::probe
