/*
 * Lets a test or a trial trigger the pushes that phones would cause, either by a direct call or
 * over two REST routes. Each route checks the bearer token, then the body, and then goes through
 * the same function an in-process caller uses, so both ways send the same frames. The functions
 * keep no state of their own; the answer tells how many connections were counted for the send.
 */
#include "tools/standin-server/push_requests.h"

#include <boost/json.hpp>
#include <stdexcept>
#include <string>

#include "base/encoding/base64.h"
#include "core/models/json/json_text.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

namespace {

// The one list of resources that may be pushed as courier events; both the REST route and
// pushCourierEvent ask it, so a new courier resource has to be added here.
bool isCourierResource(ResourceType resource) {
  return resource == ResourceType::courierShifts || resource == ResourceType::courierRoutes ||
         resource == ResourceType::courierPairings || resource == ResourceType::courierSettlements;
}

RestResponse pushRequestRefused(const char* message, unsigned status = 400) {
  return RestResponse::json(boost::json::object{{"message", message}}, status);
}

// Null for a request without JSON or with JSON that is not an object. The pointer leads into the
// request, so it must not outlive it.
const boost::json::object* pushRequestBody(const RestRequest& request) {
  return request.json && request.json->is_object() ? &request.json->get_object() : nullptr;
}

RestResponse onPrintJobRequest(StandinServer& server, const RestRequest& request) {
  if (request.bearerToken() != server.token()) {
    return pushRequestRefused("Unauthorized", 401);
  }
  const boost::json::object* body = pushRequestBody(request);
  if (body == nullptr) {
    return pushRequestRefused("Envie o trabalho de impressão como um objeto");
  }
  const std::string branch = jsonText(*body, "branch");
  const std::string print = jsonText(*body, "print");
  const boost::json::value* data = body->if_contains("data");
  // An empty object is accepted as "data"; only a missing one or another JSON type is refused.
  if (branch.empty() || print.empty() || data == nullptr || !data->is_object()) {
    return pushRequestRefused("Informe a loja (branch), o tipo (print) e os dados (data)");
  }
  // A missing "type" falls back to "print", but one that is present and empty is refused below
  // rather than defaulted.
  const std::string type = body->contains("type") ? jsonText(*body, "type") : "print";
  if (type.empty()) {
    return pushRequestRefused("O campo type precisa de um texto");
  }
  const std::size_t sent = pushPhonePrintJob(server, branch, print, data->get_object(), type);
  // No computer listening for that store is no error: the answer then carries "sent" 0.
  return RestResponse::json(boost::json::object{{"sent", sent}});
}

RestResponse onCourierEventRequest(StandinServer& server, const RestRequest& request) {
  if (request.bearerToken() != server.token()) {
    return pushRequestRefused("Unauthorized", 401);
  }
  const boost::json::object* body = pushRequestBody(request);
  if (body == nullptr) {
    return pushRequestRefused("Envie o evento como um objeto");
  }
  const std::optional<ResourceType> resource =
      ResourceType::fromJsonKey(jsonText(*body, "resource"));
  if (!resource || !isCourierResource(*resource)) {
    return pushRequestRefused(
        "resource é courier-shifts, courier-routes, courier-pairings ou courier-settlements");
  }
  boost::json::array records;
  // A single record is wrapped in a list, so the code below has one case to handle. Missing data,
  // a plain text or number and an empty list all leave the list empty and share one refusal.
  if (const boost::json::value* data = body->if_contains("data"); data && data->is_object()) {
    records.push_back(*data);
  } else if (data && data->is_array()) {
    records = data->get_array();
  }
  if (records.empty()) {
    return pushRequestRefused("Envie um registro ou uma lista de registros em data");
  }
  // The whole list is checked before anything is sent, so one bad record among ten means that none
  // of them goes out.
  for (const boost::json::value& record : records) {
    if (!record.is_object()) {
      return pushRequestRefused("Cada registro precisa ser um objeto");
    }
  }
  const std::size_t sent = pushCourierEvent(server, *resource, std::move(records));
  return RestResponse::json(boost::json::object{{"sent", sent}});
}

}  // namespace

boost::json::object phonePrintJob(const std::string& branch, const std::string& print,
                                  const boost::json::object& data, const std::string& type) {
  return boost::json::object{{"branch", branch},
                             {"print", print},
                             {"type", type},
                             {"data", base64Encode(ByteView(toJsonText(data)))}};
}

std::size_t pushPhonePrintJob(StandinServer& server, const std::string& branch,
                              const std::string& print, const boost::json::object& data,
                              const std::string& type) {
  return server.sendPrintJobs(branch, boost::json::array{phonePrintJob(branch, print, data, type)});
}

std::size_t pushCourierEvent(StandinServer& server, ResourceType resource,
                             boost::json::value records) {
  // The route has refused such a resource already; this guards direct callers, and it throws
  // before any frame is sent.
  if (!isCourierResource(resource)) {
    throw std::invalid_argument("not a courier resource: " + std::string(resource.jsonKey()));
  }
  server.sendData(resource, std::move(records));
  // The frame goes to the open terminals regardless of store, so the number of connections stands
  // for the number reached.
  return server.connectionCount();
}

void installPushRequests(StandinServer& server) {
  // The handler holds the server by reference, so it may run only while that server exists.
  server.handleRest("POST", "/standin/print-jobs", [&server](const RestRequest& request) {
    return onPrintJobRequest(server, request);
  });
  server.handleRest("POST", "/standin/courier-events", [&server](const RestRequest& request) {
    return onCourierEventRequest(server, request);
  });
}

}  // namespace pdv::standin
