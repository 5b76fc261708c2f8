// The secret store as the application reaches it: through the channel, with
// an in-memory store answering where the desktop's secret service would.
#include "ui/channels/channel_secret_store.h"

#include <gtest/gtest.h>

#include "core/store/in_memory_secret_store.h"
#include "core/store/secure_storage_service.h"
#include "tests/support/main_loop_pump.h"
#include "ui/channels/window_manager.h"

namespace pdv {
namespace channel_secret_store_test {
namespace {

using boost::json::value;
using test::runToCompletion;

// Answers "secure_storage" like the plug-in, over an in-memory store.
Task<value> secretHandler(std::shared_ptr<InMemorySecretStore> store, std::string method,
                          value args) {
  // The two arms of the conditional differ in kind, so the result is a temporary copy; the const
  // reference keeps it alive in the coroutine frame across the awaits below. Null arguments become
  // an empty object.
  const auto& object = args.is_object() ? args.as_object() : boost::json::object();
  // A key that is absent or holds something other than a string reads as an empty string, so a
  // malformed call still reaches the store instead of throwing here.
  auto text = [&](const char* key) {
    const auto* v = object.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
  };
  if (method == "write") {
    co_await store->write(text("key"), text("value"));
    co_return nullptr;
  }
  if (method == "read") {
    // A missing entry is answered with JSON null, which keeps it apart from a stored empty string.
    auto found = co_await store->read(text("key"));
    co_return found ? value(*found) : value(nullptr);
  }
  if (method == "delete") {
    co_await store->remove(text("key"));
    co_return nullptr;
  }
  if (method == "deleteAll") {
    co_await store->removeAll();
    co_return nullptr;
  }
  throw ChannelError("not_implemented", "Unknown method " + method);
}

TEST(ChannelSecretStoreTest, SessionSecretsGoThroughTheChannel) {
  auto backing = std::make_shared<InMemorySecretStore>();
  auto channels = std::make_shared<LocalChannelRegistry>();
  // The handler holds its own reference to the store, while the test keeps another to look at the
  // entries directly.
  channels->setHandler("secure_storage", [backing](const std::string& method, value args) {
    return secretHandler(backing, method, std::move(args));
  });
  SecureStorageService service(std::make_shared<ChannelSecretStore>(channels));

  runToCompletion(service.saveTokens("access", std::nullopt, "refresh"));
  EXPECT_EQ(runToCompletion(service.getAccessToken()), "access");
  // Looking into the backing store shows that the token crossed the channel, which reading it back
  // through the service alone would not prove.
  EXPECT_EQ(backing->entries().count("auth_refresh_token"), 1u);
  runToCompletion(service.clearTokens());
  EXPECT_EQ(runToCompletion(service.getAccessToken()), std::nullopt);
}

TEST(ChannelRegistryTest, RefusalsArriveAsChannelErrors) {
  auto channels = std::make_shared<LocalChannelRegistry>();
  try {
    // Through the base type, the overloads and default arguments are those ChannelRegistry
    // declares, so the call can leave out the arguments.
    ChannelRegistry& registry = *channels;
    runToCompletion(registry.invoke("window_manager", "close"));
    // FAIL returns from the test at once; the loop further down uses ADD_FAILURE so that one bad
    // case does not hide the next.
    FAIL() << "no plug-in answers";
  } catch (const ChannelError& e) {
    EXPECT_EQ(e.code(), "no_channel");
  }
  EXPECT_EQ(ChannelRegistry::unwrapReply("{\"ok\":3}"), value(3));
  struct Case {
    const char* reply;
    const char* code;
  };
  // An error object hands over its own code, text that does not parse becomes "bad_reply", and an
  // object with neither "ok" nor "error" becomes "unknown".
  for (const Case& c :
       {Case{"{\"error\":{\"code\":\"not_implemented\",\"message\":\"x\"}}", "not_implemented"},
        Case{"not json", "bad_reply"}, Case{"{}", "unknown"}}) {
    try {
      ChannelRegistry::unwrapReply(c.reply);
      ADD_FAILURE() << c.reply;
    } catch (const ChannelError& e) {
      EXPECT_EQ(e.code(), c.code) << c.reply;
    }
  }
}

TEST(WindowManagerTest, SetUpSendsTheOptionsAndEventsReachListeners) {
  auto channels = std::make_shared<LocalChannelRegistry>();
  std::vector<std::string> calls;
  channels->setHandler("window_manager", [&calls](const std::string& method, value args) {
    // A call without arguments is recorded as the bare method, such as "center"; otherwise the
    // serialized JSON follows after a space.
    calls.push_back(method + (args.is_null() ? "" : " " + boost::json::serialize(args)));
    return ready(value(nullptr));
  });
  WindowManager windows(channels);
  WindowOptions options;
  runToCompletion(windows.waitUntilReadyToShow(options));
  // The comparison covers the order of the calls and of the keys within each object. The argb
  // value 4294507260 is 0xFFF8FAFC, fully opaque, and does not fit a signed 32-bit integer.
  const std::vector<std::string> expected = {"waitUntilReadyToShow",
                                             "setSize {\"width\":1280,\"height\":800}",
                                             "setMinimumSize {\"width\":800,\"height\":600}",
                                             "center",
                                             "setBackgroundColor {\"argb\":4294507260}",
                                             "setSkipTaskbar {\"skip\":false}",
                                             "setTitle {\"title\":\"Corvel PDV\"}",
                                             "setTitleBarStyle {\"style\":\"hidden\"}"};
  EXPECT_EQ(calls, expected);

  int closes = 0;
  auto subscription = windows.listen(WindowEvent::close, [&] { ++closes; });
  channels->emit("window_manager", "close");
  // Another event of the same channel must not reach the close listener: two emits, one count.
  channels->emit("window_manager", "maximize");
  EXPECT_EQ(closes, 1);
  subscription.cancel();
  channels->emit("window_manager", "close");
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace channel_secret_store_test
}  // namespace pdv
