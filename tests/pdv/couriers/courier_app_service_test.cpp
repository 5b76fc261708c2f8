// The courier client against the stand-in server's courier service: what
// goes on the wire for each operation, how answers and failures read, and
// both time limits on virtual time.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <string>
#include <vector>

#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/json/utc_date_time_converter.h"
#include "pdv/couriers/http_courier_app_service.h"
#include "tests/pdv/couriers/courier_service_harness.h"

namespace pdv {
namespace courier_app_service_test {
namespace {

using namespace std::chrono_literals;
using standin::CourierScript;
using test::CourierServiceHarness;

// Drops the result of a call so that operations with different return types fit the one Task<void>
// signature of CourierCallFn. The task is taken by value, which keeps it in this coroutine's frame
// while it is awaited, and an exception from the call still passes through to whoever awaits the
// wrapper.
template <class T>
Task<void> courierCallDone(Task<T> call) {
  (void)co_await call;
}

// For a Task<void> the template matches as well; overload resolution prefers this plain function.
Task<void> courierCallDone(Task<void> call) {
  co_await call;
}

using CourierCallFn = std::function<Task<void>(CourierAppService&)>;

class CourierAppServiceTest : public CourierServiceHarness {};

// The sample records must satisfy the client's readers, because the table test runs its calls
// under EXPECT_NO_THROW. A reader that starts to require another field needs that field added
// here, or its cases fail with a format error.
constexpr const char* kPairingRecord =
    R"({"id":"p-1","store_id":"store-1","qr_payload":"q","expires_at":"2024-05-01T12:10:00Z","status":"claimed"})";
constexpr const char* kRouteRecord =
    R"({"id":"r-1","store_id":"store-1","courier_id":"c-1","created_at":"2024-05-01T12:00:00Z","status":"active","stops":[]})";
constexpr const char* kShiftRecord =
    R"({"shift":{"id":"s-1","started_at":"2024-05-01T09:00:00Z"}})";

// Puts one record into the list envelope the client expects around a successful answer. A bare
// record is refused, as the refusal test shows with kRouteRecord.
std::string itemsText(const std::string& record) {
  return R"({"items":[)" + record + "]}";
}

TEST_F(CourierAppServiceTest, EachOperationSendsItsMethodPathQueryAndBody) {
  // Fields that stay unset here still travel: the expected body has "rained" and "send_whatsapp"
  // as false and "km_m" and "comment" as null. Leaving them out of the JSON would break the
  // comparison, which is on the exact text, key order included.
  SettlementAdjustment bonus;
  bonus.kind = SettlementAdjustmentKind::bonus;
  bonus.cents = 300;
  bonus.note = "chuva";
  SettlementInput input;
  input.cashReceivedCents = 4500;
  input.cardChecked = true;
  input.adjustments = {bonus};
  input.paidFromDrawer = true;

  // kShiftRecord already carries its own "shift" key, so the summary in the preview is an object
  // that holds a shift, not the shift itself.
  const std::string preview = std::string(R"({"shift_id":"s-1","summary":)") + kShiftRecord + "}";
  // Ids with "/", "?", "#", "%", " " and dots each stay one path segment.
  const struct {
    const char* name;
    CourierCallFn call;
    const char* method;
    const char* path;
    const char* query;
    const char* body;  // nullptr: no body and no content type
    std::string record;
  } cases[] = {
      {"board", [](CourierAppService& s) { return courierCallDone(s.board("loja 1&x=2")); }, "GET",
       "/courier-board", "store_id=loja%201%26x%3D2", nullptr,
       R"({"shifts":[],"recent_shifts":[],"routes":[]})"},
      {"createPairing",
       [](CourierAppService& s) { return courierCallDone(s.createPairing("store-1")); }, "POST",
       "/courier-pairings", "", R"({"store_id":"store-1"})", kPairingRecord},
      {"pairing", [](CourierAppService& s) { return courierCallDone(s.pairing("p/1")); }, "GET",
       "/courier-pairings/p%2F1", "", nullptr, kPairingRecord},
      {"approvePairing",
       [](CourierAppService& s) { return courierCallDone(s.approvePairing("...")); }, "POST",
       "/courier-pairings/.../approve", "", nullptr, kPairingRecord},
      {"rejectPairing",
       [](CourierAppService& s) { return courierCallDone(s.rejectPairing("p?1")); }, "POST",
       "/courier-pairings/p%3F1/reject", "", nullptr, kPairingRecord},
      {"unlink", [](CourierAppService& s) { return courierCallDone(s.unlink("c%2F")); }, "DELETE",
       "/couriers/c%252F/account", "", nullptr, "{}"},
      {"dispatch",
       [](CourierAppService& s) {
         // The order ids are given unsorted on purpose of the check below: the body must list
         // "o-2" before "o-1", in the order of the argument.
         return courierCallDone(s.dispatch("store-1", "c-1", {"o-2", "o-1"}));
       },
       "POST", "/courier-routes", "",
       R"({"store_id":"store-1","courier_id":"c-1","order_ids":["o-2","o-1"]})", kRouteRecord},
      {"plan", [](CourierAppService& s) { return courierCallDone(s.plan("store-1", {"o-1"})); },
       "POST", "/courier-routes/plan", "", R"({"store_id":"store-1","order_ids":["o-1"]})",
       R"({"stops":[],"planned_m":1200,"planned_s":300})"},
      {"suggestRoutes",
       [](CourierAppService& s) { return courierCallDone(s.suggestRoutes("store-1")); }, "POST",
       "/courier-routes/suggest", "", R"({"store_id":"store-1"})", R"({"routes":[]})"},
      {"cancel", [](CourierAppService& s) { return courierCallDone(s.cancel("r#1")); }, "POST",
       "/courier-routes/r%231/cancel", "", nullptr, kRouteRecord},
      {"addStops", [](CourierAppService& s) { return courierCallDone(s.addStops("r-1", {"o-3"})); },
       "POST", "/courier-routes/r-1/stops", "", R"({"order_ids":["o-3"]})", kRouteRecord},
      {"removeStop",
       [](CourierAppService& s) { return courierCallDone(s.removeStop("r-1", "st/1")); }, "DELETE",
       "/courier-routes/r-1/stops/st%2F1", "", nullptr, kRouteRecord},
      {"position", [](CourierAppService& s) { return courierCallDone(s.position("r-1")); }, "GET",
       "/courier-routes/r-1/position", "", nullptr,
       R"({"at":"2024-05-01T12:00:00Z","lat":-23.5,"lng":-46.6})"},
      {"routeTrack", [](CourierAppService& s) { return courierCallDone(s.routeTrack("r-1")); },
       "GET", "/courier-routes/r-1/track", "", nullptr, R"({"points":[]})"},
      {"routeShape", [](CourierAppService& s) { return courierCallDone(s.routeShape("r-1")); },
       "GET", "/courier-routes/r-1/shape", "", nullptr, R"({"points":[]})"},
      {"shiftSummary", [](CourierAppService& s) { return courierCallDone(s.shiftSummary("s 1")); },
       "GET", "/courier-shifts/s%201/summary", "", nullptr, kShiftRecord},
      {"settlement", [](CourierAppService& s) { return courierCallDone(s.settlement("s-1")); },
       "GET", "/courier-shifts/s-1/settlement", "", nullptr, preview},
      {"confirmSettlement",
       [input](CourierAppService& s) { return courierCallDone(s.confirmSettlement("s-1", input)); },
       "PUT", "/courier-shifts/s-1/settlement", "",
       R"({"cash_received_cents":4500,"card_checked":true,"rained":false,)"
       R"("adjustments":[{"kind":"bonus","cents":300,"km_m":null,"note":"chuva"}],)"
       R"("comment":null,"paid_from_drawer":true,"send_whatsapp":false})",
       preview},
      {"reopenSettlement",
       [](CourierAppService& s) { return courierCallDone(s.reopenSettlement("s-1")); }, "POST",
       "/courier-shifts/s-1/settlement/reopen", "", nullptr, preview},
  };
  // One service runs through the whole table, so a case also shows that the call before it left
  // nothing behind that changes the next request.
  auto service = client();
  for (const auto& c : cases) {
    // The answer has to be in place before the call runs. It is a 200 for the POST, PUT and DELETE
    // operations too, with the record that the operation's reader expects.
    couriers_->script("", "", CourierScript::reply(200, itemsText(c.record)));
    const std::size_t before = couriers_->requests().size();
    EXPECT_NO_THROW(awaitRealOnly(c.call(*service))) << c.name;
    // Exactly one new request may arrive, so a silent repeat fails the case. This is an ASSERT
    // because lastRequest() would otherwise describe the request of an earlier case and the checks
    // below would compare the wrong data.
    ASSERT_EQ(couriers_->requests().size(), before + 1) << c.name;
    const standin::CourierRequest& sent = lastRequest();
    EXPECT_EQ(sent.method, c.method) << c.name;
    // An operation without a query must not end in a bare "?", so the question mark is added just
    // for a query that has text.
    const std::string query = *c.query == '\0' ? "" : std::string("?") + c.query;
    // This compares the address as the client built it, escapes included: the id "c%2F" must leave
    // as "c%252F", since its percent sign is data and gets encoded itself. The next check compares
    // the query as the server received it, still encoded.
    EXPECT_EQ(sentUrls_.back(), server_->baseUrl() + c.path + query) << c.name;
    EXPECT_EQ(sent.rawQuery, c.query) << c.name;
    EXPECT_EQ(sent.authorization, "Bearer standin-token") << c.name;
    // A null body stands for a request that has neither content nor a content type, which differs
    // from sending an empty JSON text.
    if (c.body != nullptr) {
      EXPECT_EQ(sent.body, c.body) << c.name;
      EXPECT_EQ(sent.contentType, "application/json") << c.name;
    } else {
      EXPECT_EQ(sent.body, "") << c.name;
      EXPECT_EQ(sent.contentType, std::nullopt) << c.name;
    }
  }
  EXPECT_EQ(tokenRequests_, static_cast<int>(std::size(cases)));  // asked for every request
}

TEST_F(CourierAppServiceTest, RefusalsAndUnusableAnswersBecomeOneError) {
  auto service = client();
  // Code and message are read separately. A numeric code is dropped while its message "Inválido"
  // stays, and an empty message becomes "Erro " plus the status while the code stays. A 2xx answer
  // without a usable items list turns into badResponse with the status that came, 200 or 201.
  const struct {
    const char* name;
    CourierScript answer;
    CourierAppException expected;
  } cases[] = {
      {"a server's code and message",
       CourierScript::reply(409, R"({"code":"route_departed","message":"Rota já saiu"})"),
       CourierAppException(409, "route_departed", "Rota já saiu")},
      {"an empty message", CourierScript::reply(409, R"({"code":"route_departed","message":""})"),
       CourierAppException(409, "route_departed", "Erro 409")},
      {"a code that is a number", CourierScript::reply(422, R"({"code":7,"message":"Inválido"})"),
       CourierAppException(422, std::nullopt, "Inválido")},
      {"an error body that is not JSON", CourierScript::reply(502, "<html>Bad gateway</html>"),
       CourierAppException(502, std::nullopt, "Erro 502")},
      {"a redirect, never followed", CourierScript::redirect(302, "http://127.0.0.2:9/elsewhere"),
       CourierAppException(302, std::nullopt, "Erro 302")},
      {"an empty items list", CourierScript::reply(200, R"({"items":[]})"),
       CourierAppException::badResponse(200)},
      {"items that are not objects", CourierScript::reply(201, R"({"items":[1]})"),
       CourierAppException::badResponse(201)},
      {"a record without envelope", CourierScript::reply(200, kRouteRecord),
       CourierAppException::badResponse(200)},
      {"a success body that is not JSON", CourierScript::reply(200, "ok"),
       CourierAppException::badResponse(200)},
  };
  // The same operation, cancel, serves for the whole table. It reads a route, so the case with a
  // bare kRouteRecord fails for the lack of the envelope and not for the record's content.
  for (const auto& c : cases) {
    couriers_->script("", "", c.answer);
    expectCourierFailure(courierCallDone(service->cancel("r-1")), c.expected, c.name);
  }

  // Only the board takes a 404 as an answer: nothing, the store has no
  // courier service.
  EXPECT_EQ(awaitRealOnly(service->board("store-without-couriers")), std::nullopt);
  // Here the code and message come from the server's own 404 body, unlike the 404 the client makes
  // up itself for ids it cannot send.
  expectCourierFailure(courierCallDone(service->pairing("unknown")),
                       CourierAppException(404, "not_found", "Não encontrado"), "pairing 404");

  // A record whose reader fails reaches the caller as the reader's error.
  couriers_->script("", "", CourierScript::reply(200, R"({"items":[{"id":"r-1"}]})"));
  // The envelope is in order, one object in the list, so the failure arises while the route is
  // read: the record has an id and nothing else. Callers that catch just CourierAppException do
  // not catch this one.
  EXPECT_THROW(awaitRealOnly(service->cancel("r-1")), CourierFormatError);
}

TEST_F(CourierAppServiceTest, TheTokenIsAskedForEveryCallAndNeverLeavesForAnotherAddress) {
  // The token is taken away before the first call, so the client starts with a source that has
  // none to give.
  token_.reset();
  auto service = client();
  // No session: the header is exactly "Bearer " and the request still goes.
  expectCourierFailure(courierCallDone(service->board(kStore)),
                       CourierAppException(401, "unauthorized", "Sessão expirada"), "no token");
  // Sent as "Bearer "; HTTP drops the trailing blank of a header value on
  // the way, so the server reads "Bearer".
  EXPECT_EQ(lastRequest().authorization, "Bearer");

  // The service made above is used again, so the new token can reach the header only if the client
  // asks its source anew and keeps no earlier answer.
  token_ = "standin-token";
  EXPECT_TRUE(awaitRealOnly(service->board(kStore)).has_value());
  EXPECT_EQ(lastRequest().authorization, "Bearer standin-token");

  // An address that is neither https nor this computer gets nothing: not
  // even the token is asked for.
  const int asked = tokenRequests_;
  // Both counts are taken before the refused calls. The checks after them prove that nothing
  // happened, which an expected exception alone would not show.
  const std::size_t sent = couriers_->requests().size();
  auto unsafe = client("http://192.0.2.10:8080");
  expectCourierFailure(courierCallDone(unsafe->board(kStore)), CourierAppException::offline(),
                       "plain http to another host");
  EXPECT_EQ(tokenRequests_, asked);
  EXPECT_EQ(couriers_->requests().size(), sent);

  // "." and ".." cannot be one segment of an address (readers remove them,
  // encoded or not): no record has such an id, and the call, unsent, reads
  // like one for an unknown id instead of reaching another resource.
  const CourierAppException unknown(404, std::nullopt, "Erro 404");
  // The expected error has no code and the text "Erro 404", which is what the client makes of a
  // 404 without a usable body. The four calls place the dots in the middle of a path, before
  // "/cancel" or "/account", and at its end, and removeStop shows that the second id is checked as
  // well as the first.
  expectCourierFailure(courierCallDone(service->approvePairing("..")), unknown, "pairing ..");
  expectCourierFailure(courierCallDone(service->cancel(".")), unknown, "route .");
  expectCourierFailure(courierCallDone(service->removeStop("r-1", "..")), unknown, "stop ..");
  expectCourierFailure(courierCallDone(service->unlink("..")), unknown, "courier ..");
  // The count still equals the one taken before the plain http attempt, so none of the dotted ids
  // went out either.
  EXPECT_EQ(couriers_->requests().size(), sent);
}

TEST_F(CourierAppServiceTest, TransportFailuresReadAsNoConnection) {
  // A token source that fails: nothing is sent.
  auto failingTokens = std::make_shared<HttpCourierAppService>(
      server_->baseUrl(),
      [] {
        // The token task is already failed when the client receives it. Its runtime_error must not
        // reach the caller as such; it is turned into the same offline error as a broken line.
        return failed<std::optional<std::string>>(std::make_exception_ptr(std::runtime_error("x")));
      },
      std::make_shared<SoupHttpStreamClient>(scheduler()), clock());
  expectCourierFailure(courierCallDone(failingTokens->board(kStore)),
                       CourierAppException::offline(), "token source");
  // Nothing was sent earlier in this test, so the whole log must be empty. The check has to stay
  // ahead of the dropped connection below, which does not belong to this case.
  EXPECT_TRUE(couriers_->requests().empty());

  // The line dropped before anything happened (fresh clients: libsoup
  // retries a request only on a connection it had used before).
  couriers_->script("", "", CourierScript::dropped());
  expectCourierFailure(courierCallDone(client()->board(kStore)), CourierAppException::offline(),
                       "dropped");

  // Nobody listening.
  const std::string closed = "http://127.0.0.1:1";
  expectCourierFailure(courierCallDone(client(closed)->board(kStore)),
                       CourierAppException::offline(), "refused");
}

TEST_F(CourierAppServiceTest, ADispatchWhoseAnswerIsLostStillLeavesItsRoute) {
  // The shift is started so that the end of the test has a courier to look at: its state shows
  // that the lost answer did not undo the dispatch.
  startShift("c-1", 30min);
  couriers_->script("POST", "/courier-routes", CourierScript::appliedThenDropped());
  expectCourierFailure(courierCallDone(client()->dispatch(kStore, "c-1", {"o-1"})),
                       CourierAppException::offline(), "applied then dropped");
  // The route exists and is on the board: the terminal learns of it from
  // the push or the next board load, never from the lost answer.
  ASSERT_EQ(couriers_->routeIds().size(), 1u);
  // A fresh client loads the board, so what it returns can come only from the server and not from
  // anything the failed call left in memory.
  const std::optional<CourierBoard> board = awaitRealOnly(client()->board(kStore));
  ASSERT_TRUE(board);
  // One route, not two, also rules out that the client sent the dispatch again after losing the
  // answer, which would be a danger with a POST that had already been applied.
  ASSERT_EQ(board->routes.size(), 1u);
  // The stop is taken with at(0) because the ASSERT above covers the routes and not their stops;
  // an empty list then throws instead of reading past the end.
  EXPECT_EQ(board->routes[0].stops.at(0).orderId, "o-1");
  ASSERT_EQ(board->shifts.size(), 1u);
  EXPECT_EQ(board->shifts[0].state, CourierShiftState::onRoute);
}

TEST_F(CourierAppServiceTest, FifteenSecondsForTheAnswerToStartAndFifteenMoreToReadIt) {
  auto service = client();
  // Runs a step to its end and returns how far the test clock moved meanwhile. The limits are thus
  // measured exactly, to the millisecond, without the test waiting that long in real time.
  const auto elapsedBy = [this](auto run) {
    const auto start = time_.monotonic();
    run();
    return std::chrono::duration_cast<std::chrono::milliseconds>(time_.monotonic() - start);
  };

  // Late but within each limit: 14 s to start, then the body 14 s later.
  couriers_->script("", "", CourierScript{}.after(14s));
  // await lets the virtual clock move, which these delayed answers need; the awaitRealOnly used in
  // the other tests is for calls that finish without it.
  EXPECT_TRUE(await(service->board(kStore)).has_value());
  couriers_->script("", "", CourierScript::stalledBody(14s));
  EXPECT_TRUE(await(service->board(kStore)).has_value());

  // The answer starts after 20 s: the client gives up at 15 s.
  couriers_->script("", "", CourierScript{}.after(20s));
  // The answer is due at 20 s, so an elapsed time of exactly 15 s shows that the client's own
  // limit ended the call and not the late answer.
  EXPECT_EQ(elapsedBy([&] {
              expectCourierFailure(courierCallDone(service->board(kStore)),
                                   CourierAppException::timedOut(), "late answer", true);
            }),
            15000ms);
  // Headers at once, a body that never comes: 15 s.
  couriers_->script("", "", CourierScript::stalledBody());
  // Without a duration the body does not arrive, so the second limit is what ends this call.
  EXPECT_EQ(elapsedBy([&] {
              expectCourierFailure(courierCallDone(service->board(kStore)),
                                   CourierAppException::timedOut(), "stalled body", true);
            }),
            15000ms);
  // Headers after 10 s and the body 16 s later: the second limit counts
  // from the headers.
  couriers_->script("", "", CourierScript::stalledBody(16s).after(10s));
  // The limit for the body starts at 10 s and ends at 25 s, one second before the body would
  // arrive at 26 s. A single limit over the whole call would have ended it at 15 s instead.
  EXPECT_EQ(elapsedBy([&] {
              expectCourierFailure(courierCallDone(service->board(kStore)),
                                   CourierAppException::timedOut(), "slow body", true);
            }),
            25000ms);
}

TEST_F(CourierAppServiceTest, DisposeEndsTheCallsInFlight) {
  auto service = client();
  couriers_->script("", "", CourierScript::stalledBody());
  Task<std::optional<CourierBoard>> waiting = service->board(kStore);
  // The request must have reached the server before dispose runs. Without this wait the service
  // could be disposed before anything was sent, and the test would no longer cover a call in
  // flight.
  ASSERT_TRUE(pumpRealOnly([&] { return !couriers_->requests().empty(); }));
  service->dispose();
  // The task is moved into the wrapper, which takes it by value; waiting must not be used after
  // this.
  expectCourierFailure(courierCallDone(std::move(waiting)), CourierAppException::offline(),
                       "disposed");
}

TEST_F(CourierAppServiceTest, PositionTrackAndShapeKeepOnlyUsablePoints) {
  auto service = client();
  startShift("c-1", 10min);
  // A real dispatch supplies the route id that the three reads below need.
  const CourierRoute route = awaitRealOnly(service->dispatch(kStore, "c-1", {"o-1"}));

  // Nothing yet: 204 for all three.
  EXPECT_EQ(awaitRealOnly(service->position(route.id)), std::nullopt);
  EXPECT_TRUE(awaitRealOnly(service->routeTrack(route.id)).empty());
  EXPECT_EQ(awaitRealOnly(service->routeShape(route.id)), std::nullopt);

  couriers_->setPosition(
      route.id, boost::json::parse(
                    R"({"at":"2024-05-01T12:00:00.000Z","lat":-23.5,"lng":-46.625,"accuracy_m":8})")
                    .as_object());
  const std::optional<CourierPositionFix> fix = awaitRealOnly(service->position(route.id));
  ASSERT_TRUE(fix);
  // The server sends the time with ".000" and the expected value is written without it; both must
  // read as the same instant. The coordinates are exact in binary, so comparing the doubles
  // directly is reliable.
  EXPECT_EQ(*fix, (CourierPositionFix{UtcDateTimeConverter::fromJson("2024-05-01T12:00:00Z"), -23.5,
                                      -46.625}));

  // Six entries go in and two come out. Dropped are the latitude given as text, the time that does
  // not parse, the accuracy given as text and the entry that is an array. A missing accuracy is
  // accepted, as the first entry shows, and a bad entry does not spoil its neighbours.
  couriers_->setTrack(route.id, boost::json::parse(R"([
      {"lat":1,"lng":2,"at":"2024-05-01T12:00:00Z"},
      {"lat":"1","lng":2,"at":"2024-05-01T12:00:00Z"},
      {"lat":3,"lng":4,"at":"yesterday"},
      {"lat":5,"lng":6,"at":"2024-05-01T12:01:00Z","accuracy_m":"far"},
      {"lat":7.5,"lng":8,"at":"2024-05-01T12:02:00Z","accuracy_m":12.5},
      [9,10]])")
                                    .as_array());
  EXPECT_EQ(awaitRealOnly(service->routeTrack(route.id)), (std::vector<TrackPointView>{{1, 2}, {7.5, 8}}));

  // A shape needs at least two usable points. In the first case [1,2,3] counts with its first two
  // numbers and [4,5] as it is, while [1], "x" and [6,"7"] are skipped, which leaves two. A single
  // point or an empty list gives no shape at all.
  const struct {
    const char* points;
    std::optional<std::vector<RouteShapePoint>> expected;
  } shapes[] = {
      {R"([[1,2,3],[4,5],[1],"x",[6,"7"]])", std::vector<RouteShapePoint>{{1, 2}, {4, 5}}},
      {R"([[1,2]])", std::nullopt},
      {R"([])", std::nullopt},
  };
  for (const auto& shape : shapes) {
    couriers_->setShape(route.id, boost::json::parse(shape.points).as_array());
    EXPECT_EQ(awaitRealOnly(service->routeShape(route.id)), shape.expected) << shape.points;
  }
  // An unavailable planner is no shape; any other refusal is an error.
  couriers_->script("GET", "", CourierScript::reply(503, "{}"));
  EXPECT_EQ(awaitRealOnly(service->routeShape(route.id)), std::nullopt);
  // The pair of 503 and 500 fixes the boundary: the first reads as an absent shape, the second
  // throws.
  couriers_->script("GET", "", CourierScript::reply(500, "{}"));
  EXPECT_THROW(awaitRealOnly(service->routeShape(route.id)), CourierAppException);
}

}  // namespace
}  // namespace courier_app_service_test
}  // namespace pdv
