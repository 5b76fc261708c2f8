/*
 * Decides whether a schedule group is open at a given time, treating whatever cannot be resolved
 * as open.
 */
#include "core/repositories/schedule_group_repository.h"

#include "core/utils/local_time_zone.h"

namespace pdv {

bool ScheduleGroupRepository::isOpenNow(const std::optional<std::string>& scheduleGroupId,
                                        std::optional<UtcTime> now) {
  if (!scheduleGroupId || scheduleGroupId->empty()) {
    return true;
  }
  if (const auto group = store_.getById(*scheduleGroupId)) {
    return group->isOpenAt(now.value_or(deviceNowUtc()), localTimeZone());
  }
  // insert reports true only for a new id, so repeated checks of one id log once.
  if (warnedIds_.insert(*scheduleGroupId).second) {
    logger_->warn("Unknown schedule group {} treated as open", *scheduleGroupId);
  }
  return true;
}

}  // namespace pdv
