/*
 * Stands between the server and the inbox for the three writing calls: each handler asks the
 * shared inbox for its answer, appends one JSON line about it and hands that same answer back to
 * the server.
 */
#include "tools/standin-server/inbox_write_log.h"

#include <boost/json.hpp>
#include <fstream>
#include <stdexcept>

#include "tools/standin-server/inbox_calls.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

void logInboxWrites(StandinServer& server, std::shared_ptr<InboxCalls> inbox,
                    const std::filesystem::path& file) {
  // The three handlers share this one stream and keep it open after the function returns. Append
  // mode leaves the lines of an earlier run in place.
  auto log = std::make_shared<std::ofstream>(file, std::ios::app);
  if (!*log) {
    throw std::runtime_error("cannot open inbox log: " + file.string());
  }
  for (const char* action : {"inbox-send", "inbox-start", "inbox-link-order"}) {
    server.handleRpc(action, [inbox, log](const RpcCall& call) {
      std::optional<RpcReply> reply = inbox->answer(call);
      boost::json::object line{{"action", call.action},
                               {"conversation_id", jsonText(call.frame, "conversation_id")}};
      if (call.action == "inbox-link-order") {
        line["order_id"] = jsonText(call.frame, "order_id");
      }
      // An empty reply is logged too, under a word of its own.
      if (!reply) {
        line["error"] = "silence";
      } else if (reply->kind == RpcReply::Kind::result) {
        line["reply"] = reply->data;
      } else {
        line["error"] = reply->code;
      }
      // Written before the terminal hears the answer: a server stopped
      // right after leaves every confirmed write in the file.
      *log << boost::json::serialize(line) << std::endl;
      return reply;
    });
  }
}

}  // namespace pdv::standin
