/*
 * Tests SecureStorageService over an in-memory secret store that can be told to fail and that logs
 * each request. The service's tasks are run to completion one at a time, then the tests look at
 * the results, the stored entries and the log of calls. Together they fix the keys and the order
 * of access, the life of the password verifier, and the translation of store errors into
 * StorageException. The fixture keeps its own handle to the store, so it can plant entries or
 * switch failures on behind the service.
 */
#include "core/store/secure_storage_service.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/exceptions/storage_exception.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/store/in_memory_secret_store.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace secure_storage_service_test {
namespace {

using test::runToCompletion;

// A store that fails the chosen operations, recording what was asked.
class FailingSecretStore : public InMemorySecretStore {
 public:
  // The switches are consulted on each call, so a test can turn them on and off around single
  // operations. failRemoves governs both remove and removeAll.
  bool failWrites = false;
  bool failReads = false;
  bool failRemoves = false;
  // Filled before the failure check, so refused operations are logged too.
  std::vector<std::string> calls;

  Task<void> write(std::string key, std::string value) override {
    // The key must be logged before it is moved into the base call below.
    calls.push_back("write " + key);
    if (failWrites) {
      // The error travels in the returned task and not as a throw from the call itself, so it
      // reaches whoever awaits the task.
      return failed(std::make_exception_ptr(std::runtime_error("keyring locked")));
    }
    return InMemorySecretStore::write(std::move(key), std::move(value));
  }
  Task<std::optional<std::string>> read(std::string key) override {
    calls.push_back("read " + key);
    if (failReads) {
      // The result type is spelled out because a failed read must match this method's optional
      // string, unlike the void tasks of the other operations.
      return failed<std::optional<std::string>>(
          std::make_exception_ptr(std::runtime_error("no secret service")));
    }
    return InMemorySecretStore::read(std::move(key));
  }
  Task<void> remove(std::string key) override {
    calls.push_back("remove " + key);
    if (failRemoves) {
      return failed(std::make_exception_ptr(std::runtime_error("denied")));
    }
    return InMemorySecretStore::remove(std::move(key));
  }
  Task<void> removeAll() override {
    calls.push_back("removeAll");
    if (failRemoves) {
      return failed(std::make_exception_ptr(std::runtime_error("denied")));
    }
    return InMemorySecretStore::removeAll();
  }
};

class SecureStorageServiceTest : public ::testing::Test {
 protected:
  std::shared_ptr<FailingSecretStore> store_ = std::make_shared<FailingSecretStore>();
  SecureStorageService service_{store_};
};

TEST_F(SecureStorageServiceTest, TokensRoundTripInTheDocumentedOrder) {
  const UtcTime expiry = UtcDateTimeConverter::fromJson("2024-05-01T12:30:00.000Z");
  runToCompletion(service_.saveTokens("acc-1", expiry, "ref-1"));
  // The whole log is compared, so an extra access or a changed order fails as well as a missing
  // one.
  EXPECT_EQ(store_->calls,
            (std::vector<std::string>{"write auth_access_token", "write auth_refresh_token",
                                      "write auth_token_expiry"}));
  EXPECT_EQ(store_->entries().at("auth_token_expiry"), "2024-05-01T12:30:00.000Z");
  EXPECT_EQ(runToCompletion(service_.getAccessToken()), "acc-1");
  EXPECT_EQ(runToCompletion(service_.getRefreshToken()), "ref-1");
  EXPECT_EQ(runToCompletion(service_.getTokenExpiry()), expiry);

  // Without an expiry the stored one goes away.
  runToCompletion(service_.saveTokens("acc-2", std::nullopt, "ref-2"));
  // Left in place, the expiry saved with acc-1 would be taken as that of acc-2.
  EXPECT_EQ(store_->entries().count("auth_token_expiry"), 0u);
  EXPECT_EQ(runToCompletion(service_.getTokenExpiry()), std::nullopt);

  // Drops the entries logged by the saves and reads above, so the comparison sees the removals
  // alone.
  store_->calls.clear();
  runToCompletion(service_.clearTokens());
  EXPECT_EQ(store_->calls,
            (std::vector<std::string>{"remove auth_access_token", "remove auth_refresh_token",
                                      "remove auth_token_expiry"}));
  EXPECT_EQ(runToCompletion(service_.getAccessToken()), std::nullopt);
}

TEST_F(SecureStorageServiceTest, UnreadableExpiryReadsAsNone) {
  // Written straight to the store, since the service saves an expiry only from a real time value.
  runToCompletion(store_->write("auth_token_expiry", "amanhã"));
  EXPECT_EQ(runToCompletion(service_.getTokenExpiry()), std::nullopt);
}

TEST_F(SecureStorageServiceTest, PasswordVerifierLifecycle) {
  // With no verifier saved, every password is refused without an error, and the log shows that a
  // single read decides it.
  EXPECT_FALSE(runToCompletion(service_.verifyPassword("1234")));
  EXPECT_EQ(store_->calls, std::vector<std::string>{"read auth_pw_verifier"});

  runToCompletion(service_.savePasswordVerifier("1234"));
  const std::string stored = store_->entries().at("auth_pw_verifier");
  EXPECT_TRUE(stored.starts_with("pbkdf2_sha256$100000$"));
  // The password itself must not appear in the stored text; checking works from the derived value.
  EXPECT_EQ(stored.find("1234"), std::string::npos);
  EXPECT_TRUE(runToCompletion(service_.verifyPassword("1234")));
  // The saved password is a prefix of this one, so a comparison that stopped early would wrongly
  // accept it.
  EXPECT_FALSE(runToCompletion(service_.verifyPassword("12345")));

  runToCompletion(service_.clearPasswordVerifier());
  EXPECT_FALSE(runToCompletion(service_.verifyPassword("1234")));
}

TEST_F(SecureStorageServiceTest, ClearAllRemovesEveryEntryOfTheApplication) {
  runToCompletion(service_.saveTokens("a", std::nullopt, "r"));
  // This entry does not come from the service's token calls, so clearing just the token keys would
  // leave it behind.
  runToCompletion(store_->write("fiscal_certificate", "cert"));
  runToCompletion(service_.clearAll());
  EXPECT_TRUE(store_->entries().empty());
}

TEST_F(SecureStorageServiceTest, StoreFailuresBecomeStorageExceptionsWithTheirCause) {
  // Generic because the tasks differ in result type: void, optional text, optional time and bool.
  // A task that finishes without throwing is reported as a failure, and any other exception type
  // escapes the lambda and fails the test.
  auto expectCode = [](auto task, const char* code) {
    try {
      runToCompletion(std::move(task));
      ADD_FAILURE() << "expected " << code;
    } catch (const StorageException& e) {
      EXPECT_EQ(e.code(), code);
      // Rethrowing a null exception pointer is undefined, so this check has to come first. It
      // returns from the lambda only, and the remaining cases still run.
      ASSERT_NE(e.cause(), nullptr);
      EXPECT_THROW(std::rethrow_exception(e.cause()), std::runtime_error);
    }
  };
  store_->failWrites = true;
  expectCode(service_.saveTokens("a", std::nullopt, "r"), "WRITE_FAILED");
  expectCode(service_.savePasswordVerifier("1234"), "WRITE_FAILED");
  // Each switch is reset before the next group, so one kind of failure is active at a time and the
  // code can be traced to it.
  store_->failWrites = false;

  store_->failReads = true;
  expectCode(service_.getAccessToken(), "READ_FAILED");
  expectCode(service_.getRefreshToken(), "READ_FAILED");
  expectCode(service_.getTokenExpiry(), "READ_FAILED");
  // A store that cannot be read must raise an error here; answering false would look like a wrong
  // password.
  expectCode(service_.verifyPassword("1234"), "READ_FAILED");
  store_->failReads = false;

  store_->failRemoves = true;
  expectCode(service_.clearTokens(), "DELETE_FAILED");
  expectCode(service_.clearPasswordVerifier(), "DELETE_FAILED");
  expectCode(service_.clearAll(), "DELETE_FAILED");
  // Dropping the old expiry is part of saving the tokens.
  expectCode(service_.saveTokens("a", std::nullopt, "r"), "WRITE_FAILED");
}

}  // namespace
}  // namespace secure_storage_service_test
}  // namespace pdv
