#include "core/app/trust_store_service.h"

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <memory>
#include <optional>
#include <string>

#include "core/exceptions/network_exception.h"
#include "core/utils/auth_error_message.h"
#include "tests/support/fixtures.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace {

std::filesystem::path tlsFixture(const char* name) {
  return test::sourceDir() / "tests" / "fixtures" / "tls" / name;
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

// An HTTPS server on 127.0.0.1 with the test server certificate, in this
// process's main loop.
class LoopbackHttpsServer {
 public:
  LoopbackHttpsServer() {
    GError* error = nullptr;
    GPtr<GTlsCertificate> certificate(g_tls_certificate_new_from_files(
        tlsFixture("server.pem").c_str(), tlsFixture("server.key").c_str(), &error));
    if (certificate == nullptr) {
      ADD_FAILURE() << "server certificate: " << error->message;
      g_error_free(error);
      return;
    }
    server_.reset(soup_server_new("tls-certificate", certificate.get(), nullptr));
    soup_server_add_handler(
        server_.get(), "/",
        [](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer) {
          soup_server_message_set_status(message, 200, nullptr);
          soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_STATIC, "ok", 2);
        },
        nullptr, nullptr);
    if (!soup_server_listen_local(server_.get(), 0,
                                  static_cast<SoupServerListenOptions>(
                                      SOUP_SERVER_LISTEN_HTTPS | SOUP_SERVER_LISTEN_IPV4_ONLY),
                                  &error)) {
      ADD_FAILURE() << "listen: " << error->message;
      g_error_free(error);
      return;
    }
    GSList* uris = soup_server_get_uris(server_.get());
    char* text = g_uri_to_string(static_cast<GUri*>(uris->data));
    url_ = text;
    g_free(text);
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  }

  const std::string& url() const { return url_; }

 private:
  GPtr<SoupServer> server_;
  std::string url_;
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
  ASSERT_TRUE(test::pumpUntil([&] { return result.done; }, std::chrono::seconds(20)));
}

TEST(TrustStoreServiceTest, HandshakeSucceedsOnlyWithTheIssuingCa) {
  LoopbackHttpsServer server;
  ASSERT_FALSE(server.url().empty());
  // The certificate names localhost; the server listens on 127.0.0.1.
  std::string url = server.url();
  url.replace(url.find("127.0.0.1"), 9, "localhost");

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
}

TEST(TrustStoreServiceTest, InstalledBundleIsTheDefaultOfEverySession) {
  LoopbackHttpsServer server;
  ASSERT_FALSE(server.url().empty());
  std::string url = server.url();
  url.replace(url.find("127.0.0.1"), 9, "localhost");

  GTlsBackend* backend = g_tls_backend_get_default();
  GPtr<GTlsDatabase> previous(g_tls_backend_get_default_database(backend));
  TrustStoreService::install(tlsFixture("ca.pem"));
  ASSERT_NE(TrustStoreService::installed(), nullptr);

  // A session that never heard of the trust store uses it.
  GPtr<SoupSession> plain(soup_session_new());
  FetchResult ok;
  fetch(plain.get(), url, ok);
  EXPECT_EQ(ok.status, 200) << (ok.error != nullptr ? ok.error->message : "");

  g_tls_backend_set_default_database(backend, previous.get());
}

TEST(TrustStoreServiceTest, UnusableBundlesAreRefused) {
  EXPECT_THROW(TrustStoreService::load(tlsFixture("missing.pem")), TrustStoreError);
  EXPECT_THROW(TrustStoreService::load(tlsFixture("README.md")), TrustStoreError);
}

}  // namespace
}  // namespace pdv
