// The stand-in server pushes a phone print job and a courier board event
// when a test asks over its REST side, as a test driving the server's
// process does: the push reaches the connected terminals in the form their
// readers take.
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/models/courier_service/courier_shift_view.h"
#include "core/models/json/json_text.h"
#include "core/sync/print_job_event.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tools/standin-server/push_requests.h"

namespace pdv::test {
namespace standin_push_requests_test {
namespace {

// A send that got no response leaves status 0, libsoup's value for a message without one, so a
// test sees a wrong status instead of a missing reply.
struct PushRequestReply {
  unsigned status = 0;
  std::string body;
};

// A POST on the server's REST side, answered on the shared main loop.
Task<PushRequestReply> postToStandin(SoupSession* session, const std::string& url,
                                     const std::string& token, const std::string& body) {
  // Lives on the heap because the reply arrives after this function has returned. The callback
  // takes it back into a unique_ptr, which frees it once on every path.
  struct Context {
    Completer<PushRequestReply> done;
    SoupMessage* message;
  };
  auto* context = new Context{{}, soup_message_new("POST", url.c_str())};
  // Taken while the context still belongs to this function; from the send on, it is the callback's
  // to destroy.
  auto task = context->done.task();
  soup_message_headers_append(soup_message_get_request_headers(context->message), "Authorization",
                              ("Bearer " + token).c_str());
  // g_bytes_new copies the text, so body need not outlive this call. The message takes its own
  // reference, and the one made here is dropped at once.
  GBytes* bytes = g_bytes_new(body.data(), body.size());
  soup_message_set_request_body_from_bytes(context->message, "application/json", bytes);
  g_bytes_unref(bytes);
  soup_session_send_and_read_async(
      session, context->message, G_PRIORITY_DEFAULT, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Context> ctx(static_cast<Context*>(data));
        // Null when the send failed. The error is not asked for, and the reply then keeps an empty
        // body.
        GBytes* read = soup_session_send_and_read_finish(SOUP_SESSION(source), result, nullptr);
        PushRequestReply reply{soup_message_get_status(ctx->message), ""};
        if (read != nullptr) {
          gsize size = 0;
          const auto* raw = static_cast<const char*>(g_bytes_get_data(read, &size));
          // GBytes may give a null pointer for zero bytes, and assign must not be handed one.
          reply.body.assign(raw != nullptr ? raw : "", size);
          g_bytes_unref(read);
        }
        // Drops the reference from soup_message_new; the status was read above, while the message
        // was still held.
        g_object_unref(ctx->message);
        ctx->done.complete(std::move(reply));
      },
      context);
  return task;
}

// Adds the print job and courier event routes to the harness's server, and records per client what
// it hears. Tests post a request, wait until the events are in, then look at the recorded list.
class StandinPushRequests : public SyncHarness {
 protected:
  StandinPushRequests() { standin::installPushRequests(*server_); }
  ~StandinPushRequests() override {
    // The listeners hold raw pointers into events_. client_ belongs to the base class and outlives
    // that map, so a listener left on it could write into a destroyed vector.
    for (Subscription& heard : heard_) {
      heard.cancel();
    }
    g_object_unref(session_);
  }

  // Every data event a client hears, from now on.
  std::vector<SyncEvent>& hear(SyncClient& client) {
    // A std::map does not move its nodes, so this pointer and the returned reference stay valid
    // when another client is added. Calling this twice for one client would record each event
    // twice.
    heard_.push_back(client.syncDataEvents().listen(
        [events = &events_[&client]](const SyncEvent& event) { events->push_back(event); }));
    return events_[&client];
  }

  // Returns once the reply is in, so the status can be checked on the next line. The default token
  // is one the server accepts; the refusals below show another one getting 401.
  PushRequestReply post(const std::string& path, const std::string& body,
                        const std::string& token = "standin-token") {
    return awaitRealOnly(postToStandin(session_, server_->baseUrl() + path, token, body));
  }

  SoupSession* session_ = soup_session_new();
  std::map<SyncClient*, std::vector<SyncEvent>> events_;
  std::vector<Subscription> heard_;
};

TEST_F(StandinPushRequests, APhonePrintJobReachesTheComputerOfItsStore) {
  // The store id is set here in capitals, while the job below names it in small letters: the match
  // must ignore case.
  client_->setPrintStore("0F8FAD5B-D9CB-469F-A165-70867728950E");
  ASSERT_TRUE(connect());
  std::unique_ptr<SyncClient> other = makeClient();
  other->setPrintStore("7c9e6679-7425-40de-944b-e07fc1f90ae7");
  ASSERT_TRUE(runToCompletion(other->connect(token(), "terminal-8", false, "tenant-1"),
                              kHangGuard, nullptr));
  std::vector<SyncEvent>& ours = hear(*client_);
  std::vector<SyncEvent>& theirs = hear(*other);

  const PushRequestReply sent = post(
      "/standin/print-jobs", R"({"branch":"0f8fad5b-d9cb-469f-a165-70867728950e",)"
                             R"("print":"production","data":{"mesa":7,"itens":["X-Burger"]}})");
  EXPECT_EQ(sent.status, 200u);
  // The count is of terminals reached, not of jobs: 1 of the 2 connected here, and 2 for the
  // courier event further down.
  EXPECT_EQ(sent.body, R"({"sent":1})");

  ASSERT_TRUE(pumpRealOnly([&] { return !ours.empty(); }));
  ASSERT_EQ(ours.size(), 1u);
  EXPECT_EQ(ours[0].resource, ResourceType::prints);
  ASSERT_TRUE(ours[0].data->is_array());
  // The request held one data object; the event carries it in an array of one, the same form a
  // list takes.
  ASSERT_EQ(ours[0].data->as_array().size(), 1u);
  const PrintJobEvent job = PrintJobEvent::fromWire(ours[0].data->as_array()[0].as_object());
  EXPECT_EQ(job.branch, "0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(job.print, "production");
  EXPECT_EQ(toJsonText(job.data), R"({"mesa":7,"itens":["X-Burger"]})");

  // The other store's computer hears nothing: a courier event, sent to
  // every terminal after the job, reaches it first.
  const PushRequestReply courier =
      post("/standin/courier-events",
           R"({"resource":"courier-shifts","data":{"shift_id":"sh-1","courier_id":"c-1",)"
           R"("courier_name":"Rafa","started_at":"2026-03-04T10:00:00Z","state":"active"}})");
  EXPECT_EQ(courier.status, 200u);
  EXPECT_EQ(courier.body, R"({"sent":2})");
  // A job sent to the other store as well would have arrived there first, so theirs would grow to
  // 2 or its first event would fail the resource check below.
  ASSERT_TRUE(pumpRealOnly([&] { return ours.size() == 2 && theirs.size() == 1; }));
  for (const SyncEvent* event : {&ours[1], &theirs[0]}) {
    EXPECT_EQ(event->resource, ResourceType::courierShifts);
    ASSERT_TRUE(event->data->is_array());
    const CourierShiftView shift =
        CourierShiftView::fromJson(event->data->as_array().at(0).as_object());
    EXPECT_EQ(shift.shiftId, "sh-1");
    EXPECT_EQ(shift.courierName, "Rafa");
  }
}

TEST_F(StandinPushRequests, ACourierEventListAndTheRefusals) {
  ASSERT_TRUE(connect());
  std::vector<SyncEvent>& events = hear(*client_);
  const std::string pairing = R"({"id":"pr-1","store_id":"s-1","qr_payload":"corvel://pair/pr-1",)"
                              R"("expires_at":"2026-03-04T10:05:00Z","status":"pending"})";
  const PushRequestReply sent =
      post("/standin/courier-events",
           R"({"resource":"courier-pairings","data":[)" + pairing + "," + pairing + "]}");
  EXPECT_EQ(sent.status, 200u);
  ASSERT_TRUE(pumpRealOnly([&] { return !events.empty(); }));
  EXPECT_EQ(events[0].resource, ResourceType::courierPairings);
  // The same pairing twice in one list stays two rows of a single event; nothing merges them by
  // id.
  EXPECT_EQ(events[0].data->as_array().size(), 2u);

  struct Refusal {
    std::string path;
    std::string body;
    std::string token;
    unsigned status;
  };
  // The first two rows have a wrong token and get 401. The others have the right one and fail on
  // their body with 400: no branch, data that is a string, a resource this route does not take, an
  // empty list, and a list item that is not an object.
  const Refusal refusals[] = {
      {"/standin/print-jobs", R"({"branch":"s-1","print":"table","data":{}})", "other", 401},
      {"/standin/courier-events", R"({"resource":"courier-shifts","data":{}})", "other", 401},
      {"/standin/print-jobs", R"({"print":"table","data":{}})", "standin-token", 400},
      {"/standin/print-jobs", R"({"branch":"s-1","print":"table","data":"e30="})", "standin-token",
       400},
      {"/standin/courier-events", R"({"resource":"orders","data":{"id":"o-1"}})", "standin-token",
       400},
      {"/standin/courier-events", R"({"resource":"courier-routes","data":[]})", "standin-token",
       400},
      {"/standin/courier-events", R"({"resource":"courier-routes","data":[1]})", "standin-token",
       400},
  };
  for (const Refusal& refusal : refusals) {
    // Names the row in a failure message, since all rows share the one check below.
    SCOPED_TRACE(refusal.path + " " + refusal.body);
    EXPECT_EQ(post(refusal.path, refusal.body, refusal.token).status, refusal.status);
  }
  // Nothing refused went out, and a job for a store no computer takes goes
  // nowhere: the next event the terminal hears is the one sent after them.
  EXPECT_EQ(post("/standin/print-jobs", R"({"branch":"s-9","print":"table","data":{}})").body,
            R"({"sent":0})");
  EXPECT_EQ(
      post("/standin/courier-events", R"({"resource":"courier-pairings","data":)" + pairing + "}")
          .body,
      R"({"sent":1})");
  ASSERT_TRUE(pumpRealOnly([&] { return events.size() >= 2; }));
  // One event from the list at the start and one from the request just above. An event from a
  // refused request would have raised the count or taken the second place.
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].resource, ResourceType::courierPairings);
}

}  // namespace
}  // namespace standin_push_requests_test
}  // namespace pdv::test
