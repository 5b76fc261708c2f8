/*
 * Checks how a merchant status reply becomes an IfoodStatus at three levels: parsing a JSON text,
 * fetching it over a loopback socket, and reading it through the provider with a session. The
 * fetch tests script a reply on the local server, run the request on the main loop, then compare
 * the result with what the server recorded. The sockets are real but the client's time is virtual,
 * so its timeout passes only when a test advances it. A reply must be scripted before the fetch
 * that should receive it.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/config/app_config.h"
#include "core/net/soup_http_client.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "pdv/store_status/ifood_status_service.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace ifood_status_test {
namespace {

std::optional<IfoodStatus> readReply(const char* text) {
  return IfoodStatus::fromMerchantStatusReply(boost::json::parse(text));
}

// The first delivery entry decides: the takeout before it and the second delivery, which says
// available, are passed over. Of the five validations two titles survive. The OK one is dropped by
// its state, the WARNING has an empty title and CLOSED has no message, while the entry without a
// state is kept.
TEST(IfoodStatus, ReadsTheDeliveryOperationOfTheReply) {
  const auto status = readReply(R"({"items":[
      {"operation":"takeout","available":true,"message":{"title":"ignored"}},
      {"operation":"delivery","available":false,"message":{"title":"Loja fechada"},
       "validations":[
         {"state":"OK","message":{"title":"Integração ativa"}},
         {"state":"ERROR","message":{"title":"Fora do horário"}},
         {"state":"WARNING","message":{"title":""}},
         {"state":"CLOSED"},
         {"message":{"title":"Sem estado"}}]},
      {"operation":"delivery","available":true}]})");
  ASSERT_TRUE(status);
  EXPECT_FALSE(status->available);
  EXPECT_EQ(status->title, "Loja fechada");
  EXPECT_EQ(status->messages, (std::vector<std::string>{"Fora do horário", "Sem estado"}));
  EXPECT_TRUE(status->hasNotice());
}

// A missing member falls back to a default, while a member of the wrong type voids the whole
// reply.
TEST(IfoodStatus, AbsentMembersHaveDefaultsAndUnexpectedTypesGiveNothing) {
  const auto bare = readReply(R"({"items":[{"operation":"delivery"}]})");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->available);
  EXPECT_EQ(bare->title, std::nullopt);
  EXPECT_TRUE(bare->messages.empty());
  EXPECT_FALSE(bare->hasNotice()) << "nothing to say";

  const auto emptyTitle =
      readReply(R"({"items":[{"operation":"delivery","available":true,"message":{"title":""}}]})");
  ASSERT_TRUE(emptyTitle);
  EXPECT_TRUE(emptyTitle->available);
  EXPECT_EQ(emptyTitle->title, std::nullopt);

  // Each text is well-formed JSON, since parse would throw on anything else. The 1 ahead of a good
  // delivery entry is enough to give nothing, so a malformed entry is not simply skipped.
  const char* nothing[] = {
      R"({"items":[{"operation":"takeout","available":true}]})",
      R"({})",
      R"({"items":[]})",
      R"([])",
      R"("delivery")",
      R"({"items":{"operation":"delivery"}})",
      R"({"items":[1,{"operation":"delivery"}]})",
      R"({"items":[{"operation":"delivery","available":"yes"}]})",
      R"({"items":[{"operation":"delivery","message":{"title":5}}]})",
      R"({"items":[{"operation":"delivery","message":"closed"}]})",
      R"({"items":[{"operation":"delivery","validations":["bad"]}]})",
      R"({"items":[{"operation":"delivery","validations":[{"state":"ERROR","message":{"title":[]}}]}]})",
  };
  for (const char* text : nothing) {
    EXPECT_EQ(readReply(text), std::nullopt) << text;
  }
}

// A loopback HTTP responder: one scripted reply for every request, one
// request per connection, each connection closed by the responder. Requests
// are read on GIO's worker threads, so the client on the main loop is never
// blocked by them.
class MerchantStatusServer {
 public:
  MerchantStatusServer() : service_(g_threaded_socket_service_new(4)) {
    GError* error = nullptr;
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    GSocketAddress* bound = nullptr;
    // Port 0 lets the system pick a free port, and the listener reports the real address in bound,
    // which is set only on success and must be released here. If binding fails, baseUrl_ stays
    // empty and the test is marked failed.
    if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_), address, G_SOCKET_TYPE_STREAM,
                                       G_SOCKET_PROTOCOL_TCP, nullptr, &bound, &error)) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
    } else {
      baseUrl_ = "http://127.0.0.1:" +
                 std::to_string(g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound)));
      g_object_unref(bound);
    }
    g_object_unref(address);
    g_object_unref(loopback);
    // Connected before the service starts, so no connection is accepted without a handler. The
    // handler gets this as its data, so the object must not move.
    g_signal_connect(service_, "run", G_CALLBACK(&MerchantStatusServer::serve), this);
    g_socket_service_start(service_);
  }
  ~MerchantStatusServer() {
    g_socket_service_stop(service_);
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    g_object_unref(service_);
  }

  const std::string& baseUrl() const { return baseUrl_; }
  // Applies to each later request until the next call. The lock pairs with the one in serve, which
  // reads both fields on a worker thread.
  void reply(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
  }
  struct Seen {
    std::string path;
    std::string authorization;
  };
  // Returns a copy taken under the lock, because a worker may append while the test reads.
  std::vector<Seen> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  static gboolean serve(GThreadedSocketService*, GSocketConnection* connection, GObject*,
                        gpointer data) {
    auto* self = static_cast<MerchantStatusServer*>(data);
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
    std::string head;
    char buffer[1024];
    // One read may bring only part of the head, so reading goes on until the blank line that ends
    // it. End of stream or an error also ends the loop, and whatever arrived is used.
    while (head.find("\r\n\r\n") == std::string::npos) {
      const gssize n = g_input_stream_read(in, buffer, sizeof buffer, nullptr, nullptr);
      if (n <= 0) {
        break;
      }
      head.append(buffer, static_cast<std::size_t>(n));
    }
    Seen seen;
    const auto firstSpace = head.find(' ');
    const auto secondSpace = head.find(' ', firstSpace + 1);
    // For "GET /x HTTP/1.1" the spaces are at 3 and 6, which gives two characters from 4, "/x".
    // The target keeps its percent escapes, which the path checks rely on.
    if (firstSpace != std::string::npos && secondSpace != std::string::npos) {
      seen.path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    }
    if (const auto at = head.find("\r\nAuthorization: "); at != std::string::npos) {
      // 17 is the length of the searched text, its leading line break included, so from points at
      // the value. Without the header the field stays empty.
      const auto from = at + 17;
      seen.authorization = head.substr(from, head.find("\r\n", from) - from);
    }
    std::string response;
    {
      // The request is recorded before any byte of the reply is written, so a test that has its
      // reply also finds the request in requests(). Status and body are read under the same lock
      // and so belong together.
      std::lock_guard lock(self->mutex_);
      self->requests_.push_back(seen);
      response = "HTTP/1.1 " + std::to_string(self->status_) +
                 " Scripted\r\nContent-Type: application/json\r\nContent-Length: " +
                 std::to_string(self->body_.size()) + "\r\nConnection: close\r\n\r\n" + self->body_;
    }
    GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
    g_output_stream_write_all(out, response.data(), response.size(), nullptr, nullptr, nullptr);
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    return TRUE;
  }

  GSocketService* service_;
  std::string baseUrl_;
  mutable std::mutex mutex_;
  int status_ = 200;
  std::string body_ = "{}";
  std::vector<Seen> requests_;
};

constexpr const char* kUnavailable =
    R"({"items":[{"operation":"delivery","available":false,"message":{"title":"Loja fechada"}}]})";

// Lets the sockets of a test close before the next one starts; declared
// first in a fixture, it runs after every other member is gone.
struct SettleOnExit {
  ~SettleOnExit() { EXPECT_TRUE(test::pumpUntilIdle()); }
};

class IfoodStatusServiceTest : public ::testing::Test {
 protected:
  SettleOnExit settle_;
  // Shared with each client as its scheduler, so a test can run out a timeout without waiting for
  // it.
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
  MerchantStatusServer server_;

  IfoodStatusService service(const std::string& base) {
    return IfoodStatusService(base, std::make_shared<SoupHttpClient>(time_));
  }
  std::optional<IfoodStatus> fetch(const std::string& base, const std::string& storeId) {
    auto s = service(base);
    // Real I/O on the loop: virtual time stands still unless a test moves it.
    return test::runToCompletion(s.fetchStatus("tok-1", storeId));
  }
};

TEST_F(IfoodStatusServiceTest, AsksForTheStoresStatusWithTheBearerToken) {
  server_.reply(200, kUnavailable);
  const auto status = fetch(server_.baseUrl(), "store-9");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->title, "Loja fechada");
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(server_.requests()[0].path, "/ifood-integrations/store-9/merchant/status");
  EXPECT_EQ(server_.requests()[0].authorization, "Bearer tok-1");

  // The slash and the question mark must arrive escaped, or the id would add a path segment and
  // start a query.
  fetch(server_.baseUrl(), "a/b?c");
  ASSERT_EQ(server_.requests().size(), 2u);
  EXPECT_EQ(server_.requests()[1].path, "/ifood-integrations/a%2Fb%3Fc/merchant/status");
}

TEST_F(IfoodStatusServiceTest, EveryFailureGivesNothing) {
  server_.reply(401, R"({"message":"token expired"})");
  EXPECT_EQ(fetch(server_.baseUrl(), "s"), std::nullopt);
  // The body is one that parses well with status 200, so only the 500 can be the reason for
  // getting nothing.
  server_.reply(500, kUnavailable);
  EXPECT_EQ(fetch(server_.baseUrl(), "s"), std::nullopt);
  server_.reply(200, "not json");
  EXPECT_EQ(fetch(server_.baseUrl(), "s"), std::nullopt);
  EXPECT_EQ(fetch("not an address", "s"), std::nullopt);
}

TEST_F(IfoodStatusServiceTest, AServerThatNeverAnswersGivesNothingAfterSixtySeconds) {
  // A listening socket nobody accepts on: the request is written, no reply comes.
  GError* error = nullptr;
  GSocket* socket =
      g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, &error);
  ASSERT_NE(socket, nullptr);
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
  ASSERT_TRUE(g_socket_bind(socket, address, TRUE, &error));
  ASSERT_TRUE(g_socket_listen(socket, &error));
  // The socket was bound to port 0, so the port to connect to is known only by asking for the
  // local address. The system completes connections to a listening socket by itself, without an
  // accept.
  GSocketAddress* bound = g_socket_get_local_address(socket, &error);
  const auto port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));

  auto s = service("http://127.0.0.1:" + std::to_string(port));
  Task<std::optional<IfoodStatus>> task = s.fetchStatus("tok", "s");
  // Connected and sent: the request waits in a backlog nobody accepts.
  ASSERT_TRUE(test::pumpUntilIdle());
  EXPECT_FALSE(task.isReady());
  // Checks both sides of the limit: at 59 seconds the task still waits, and one more second ends
  // it. The pump in between lets a timeout that fired too early show itself.
  time_->advance(std::chrono::seconds(59));
  test::pumpPending();
  EXPECT_FALSE(task.isReady());
  time_->advance(std::chrono::seconds(1));
  EXPECT_EQ(test::runToCompletion(std::move(task)), std::nullopt);

  g_object_unref(bound);
  g_object_unref(address);
  g_object_unref(loopback);
  g_object_unref(socket);
}

class FakeSession final : public SessionSource {
 public:
  // Read anew on each accessToken() call, so a test can sign the session in by assigning it. Empty
  // means there is no token.
  std::optional<std::string> token;
  Task<std::optional<std::string>> accessToken() override { return ready(token); }
  std::optional<SessionCredentials> getCredentials() override { return std::nullopt; }
  Task<std::optional<std::string>> lastTenantId() override {
    return ready(std::optional<std::string>());
  }
  Task<void> tryRestoreSession() override { return ready(); }
  Task<void> onSocketAuthRejected() override { return ready(); }
};

TEST_F(IfoodStatusServiceTest, TheProviderMakesNoRequestWithoutAToken) {
  auto session = std::make_shared<FakeSession>();
  server_.reply(200, kUnavailable);
  ProviderContainer container{{
      overrideWithValue(sessionSourceProvider, std::shared_ptr<SessionSource>(session)),
      overrideWithValue(schedulerProvider, std::shared_ptr<Scheduler>(time_)),
      overrideWithValue(appConfigProvider, AppConfig::withServer(server_.baseUrl(), "")),
  }};
  std::optional<AsyncValue<std::optional<IfoodStatus>>> last;
  auto subscription = container.listen(
      ifoodStatusProvider("store-1"),
      [&](const AsyncValue<std::optional<IfoodStatus>>& v) { last = v; }, true);
  ASSERT_TRUE(test::pumpUntil([&] { return last && last->hasValue(); }));
  EXPECT_EQ(last->value(), std::nullopt);
  EXPECT_TRUE(server_.requests().empty());

  // Assigning the field notifies nobody, so the provider has to be invalidated to ask the session
  // again.
  session->token = "tok-2";
  container.invalidate(ifoodStatusProvider("store-1"));
  last.reset();
  // A value may still be present while the provider reloads, so the wait also asks for loading to
  // be over; otherwise the earlier empty result could end it.
  ASSERT_TRUE(test::pumpUntil([&] { return last && last->hasValue() && !last->isLoading(); }));
  ASSERT_TRUE(last->value());
  EXPECT_EQ(last->value()->title, "Loja fechada");
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(server_.requests()[0].authorization, "Bearer tok-2");
}

}  // namespace
}  // namespace ifood_status_test
}  // namespace pdv
