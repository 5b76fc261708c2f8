/*
 * Appends what the server confirms or changes to logs of one JSON object per line, and reads such
 * logs back when a server starts. All the logs share one writer and one tolerant reader, so they
 * differ only in what is done with each record. The two keep functions read their log in full,
 * open it for appending, then restore the model from it or seed the file with the model as loaded,
 * and last hook a listener on later changes. The courier restore starts from the order rows the
 * server holds at that moment, so replayPushLog has to run before it.
 */
#include "tools/standin-server/push_log.h"

#include <algorithm>
#include <boost/json.hpp>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/models/json/json_format_error.h"
#include "core/models/json/utc_date_time_converter.h"
#include "tools/standin-server/courier_service.h"
#include "tools/standin-server/fiscal_calls.h"
#include "tools/standin-server/inbox_calls.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

namespace {

// One line of a log, flushed at once; a courier record has no event id.
void writeLine(std::ostream& log, const std::string& resource,
               const std::optional<std::string>& eventId, const boost::json::value& data) {
  boost::json::object line{{"resource", resource}};
  if (eventId) {
    // Left out altogether rather than written as null: a courier line is just
    // {"resource":"courier-shifts","data":{…}}.
    line["eventId"] = *eventId;
  }
  line["data"] = data;
  // JSON escapes line breaks inside texts, so a record always fills exactly one line, which the
  // getline reader relies on; std::endl does the flush.
  log << boost::json::serialize(line) << std::endl;
}

// Calls `take` with the resource key and the data of every readable line of
// `file` ({"resource": text, "data"}); a missing file has none, and lines
// cut short by a stopped server are skipped.
void readLoggedRecords(
    const std::filesystem::path& file,
    const std::function<void(const std::string&, const boost::json::value&)>& take) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    boost::system::error_code error;
    // The error_code form reports a bad line instead of throwing, so one broken line does not end
    // the replay of those after it.
    boost::json::value parsed = boost::json::parse(line, error);
    if (error || !parsed.is_object()) {
      continue;
    }
    const boost::json::object& record = parsed.get_object();
    const boost::json::value* key = record.if_contains("resource");
    const boost::json::value* data = record.if_contains("data");
    // Only the presence of "data" is checked, not its type; a taker that needs an object tests for
    // that itself.
    if (key == nullptr || !key->is_string() || data == nullptr) {
      continue;
    }
    take(std::string(key->get_string()), *data);
  }
}

std::shared_ptr<std::ofstream> openLog(const std::filesystem::path& file, const char* what) {
  // Shared because the listeners that write to it each hold a copy, which keeps the stream open as
  // long as one of them lives. Append mode creates a missing file and leaves earlier lines in
  // place.
  auto log = std::make_shared<std::ofstream>(file, std::ios::app);
  if (!*log) {
    throw std::runtime_error(std::string("cannot open ") + what + ": " + file.string());
  }
  return log;
}

// The "updated_at" of a row; nothing when it is missing or unreadable.
std::optional<UtcTime> loggedUpdate(const boost::json::value& row) {
  if (!row.is_object()) {
    return std::nullopt;
  }
  try {
    return UtcDateTimeConverter::fromJson(jsonText(row.get_object(), "updated_at"));
  } catch (const JsonFormatError&) {
    return std::nullopt;
  }
}

}  // namespace

std::size_t replayPushLog(StandinServer& server, const std::filesystem::path& file) {
  std::size_t applied = 0;
  readLoggedRecords(file, [&](const std::string& key, const boost::json::value& data) {
    ReceivedPush pushed;
    pushed.resource = ResourceType::fromJsonKey(key);
    if (!pushed.resource) {
      return;
    }
    pushed.resourceKey = key;
    pushed.data = data;
    // Lines are applied in file order, oldest first, so of two pushes of the same id the later one
    // ends up served.
    server.keepPushed(pushed);
    ++applied;
  });
  return applied;
}

void logPushesTo(StandinServer& server, const std::filesystem::path& file) {
  auto log = openLog(file, "push log");
  server.setPushHandler([log](const ReceivedPush& push) {
    // Written and flushed before the confirmation is returned, so a terminal is not told of a push
    // the file lacks.
    writeLine(*log, push.resourceKey, push.eventId, push.data);
    return PushReply::confirm();
  });
  server.fiscal().setIssuedListener(
      [log](const std::string& action, const std::string& eventId,
            const boost::json::object& document) { writeLine(*log, action, eventId, document); });
}

std::filesystem::path courierLogBeside(const std::filesystem::path& pushLog) {
  // For "data/push.jsonl" this gives "data/push-couriers.jsonl".
  return pushLog.parent_path() /
         (pushLog.stem().string() + "-couriers" + pushLog.extension().string());
}

std::filesystem::path sessionsFileBeside(const std::filesystem::path& pushLog) {
  return pushLog.parent_path() /
         (pushLog.stem().string() + "-sessions" + pushLog.extension().string());
}

std::size_t keepCourierChanges(StandinServer& server, CourierService& couriers,
                               const std::filesystem::path& pushLog) {
  const std::string ordersKey(ResourceType(ResourceType::orders).jsonKey());
  // When the terminals last changed each order, by the push log.
  std::map<std::string, UtcTime> pushedAt;
  readLoggedRecords(pushLog, [&](const std::string& key, const boost::json::value& data) {
    const std::optional<UtcTime> at = loggedUpdate(data);
    if (key == ordersKey && at) {
      UtcTime& latest = pushedAt[jsonText(data.get_object(), "id")];
      // The greatest time counts, not the last line, as pushes need not arrive in the order of
      // their "updated_at".
      latest = std::max(latest, *at);
    }
  });
  const std::filesystem::path file = courierLogBeside(pushLog);
  std::vector<CourierRecord> kept;
  // A working copy of the served rows, changed line by line below and handed back in one go.
  boost::json::array orders = server.rows(ResourceType::orders);
  readLoggedRecords(file, [&](const std::string& key, const boost::json::value& data) {
    if (!data.is_object()) {
      return;
    }
    if (key != ordersKey) {
      kept.push_back(CourierRecord{key, data.get_object()});
      return;
    }
    const std::string id = jsonText(data.get_object(), "id");
    const auto pushed = pushedAt.find(id);
    const std::optional<UtcTime> at = loggedUpdate(data);
    // A terminal's change wins only when strictly later: pushed at 12:30 against a courier row of
    // 12:10, the courier row is dropped; at equal times it is kept. A courier row without a
    // readable time loses to any dated push.
    if (pushed != pushedAt.end() && (!at || pushed->second > *at)) {
      return;
    }
    for (boost::json::value& row : orders) {
      if (row.is_object() && jsonText(row.get_object(), "id") == id) {
        row = data;
        // Leaves the lambda, so the append below is reached only for an order not yet among the
        // rows.
        return;
      }
    }
    orders.push_back(data);
  });
  auto log = openLog(file, "courier log");
  if (kept.empty()) {
    // A new log gets the whole model, not just later changes, because the next start puts the
    // log's records in place of the demo's.
    for (const CourierRecord& record : couriers.records()) {
      writeLine(*log, record.resource, std::nullopt, record.data);
    }
  } else {
    couriers.restore(kept);
    server.setRows(ResourceType::orders, std::move(orders));
  }
  // Hooked on after the restore or the seeding, so that only changes from here on follow the
  // records already in the file.
  couriers.addChangeListener([log](const CourierRecord& record) {
    writeLine(*log, record.resource, std::nullopt, record.data);
  });
  // Counts the courier records alone; order rows put back are not included.
  return kept.size();
}

std::filesystem::path inboxLogBeside(const std::filesystem::path& pushLog) {
  return pushLog.parent_path() /
         (pushLog.stem().string() + "-inbox" + pushLog.extension().string());
}

std::size_t keepInboxChanges(InboxCalls& inbox, const std::filesystem::path& pushLog) {
  const std::filesystem::path file = inboxLogBeside(pushLog);
  std::vector<InboxRecord> kept;
  readLoggedRecords(file, [&](const std::string& key, const boost::json::value& data) {
    if (data.is_object()) {
      kept.push_back(InboxRecord{key, data.get_object()});
    }
  });
  auto log = openLog(file, "inbox log");
  // Same choice as for the couriers: an empty log is seeded with the full inbox, a filled one
  // replaces it.
  if (kept.empty()) {
    for (const InboxRecord& record : inbox.records()) {
      writeLine(*log, record.resource, std::nullopt, record.data);
    }
  } else {
    inbox.restore(kept);
  }
  inbox.addChangeListener([log](const InboxRecord& record) {
    writeLine(*log, record.resource, std::nullopt, record.data);
  });
  return kept.size();
}

}  // namespace pdv::standin
