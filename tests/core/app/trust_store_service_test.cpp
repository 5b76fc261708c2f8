#include "core/app/trust_store_service.h"

#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time/glib_scheduler.h"
#include "core/exceptions/network_exception.h"
#include "core/net/soup_http_client.h"
#include "core/net/soup_http_stream_client.h"
#include "core/sync/web_socket_channel.h"
#include "core/utils/auth_error_message.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace trust_store_service_test {
namespace {

std::filesystem::path tlsFixture(const char* name) {
  return test::sourceDir() / "tests" / "fixtures" / "tls" / name;
}

// Lets both ends of the loopback connections see each other close.
void settle() {
  EXPECT_TRUE(test::pumpUntilIdle());
}

template <class T>
struct GObjectDeleter {
  void operator()(T* object) const {
    if (object != nullptr) {
      g_object_unref(object);
    }
  }
};
template <class T>
using GPtr = std::unique_ptr<T, GObjectDeleter<T>>;

// A minimal HTTPS server on 127.0.0.1 with the test server certificate, in
// this process's main loop: GIO's own TLS server connection, one canned
// reply per connection, then close.
class LoopbackHttpsServer {
 public:
  LoopbackHttpsServer() : state_(std::make_shared<State>()) {
    GError* error = nullptr;
    state_->certificate = g_tls_certificate_new_from_files(
        tlsFixture("server.pem").c_str(), tlsFixture("server.key").c_str(), &error);
    if (state_->certificate == nullptr) {
      ADD_FAILURE() << "server certificate: " << error->message;
      g_error_free(error);
      return;
    }
    service_ = g_socket_service_new();
    GSocketAddress* address = g_inet_socket_address_new_from_string("127.0.0.1", 0);
    GSocketAddress* bound = nullptr;
    const bool ok =
        g_socket_listener_add_address(G_SOCKET_LISTENER(service_), address, G_SOCKET_TYPE_STREAM,
                                      G_SOCKET_PROTOCOL_TCP, nullptr, &bound, &error);
    g_object_unref(address);
    if (!ok) {
      ADD_FAILURE() << "listen: " << error->message;
      g_error_free(error);
      return;
    }
    port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
    g_object_unref(bound);
    g_signal_connect(service_, "incoming", G_CALLBACK(onIncoming), state_.get());
    g_socket_service_start(service_);
  }

  ~LoopbackHttpsServer() {
    if (service_ != nullptr) {
      g_socket_service_stop(service_);
      g_socket_listener_close(G_SOCKET_LISTENER(service_));
      g_object_unref(service_);
    }
    for (GIOStream* stream : state_->streams) {
      g_io_stream_close(stream, nullptr, nullptr);
      g_object_unref(stream);
    }
    state_->streams.clear();
    if (state_->certificate != nullptr) {
      g_object_unref(state_->certificate);
    }
  }

  // The certificate names localhost, not the address.
  std::string url() const { return "https://localhost:" + std::to_string(port_) + "/"; }
  bool listening() const { return port_ != 0; }
  // Connections the server has not closed yet.
  int openConnections() const {
    int open = 0;
    for (GIOStream* stream : state_->streams) {
      open += g_io_stream_is_closed(stream) ? 0 : 1;
    }
    return open;
  }

 private:
  struct State {
    GTlsCertificate* certificate = nullptr;
    std::vector<GIOStream*> streams;
  };
  // One connection's pending operation; freed by its callback.
  struct Step {
    GIOStream* stream;
    char buffer[4096];
  };

  static gboolean onIncoming(GSocketService*, GSocketConnection* connection, GObject*,
                             gpointer data) {
    auto* state = static_cast<State*>(data);
    GIOStream* tls =
        g_tls_server_connection_new(G_IO_STREAM(connection), state->certificate, nullptr);
    if (tls == nullptr) {
      return FALSE;
    }
    state->streams.push_back(tls);
    auto* step = new Step{tls, {}};
    g_tls_connection_handshake_async(G_TLS_CONNECTION(tls), G_PRIORITY_DEFAULT, nullptr,
                                     onHandshake, step);
    return TRUE;
  }

  // A connection ends on the server's side as soon as it has nothing more to
  // say: one left open after its client went would hold its socket, and
  // whatever the kernel still counts on it, until the server goes.
  static void finish(Step* step) {
    g_io_stream_close(step->stream, nullptr, nullptr);
    delete step;
  }

  static void onHandshake(GObject* source, GAsyncResult* result, gpointer data) {
    auto* step = static_cast<Step*>(data);
    if (!g_tls_connection_handshake_finish(G_TLS_CONNECTION(source), result, nullptr)) {
      // The client refused the certificate.
      finish(step);
      return;
    }
    g_input_stream_read_async(g_io_stream_get_input_stream(step->stream), step->buffer,
                              sizeof step->buffer, G_PRIORITY_DEFAULT, nullptr, onRequest, step);
  }

  static void onRequest(GObject* source, GAsyncResult* result, gpointer data) {
    auto* step = static_cast<Step*>(data);
    if (g_input_stream_read_finish(G_INPUT_STREAM(source), result, nullptr) <= 0) {
      finish(step);
      return;
    }
    static constexpr char kReply[] =
        "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    g_output_stream_write_all_async(g_io_stream_get_output_stream(step->stream), kReply,
                                    sizeof kReply - 1, G_PRIORITY_DEFAULT, nullptr, onReplied,
                                    step);
  }

  static void onReplied(GObject* source, GAsyncResult* result, gpointer data) {
    auto* step = static_cast<Step*>(data);
    g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, nullptr);
    finish(step);
  }

  std::shared_ptr<State> state_;
  GSocketService* service_ = nullptr;
  std::uint16_t port_ = 0;
};

struct FetchResult {
  bool done = false;
  std::optional<int> status;
  GError* error = nullptr;
  ~FetchResult() {
    if (error != nullptr) {
      g_error_free(error);
    }
  }
};

// GET `url` through `session` on the main loop.
void fetch(SoupSession* session, const std::string& url, FetchResult& result) {
  GPtr<SoupMessage> message(soup_message_new("GET", url.c_str()));
  ASSERT_NE(message, nullptr);
  soup_session_send_and_read_async(
      session, message.get(), G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* async, gpointer data) {
        auto* out = static_cast<FetchResult*>(data);
        GBytes* body = soup_session_send_and_read_finish(SOUP_SESSION(source), async, &out->error);
        if (body != nullptr) {
          SoupMessage* sent = soup_session_get_async_result_message(SOUP_SESSION(source), async);
          out->status = static_cast<int>(soup_message_get_status(sent));
          g_bytes_unref(body);
        }
        out->done = true;
      },
      &result);
  ASSERT_TRUE(test::pumpUntil([&] { return result.done; }));
}

// Ends a session's connections before it goes away.
void closeSession(SoupSession* session) {
  soup_session_abort(session);
  settle();
}

TEST(TrustStoreServiceTest, HandshakeSucceedsOnlyWithTheIssuingCa) {
  LoopbackHttpsServer server;
  ASSERT_TRUE(server.listening());
  const std::string url = server.url();

  GPtr<GTlsDatabase> trusted(TrustStoreService::load(tlsFixture("ca.pem")));
  GPtr<SoupSession> good(soup_session_new());
  TrustStoreService::applyTo(good.get(), trusted.get());
  FetchResult ok;
  fetch(good.get(), url, ok);
  EXPECT_EQ(ok.error, nullptr) << (ok.error != nullptr ? ok.error->message : "");
  EXPECT_EQ(ok.status, 200);

  GPtr<GTlsDatabase> other(TrustStoreService::load(tlsFixture("other-ca.pem")));
  GPtr<SoupSession> bad(soup_session_new());
  TrustStoreService::applyTo(bad.get(), other.get());
  FetchResult refused;
  fetch(bad.get(), url, refused);
  ASSERT_NE(refused.error, nullptr);
  EXPECT_FALSE(refused.status.has_value());
  // The rejection is recognised as an untrusted certificate, which the
  // sign-in explains to the operator.
  const auto network = NetworkException::fromGError(refused.error);
  ASSERT_TRUE(network.has_value()) << refused.error->message;
  EXPECT_EQ(network->kind(), NetworkException::Kind::tlsHandshake);
  EXPECT_NE(authErrorMessage(std::make_exception_ptr(*network), false, url)
                .find("Certificado SSL não reconhecido"),
            std::string::npos);
  closeSession(good.get());
  closeSession(bad.get());
}

TEST(TrustStoreServiceTest, InstalledBundleIsTheDefaultOfEverySession) {
  LoopbackHttpsServer server;
  ASSERT_TRUE(server.listening());
  const std::string url = server.url();

  GTlsBackend* backend = g_tls_backend_get_default();
  GPtr<GTlsDatabase> previous(g_tls_backend_get_default_database(backend));
  TrustStoreService::install(tlsFixture("ca.pem"));
  ASSERT_NE(TrustStoreService::installed(), nullptr);

  // A session that never heard of the trust store uses it.
  GPtr<SoupSession> plain(soup_session_new());
  FetchResult ok;
  fetch(plain.get(), url, ok);
  EXPECT_EQ(ok.status, 200) << (ok.error != nullptr ? ok.error->message : "");
  closeSession(plain.get());

  g_tls_backend_set_default_database(backend, previous.get());
}

// The bundle is decoded after the first frame; a client made before that,
// and a request it sends before the install, must still trust the bundle and
// nothing else.
TEST(TrustStoreServiceTest, RequestsSentBeforeADeferredInstallTrustTheBundle) {
  LoopbackHttpsServer server;
  ASSERT_TRUE(server.listening());
  GTlsBackend* backend = g_tls_backend_get_default();
  GPtr<GTlsDatabase> systemRoots(g_tls_backend_get_default_database(backend));
  auto scheduler = std::make_shared<GlibScheduler>();

  struct Case {
    const char* client;
    std::function<Task<int>(const std::string&)> get;
  };
  // Every limit below only guards against a hang: a loaded machine may take
  // any time over a handshake.
  auto http = std::make_shared<SoupHttpClient>(scheduler);
  auto stream = std::make_shared<SoupHttpStreamClient>(scheduler);
  GPtr<SoupSession> sockets(soup_session_new());
  const Case cases[] = {
      {"request",
       [&](const std::string& url) -> Task<int> {
         HttpRequest request;
         request.url = url;
         request.timeout = test::kHangGuard;
         co_return (co_await http->send(request)).status;
       }},
      {"stream",
       [&](const std::string& url) -> Task<int> {
         HttpRequest request;
         request.url = url;
         request.timeout = test::kHangGuard;
         co_return (co_await stream->open(request))->status();
       }},
      // The server answers the upgrade with its canned 200: an answer at
      // all means the handshake trusted it.
      {"socket",
       [&](const std::string& url) -> Task<int> {
         try {
           co_await WebSocketChannel::open(sockets.get(), "wss" + url.substr(5), "", *scheduler,
                                           test::kHangGuard);
         } catch (const WebSocketOpenError& refused) {
           co_return static_cast<int>(refused.httpStatus());
         }
         co_return 101;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.client);
    TrustStoreService::installLater(tlsFixture("ca.pem"));
    // Nothing decoded yet: the process still has the system roots.
    GPtr<GTlsDatabase> before(g_tls_backend_get_default_database(backend));
    EXPECT_EQ(before.get(), systemRoots.get());
    EXPECT_EQ(test::runToCompletion(c.get(server.url())), 200);
    GPtr<GTlsDatabase> after(g_tls_backend_get_default_database(backend));
    EXPECT_EQ(after.get(), TrustStoreService::installed());
    g_tls_backend_set_default_database(backend, systemRoots.get());
  }

  // With another authority pending, the same server is refused.
  auto refusing = std::make_shared<SoupHttpClient>(scheduler);
  TrustStoreService::installLater(tlsFixture("other-ca.pem"));
  HttpRequest request;
  request.url = server.url();
  request.timeout = test::kHangGuard;
  EXPECT_THROW(test::runToCompletion(refusing->send(request)), NetworkException);
  g_tls_backend_set_default_database(backend, systemRoots.get());
  closeSession(sockets.get());
  EXPECT_TRUE(test::pumpUntil([&] { return server.openConnections() == 0; }))
      << "the server keeps " << server.openConnections() << " connections open";
}

TEST(TrustStoreServiceTest, AnUnusableDeferredBundleIsLoggedOnceAndKeepsTheSystemRoots) {
  GTlsBackend* backend = g_tls_backend_get_default();
  GPtr<GTlsDatabase> systemRoots(g_tls_backend_get_default_database(backend));
  test::LogCapture logs;
  TrustStoreService::installLater(tlsFixture("missing.pem"));
  TrustStoreService::installPending();
  EXPECT_TRUE(logs.contains(
      spdlog::level::err, "Trust store failed to load packages/corvel_core/assets/ca/cacert.pem"));
  EXPECT_TRUE(logs.contains(spdlog::level::err, "Cannot read"));
  GPtr<GTlsDatabase> after(g_tls_backend_get_default_database(backend));
  EXPECT_EQ(after.get(), systemRoots.get());
  // Tried once: later requests do not read the file again.
  const auto logged = logs.lines().size();
  TrustStoreService::installPending();
  EXPECT_EQ(logs.lines().size(), logged);
}

TEST(TrustStoreServiceTest, UnusableBundlesAreRefused) {
  EXPECT_THROW(TrustStoreService::load(tlsFixture("missing.pem")), TrustStoreError);
  EXPECT_THROW(TrustStoreService::load(tlsFixture("README.md")), TrustStoreError);
  // A block that looks like a certificate but is not one.
  const auto broken = std::filesystem::temp_directory_path() /
                      ("pdv-broken-ca-" + std::to_string(::getpid()) + ".pem");
  {
    std::ofstream out(broken);
    out << "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n";
  }
  EXPECT_THROW(TrustStoreService::load(broken), TrustStoreError);
  std::filesystem::remove(broken);
}

}  // namespace
}  // namespace trust_store_service_test
}  // namespace pdv
