#pragma once

#include <optional>
#include <set>
#include <string>

#include "core/models/catalog/schedule_group_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class ScheduleGroupRepository : public BaseRepository<ScheduleGroupModel> {
 public:
  explicit ScheduleGroupRepository(EntityStore<ScheduleGroupModel>& store)
      : BaseRepository(store, "ScheduleGroupRepository") {}

  // An absent or empty id is open; so is an id the store does not know
  // (warned once per id). `now` defaults to the device clock; the group is
  // read in the machine's local zone.
  bool isOpenNow(const std::optional<std::string>& scheduleGroupId,
                 std::optional<UtcTime> now = std::nullopt);

 private:
  std::set<std::string> warnedIds_;
};

}  // namespace pdv
