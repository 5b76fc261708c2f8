#include "tools/standin-server/arrival_calls.h"

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "tools/standin-server/courier_service.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

namespace {

bool authorised(const StandinServer& server, const RestRequest& request) {
  return request.bearerToken() == server.token();
}

RestResponse unauthorised() {
  return RestResponse::json(boost::json::object{{"message", "Unauthorized"}}, 401);
}

RestResponse invalid(const char* message) {
  return RestResponse::json(boost::json::object{{"message", message}}, 400);
}

// A text field of the request's JSON object; empty without one.
std::string bodyText(const RestRequest& request, const char* key) {
  // A missing body and a body that is not an object both read as empty text, so the callers need a
  // single empty check to refuse them.
  return request.json && request.json->is_object() ? jsonText(request.json->get_object(), key)
                                                   : std::string();
}

}  // namespace

// The handlers hold the server by reference, so it must outlive them. The courier handlers each
// copy the shared pointer, which keeps the service alive as long as they are installed.
void installArrivalCalls(StandinServer& server, std::shared_ptr<CourierService> couriers) {
  server.handleRest("POST", "/standin/order-arrivals", [&server](const RestRequest& request) {
    if (!authorised(server, request)) {
      return unauthorised();
    }
    // A single order is wrapped into a list of one. No body, or JSON of another type, leaves the
    // list empty and is refused along with an empty array.
    boost::json::array arriving;
    if (request.json && request.json->is_object()) {
      arriving.push_back(request.json->get_object());
    } else if (request.json && request.json->is_array()) {
      arriving = request.json->get_array();
    }
    if (arriving.empty()) {
      return invalid("Envie um pedido ou uma lista de pedidos");
    }
    // The merge works on a copy, so a bad order halfway through the list returns 400 with the
    // server's rows untouched.
    boost::json::array rows = server.rows(ResourceType::orders);
    for (const boost::json::value& order : arriving) {
      if (!order.is_object() || jsonText(order.get_object(), "id").empty()) {
        return invalid("Cada pedido precisa de um id");
      }
      const std::string id = jsonText(order.get_object(), "id");
      // Orders merge by id, and an appended row is seen by the orders after it. With rows A and B,
      // the arrivals B2, C, C2 (ids B, C, C) leave A, B2, C2.
      bool replaced = false;
      for (boost::json::value& row : rows) {
        if (row.is_object() && jsonText(row.get_object(), "id") == id) {
          row = order;
          replaced = true;
        }
      }
      if (!replaced) {
        rows.push_back(order);
      }
    }
    server.setRows(ResourceType::orders, std::move(rows));
    // Counted before the array is moved away. It counts the orders sent, not the rows changed: 3
    // in a list that repeats one id.
    const std::size_t count = arriving.size();
    server.sendData(ResourceType::orders, std::move(arriving));
    return RestResponse::json(boost::json::object{{"pushed", count}});
  });

  server.handleRest(
      "POST", "/standin/courier-shifts/end", [&server, couriers](const RestRequest& request) {
        if (!authorised(server, request)) {
          return unauthorised();
        }
        const std::string shiftId = bodyText(request, "shift_id");
        if (shiftId.empty()) {
          return invalid("Informe o turno");
        }
        if (couriers->shift(shiftId) == nullptr) {
          return RestResponse::json(boost::json::object{{"message", "Turno não encontrado"}}, 404);
        }
        couriers->endShift(shiftId, server.now());
        // Looked up again, so the answer shows the shift after its end.
        return RestResponse::json(*couriers->shift(shiftId));
      });

  server.handleRest(
      "POST", "/standin/courier-routes/deliver", [&server, couriers](const RestRequest& request) {
        if (!authorised(server, request)) {
          return unauthorised();
        }
        const std::string routeId = bodyText(request, "route_id");
        if (routeId.empty()) {
          return invalid("Informe a rota");
        }
        const boost::json::object* route = couriers->route(routeId);
        if (route == nullptr) {
          return RestResponse::json(boost::json::object{{"message", "Rota não encontrada"}}, 404);
        }
        // The order ids are gathered before a stop is resolved, so the loop never walks the stops
        // while resolveStop works on the same route.
        std::vector<std::string> pending;
        for (const boost::json::value& stop : route->at("stops").as_array()) {
          if (stop.is_object() && jsonText(stop.get_object(), "status") == "pending") {
            pending.push_back(jsonText(stop.get_object(), "order_id"));
          }
        }
        // A route with no stops, or with none still pending, answers 409 and is left as it is.
        if (pending.empty()) {
          return RestResponse::json(
              boost::json::object{{"message", "Nenhuma entrega pendente na rota"}}, 409);
        }
        // One reading of the clock gives all stops of this call the same delivery time.
        const UtcTime now = server.now();
        for (const std::string& orderId : pending) {
          couriers->resolveStop(routeId, orderId, "delivered", now);
        }
        return RestResponse::json(*couriers->route(routeId));
      });

  server.handleRest(
      "GET", "/standin/courier-requests", [&server, couriers](const RestRequest& request) {
        if (!authorised(server, request)) {
          return unauthorised();
        }
        boost::json::array kept;
        // A request that carried no JSON is listed with a null body, so the key is there in each
        // entry.
        for (const CourierRequest& one : couriers->requests()) {
          kept.push_back(
              boost::json::object{{"method", one.method},
                                  {"path", one.path},
                                  {"body", one.json ? *one.json : boost::json::value(nullptr)}});
        }
        return RestResponse::json(std::move(kept));
      });
}

}  // namespace pdv::standin
