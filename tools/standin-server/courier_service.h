#pragma once
// The courier service of the stand-in server: the REST paths the terminal's
// courier client calls (/courier-board, /courier-pairings, /couriers,
// /courier-routes, /courier-shifts), answered from a small model of the
// stores' courier shifts, routes with their stops, phone pairings and shift
// settlements. Every change of the model is announced to the terminals as
// the matching courier push ("courier-shifts", "courier-routes",
// "courier-pairings", "courier-settlements").
//
// The service also moves the orders it carries, as the real one does: a
// dispatch sends the route's orders out for delivery with the courier
// written into them, a stop delivered stamps its order's delivery time, and
// a cancelled route or a stop taken off it puts the undelivered orders back
// to ready. Each changed order the server holds goes to the terminals as an
// "orders" data frame. Routes are planned along the straight line from the
// store through the located stops, in their order; a stop without a
// location adds nothing.
//
// Requests need the server's bearer token (401 otherwise). Tests can script
// the next answers of a path: another status or body, an answer that
// starts late, headers whose body stalls, a line dropped before anything
// happened, or a change made and its answer lost. Every request is kept
// (headers included; never logged).

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/time/timer.h"
#include "core/utils/utc_time.h"
#include "tools/standin-server/standin_server.h"

typedef struct _GIOStream GIOStream;

namespace pdv::standin {

// How one request is answered instead of the model's plain answer.
struct CourierScript {
  enum class Line {
    answer,         // an answer is sent
    drop,           // the line goes down before anything happened
    applyThenDrop,  // the model makes the change, then the line goes down
  };
  Line line = Line::answer;
  // A canned answer (status and raw body) instead of the model's; the model
  // then changes nothing.
  std::optional<unsigned> status{};
  std::string body{};
  // The answer starts this late (server scheduler).
  std::chrono::milliseconds headersAfter{0};
  // Headers at once, the body only this late; nothing: never.
  bool stallBody = false;
  std::optional<std::chrono::milliseconds> bodyAfter{};
  // Extra answer headers ("Location" of a redirect).
  std::vector<std::pair<std::string, std::string>> headers{};

  static CourierScript reply(unsigned status, std::string rawBody);
  static CourierScript redirect(unsigned status, std::string location);
  static CourierScript json(unsigned status, const boost::json::value& body);
  static CourierScript dropped();
  static CourierScript appliedThenDropped();
  // The model's answer, its body held back (forever without a delay).
  static CourierScript stalledBody(
      std::optional<std::chrono::milliseconds> bodyAfter = std::nullopt);
  CourierScript after(std::chrono::milliseconds wait) &&;
};

// A request as it arrived: the REST request (path as libsoup decoded it)
// with the raw query and the content type.
struct CourierRequest : RestRequest {
  std::string rawQuery{};  // without "?"
  std::optional<std::string> contentType{};
};

// A courier's open shift to start in the model.
struct CourierShiftStart {
  std::string storeId{};
  std::string courierId{};
  std::string courierName{};
  UtcTime startedAt{};
  std::string state = "at_store";  // "at_store", "on_route", "busy_elsewhere"
};

// One record of the model, as pushed ("courier-shifts", "courier-routes",
// "courier-pairings", "courier-settlements") or an order row the service
// changed ("orders").
struct CourierRecord {
  std::string resource{};
  boost::json::object data{};
};

class CourierService {
 public:
  // Told of every change of the model and of every order it changes, after
  // the change, whether or not it was pushed (an open pairing is not).
  using ChangeListener = std::function<void(const CourierRecord& record)>;

  // Serves the courier paths on `server` from now on; the server keeps the
  // service alive.
  static std::shared_ptr<CourierService> install(StandinServer& server);
  ~CourierService();
  CourierService(const CourierService&) = delete;
  CourierService& operator=(const CourierService&) = delete;

  // ---- The model (each change is pushed to the open connections) ----
  // The board of other stores answers 404 (no courier service there).
  void enableStore(const std::string& storeId);
  // Returns the shift id.
  std::string startShift(const CourierShiftStart& start);
  void endShift(const std::string& shiftId, UtcTime endedAt);
  void setShiftState(const std::string& shiftId, const std::string& state);
  // A phone claims an open pairing (the store is then asked to decide).
  void claimPairing(const std::string& pairingId, const std::string& accountId,
                    const std::string& phone, std::optional<std::string> name);
  // Marks a stop "delivered", "failed" (reason "no_answer") or "canceled";
  // the route finishes when no stop is pending any more. A delivered stop's
  // order is reported delivered: out for delivery with "delivered_at".
  void resolveStop(const std::string& routeId, const std::string& orderId,
                   const std::string& status, UtcTime at);
  // A route row as the service sends it (the map's demo routes, whose stops
  // carry coordinates), added or replacing the route with its id.
  void putRoute(boost::json::object route);
  void setPosition(const std::string& routeId, boost::json::object position);
  void setTrack(const std::string& routeId, boost::json::array points);
  void setShape(const std::string& routeId, boost::json::array points);
  // Couriers whose phone account is linked (unlinking others answers 404).
  void linkCourier(const std::string& courierId);
  // The user the server's token belongs to, written into the settlements it
  // confirms as the one who decided them (null until set).
  void setSettlementDecider(std::string userId, std::string name);

  // Rows as the service sends them.
  const boost::json::object* shift(const std::string& shiftId) const;
  const boost::json::object* route(const std::string& routeId) const;
  const boost::json::object* pairing(const std::string& pairingId) const;
  std::vector<std::string> routeIds() const;
  std::vector<std::string> shiftIds() const;
  // The courier's open shift at the store; null when off shift.
  const boost::json::object* openShift(const std::string& storeId,
                                       const std::string& courierId) const;
  // The routes of the shift's courier at its store since the shift started,
  // oldest first.
  std::vector<const boost::json::object*> routesOfShift(const std::string& shiftId) const;

  // ---- Keeping the model across restarts ----
  void addChangeListener(ChangeListener listener);
  // The shifts, routes, pairings and settlements as records, in that order.
  std::vector<CourierRecord> records() const;
  // Puts the model back as `records` left it (later records of an id
  // replace earlier ones) in place of the shifts, routes, pairings and
  // settlements it holds; new ids go on after the highest restored.
  // Nothing is pushed, the listeners are not told, and other resources
  // ("orders") are skipped.
  void restore(const std::vector<CourierRecord>& records);

  // ---- Demo data ----
  // {"stores": [...], "linked": [courier ids], "shifts": [{"store_id",
  // "courier_id", "courier_name", "state", "started_minutes_ago",
  // "ended_minutes_ago"?}]}, times relative to the server clock.
  void loadDemo(const std::filesystem::path& file);
  // The demo's couriers come to work when the server starts: each courier
  // the demo file puts on shift whose shift ended (or went past the 16 hours
  // after which a terminal no longer counts it as open, which then ends
  // now) starts a new shift at the store, as the courier's phone does on
  // arrival. A server started again on its courier log would otherwise
  // offer no courier once the phones had ended the earlier shifts.
  void clockInDemoCrew();

  // ---- Scripted answers ----
  // For the next request with this method and path (as sent; "" matches
  // any), in the order given.
  void script(const std::string& method, const std::string& path, CourierScript script);

  const std::vector<CourierRequest>& requests() const { return requests_; }

 private:
  struct Answer {
    unsigned status = 200;
    std::string body;
  };

  explicit CourierService(StandinServer& server);
  void serve(SoupServerMessage* msg, const std::string& path);
  Answer answerFor(const CourierRequest& request);
  Answer answerCall(const CourierRequest& request, const std::vector<std::string>& segments);
  std::optional<CourierScript> takeScript(const CourierRequest& request);
  void send(SoupServerMessage* msg, const Answer& answer, const CourierScript& script);
  void writeRaw(SoupServerMessage* msg, const Answer& answer, bool stall,
                std::optional<std::chrono::milliseconds> bodyAfter);
  void dropLine(SoupServerMessage* msg);

  Answer boardOf(const CourierRequest& request);
  Answer createPairing(const CourierRequest& request);
  Answer decidePairing(const std::string& pairingId, bool approve);
  Answer unlink(const std::string& courierId);
  Answer dispatch(const CourierRequest& request);
  Answer plan(const CourierRequest& request);
  Answer suggest(const CourierRequest& request);
  Answer cancelRoute(const std::string& routeId);
  Answer addStops(const std::string& routeId, const CourierRequest& request);
  Answer removeStop(const std::string& routeId, const std::string& stopId);
  Answer shiftSummary(const std::string& shiftId);
  Answer settlement(const std::string& shiftId);
  Answer confirmSettlement(const std::string& shiftId, const CourierRequest& request);
  Answer reopenSettlement(const std::string& shiftId);

  boost::json::object* findRoute(const std::string& routeId);
  boost::json::object* findShift(const std::string& shiftId);
  boost::json::object* openShiftOf(const std::string& storeId, const std::string& courierId);
  bool onActiveRoute(const std::string& orderId) const;
  boost::json::object summaryOf(const boost::json::object& shift) const;
  static boost::json::object payRule();
  boost::json::object previewOf(const boost::json::object& shift) const;
  void pushShift(const boost::json::object& shift);
  void pushRoute(const boost::json::object& route);
  void pushPairing(const boost::json::object& pairing);
  void pushSettlement(const boost::json::object& settlement);
  void tell(ResourceType resource, const boost::json::object& record);
  std::string nextId(const std::string& kind);

  // ---- The orders on routes ----
  struct PlannedStops {
    boost::json::array stops;  // {"order_id", "position", "lat", "lng", "precision"}
    std::int64_t metres = 0;
    std::int64_t seconds = 0;
  };
  PlannedStops planStops(const std::string& storeId,
                         const std::vector<std::string>& orderIds) const;
  void replan(boost::json::object& route) const;
  boost::json::object newStop(const boost::json::object& planned);
  // Out for delivery with the route's courier (orders still before it).
  void sendOut(const std::vector<std::string>& orderIds, const boost::json::object& route);
  // Back to ready, without the route's courier (orders not delivered yet).
  void bringBack(const std::vector<std::string>& orderIds, const boost::json::object& route);
  void reportDelivered(const std::string& orderId, UtcTime at);
  // Applies `change` to each held order of `orderIds`; the rows it changed
  // (it answers true) are pushed as one "orders" frame.
  void changeOrders(const std::vector<std::string>& orderIds,
                    const std::function<bool(boost::json::object& order)>& change);

  StandinServer& server_;
  std::vector<std::string> stores_;
  std::vector<std::string> linked_;
  std::vector<boost::json::object> shifts_;
  std::vector<boost::json::object> routes_;
  std::vector<boost::json::object> pairings_;
  std::map<std::string, boost::json::object> settlements_;  // by shift id
  std::map<std::string, boost::json::object> positions_;    // by route id
  std::map<std::string, boost::json::array> tracks_;
  std::map<std::string, boost::json::array> shapes_;
  std::map<std::string, int> counters_;
  std::vector<CourierShiftStart> demoCrew_;
  std::optional<std::pair<std::string, std::string>> decider_;
  std::deque<std::pair<std::pair<std::string, std::string>, CourierScript>> scripts_;
  std::vector<CourierRequest> requests_;
  std::vector<ChangeListener> listeners_;
  std::vector<GIOStream*> heldLines_;
  std::vector<SoupServerMessage*> paused_;
  std::list<Timer> timers_;
};

}  // namespace pdv::standin
