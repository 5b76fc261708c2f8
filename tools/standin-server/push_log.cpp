#include "tools/standin-server/push_log.h"

#include <boost/json.hpp>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

namespace {

void upsertById(boost::json::array& rows, const boost::json::value& row) {
  if (!row.is_object()) {
    return;
  }
  const boost::json::value* id = row.get_object().if_contains("id");
  if (id != nullptr) {
    for (boost::json::value& existing : rows) {
      if (existing.is_object()) {
        const boost::json::value* other = existing.get_object().if_contains("id");
        if (other != nullptr && *other == *id) {
          existing = row;
          return;
        }
      }
    }
  }
  rows.push_back(row);
}

}  // namespace

std::size_t replayPushLog(StandinServer& server, const std::filesystem::path& file) {
  std::ifstream in(file);
  std::size_t applied = 0;
  for (std::string line; std::getline(in, line);) {
    boost::system::error_code error;
    boost::json::value parsed = boost::json::parse(line, error);
    if (error || !parsed.is_object()) {
      continue;
    }
    const boost::json::object& push = parsed.get_object();
    const boost::json::value* key = push.if_contains("resource");
    const boost::json::value* data = push.if_contains("data");
    if (key == nullptr || !key->is_string() || data == nullptr) {
      continue;
    }
    const std::optional<ResourceType> resource = ResourceType::fromJsonKey(key->get_string());
    if (!resource) {
      continue;
    }
    boost::json::array rows = server.rows(*resource);
    if (data->is_array()) {
      for (const boost::json::value& row : data->get_array()) {
        upsertById(rows, row);
      }
    } else {
      upsertById(rows, *data);
    }
    server.setRows(*resource, std::move(rows));
    ++applied;
  }
  return applied;
}

std::shared_ptr<std::ostream> logPushesTo(StandinServer& server,
                                          const std::filesystem::path& file) {
  auto log = std::make_shared<std::ofstream>(file, std::ios::app);
  if (!*log) {
    throw std::runtime_error("cannot open push log: " + file.string());
  }
  server.setPushHandler([log](const ReceivedPush& push) {
    *log << boost::json::serialize(boost::json::object{
                {"resource", push.resourceKey}, {"eventId", push.eventId}, {"data", push.data}})
         << std::endl;
    return PushReply::confirm();
  });
  return log;
}

}  // namespace pdv::standin
