/*
 * Talks to the courier service over HTTP: each public method describes one request as a method,
 * path, query and JSON body, and hands it with the shared link to a helper that awaits the answer.
 * The request goes down through the sending layer, which sorts failures and statuses, to the
 * exchange that asks for the token and reads the body. On the way back the helper unwraps the
 * first record of "items" and reads it into a model, or gives none where the status means there is
 * nothing. The public methods are plain functions, so a running request holds its own reference to
 * the link and does not depend on the service object.
 */
#include "pdv/couriers/http_courier_app_service.h"

#include <spdlog/spdlog.h>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "core/exceptions/network_exception.h"
#include "core/logging/logger.h"
#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/courier_position.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/net/uri_parts.h"

namespace pdv {

// What a request needs from the service, fixed at construction. It is shared as const, so requests
// running at the same time can read it without changing it under each other, and the last one to
// finish releases it.
struct HttpCourierAppService::Link {
  std::string apiBaseUrl;
  CourierTokenSource tokens;
  std::shared_ptr<HttpStreamClient> http;
  std::shared_ptr<Clock> clock;
  CourierHttpLimits limits;
};

namespace {

using CourierLink = std::shared_ptr<const HttpCourierAppService::Link>;

// One request: the path's segments are already escaped; no path when an id
// cannot be put into one (courierIdPath).
struct CourierCall {
  std::string method;
  // None makes the exchange answer 404 without sending, so callers need not check ids themselves.
  std::optional<std::string> path;
  std::optional<boost::json::value> body{};
  std::vector<std::pair<std::string, std::string>> query{};
  // Lets a 404 come back as an answer instead of an exception. Whoever sets it must test the
  // status before reading a record.
  bool allow404 = false;
};

struct CourierAnswer {
  int status = 0;
  std::string body{};
};

// The logger is created on first use and kept for the rest of the run.
std::shared_ptr<spdlog::logger> courierServiceLog() {
  static auto logger = createLogger("CourierAppService");
  return logger;
}

// Keeps the caller's order and any duplicates; an empty list becomes an empty array, not a missing
// field.
boost::json::array courierOrderIdsJson(const std::vector<std::string>& orderIds) {
  boost::json::array out;
  for (const std::string& id : orderIds) {
    out.emplace_back(id);
  }
  return out;
}

CourierCall courierGet(std::optional<std::string> path) {
  return CourierCall{.method = "GET", .path = std::move(path)};
}

CourierCall courierPost(std::optional<std::string> path,
                        std::optional<boost::json::value> body = std::nullopt) {
  return CourierCall{.method = "POST", .path = std::move(path), .body = std::move(body)};
}

// `head` + the id as one segment + `tail`; nothing for an id of "." or "..",
// which no address can carry.
std::optional<std::string> courierIdPath(std::string_view head, const std::string& id,
                                         std::string_view tail = "") {
  // Only the id is escaped. `head` and `tail` are pasted as they are, so anything variable in them
  // must already be escaped.
  const std::optional<std::string> segment = escapeUriPathSegment(id);
  if (!segment) {
    return std::nullopt;
  }
  return std::string(head) + *segment + std::string(tail);
}

// Asks for the token, sends and reads the whole answer under the two
// limits. Transport failures surface as they are; the caller sorts them.
Task<CourierAnswer> courierExchange(CourierLink link, CourierCall call) {
  // Checked before the token is requested, so a plain http address to another computer gets
  // neither the token nor the body. The operator sees it as a missing connection; the log line
  // tells the real cause.
  if (!isHttpsOrLoopbackAddress(link->apiBaseUrl)) {
    courierServiceLog()->warn(
        "Courier request not sent: the service address must be https (http only to this "
        "computer)");
    throw CourierAppException::offline();
  }
  if (!call.path) {
    // No record can have that id: answered like an unknown id, unsent.
    throw CourierAppException(404, std::nullopt, "Erro 404");
  }
  std::string url = link->apiBaseUrl + *call.path;
  if (!call.query.empty()) {
    std::optional<std::string> withQuery = withUriQuery(url, call.query);
    if (!withQuery) {
      throw CourierAppException::offline();
    }
    url = std::move(*withQuery);
  }
  std::optional<std::string> token;
  // The token is asked for anew for each request, so a renewed one is used from the next call on.
  // Without a source or a token the header still goes out, with nothing after "Bearer ".
  if (link->tokens) {
    Task<std::optional<std::string>> asking = link->tokens();
    token = co_await asking;
  }
  HttpRequest request;
  request.method = call.method;
  request.url = std::move(url);
  request.headers.emplace_back("Authorization", "Bearer " + token.value_or(""));
  if (call.body) {
    request.body = toJsonText(*call.body);
    request.contentType = "application/json";
  }
  request.timeout = link->limits.untilAnswer;
  // The address check above covers only this URL, so a redirect is not followed with the token. A
  // 3xx comes back as a plain answer, which sendCourierCall then refuses as outside 2xx.
  request.followRedirects = false;
  Task<std::unique_ptr<HttpResponseStream>> opening = link->http->open(std::move(request));
  std::unique_ptr<HttpResponseStream> stream = co_await opening;

  // Reading has its own limit, counted from the moment the stream is open. The monotonic clock
  // keeps a change of the computer's time from stretching or cutting it.
  const Clock::MonotonicTime deadline = link->clock->monotonic() + link->limits.toRead;
  CourierAnswer answer{.status = stream->status()};
  while (true) {
    // Each read gets only what is left of the whole limit, so a server sending a few bytes at a
    // time cannot prolong it: with 10 s to read and 3 s used, the next chunk has 7 s. Rounding up
    // keeps a remaining 0.4 ms as 1 ms instead of ending early with 0.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - link->clock->monotonic());
    if (left <= std::chrono::milliseconds::zero()) {
      throw CourierAppException::timedOut();
    }
    Task<std::optional<Bytes>> reading = stream->readChunk(left);
    std::optional<Bytes> chunk = co_await reading;
    // No chunk marks the end of the body; an empty body leaves the text empty.
    if (!chunk) {
      break;
    }
    answer.body.append(chunk->begin(), chunk->end());
  }
  co_return answer;
}

// The error of a refused answer: the server's code when it is a text, its
// message when it is a non-empty text, else "Erro <status>".
CourierAppException courierErrorOf(const CourierAnswer& answer) {
  // Code and message are taken independently: a 409 with only a code keeps that code and the
  // message "Erro 409". A body that is not a JSON object gives the status text and no code.
  std::optional<std::string> code;
  std::string message = "Erro " + std::to_string(answer.status);
  try {
    const boost::json::value parsed = parseJsonText(answer.body);
    if (parsed.is_object()) {
      const boost::json::object& json = parsed.get_object();
      if (const auto* c = json.if_contains("code"); c != nullptr && c->is_string()) {
        code = std::string(c->get_string());
      }
      if (const auto* m = json.if_contains("message");
          m != nullptr && m->is_string() && !m->get_string().empty()) {
        message = std::string(m->get_string());
      }
    }
  } catch (const JsonFormatError&) {
    // Not JSON: the status alone tells what happened.
  }
  return CourierAppException(answer.status, std::move(code), std::move(message));
}

// Sends one call and accepts only 2xx answers (and 404 where allowed).
// Every failure but the service's own refusals becomes "Tempo esgotado" or
// "Sem conexão".
Task<CourierAnswer> sendCourierCall(CourierLink link, CourierCall call) {
  // Read before the call is moved into the exchange, which leaves `call` without dependable
  // contents.
  const bool allow404 = call.allow404;
  CourierAnswer answer;
  try {
    Task<CourierAnswer> exchange = courierExchange(std::move(link), std::move(call));
    answer = co_await exchange;
  } catch (const CourierAppException&) {
    // Must stay ahead of the catch-all: the exchange itself throws this type for its time limit
    // and for an id without a path, and those would otherwise turn into "offline" and lose their
    // status.
    throw;
  } catch (const NetworkException& e) {
    if (e.kind() == NetworkException::Kind::timeout) {
      throw CourierAppException::timedOut();
    }
    throw CourierAppException::offline();
  } catch (...) {
    throw CourierAppException::offline();
  }
  // With 404 allowed, it passes here like a success and the caller gives it its meaning.
  // Everything else, 3xx included, becomes an exception carrying the status.
  if ((answer.status >= 200 && answer.status <= 299) || (answer.status == 404 && allow404)) {
    co_return answer;
  }
  throw courierErrorOf(answer);
}

// The record of an answer: the first element of a non-empty "items" list.
boost::json::object courierItemOf(const CourierAnswer& answer) {
  // An answer that was accepted by status but is not JSON, has no "items" list, has an empty one
  // or starts with something other than an object is a bad response. Elements after the first are
  // ignored.
  boost::json::value parsed;
  try {
    parsed = parseJsonText(answer.body);
  } catch (const JsonFormatError&) {
    throw CourierAppException::badResponse(answer.status);
  }
  if (parsed.is_object()) {
    const auto* items = parsed.get_object().if_contains("items");
    if (items != nullptr && items->is_array() && !items->get_array().empty() &&
        items->get_array().front().is_object()) {
      // Returned as a copy, because the parsed document ends with this function.
      return items->get_array().front().get_object();
    }
  }
  throw CourierAppException::badResponse(answer.status);
}

// The shared path of the calls that must yield a record: send, unwrap, read. The reader defaults
// to the model's own fromJson, so a caller normally names just the type.
template <class T>
Task<T> courierRecord(CourierLink link, CourierCall call,
                      T (*reader)(const boost::json::object&) = &T::fromJson) {
  Task<CourierAnswer> sending = sendCourierCall(std::move(link), std::move(call));
  const CourierAnswer answer = co_await sending;
  co_return reader(courierItemOf(answer));
}

Task<std::optional<CourierBoard>> courierBoardOf(CourierLink link, CourierCall call) {
  Task<CourierAnswer> sending = sendCourierCall(std::move(link), std::move(call));
  const CourierAnswer answer = co_await sending;
  // A 404 gets this far only when the call allowed it; otherwise sendCourierCall has already
  // thrown. It must be tested before the body is read, since an error body has no record to
  // unwrap.
  if (answer.status == 404) {
    co_return std::nullopt;
  }
  co_return CourierBoard::fromJson(courierItemOf(answer));
}

// Success is judged by the status alone, so an empty or unreadable body is fine. Refusals still
// throw.
Task<void> courierIgnoringBody(CourierLink link, CourierCall call) {
  Task<CourierAnswer> sending = sendCourierCall(std::move(link), std::move(call));
  (void)co_await sending;
}

Task<std::optional<CourierPositionFix>> courierPositionOf(CourierLink link, CourierCall call) {
  Task<CourierAnswer> sending = sendCourierCall(std::move(link), std::move(call));
  const CourierAnswer answer = co_await sending;
  // 204 means there is no position to show. It has no body, so unwrapping it would report a bad
  // response instead of none.
  if (answer.status == 204) {
    co_return std::nullopt;
  }
  const CourierPosition position = CourierPosition::fromJson(courierItemOf(answer));
  co_return CourierPositionFix{position.at, position.lat, position.lng};
}

// A track point counts when "lat" and "lng" are numbers, "at" (as text)
// reads as a date and "accuracy_m", when present, is a number.
std::optional<TrackPointView> courierTrackPoint(const boost::json::value& element) {
  if (!element.is_object()) {
    return std::nullopt;
  }
  const boost::json::object& point = element.get_object();
  const auto* lat = point.if_contains("lat");
  const auto* lng = point.if_contains("lng");
  if (lat == nullptr || lng == nullptr || !lat->is_number() || !lng->is_number()) {
    return std::nullopt;
  }
  const auto* at = point.if_contains("at");
  // A text is used without its JSON quotes; any other kind of value, or a missing one, goes
  // through the general conversion and has to pass the same date check.
  const std::string atText =
      at != nullptr && at->is_string() ? std::string(at->get_string()) : jsonValueText(at);
  // Parsed only to validate it: the result is dropped, because the view keeps just the
  // coordinates.
  try {
    (void)UtcDateTimeConverter::fromJson(atText);
  } catch (const JsonFormatError&) {
    return std::nullopt;
  }
  if (const auto* accuracy = point.if_contains("accuracy_m");
      accuracy != nullptr && !accuracy->is_number()) {
    return std::nullopt;
  }
  // Integers are valid JSON coordinates too, so -46 is converted to -46.0 rather than refused.
  return TrackPointView{lat->to_number<double>(), lng->to_number<double>()};
}

// One unreadable point is left out and the others keep their order. A 204 or a record without a
// "points" list gives an empty track, while refusals and answers without a record still throw.
Task<std::vector<TrackPointView>> courierTrackOf(CourierLink link, CourierCall call) {
  Task<CourierAnswer> sending = sendCourierCall(std::move(link), std::move(call));
  const CourierAnswer answer = co_await sending;
  std::vector<TrackPointView> points;
  if (answer.status == 204) {
    co_return points;
  }
  const boost::json::object record = courierItemOf(answer);
  const auto* list = record.if_contains("points");
  if (list == nullptr || !list->is_array()) {
    co_return points;
  }
  for (const boost::json::value& element : list->get_array()) {
    if (std::optional<TrackPointView> point = courierTrackPoint(element)) {
      points.push_back(*point);
    }
  }
  co_return points;
}

// Here a point is an array of two numbers rather than an object. Elements of another form are
// skipped and values after the second ignored.
std::optional<std::vector<RouteShapePoint>> courierShapeOf(const boost::json::object& record) {
  const auto* list = record.if_contains("points");
  if (list == nullptr || !list->is_array()) {
    return std::nullopt;
  }
  std::vector<RouteShapePoint> points;
  for (const boost::json::value& element : list->get_array()) {
    if (!element.is_array()) {
      continue;
    }
    const boost::json::array& pair = element.get_array();
    if (pair.size() >= 2 && pair[0].is_number() && pair[1].is_number()) {
      points.emplace_back(pair[0].to_number<double>(), pair[1].to_number<double>());
    }
  }
  // Counted after skipping, since a line needs two ends: [[1, 2], ["x", 3]] leaves one usable
  // point and therefore gives no shape.
  if (points.size() < 2) {
    return std::nullopt;
  }
  return points;
}

// Both kinds of "no shape" end as none: the service's 204 and its 503. Other refusals, time limits
// and lost connections still throw, so the caller can tell a missing shape from a failed request.
Task<std::optional<std::vector<RouteShapePoint>>> courierShapeAnswer(CourierLink link,
                                                                     CourierCall call) {
  CourierAnswer answer;
  try {
    Task<CourierAnswer> sending = sendCourierCall(std::move(link), std::move(call));
    answer = co_await sending;
  } catch (const CourierAppException& e) {
    // Only the status decides here, whatever code or message came with it.
    if (e.status() != 503) {
      throw;
    }
    answer.status = 204;  // no shape from an unavailable planner
  }
  if (answer.status == 204) {
    co_return std::nullopt;
  }
  co_return courierShapeOf(courierItemOf(answer));
}

}  // namespace

// The parts are moved into one link that does not change afterwards; a different address or token
// source needs a new service.
HttpCourierAppService::HttpCourierAppService(std::string apiBaseUrl, CourierTokenSource tokens,
                                             std::shared_ptr<HttpStreamClient> http,
                                             std::shared_ptr<Clock> clock, CourierHttpLimits limits)
    : link_(std::make_shared<const Link>(Link{std::move(apiBaseUrl), std::move(tokens),
                                              std::move(http), std::move(clock), limits})) {}

// None means the service answered 404 for this store; other failures throw. This is the one call
// that allows a 404.
Task<std::optional<CourierBoard>> HttpCourierAppService::board(std::string storeId) {
  CourierCall call = courierGet("/courier-board");
  // The store id goes through the query builder instead of the path, so courierIdPath's limits on
  // ids do not apply to it.
  call.query.emplace_back("store_id", std::move(storeId));
  call.allow404 = true;
  return courierBoardOf(link_, std::move(call));
}

Task<CourierPairing> HttpCourierAppService::createPairing(std::string storeId) {
  return courierRecord<CourierPairing>(
      link_,
      courierPost("/courier-pairings", boost::json::object{{"store_id", std::move(storeId)}}));
}

// Reads the current state of a pairing without changing it; approving and rejecting are separate
// POSTs on the same id.
Task<CourierPairing> HttpCourierAppService::pairing(std::string pairingId) {
  return courierRecord<CourierPairing>(link_,
                                       courierGet(courierIdPath("/courier-pairings/", pairingId)));
}

Task<CourierPairing> HttpCourierAppService::approvePairing(std::string pairingId) {
  return courierRecord<CourierPairing>(
      link_, courierPost(courierIdPath("/courier-pairings/", pairingId, "/approve")));
}

Task<CourierPairing> HttpCourierAppService::rejectPairing(std::string pairingId) {
  return courierRecord<CourierPairing>(
      link_, courierPost(courierIdPath("/courier-pairings/", pairingId, "/reject")));
}

// Deletes the courier's "account" sub-resource, not the courier. The answer's body is not read.
Task<void> HttpCourierAppService::unlink(std::string courierId) {
  return courierIgnoringBody(
      link_,
      CourierCall{.method = "DELETE", .path = courierIdPath("/couriers/", courierId, "/account")});
}

// The ids travel in the body, so they need no path escaping. The orders are sent in the order
// given.
Task<CourierRoute> HttpCourierAppService::dispatch(std::string storeId, std::string courierId,
                                                   std::vector<std::string> orderIds) {
  boost::json::object body{{"store_id", std::move(storeId)},
                           {"courier_id", std::move(courierId)},
                           {"order_ids", courierOrderIdsJson(orderIds)}};
  return courierRecord<CourierRoute>(link_, courierPost("/courier-routes", std::move(body)));
}

// Takes the same order list as dispatch but no courier, and yields a plan instead of a route.
Task<RoutePlan> HttpCourierAppService::plan(std::string storeId,
                                            std::vector<std::string> orderIds) {
  boost::json::object body{{"store_id", std::move(storeId)},
                           {"order_ids", courierOrderIdsJson(orderIds)}};
  return courierRecord<RoutePlan>(link_, courierPost("/courier-routes/plan", std::move(body)));
}

Task<RouteSuggestion> HttpCourierAppService::suggestRoutes(std::string storeId) {
  return courierRecord<RouteSuggestion>(
      link_, courierPost("/courier-routes/suggest",
                         boost::json::object{{"store_id", std::move(storeId)}}));
}

Task<CourierRoute> HttpCourierAppService::cancel(std::string routeId) {
  return courierRecord<CourierRoute>(
      link_, courierPost(courierIdPath("/courier-routes/", routeId, "/cancel")));
}

// Sends just the orders to add, not the full list of the route, and gives back the route as the
// service answers it.
Task<CourierRoute> HttpCourierAppService::addStops(std::string routeId,
                                                   std::vector<std::string> orderIds) {
  return courierRecord<CourierRoute>(
      link_, courierPost(courierIdPath("/courier-routes/", routeId, "/stops"),
                         boost::json::object{{"order_ids", courierOrderIdsJson(orderIds)}}));
}

Task<CourierRoute> HttpCourierAppService::removeStop(std::string routeId, std::string stopId) {
  // This path holds two ids, and courierIdPath escapes only the one passed as its id. The stop id
  // is therefore escaped here before it joins the tail; otherwise a "/" in it would split into
  // further segments. If either id cannot be a segment, the path is none and the call ends as a
  // 404, unsent.
  const std::optional<std::string> stop = escapeUriPathSegment(stopId);
  return courierRecord<CourierRoute>(
      link_,
      CourierCall{.method = "DELETE",
                  .path = stop ? courierIdPath("/courier-routes/", routeId, "/stops/" + *stop)
                               : std::nullopt});
}

Task<std::optional<CourierPositionFix>> HttpCourierAppService::position(std::string routeId) {
  return courierPositionOf(link_,
                           courierGet(courierIdPath("/courier-routes/", routeId, "/position")));
}

Task<std::vector<TrackPointView>> HttpCourierAppService::routeTrack(std::string routeId) {
  return courierTrackOf(link_, courierGet(courierIdPath("/courier-routes/", routeId, "/track")));
}

Task<std::optional<std::vector<RouteShapePoint>>> HttpCourierAppService::routeShape(
    std::string routeId) {
  return courierShapeAnswer(link_,
                            courierGet(courierIdPath("/courier-routes/", routeId, "/shape")));
}

Task<ShiftSummary> HttpCourierAppService::shiftSummary(std::string shiftId) {
  return courierRecord<ShiftSummary>(
      link_, courierGet(courierIdPath("/courier-shifts/", shiftId, "/summary")));
}

Task<SettlementPreview> HttpCourierAppService::settlement(std::string shiftId) {
  return courierRecord<SettlementPreview>(
      link_, courierGet(courierIdPath("/courier-shifts/", shiftId, "/settlement")));
}

// The input travels as the whole body of a PUT on the shift's settlement. A timeout or lost
// connection throws without telling whether the service already stored it, so the caller must not
// take the exception as proof that nothing was confirmed.
Task<SettlementPreview> HttpCourierAppService::confirmSettlement(std::string shiftId,
                                                                 SettlementInput input) {
  return courierRecord<SettlementPreview>(
      link_, CourierCall{.method = "PUT",
                         .path = courierIdPath("/courier-shifts/", shiftId, "/settlement"),
                         .body = boost::json::value(input.toJson())});
}

// Sends no body: the shift id says it all. The answer is read as a preview, just as when loading
// or confirming.
Task<SettlementPreview> HttpCourierAppService::reopenSettlement(std::string shiftId) {
  return courierRecord<SettlementPreview>(
      link_, courierPost(courierIdPath("/courier-shifts/", shiftId, "/settlement/reopen")));
}

// Closes the client itself, not just this service's reference to it, so it also affects running
// requests and any other holder of the same client.
void HttpCourierAppService::dispose() {
  link_->http->close();
}

}  // namespace pdv
