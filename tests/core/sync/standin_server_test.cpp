#include "tools/standin-server/standin_server.h"

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/async/task.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/json/json_text.h"
#include "core/models/people/permission_model.h"
#include "core/models/people/tenant_model.h"
#include "core/models/people/user_model.h"
#include "core/models/store/store_model.h"
#include "core/models/table/table_model.h"
#include "tests/support/build_paths.h"
#include "tests/support/main_loop_pump.h"

namespace pdv::test {
namespace standin_server_test {
namespace {

const std::filesystem::path kDemo = pdv::test::sourceDir() / "tools/standin-server/demo";

boost::json::array readList(const std::string& name) {
  std::ifstream in(kDemo / name);
  std::stringstream text;
  text << in.rdbuf();
  return parseJsonText(text.str()).as_array();
}

// Runs each row through Record::fromJson and names the file and row when one throws. The check for
// an empty list is needed because a loop over no rows would pass without testing anything. ASSERT
// leaves only this helper, so the caller still goes on to the next file.
template <class Record>
void expectReadable(const std::string& file) {
  const auto rows = readList(file);
  ASSERT_FALSE(rows.empty()) << file;
  for (const auto& row : rows) {
    EXPECT_NO_THROW(Record::fromJson(row.as_object())) << file << ": " << toJsonText(row);
  }
}

TEST(StandinServerTest, DemoFixturesAreTheRecordsWireForm) {
  expectReadable<TenantModel>("tenants.json");
  expectReadable<StoreModel>("stores.json");
  expectReadable<UserModel>("users.json");
  expectReadable<PermissionModel>("permissions.json");
  expectReadable<CategoryModel>("categories.json");
  expectReadable<ProductModel>("products.json");
  expectReadable<TableModel>("tables.json");
  expectReadable<PaymentModel>("payments.json");

  standin::StandinServer server(standin::StandinOptions{.fixtures = kDemo});
  // Every row of the files is served.
  EXPECT_EQ(server.rows(ResourceType::products).size(), readList("products.json").size());
  EXPECT_EQ(server.rows(ResourceType::tables).size(), readList("tables.json").size());
  // A resource without rows gives an empty array, not an error.
  EXPECT_TRUE(server.rows(ResourceType::orders).empty());
  // The options name no port; the server has one as soon as it is constructed, and its addresses
  // are formed from it.
  EXPECT_GT(server.port(), 0);
  EXPECT_EQ(server.wsUrl(), "ws://127.0.0.1:" + std::to_string(server.port()) + "/ws");
}

struct HttpReply {
  unsigned status = 0;
  std::string body;
};

Task<HttpReply> request(SoupSession* session, const char* method, const std::string& url,
                        const std::string& body) {
  // Owned by the callback once the send has started, and freed there together with the message
  // reference.
  struct Context {
    Completer<HttpReply> done;
    SoupMessage* message;
  };
  auto* context = new Context{{}, soup_message_new(method, url.c_str())};
  auto task = context->done.task();
  // Without a body the message gets no content type either, which suits the GET below.
  if (!body.empty()) {
    GBytes* bytes = g_bytes_new(body.data(), body.size());
    soup_message_set_request_body_from_bytes(context->message, "application/json", bytes);
    g_bytes_unref(bytes);
  }
  soup_session_send_and_read_async(
      session, context->message, G_PRIORITY_DEFAULT, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Context> ctx(static_cast<Context*>(data));
        GBytes* bytes = soup_session_send_and_read_finish(SOUP_SESSION(source), result, nullptr);
        HttpReply reply{soup_message_get_status(ctx->message), ""};
        if (bytes != nullptr) {
          gsize size = 0;
          const auto* raw = static_cast<const char*>(g_bytes_get_data(bytes, &size));
          reply.body.assign(raw != nullptr ? raw : "", size);
          g_bytes_unref(bytes);
        }
        g_object_unref(ctx->message);
        ctx->done.complete(std::move(reply));
      },
      context);
  return task;
}

TEST(StandinServerTest, RestHandlersAnswerFromTheirTable) {
  standin::StandinServer server;
  server.handleRest("POST", "/auth/login", [](const standin::RestRequest& r) {
    const auto& user = r.json->as_object().at("username");
    // The JSON body is already parsed when the handler runs. It is dereferenced unchecked, so this
    // handler is only for requests that carry one.
    return standin::RestResponse::json(
        boost::json::object{{"user", user}, {"q", r.queryValue("x").value_or("-")}});
  });
  SoupSession* session = soup_session_new();
  // The query takes no part in choosing the handler, and its value is decoded first: "a%20b"
  // reaches the handler as "a b".
  const HttpReply ok = runToCompletion(
      request(session, "POST", server.baseUrl() + "/auth/login?x=a%20b", R"({"username":"ana"})"));
  EXPECT_EQ(ok.status, 200u);
  // Comparing text works because boost::json::object keeps its keys in insertion order.
  EXPECT_EQ(ok.body, R"({"user":"ana","q":"a b"})");
  const HttpReply missing =
      runToCompletion(request(session, "GET", server.baseUrl() + "/nada", ""));
  // No handler is registered for this method and path, and the server answers 404 by itself.
  EXPECT_EQ(missing.status, 404u);
  g_object_unref(session);
}

}  // namespace
}  // namespace standin_server_test
}  // namespace pdv::test
