#include "tools/standin-server/courier_service.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/utils/geo.h"

namespace pdv::standin {

namespace {

using Object = boost::json::object;
using Array = boost::json::array;

constexpr std::int64_t kPayPerDeliveryCents = 700;
constexpr std::int64_t kDailyPayCents = 2000;
constexpr std::int64_t kRainBonusCents = 300;
// A motorbike in the city's traffic: 18 km/h.
constexpr double kRideMetresPerSecond = 5.0;
constexpr std::size_t kSuggestedStopsPerCourier = 3;

std::string courierTime(UtcTime time) {
  return UtcDateTimeConverter::toJson(time);
}

std::string courierAnswerText(const boost::json::value& body) {
  return toJsonText(body);
}

std::string itemsOf(boost::json::value record) {
  return courierAnswerText(Object{{"items", Array{std::move(record)}}});
}

std::string courierErrorBody(std::string_view code, std::string_view message) {
  return courierAnswerText(Object{{"code", code}, {"message", message}});
}

bool isTrue(const Object& row, std::string_view key) {
  const auto* v = row.if_contains(key);
  return v != nullptr && v->is_bool() && v->get_bool();
}

bool hasText(const Object& row, std::string_view key, std::string_view value) {
  const auto* v = row.if_contains(key);
  return v != nullptr && v->is_string() && v->get_string() == value;
}

std::vector<std::string> courierPathSegments(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string raw =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!raw.empty() || (slash != std::string::npos && start != 0)) {
      segments.push_back(raw);
    }
    if (slash == std::string::npos) {
      break;
    }
    start = slash + 1;
  }
  return segments;
}

// The text elements of a JSON list; nothing when it is not a non-empty list
// of texts.
std::optional<std::vector<std::string>> orderIdsOf(const std::optional<boost::json::value>& json) {
  if (!json || !json->is_object()) {
    return std::nullopt;
  }
  const auto* ids = json->get_object().if_contains("order_ids");
  if (ids == nullptr || !ids->is_array() || ids->get_array().empty()) {
    return std::nullopt;
  }
  std::vector<std::string> out;
  for (const boost::json::value& id : ids->get_array()) {
    if (!id.is_string()) {
      return std::nullopt;
    }
    out.emplace_back(id.get_string());
  }
  return out;
}

std::string storeIdOf(const std::optional<boost::json::value>& json) {
  return json && json->is_object() ? jsonText(json->get_object(), "store_id") : std::string();
}

std::int64_t centsOf(const Object& row, std::string_view key) {
  const auto* v = row.if_contains(key);
  return v != nullptr && v->is_int64() ? v->get_int64() : 0;
}

// An order the store still has to send out.
bool beforeDelivery(const Object& order) {
  return hasText(order, "status_current", "pending") ||
         hasText(order, "status_current", "processing") ||
         hasText(order, "status_current", "ready");
}

// Where an order is delivered: the point of its shipping address.
std::optional<GeoPoint> deliveryPointOf(const Object& order) {
  const auto* address = order.if_contains("shipping_address");
  if (address == nullptr || !address->is_object()) {
    return std::nullopt;
  }
  const auto* location = address->get_object().if_contains("location");
  return location != nullptr ? geo::parseLocation(*location) : std::nullopt;
}

void moveOrderTo(Object& order, std::string_view status, const std::string& when) {
  order["status_current"] = status;
  boost::json::value& history = order["status_history"];
  if (!history.is_array()) {
    history = Array{};
  }
  history.get_array().push_back(Object{{"status", status}, {"created_at", when}});
}

}  // namespace

CourierScript CourierScript::reply(unsigned status, std::string rawBody) {
  CourierScript script;
  script.status = status;
  script.body = std::move(rawBody);
  return script;
}

CourierScript CourierScript::redirect(unsigned status, std::string location) {
  CourierScript script = reply(status, "");
  script.headers.emplace_back("Location", std::move(location));
  return script;
}

CourierScript CourierScript::json(unsigned status, const boost::json::value& body) {
  return reply(status, toJsonText(body));
}

CourierScript CourierScript::dropped() {
  CourierScript script;
  script.line = Line::drop;
  return script;
}

CourierScript CourierScript::appliedThenDropped() {
  CourierScript script;
  script.line = Line::applyThenDrop;
  return script;
}

CourierScript CourierScript::stalledBody(std::optional<std::chrono::milliseconds> bodyAfter) {
  CourierScript script;
  script.stallBody = true;
  script.bodyAfter = bodyAfter;
  return script;
}

CourierScript CourierScript::after(std::chrono::milliseconds wait) && {
  headersAfter = wait;
  return std::move(*this);
}

std::shared_ptr<CourierService> CourierService::install(StandinServer& server) {
  std::shared_ptr<CourierService> service(new CourierService(server));
  for (const char* prefix :
       {"/courier-board", "/courier-pairings", "/couriers", "/courier-routes", "/courier-shifts"}) {
    server.handleRawPrefix(prefix, [service](SoupServerMessage* msg, const std::string& path) {
      service->serve(msg, path);
    });
  }
  return service;
}

CourierService::CourierService(StandinServer& server) : server_(server) {}

CourierService::~CourierService() {
  timers_.clear();
  for (GIOStream* line : heldLines_) {
    g_io_stream_close(line, nullptr, nullptr);
    g_object_unref(line);
  }
  for (SoupServerMessage* msg : paused_) {
    g_object_unref(msg);
  }
}

// ---- Transport ----

void CourierService::serve(SoupServerMessage* msg, const std::string& path) {
  CourierRequest request;
  request.method = soup_server_message_get_method(msg);
  request.path = path;
  const char* query = g_uri_get_query(soup_server_message_get_uri(msg));
  request.rawQuery = query != nullptr ? query : "";
  request.query = decodeUriQuery(query);
  request.authorization = requestHeader(msg, "Authorization");
  request.contentType = requestHeader(msg, "Content-Type");
  readRequestBody(msg, request);
  requests_.push_back(request);

  const CourierScript script = takeScript(request).value_or(CourierScript{});
  if (script.line == CourierScript::Line::drop) {
    dropLine(msg);
    return;
  }
  const Answer answer = script.status ? Answer{*script.status, script.body} : answerFor(request);
  if (script.line == CourierScript::Line::applyThenDrop) {
    dropLine(msg);
    return;
  }
  send(msg, answer, script);
}

std::optional<CourierScript> CourierService::takeScript(const CourierRequest& request) {
  for (auto it = scripts_.begin(); it != scripts_.end(); ++it) {
    const auto& [method, path] = it->first;
    if ((method.empty() || method == request.method) && (path.empty() || path == request.path)) {
      CourierScript script = std::move(it->second);
      scripts_.erase(it);
      return script;
    }
  }
  return std::nullopt;
}

void CourierService::script(const std::string& method, const std::string& path,
                            CourierScript script) {
  scripts_.emplace_back(std::make_pair(method, path), std::move(script));
}

void CourierService::send(SoupServerMessage* msg, const Answer& answer,
                          const CourierScript& script) {
  if (script.stallBody && script.headersAfter.count() > 0) {
    soup_server_message_pause(msg);
    g_object_ref(msg);
    paused_.push_back(msg);
    timers_.push_back(server_.scheduler().after(script.headersAfter,
                                                [this, msg, answer, bodyAfter = script.bodyAfter] {
                                                  std::erase(paused_, msg);
                                                  writeRaw(msg, answer, true, bodyAfter);
                                                  g_object_unref(msg);
                                                }));
    return;
  }
  if (script.stallBody) {
    writeRaw(msg, answer, true, script.bodyAfter);
    return;
  }
  for (const auto& [name, value] : script.headers) {
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), name.c_str(),
                                 value.c_str());
  }
  if (answer.status == 204) {
    soup_server_message_set_status(msg, 204, nullptr);
  } else {
    soup_server_message_set_response(msg, "application/json", SOUP_MEMORY_COPY, answer.body.data(),
                                     answer.body.size());
    soup_server_message_set_status(msg, answer.status, nullptr);
  }
  if (script.headersAfter.count() > 0) {
    soup_server_message_pause(msg);
    g_object_ref(msg);
    paused_.push_back(msg);
    timers_.push_back(server_.scheduler().after(script.headersAfter, [this, msg] {
      std::erase(paused_, msg);
      soup_server_message_unpause(msg);
      g_object_unref(msg);
    }));
  }
}

// The answer's headers at once on the stolen connection; its body later (or
// never), then the line closes.
void CourierService::writeRaw(SoupServerMessage* msg, const Answer& answer, bool stall,
                              std::optional<std::chrono::milliseconds> bodyAfter) {
  GIOStream* line = soup_server_message_steal_connection(msg);
  const std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " +
                           soup_status_get_phrase(answer.status) +
                           "\r\nContent-Type: application/json\r\nContent-Length: " +
                           std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
  GOutputStream* out = g_io_stream_get_output_stream(line);
  g_output_stream_write_all(out, head.data(), head.size(), nullptr, nullptr, nullptr);
  g_output_stream_flush(out, nullptr, nullptr);
  if (!stall) {
    g_output_stream_write_all(out, answer.body.data(), answer.body.size(), nullptr, nullptr,
                              nullptr);
    g_io_stream_close(line, nullptr, nullptr);
    g_object_unref(line);
    return;
  }
  heldLines_.push_back(line);
  if (bodyAfter) {
    timers_.push_back(server_.scheduler().after(*bodyAfter, [this, line, body = answer.body] {
      GOutputStream* late = g_io_stream_get_output_stream(line);
      g_output_stream_write_all(late, body.data(), body.size(), nullptr, nullptr, nullptr);
      g_io_stream_close(line, nullptr, nullptr);
      std::erase(heldLines_, line);
      g_object_unref(line);
    }));
  }
}

void CourierService::dropLine(SoupServerMessage* msg) {
  GIOStream* line = soup_server_message_steal_connection(msg);
  g_io_stream_close(line, nullptr, nullptr);
  g_object_unref(line);
}

// ---- Routing ----

CourierService::Answer CourierService::answerFor(const CourierRequest& request) {
  if (request.bearerToken() != server_.token()) {
    return {401, courierErrorBody("unauthorized", "Sessão expirada")};
  }
  return answerCall(request, courierPathSegments(request.path));
}

CourierService::Answer CourierService::answerCall(const CourierRequest& request,
                                                  const std::vector<std::string>& s) {
  const std::string& m = request.method;
  const std::size_t n = s.size();
  const Answer notFound{404, courierErrorBody("not_found", "Não encontrado")};
  if (n == 0) {
    return notFound;
  }
  if (s[0] == "courier-board" && n == 1 && m == "GET") {
    return boardOf(request);
  }
  if (s[0] == "courier-pairings") {
    if (n == 1 && m == "POST") {
      return createPairing(request);
    }
    if (n == 2 && m == "GET") {
      const boost::json::object* found = pairing(s[1]);
      return found != nullptr ? Answer{200, itemsOf(*found)} : notFound;
    }
    if (n == 3 && m == "POST" && (s[2] == "approve" || s[2] == "reject")) {
      return decidePairing(s[1], s[2] == "approve");
    }
  }
  if (s[0] == "couriers" && n == 3 && s[2] == "account" && m == "DELETE") {
    return unlink(s[1]);
  }
  if (s[0] == "courier-routes") {
    if (n == 1 && m == "POST") {
      return dispatch(request);
    }
    if (n == 2 && m == "POST" && s[1] == "plan") {
      return plan(request);
    }
    if (n == 2 && m == "POST" && s[1] == "suggest") {
      return suggest(request);
    }
    if (n >= 3 && findRoute(s[1]) == nullptr) {
      return notFound;
    }
    if (n == 3 && m == "POST" && s[2] == "cancel") {
      return cancelRoute(s[1]);
    }
    if (n == 3 && m == "POST" && s[2] == "stops") {
      return addStops(s[1], request);
    }
    if (n == 4 && m == "DELETE" && s[2] == "stops") {
      return removeStop(s[1], s[3]);
    }
    if (n == 3 && m == "GET" && s[2] == "position") {
      const auto it = positions_.find(s[1]);
      return it == positions_.end() ? Answer{204, ""} : Answer{200, itemsOf(it->second)};
    }
    if (n == 3 && m == "GET" && s[2] == "track") {
      const auto it = tracks_.find(s[1]);
      return it == tracks_.end() ? Answer{204, ""}
                                 : Answer{200, itemsOf(Object{{"points", it->second}})};
    }
    if (n == 3 && m == "GET" && s[2] == "shape") {
      const auto it = shapes_.find(s[1]);
      return it == shapes_.end() ? Answer{204, ""}
                                 : Answer{200, itemsOf(Object{{"points", it->second}})};
    }
  }
  if (s[0] == "courier-shifts" && n >= 3) {
    if (findShift(s[1]) == nullptr) {
      return notFound;
    }
    if (n == 3 && m == "GET" && s[2] == "summary") {
      return shiftSummary(s[1]);
    }
    if (n == 3 && m == "GET" && s[2] == "settlement") {
      return settlement(s[1]);
    }
    if (n == 3 && m == "PUT" && s[2] == "settlement") {
      return confirmSettlement(s[1], request);
    }
    if (n == 4 && m == "POST" && s[2] == "settlement" && s[3] == "reopen") {
      return reopenSettlement(s[1]);
    }
  }
  return notFound;
}

// ---- Operations ----

CourierService::Answer CourierService::boardOf(const CourierRequest& request) {
  const std::string store = request.queryValue("store_id").value_or("");
  if (std::find(stores_.begin(), stores_.end(), store) == stores_.end()) {
    return {404, courierErrorBody("courier_app_disabled", "Loja sem app de motoboys")};
  }
  Array open;
  std::vector<const Object*> ended;
  for (const Object& shift : shifts_) {
    if (!hasText(shift, "store_id", store)) {
      continue;
    }
    if (shift.at("ended_at").is_null()) {
      open.push_back(shift);
    } else {
      ended.push_back(&shift);
    }
  }
  std::stable_sort(ended.begin(), ended.end(), [](const Object* a, const Object* b) {
    return jsonText(*a, "ended_at") > jsonText(*b, "ended_at");
  });
  Array recent;
  for (const Object* shift : ended) {
    recent.push_back(*shift);
  }
  Array routes;
  for (const Object& route : routes_) {
    if (hasText(route, "store_id", store)) {
      routes.push_back(route);
    }
  }
  return {200, itemsOf(Object{{"shifts", std::move(open)},
                              {"recent_shifts", std::move(recent)},
                              {"routes", std::move(routes)}})};
}

CourierService::Answer CourierService::createPairing(const CourierRequest& request) {
  const std::string store = storeIdOf(request.json);
  if (store.empty()) {
    return {400, courierErrorBody("invalid_store", "Informe a loja")};
  }
  const std::string id = nextId("pairing");
  Object pairing{{"id", id},
                 {"store_id", store},
                 {"status", "open"},
                 {"qr_payload", "corvel-courier:pair:" + id},
                 {"expires_at", courierTime(server_.now() + std::chrono::minutes(10))},
                 {"account", nullptr}};
  pairings_.push_back(pairing);
  tell(ResourceType::courierPairings, pairing);
  return {200, itemsOf(pairing)};
}

CourierService::Answer CourierService::decidePairing(const std::string& pairingId, bool approve) {
  auto it = std::find_if(pairings_.begin(), pairings_.end(),
                         [&](const Object& p) { return jsonText(p, "id") == pairingId; });
  if (it == pairings_.end()) {
    return {404, courierErrorBody("pairing_not_found", "Pedido de entrada não encontrado")};
  }
  if (UtcDateTimeConverter::fromJson(jsonText(*it, "expires_at")) < server_.now()) {
    (*it)["status"] = "expired";
    tell(ResourceType::courierPairings, *it);
    return {410, courierErrorBody("pairing_expired", "QR vencido")};
  }
  if (!hasText(*it, "status", "claimed")) {
    return {409, courierErrorBody("pairing_decided", "Pedido de entrada já decidido")};
  }
  (*it)["status"] = approve ? "approved" : "rejected";
  pushPairing(*it);
  return {200, itemsOf(*it)};
}

CourierService::Answer CourierService::unlink(const std::string& courierId) {
  const auto it = std::find(linked_.begin(), linked_.end(), courierId);
  if (it == linked_.end()) {
    return {404, courierErrorBody("not_linked", "Motoboy sem app vinculado")};
  }
  linked_.erase(it);
  return {204, ""};
}

CourierService::Answer CourierService::dispatch(const CourierRequest& request) {
  const std::string store = storeIdOf(request.json);
  const std::string courier = request.json && request.json->is_object()
                                  ? jsonText(request.json->get_object(), "courier_id")
                                  : std::string();
  const std::optional<std::vector<std::string>> orders = orderIdsOf(request.json);
  if (store.empty() || courier.empty() || !orders) {
    return {422, courierErrorBody("invalid_route", "Informe motoboy e pedidos")};
  }
  Object* shift = openShiftOf(store, courier);
  if (shift == nullptr) {
    return {409, courierErrorBody("courier_not_on_shift", "Motoboy fora de turno")};
  }
  for (const std::string& order : *orders) {
    if (onActiveRoute(order)) {
      return {409, courierErrorBody("order_on_route", "Pedido já está em outra rota")};
    }
  }
  const std::string id = nextId("route");
  const std::string now = courierTime(server_.now());
  PlannedStops plan = planStops(store, *orders);
  Array stops;
  for (const boost::json::value& planned : plan.stops) {
    stops.push_back(newStop(planned.as_object()));
  }
  const auto count = static_cast<std::int64_t>(stops.size());
  Object route{{"id", id},
               {"store_id", store},
               {"courier_id", courier},
               {"courier_name", (*shift)["courier_name"]},
               {"status", "active"},
               {"planned_m", plan.metres},
               {"planned_s", plan.seconds},
               {"actual_m", nullptr},
               {"departed_at", now},
               {"finished_at", nullptr},
               {"created_at", now},
               {"stops", std::move(stops)}};
  routes_.push_back(route);
  (*shift)["state"] = "on_route";
  (*shift)["route_id"] = id;
  (*shift)["delivered"] = 0;
  (*shift)["total"] = count;
  pushRoute(route);
  pushShift(*shift);
  sendOut(*orders, route);
  return {200, itemsOf(route)};
}

CourierService::Answer CourierService::plan(const CourierRequest& request) {
  const std::optional<std::vector<std::string>> orders = orderIdsOf(request.json);
  const std::string store = storeIdOf(request.json);
  if (store.empty() || !orders) {
    return {422, courierErrorBody("invalid_orders", "Informe os pedidos da rota")};
  }
  PlannedStops plan = planStops(store, *orders);
  return {200, itemsOf(Object{{"stops", std::move(plan.stops)},
                              {"planned_m", plan.metres},
                              {"planned_s", plan.seconds},
                              {"source", "straight"}})};
}

// Couriers at the store take the store's dispatchable delivery orders, a
// few each, in the order the server holds them.
CourierService::Answer CourierService::suggest(const CourierRequest& request) {
  const std::string store = storeIdOf(request.json);
  if (store.empty()) {
    return {422, courierErrorBody("invalid_store", "Informe a loja")};
  }
  std::vector<std::string> waiting;
  for (const boost::json::value& row : server_.rows(ResourceType::orders)) {
    if (!row.is_object()) {
      continue;
    }
    const Object& order = row.get_object();
    if (hasText(order, "store_id", store) && hasText(order, "type", "delivery") &&
        beforeDelivery(order) && !onActiveRoute(jsonText(order, "id"))) {
      waiting.push_back(jsonText(order, "id"));
    }
  }
  Array routes;
  std::size_t next = 0;
  for (const Object& shift : shifts_) {
    if (next >= waiting.size()) {
      break;
    }
    if (!hasText(shift, "store_id", store) || !shift.at("ended_at").is_null() ||
        !hasText(shift, "state", "at_store")) {
      continue;
    }
    std::vector<std::string> ids;
    Array idList;
    while (next < waiting.size() && ids.size() < kSuggestedStopsPerCourier) {
      idList.emplace_back(waiting[next]);
      ids.push_back(waiting[next++]);
    }
    const PlannedStops plan = planStops(store, ids);
    routes.push_back(Object{{"courier_id", shift.at("courier_id")},
                            {"order_ids", std::move(idList)},
                            {"planned_m", plan.metres},
                            {"planned_s", plan.seconds},
                            {"leaves_in_s", 0}});
  }
  Array skipped;
  for (; next < waiting.size(); ++next) {
    skipped.push_back(Object{{"order_id", waiting[next]}, {"reason", "no_courier"}});
  }
  return {200, itemsOf(Object{{"routes", std::move(routes)}, {"skipped", std::move(skipped)}})};
}

CourierService::Answer CourierService::cancelRoute(const std::string& routeId) {
  Object& route = *findRoute(routeId);
  if (!hasText(route, "status", "active")) {
    return {409, courierErrorBody("route_finished", "A rota já terminou")};
  }
  route["status"] = "canceled";
  route["finished_at"] = courierTime(server_.now());
  std::vector<std::string> undelivered;
  for (boost::json::value& stop : route["stops"].as_array()) {
    if (hasText(stop.as_object(), "status", "pending")) {
      stop.as_object()["status"] = "canceled";
      undelivered.push_back(jsonText(stop.as_object(), "order_id"));
    }
  }
  pushRoute(route);
  if (Object* shift = openShiftOf(jsonText(route, "store_id"), jsonText(route, "courier_id"))) {
    (*shift)["state"] = "at_store";
    (*shift)["route_id"] = nullptr;
    pushShift(*shift);
  }
  bringBack(undelivered, route);
  return {200, itemsOf(route)};
}

CourierService::Answer CourierService::addStops(const std::string& routeId,
                                                const CourierRequest& request) {
  Object& route = *findRoute(routeId);
  const std::optional<std::vector<std::string>> orders = orderIdsOf(request.json);
  if (!orders) {
    return {422, courierErrorBody("invalid_orders", "Informe os pedidos da rota")};
  }
  if (!hasText(route, "status", "active")) {
    return {409, courierErrorBody("route_finished", "A rota já terminou")};
  }
  for (const std::string& order : *orders) {
    if (onActiveRoute(order)) {
      return {409, courierErrorBody("order_on_route", "Pedido já está em outra rota")};
    }
  }
  Array& stops = route["stops"].as_array();
  const PlannedStops added = planStops(jsonText(route, "store_id"), *orders);
  for (const boost::json::value& planned : added.stops) {
    Object stop = newStop(planned.as_object());
    stop["position"] = static_cast<std::int64_t>(stops.size()) + 1;
    stops.push_back(std::move(stop));
  }
  replan(route);
  pushRoute(route);
  sendOut(*orders, route);
  return {200, itemsOf(route)};
}

// The order goes back to ready. Without a stop left pending the route ends:
// finished when something on it was resolved, cancelled when it is empty.
CourierService::Answer CourierService::removeStop(const std::string& routeId,
                                                  const std::string& stopId) {
  Object& route = *findRoute(routeId);
  Array& stops = route["stops"].as_array();
  const auto it = std::find_if(stops.begin(), stops.end(), [&](const boost::json::value& stop) {
    return jsonText(stop.as_object(), "id") == stopId;
  });
  if (it == stops.end()) {
    return {404, courierErrorBody("stop_not_found", "Parada não encontrada")};
  }
  if (!hasText(it->as_object(), "status", "pending")) {
    return {409, courierErrorBody("stop_resolved", "Essa entrega já foi resolvida")};
  }
  const std::string orderId = jsonText(it->as_object(), "order_id");
  stops.erase(it);
  const bool pending = std::any_of(stops.begin(), stops.end(), [](const boost::json::value& stop) {
    return hasText(stop.as_object(), "status", "pending");
  });
  replan(route);
  if (!pending) {
    route["status"] = stops.empty() ? "canceled" : "finished";
    route["finished_at"] = courierTime(server_.now());
  }
  pushRoute(route);
  Object* shift = openShiftOf(jsonText(route, "store_id"), jsonText(route, "courier_id"));
  if (!pending && shift != nullptr && hasText(*shift, "route_id", routeId)) {
    (*shift)["state"] = "at_store";
    (*shift)["route_id"] = nullptr;
    pushShift(*shift);
  }
  bringBack({orderId}, route);
  return {200, itemsOf(route)};
}

boost::json::object CourierService::summaryOf(const Object& shift) const {
  const std::string store = jsonText(shift, "store_id");
  const std::string started = jsonText(shift, "started_at");
  std::int64_t delivered = 0;
  std::int64_t failed = 0;
  std::int64_t canceled = 0;
  std::int64_t cash = 0;
  std::int64_t cards = 0;
  std::int64_t online = 0;
  std::int64_t freight = 0;
  std::int64_t metres = 0;
  std::int64_t seconds = 0;
  Array items;
  for (const Object* shiftRoute : routesOfShift(jsonText(shift, "shift_id"))) {
    const Object& route = *shiftRoute;
    metres += centsOf(route, "planned_m");
    seconds += centsOf(route, "planned_s");
    for (const boost::json::value& value : route.at("stops").as_array()) {
      const Object& stop = value.as_object();
      const std::string status = jsonText(stop, "status");
      delivered += status == "delivered" ? 1 : 0;
      failed += status == "failed" ? 1 : 0;
      canceled += status == "canceled" ? 1 : 0;
      std::string number = jsonText(stop, "order_id");
      boost::json::value neighborhood = nullptr;
      Array collect;
      for (const boost::json::value& row : server_.rows(ResourceType::orders)) {
        if (!row.is_object() || jsonText(row.get_object(), "id") != jsonText(stop, "order_id")) {
          continue;
        }
        const Object& order = row.get_object();
        number = jsonText(order, "control");
        if (const auto* address = order.if_contains("shipping_address");
            address != nullptr && address->is_object()) {
          if (const auto* area = address->get_object().if_contains("neighborhood");
              area != nullptr && area->is_string()) {
            neighborhood = *area;
          }
        }
        if (const auto* f = order.if_contains("freight"); f != nullptr && f->is_object()) {
          freight += status == "delivered" ? centsOf(f->get_object(), "price_cents") : 0;
        }
        static const Array kNoPayments;
        const auto* payments = order.if_contains("payments");
        const Array& paid =
            payments != nullptr && payments->is_array() ? payments->get_array() : kNoPayments;
        for (const boost::json::value& p : paid) {
          const Object& payment = p.as_object();
          const std::int64_t cents = centsOf(payment, "amount_request_cents");
          const bool paidOnline = isTrue(payment, "online");
          const std::string type = paidOnline                          ? "paid_online"
                                   : hasText(payment, "type", "money") ? "cash"
                                                                       : "card_machine";
          if (status == "delivered") {
            (type == "cash" ? cash : type == "paid_online" ? online : cards) += cents;
          }
          Object entry{{"type", type}, {"cents", cents}};
          // The note the customer pays with, when change is to be brought.
          if (type == "cash" && centsOf(payment, "amount_paid_cents") > cents) {
            entry["change_for_cents"] = centsOf(payment, "amount_paid_cents");
          }
          collect.push_back(std::move(entry));
        }
      }
      items.push_back(Object{{"order_id", stop.at("order_id")},
                             {"order_number", number},
                             {"status", status},
                             {"resolved_at", stop.at("resolved_at")},
                             {"neighborhood", neighborhood},
                             {"collect", std::move(collect)}});
    }
  }
  const auto settled = settlements_.find(jsonText(shift, "shift_id"));
  return Object{
      {"shift", Object{{"id", shift.at("shift_id")},
                       {"store_id", store},
                       {"started_at", started},
                       {"ended_at", shift.at("ended_at")}}},
      {"delivered", delivered},
      {"failed", failed},
      {"canceled", canceled},
      {"cash_cents", cash},
      {"card_machine", Array{}},
      {"card_machine_cents", cards},
      {"paid_online_cents", online},
      {"awaiting_online_cents", 0},
      {"other", Array{}},
      {"freight_cents", freight},
      {"payout_cents", nullptr},
      {"settled", settled != settlements_.end() && hasText(settled->second, "status", "confirmed")},
      {"km_m", metres},
      {"on_route_s", seconds},
      {"items", std::move(items)}};
}

// The store's one pay rule: a fixed amount a delivery, the daily pay and a
// rain bonus a delivery.
boost::json::object CourierService::payRule() {
  return Object{{"mode", "per_delivery"},
                {"per_km_cents", nullptr},
                {"fee_share_bps", nullptr},
                {"rain_bonus_cents", kRainBonusCents}};
}

boost::json::object CourierService::previewOf(const Object& shift) const {
  const Object summary = summaryOf(shift);
  const std::int64_t delivered = summary.at("delivered").as_int64();
  Array perDelivery;
  for (const Object* route : routesOfShift(jsonText(shift, "shift_id"))) {
    for (const boost::json::value& stop : route->at("stops").as_array()) {
      if (hasText(stop.as_object(), "status", "delivered")) {
        perDelivery.push_back(
            Object{{"order_id", stop.as_object().at("order_id")}, {"cents", kPayPerDeliveryCents}});
      }
    }
  }
  const auto found = settlements_.find(jsonText(shift, "shift_id"));
  const bool confirmed =
      found != settlements_.end() && hasText(found->second, "status", "confirmed");
  return Object{
      {"status", confirmed ? "confirmed" : "open"},
      {"shift_id", shift.at("shift_id")},
      {"shift_open", shift.at("ended_at").is_null()},
      {"summary", summary},
      {"rule", payRule()},
      {"breakdown", Object{{"deliveries_pay_cents", kPayPerDeliveryCents * delivered},
                           {"daily_cents", kDailyPayCents},
                           {"total_pay_cents", kPayPerDeliveryCents * delivered + kDailyPayCents},
                           {"per_delivery", std::move(perDelivery)}}},
      {"settlement", found != settlements_.end() ? boost::json::value(found->second)
                                                 : boost::json::value(nullptr)}};
}

CourierService::Answer CourierService::shiftSummary(const std::string& shiftId) {
  return {200, itemsOf(summaryOf(*findShift(shiftId)))};
}

CourierService::Answer CourierService::settlement(const std::string& shiftId) {
  return {200, itemsOf(previewOf(*findShift(shiftId)))};
}

CourierService::Answer CourierService::confirmSettlement(const std::string& shiftId,
                                                         const CourierRequest& request) {
  const Object& shift = *findShift(shiftId);
  if (!request.json || !request.json->is_object() ||
      !request.json->get_object().contains("cash_received_cents") ||
      !request.json->get_object().at("cash_received_cents").is_int64()) {
    return {422, courierErrorBody("invalid_settlement", "Informe o dinheiro recebido")};
  }
  if (const auto it = settlements_.find(shiftId);
      it != settlements_.end() && hasText(it->second, "status", "confirmed")) {
    return {409, courierErrorBody("settlement_confirmed", "Acerto já confirmado")};
  }
  const Object& input = request.json->get_object();
  const Object summary = summaryOf(shift);
  const std::int64_t delivered = summary.at("delivered").as_int64();
  const std::int64_t received = input.at("cash_received_cents").as_int64();
  const bool rained = isTrue(input, "rained");
  std::int64_t adjustments = 0;
  if (const auto* list = input.if_contains("adjustments"); list != nullptr && list->is_array()) {
    for (const boost::json::value& adjustment : list->get_array()) {
      adjustments += adjustment.is_object() ? centsOf(adjustment.get_object(), "cents") : 0;
    }
  }
  const std::int64_t rain = rained ? kRainBonusCents * delivered : 0;
  const std::int64_t deliveries = kPayPerDeliveryCents * delivered;
  Object settlement{
      {"id", nextId("settlement")},
      {"shift_id", shiftId},
      {"store_id", shift.at("store_id")},
      {"status", "confirmed"},
      {"cash_received_cents", received},
      {"cash_difference_cents", received - summary.at("cash_cents").as_int64()},
      {"card_checked", isTrue(input, "card_checked")},
      {"rained", rained},
      // The rule it was paid by, which the confirmed settlement is read with.
      {"rule", payRule()},
      {"deliveries_pay_cents", deliveries},
      {"daily_cents", kDailyPayCents},
      {"rain_cents", rain},
      {"adjustments_cents", adjustments},
      {"total_pay_cents", deliveries + kDailyPayCents + rain + adjustments},
      {"paid_from_drawer", isTrue(input, "paid_from_drawer")},
      {"comment", input.contains("comment") ? input.at("comment") : nullptr},
      {"decided_by_user_id",
       decider_ ? boost::json::value(decider_->first) : boost::json::value(nullptr)},
      {"decided_by_name",
       decider_ ? boost::json::value(decider_->second) : boost::json::value(nullptr)},
      {"decided_at", courierTime(server_.now())},
      {"adjustments", input.contains("adjustments") ? input.at("adjustments") : Array{}}};
  settlements_[shiftId] = settlement;
  pushSettlement(settlement);
  Object preview = previewOf(shift);
  preview["whatsapp_sent"] = isTrue(input, "send_whatsapp");
  return {200, itemsOf(preview)};
}

CourierService::Answer CourierService::reopenSettlement(const std::string& shiftId) {
  const auto it = settlements_.find(shiftId);
  if (it == settlements_.end() || !hasText(it->second, "status", "confirmed")) {
    return {409, courierErrorBody("settlement_open", "Acerto não está confirmado")};
  }
  it->second["status"] = "reopened";
  pushSettlement(it->second);
  return {200, itemsOf(previewOf(*findShift(shiftId)))};
}

// ---- The model ----

void CourierService::setSettlementDecider(std::string userId, std::string name) {
  decider_ = std::make_pair(std::move(userId), std::move(name));
}

void CourierService::enableStore(const std::string& storeId) {
  if (std::find(stores_.begin(), stores_.end(), storeId) == stores_.end()) {
    stores_.push_back(storeId);
  }
}

std::string CourierService::startShift(const CourierShiftStart& start) {
  const std::string id = nextId("shift");
  shifts_.push_back(Object{{"shift_id", id},
                           {"courier_id", start.courierId},
                           {"courier_name", start.courierName},
                           {"store_id", start.storeId},
                           {"started_at", courierTime(start.startedAt)},
                           {"ended_at", nullptr},
                           {"state", start.state},
                           {"route_id", nullptr},
                           {"delivered", 0},
                           {"total", 0}});
  pushShift(shifts_.back());
  return id;
}

void CourierService::endShift(const std::string& shiftId, UtcTime endedAt) {
  if (Object* shift = findShift(shiftId)) {
    (*shift)["ended_at"] = courierTime(endedAt);
    pushShift(*shift);
  }
}

void CourierService::setShiftState(const std::string& shiftId, const std::string& state) {
  if (Object* shift = findShift(shiftId)) {
    (*shift)["state"] = state;
    pushShift(*shift);
  }
}

void CourierService::claimPairing(const std::string& pairingId, const std::string& accountId,
                                  const std::string& phone, std::optional<std::string> name) {
  for (Object& pairing : pairings_) {
    if (jsonText(pairing, "id") == pairingId) {
      pairing["status"] = "claimed";
      Object account{{"id", accountId}, {"phone", phone}};
      account["name"] = name ? boost::json::value(*name) : boost::json::value(nullptr);
      pairing["account"] = std::move(account);
      pushPairing(pairing);
    }
  }
}

void CourierService::resolveStop(const std::string& routeId, const std::string& orderId,
                                 const std::string& status, UtcTime at) {
  Object* route = findRoute(routeId);
  if (route == nullptr) {
    return;
  }
  bool pending = false;
  for (boost::json::value& value : (*route)["stops"].as_array()) {
    Object& stop = value.as_object();
    if (jsonText(stop, "order_id") == orderId) {
      stop["status"] = status;
      stop["resolved_by"] = "courier";
      stop["resolved_at"] = courierTime(at);
      if (status == "failed") {
        stop["failure_reason"] = "no_answer";
      }
    }
    pending = pending || hasText(stop, "status", "pending");
  }
  Object* shift = openShiftOf(jsonText(*route, "store_id"), jsonText(*route, "courier_id"));
  if (!pending) {
    (*route)["status"] = "finished";
    (*route)["finished_at"] = courierTime(at);
  }
  pushRoute(*route);
  if (shift != nullptr) {
    if (status == "delivered") {
      (*shift)["delivered"] = centsOf(*shift, "delivered") + 1;
    }
    if (!pending) {
      (*shift)["state"] = "at_store";
      (*shift)["route_id"] = nullptr;
    }
    pushShift(*shift);
  }
  if (status == "delivered") {
    reportDelivered(orderId, at);
  }
}

void CourierService::putRoute(boost::json::object route) {
  if (Object* known = findRoute(jsonText(route, "id"))) {
    *known = std::move(route);
    pushRoute(*known);
    return;
  }
  routes_.push_back(std::move(route));
  pushRoute(routes_.back());
}

void CourierService::setPosition(const std::string& routeId, boost::json::object position) {
  positions_[routeId] = std::move(position);
}

void CourierService::setTrack(const std::string& routeId, boost::json::array points) {
  tracks_[routeId] = std::move(points);
}

void CourierService::setShape(const std::string& routeId, boost::json::array points) {
  shapes_[routeId] = std::move(points);
}

void CourierService::linkCourier(const std::string& courierId) {
  if (std::find(linked_.begin(), linked_.end(), courierId) == linked_.end()) {
    linked_.push_back(courierId);
  }
}

const boost::json::object* CourierService::shift(const std::string& shiftId) const {
  return const_cast<CourierService*>(this)->findShift(shiftId);
}

const boost::json::object* CourierService::route(const std::string& routeId) const {
  return const_cast<CourierService*>(this)->findRoute(routeId);
}

const boost::json::object* CourierService::pairing(const std::string& pairingId) const {
  for (const Object& p : pairings_) {
    if (jsonText(p, "id") == pairingId) {
      return &p;
    }
  }
  return nullptr;
}

std::vector<std::string> CourierService::routeIds() const {
  std::vector<std::string> ids;
  for (const Object& route : routes_) {
    ids.push_back(jsonText(route, "id"));
  }
  return ids;
}

std::vector<std::string> CourierService::shiftIds() const {
  std::vector<std::string> ids;
  for (const Object& shift : shifts_) {
    ids.push_back(jsonText(shift, "shift_id"));
  }
  return ids;
}

const boost::json::object* CourierService::openShift(const std::string& storeId,
                                                     const std::string& courierId) const {
  return const_cast<CourierService*>(this)->openShiftOf(storeId, courierId);
}

std::vector<const boost::json::object*> CourierService::routesOfShift(
    const std::string& shiftId) const {
  std::vector<const Object*> routes;
  const Object* shift = this->shift(shiftId);
  if (shift == nullptr) {
    return routes;
  }
  for (const Object& route : routes_) {
    if (jsonText(route, "courier_id") == jsonText(*shift, "courier_id") &&
        jsonText(route, "store_id") == jsonText(*shift, "store_id") &&
        jsonText(route, "created_at") >= jsonText(*shift, "started_at")) {
      routes.push_back(&route);
    }
  }
  return routes;
}

void CourierService::loadDemo(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  boost::json::value demo;
  try {
    demo = parseJsonText(text.str());
  } catch (const JsonFormatError& e) {
    throw std::runtime_error("courier demo " + file.string() + ": " + e.what());
  }
  const Object& root = demo.as_object();
  for (const boost::json::value& store : root.at("stores").as_array()) {
    enableStore(std::string(store.as_string()));
  }
  for (const boost::json::value& courier : root.at("linked").as_array()) {
    linkCourier(std::string(courier.as_string()));
  }
  const UtcTime now = server_.now();
  for (const boost::json::value& row : root.at("shifts").as_array()) {
    const Object& entry = row.as_object();
    const std::string id = startShift(CourierShiftStart{
        .storeId = jsonText(entry, "store_id"),
        .courierId = jsonText(entry, "courier_id"),
        .courierName = jsonText(entry, "courier_name"),
        .startedAt = now - std::chrono::minutes(entry.at("started_minutes_ago").as_int64()),
        .state = jsonText(entry, "state")});
    if (const auto* ended = entry.if_contains("ended_minutes_ago"); ended != nullptr) {
      endShift(id, now - std::chrono::minutes(ended->as_int64()));
    } else {
      demoCrew_.push_back(CourierShiftStart{.storeId = jsonText(entry, "store_id"),
                                            .courierId = jsonText(entry, "courier_id"),
                                            .courierName = jsonText(entry, "courier_name")});
    }
  }
}

void CourierService::clockInDemoCrew() {
  const UtcTime now = server_.now();
  constexpr std::chrono::hours kOpenFor{16};
  for (const CourierShiftStart& courier : demoCrew_) {
    if (Object* open = openShiftOf(courier.storeId, courier.courierId)) {
      const UtcTime started = UtcDateTimeConverter::fromJson(jsonText(*open, "started_at"));
      if (started + kOpenFor > now) {
        continue;
      }
      endShift(jsonText(*open, "shift_id"), now);
    }
    CourierShiftStart arrival = courier;
    arrival.startedAt = now;
    startShift(arrival);
  }
}

boost::json::object* CourierService::findRoute(const std::string& routeId) {
  for (Object& route : routes_) {
    if (jsonText(route, "id") == routeId) {
      return &route;
    }
  }
  return nullptr;
}

boost::json::object* CourierService::findShift(const std::string& shiftId) {
  for (Object& shift : shifts_) {
    if (jsonText(shift, "shift_id") == shiftId) {
      return &shift;
    }
  }
  return nullptr;
}

boost::json::object* CourierService::openShiftOf(const std::string& storeId,
                                                 const std::string& courierId) {
  for (Object& shift : shifts_) {
    if (hasText(shift, "store_id", storeId) && hasText(shift, "courier_id", courierId) &&
        shift.at("ended_at").is_null()) {
      return &shift;
    }
  }
  return nullptr;
}

bool CourierService::onActiveRoute(const std::string& orderId) const {
  for (const Object& route : routes_) {
    if (!hasText(route, "status", "active")) {
      continue;
    }
    for (const boost::json::value& stop : route.at("stops").as_array()) {
      if (hasText(stop.as_object(), "order_id", orderId) &&
          hasText(stop.as_object(), "status", "pending")) {
        return true;
      }
    }
  }
  return false;
}

void CourierService::pushShift(const boost::json::object& shift) {
  server_.sendData(ResourceType::courierShifts, shift);
  tell(ResourceType::courierShifts, shift);
}

void CourierService::pushRoute(const boost::json::object& route) {
  server_.sendData(ResourceType::courierRoutes, route);
  tell(ResourceType::courierRoutes, route);
}

void CourierService::pushPairing(const boost::json::object& pairing) {
  server_.sendData(ResourceType::courierPairings, pairing);
  tell(ResourceType::courierPairings, pairing);
}

void CourierService::pushSettlement(const boost::json::object& settlement) {
  server_.sendData(ResourceType::courierSettlements, settlement);
  tell(ResourceType::courierSettlements, settlement);
}

void CourierService::tell(ResourceType resource, const boost::json::object& record) {
  const CourierRecord change{std::string(resource.jsonKey()), record};
  for (const ChangeListener& listener : listeners_) {
    listener(change);
  }
}

void CourierService::addChangeListener(ChangeListener listener) {
  listeners_.push_back(std::move(listener));
}

std::vector<CourierRecord> CourierService::records() const {
  std::vector<CourierRecord> out;
  const auto add = [&out](ResourceType resource, const Object& record) {
    out.push_back(CourierRecord{std::string(resource.jsonKey()), record});
  };
  for (const Object& shift : shifts_) {
    add(ResourceType::courierShifts, shift);
  }
  for (const Object& route : routes_) {
    add(ResourceType::courierRoutes, route);
  }
  for (const Object& pairing : pairings_) {
    add(ResourceType::courierPairings, pairing);
  }
  for (const auto& [shiftId, settlement] : settlements_) {
    add(ResourceType::courierSettlements, settlement);
  }
  return out;
}

void CourierService::restore(const std::vector<CourierRecord>& records) {
  shifts_.clear();
  routes_.clear();
  pairings_.clear();
  settlements_.clear();
  const auto put = [](std::vector<Object>& rows, const char* key, const Object& record) {
    for (Object& row : rows) {
      if (jsonText(row, key) == jsonText(record, key)) {
        row = record;
        return;
      }
    }
    rows.push_back(record);
  };
  for (const CourierRecord& record : records) {
    const std::optional<ResourceType> resource = ResourceType::fromJsonKey(record.resource);
    if (resource == ResourceType::courierShifts) {
      put(shifts_, "shift_id", record.data);
    } else if (resource == ResourceType::courierRoutes) {
      put(routes_, "id", record.data);
    } else if (resource == ResourceType::courierPairings) {
      put(pairings_, "id", record.data);
    } else if (resource == ResourceType::courierSettlements) {
      settlements_[jsonText(record.data, "shift_id")] = record.data;
    }
  }
  // Ids are "<kind>-<number>": new ones go on after the highest kept.
  const auto count = [this](const std::string& id) {
    const std::size_t dash = id.rfind('-');
    if (dash == std::string::npos || dash + 1 == id.size() ||
        id.find_first_not_of("0123456789", dash + 1) != std::string::npos) {
      return;
    }
    int& counter = counters_[id.substr(0, dash)];
    counter = std::max(counter, std::stoi(id.substr(dash + 1)));
  };
  for (const Object& shift : shifts_) {
    count(jsonText(shift, "shift_id"));
  }
  for (const Object& route : routes_) {
    count(jsonText(route, "id"));
    for (const boost::json::value& stop : route.at("stops").as_array()) {
      count(jsonText(stop.as_object(), "id"));
    }
  }
  for (const Object& pairing : pairings_) {
    count(jsonText(pairing, "id"));
  }
  for (const auto& [shiftId, settlement] : settlements_) {
    count(jsonText(settlement, "id"));
  }
}

// ---- The orders on routes ----

CourierService::PlannedStops CourierService::planStops(
    const std::string& storeId, const std::vector<std::string>& orderIds) const {
  std::optional<GeoPoint> from;
  for (const boost::json::value& row : server_.rows(ResourceType::stores)) {
    const auto* address = row.is_object() && jsonText(row.get_object(), "id") == storeId
                              ? row.get_object().if_contains("address")
                              : nullptr;
    const auto* location = address != nullptr && address->is_object()
                               ? address->get_object().if_contains("location")
                               : nullptr;
    if (location != nullptr) {
      from = geo::parseLocation(*location);
    }
  }
  PlannedStops plan;
  double metres = 0.0;
  std::int64_t position = 0;
  for (const std::string& orderId : orderIds) {
    std::optional<GeoPoint> point;
    for (const boost::json::value& row : server_.rows(ResourceType::orders)) {
      if (row.is_object() && jsonText(row.get_object(), "id") == orderId) {
        point = deliveryPointOf(row.get_object());
      }
    }
    plan.stops.push_back(
        Object{{"order_id", orderId},
               {"position", ++position},
               {"lat", point ? boost::json::value(point->lat) : boost::json::value(nullptr)},
               {"lng", point ? boost::json::value(point->lng) : boost::json::value(nullptr)},
               {"precision", point ? "exact" : "none"}});
    if (point) {
      metres += from ? geo::straightDistanceM(*from, *point) : 0.0;
      from = point;
    }
  }
  plan.metres = std::llround(metres);
  plan.seconds = std::llround(metres / kRideMetresPerSecond);
  return plan;
}

void CourierService::replan(boost::json::object& route) const {
  std::vector<std::string> orderIds;
  for (const boost::json::value& stop : route.at("stops").as_array()) {
    orderIds.push_back(jsonText(stop.as_object(), "order_id"));
  }
  const PlannedStops plan = planStops(jsonText(route, "store_id"), orderIds);
  route["planned_m"] = plan.metres;
  route["planned_s"] = plan.seconds;
}

boost::json::object CourierService::newStop(const boost::json::object& planned) {
  return Object{{"id", nextId("stop")},
                {"order_id", planned.at("order_id")},
                {"position", planned.at("position")},
                {"lat", planned.at("lat")},
                {"lng", planned.at("lng")},
                {"precision", planned.at("precision")},
                {"status", "pending"},
                {"resolved_at", nullptr},
                {"far_from_address", false},
                {"failure_reason", nullptr},
                {"failure_note", nullptr}};
}

void CourierService::sendOut(const std::vector<std::string>& orderIds, const Object& route) {
  // The courier as the terminal writes one into an order, from the store's
  // courier record when the server holds it.
  Object courier{{"courier_id", route.at("courier_id")}, {"name", route.at("courier_name")}};
  for (const boost::json::value& row : server_.rows(ResourceType::couriers)) {
    if (!row.is_object() || jsonText(row.get_object(), "id") != jsonText(route, "courier_id")) {
      continue;
    }
    const Object& known = row.get_object();
    courier["name"] = jsonText(known, "name");
    for (const char* key : {"phone", "payout_percent_bps"}) {
      if (const auto* value = known.if_contains(key); value != nullptr && !value->is_null()) {
        courier[key] = *value;
      }
    }
  }
  const std::string now = courierTime(server_.now());
  changeOrders(orderIds, [&](Object& order) {
    if (beforeDelivery(order)) {
      moveOrderTo(order, "delivery", now);
    } else if (!hasText(order, "status_current", "delivery")) {
      return false;
    }
    order["courier"] = courier;
    order["updated_at"] = now;
    return true;
  });
}

void CourierService::bringBack(const std::vector<std::string>& orderIds, const Object& route) {
  const std::string now = courierTime(server_.now());
  changeOrders(orderIds, [&](Object& order) {
    const auto* delivered = order.if_contains("delivered_at");
    if (!hasText(order, "status_current", "delivery") ||
        (delivered != nullptr && !delivered->is_null())) {
      return false;
    }
    moveOrderTo(order, "ready", now);
    if (const auto* courier = order.if_contains("courier");
        courier != nullptr && courier->is_object() &&
        jsonText(courier->get_object(), "courier_id") == jsonText(route, "courier_id")) {
      order.erase("courier");
    }
    order["updated_at"] = now;
    return true;
  });
}

// Out for delivery (the status the store finishes it from) with the time of
// delivery.
void CourierService::reportDelivered(const std::string& orderId, UtcTime at) {
  const std::string when = courierTime(at);
  changeOrders({orderId}, [&](Object& order) {
    if (!hasText(order, "status_current", "delivery")) {
      moveOrderTo(order, "delivery", when);
    }
    order["delivered_at"] = when;
    order["updated_at"] = when;
    return true;
  });
}

void CourierService::changeOrders(const std::vector<std::string>& orderIds,
                                  const std::function<bool(boost::json::object& order)>& change) {
  boost::json::array rows = server_.rows(ResourceType::orders);
  Array changed;
  for (boost::json::value& row : rows) {
    if (row.is_object() &&
        std::find(orderIds.begin(), orderIds.end(), jsonText(row.get_object(), "id")) !=
            orderIds.end() &&
        change(row.get_object())) {
      changed.push_back(row);
    }
  }
  if (changed.empty()) {
    return;
  }
  server_.setRows(ResourceType::orders, std::move(rows));
  server_.sendData(ResourceType::orders, changed);
  for (const boost::json::value& row : changed) {
    tell(ResourceType::orders, row.get_object());
  }
}

std::string CourierService::nextId(const std::string& kind) {
  return kind + "-" + std::to_string(++counters_[kind]);
}

}  // namespace pdv::standin
