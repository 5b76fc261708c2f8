#include "tools/standin-server/demo_day_orders.h"

#include <date/date.h>
#include <date/tz.h>

#include <algorithm>
#include <boost/json.hpp>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/models/json/iso_date_time.h"
#include "core/sync/resource_type.h"
#include "core/utils/local_time_zone.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

namespace {

// Earlier times are not pulled closer than this to "now" when the day has
// only just begun, so the order of events survives the squeeze.
constexpr auto kDemoDayMargin = std::chrono::minutes(1);

bool isTimeKey(std::string_view key) {
  return key.ends_with("_at");
}

// Every "..._at" text under `value`, visited with a setter.
template <class Fn>
void forEachDemoTime(boost::json::value& value, Fn&& fn) {
  if (auto* object = value.if_object()) {
    for (auto& [key, field] : *object) {
      if (isTimeKey(key) && field.is_string()) {
        fn(field);
      } else {
        forEachDemoTime(field, fn);
      }
    }
  } else if (auto* array = value.if_array()) {
    for (auto& item : *array) {
      forEachDemoTime(item, fn);
    }
  }
}

}  // namespace

UtcTime demoDayAnchor() {
  return date::sys_days{date::year{2000} / 1 / 1} + std::chrono::hours(12);
}

boost::json::array demoDayOfOrders(const std::filesystem::path& file, UtcTime now,
                                   const date::time_zone& zone) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("demo orders not found: " + file.string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  boost::json::value rows = boost::json::parse(text.str());
  if (!rows.is_array()) {
    throw std::runtime_error("demo orders are not a list: " + file.string());
  }

  const UtcTime anchor = demoDayAnchor();
  UtcTime earliest = anchor;
  forEachDemoTime(rows, [&](boost::json::value& field) {
    earliest = std::min(earliest, IsoDateTime::parse(field.as_string()).toUtc());
  });
  // The local midnight that opened today's date.
  const auto localNow = zone.to_local(now);
  const auto midnight = zone.to_sys(date::floor<date::days>(localNow), date::choose::earliest);
  const auto room =
      std::chrono::duration_cast<std::chrono::microseconds>(now - midnight - kDemoDayMargin);
  const auto span = anchor - earliest;
  const double squeeze = span.count() > 0 && room < span
                             ? std::max(0.0, double(room.count()) / double(span.count()))
                             : 1.0;

  forEachDemoTime(rows, [&](boost::json::value& field) {
    const auto before = anchor - IsoDateTime::parse(field.as_string()).toUtc();
    // A deadline ahead of "now" (a dispute's) keeps its distance: only the
    // past is drawn into today.
    const double scale = before.count() < 0 ? 1.0 : squeeze;
    const auto moved = now - std::chrono::microseconds(
                                 static_cast<std::int64_t>(double(before.count()) * scale));
    field = IsoDateTime::utc(std::chrono::floor<std::chrono::milliseconds>(moved)).toIso();
  });
  return std::move(rows.as_array());
}

void installDemoDayOfOrders(StandinServer& server, const std::filesystem::path& folder) {
  boost::json::array orders =
      demoDayOfOrders(folder / "demo-day-orders.json", deviceNowUtc(), localTimeZone());
  server.setRows(ResourceType::orders, std::move(orders));
}

}  // namespace pdv::standin
