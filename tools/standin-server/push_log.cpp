#include "tools/standin-server/push_log.h"

#include <boost/json.hpp>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/standin-server/fiscal_calls.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

namespace {

void writeLine(std::ostream& log, const std::string& resource, const std::string& eventId,
               const boost::json::value& data) {
  log << boost::json::serialize(
             boost::json::object{{"resource", resource}, {"eventId", eventId}, {"data", data}})
      << std::endl;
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
    ReceivedPush pushed;
    pushed.resource = ResourceType::fromJsonKey(key->get_string());
    if (!pushed.resource) {
      continue;
    }
    pushed.resourceKey = std::string(key->get_string());
    pushed.data = *data;
    server.keepPushed(pushed);
    ++applied;
  }
  return applied;
}

void logPushesTo(StandinServer& server, const std::filesystem::path& file) {
  auto log = std::make_shared<std::ofstream>(file, std::ios::app);
  if (!*log) {
    throw std::runtime_error("cannot open push log: " + file.string());
  }
  server.setPushHandler([log](const ReceivedPush& push) {
    writeLine(*log, push.resourceKey, push.eventId, push.data);
    return PushReply::confirm();
  });
  server.fiscal().setIssuedListener(
      [log](const std::string& action, const std::string& eventId,
            const boost::json::object& document) { writeLine(*log, action, eventId, document); });
}

}  // namespace pdv::standin
