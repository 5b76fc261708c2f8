#include "core/store/libsecret_secret_store.h"

#include <gtest/gtest.h>

#include "core/exceptions/storage_exception.h"
#include "core/store/secure_storage_service.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_env.h"

namespace pdv {
namespace libsecret_secret_store_test {
namespace {

// Terminals without a reachable secret service (no session bus, as on a
// kiosk started without a desktop) must get an error, never a hang or a
// crash. The bus address points at nothing, so nothing outside the test is
// touched.
TEST(LibsecretSecretStoreTest, WithoutASecretServiceEveryOperationFailsCleanly) {
  test::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pdv-test-bus");
  test::ScopedEnv display("DISPLAY", std::nullopt);
  auto store = std::make_shared<LibsecretSecretStore>("com.corvel.pdv.test");
  SecureStorageService service(store);

  auto expectCode = [](auto task, const char* code) {
    try {
      test::runToCompletion(std::move(task));
      ADD_FAILURE() << "expected " << code;
    } catch (const StorageException& e) {
      EXPECT_EQ(e.code(), code);
      EXPECT_THROW(std::rethrow_exception(e.cause()), SecretStoreError);
    }
  };
  expectCode(service.saveTokens("token", std::nullopt, "refresh"), "WRITE_FAILED");
  expectCode(service.getAccessToken(), "READ_FAILED");
  expectCode(service.clearPasswordVerifier(), "DELETE_FAILED");
  expectCode(service.clearAll(), "DELETE_FAILED");
}

}  // namespace
}  // namespace libsecret_secret_store_test
}  // namespace pdv
