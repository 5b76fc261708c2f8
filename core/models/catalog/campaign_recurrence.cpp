#include "core/models/catalog/campaign_recurrence.h"

#include <algorithm>

#include "core/models/catalog/catalog_json.h"
#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"
#include "core/utils/minutes_since_midnight.h"

namespace pdv {

CampaignRecurrence CampaignRecurrence::fromJson(const boost::json::object& json) {
  RecordReader r(json, "CampaignRecurrence");
  CampaignRecurrence out;
  out.days = readIntegerList(r, "days");
  out.tz = r.text("tz");
  out.start = r.text("start");
  out.end = r.text("end");
  return out;
}

boost::json::object CampaignRecurrence::toJson() const {
  return RecordWriter()
      .value("days", integerListToJson(days))
      .text("tz", tz)
      .text("start", start)
      .text("end", end)
      .take();
}

bool CampaignRecurrence::isActiveOnDay(int isoWeekday) const {
  const auto holds = [this](std::int64_t day) {
    return std::find(days.begin(), days.end(), day) != days.end();
  };
  return holds(7) || holds(isoWeekday % 7);
}

bool CampaignRecurrence::isActiveAtTime(int hour, int minute) const {
  const auto from = minutesSinceMidnight(start);
  const auto to = minutesSinceMidnight(end);
  if (!from || !to) {
    return false;
  }
  const std::int64_t m = std::int64_t{hour} * 60 + minute;
  if (*to >= *from) {
    return *from <= m && m <= *to;
  }
  return m >= *from || m <= *to;
}

}  // namespace pdv
