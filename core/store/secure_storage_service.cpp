/*
 * Stores the session tokens and the password verifier through an asynchronous SecretStore and
 * turns that store's errors into StorageException. The private write(), read() and remove() do
 * this for a single key, and most public methods are built from them. The costly password hashing
 * runs in the background, while the store calls are awaited one after another.
 */
#include "core/store/secure_storage_service.h"

#include "base/async/background.h"
#include "core/exceptions/storage_exception.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/store/password_verifier.h"

namespace pdv {

// Must not be null; the store is used without a check.
SecureStorageService::SecureStorageService(std::shared_ptr<SecretStore> store)
    : store_(std::move(store)) {}

// Key and value are taken by value so that the coroutine owns them while it is suspended.
Task<void> SecureStorageService::write(std::string key, std::string value) {
  // Holding the error in an exception_ptr keeps it alive past the handler, so it can become the
  // cause of the StorageException.
  std::exception_ptr failure;
  try {
    co_await store_->write(std::move(key), std::move(value));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    throw StorageException::writeFailed(failure);
  }
}

Task<std::optional<std::string>> SecureStorageService::read(std::string key) {
  std::exception_ptr failure;
  try {
    co_return co_await store_->read(std::move(key));
  } catch (...) {
    failure = std::current_exception();
  }
  // Reached only after a failure, since a successful read has already returned from inside the try
  // block.
  throw StorageException::readFailed(failure);
}

Task<void> SecureStorageService::remove(std::string key) {
  std::exception_ptr failure;
  try {
    co_await store_->remove(std::move(key));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    throw StorageException::deleteFailed(failure);
  }
}

Task<void> SecureStorageService::saveTokens(std::string accessToken, std::optional<UtcTime> expiry,
                                            std::string refreshToken) {
  // The first failure ends the sequence, and entries written before it stay in the store.
  co_await write(kAccessToken, std::move(accessToken));
  co_await write(kRefreshToken, std::move(refreshToken));
  if (expiry) {
    co_await write(kTokenExpiry, UtcDateTimeConverter::toJson(*expiry));
  } else {
    // A failure to drop the old expiry is a failed save of the tokens.
    std::exception_ptr failure;
    try {
      // Calls the store directly because the private remove() would report this as a failed
      // delete.
      co_await store_->remove(kTokenExpiry);
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      throw StorageException::writeFailed(failure);
    }
  }
}

Task<std::optional<std::string>> SecureStorageService::getAccessToken() {
  return read(kAccessToken);
}

Task<std::optional<std::string>> SecureStorageService::getRefreshToken() {
  return read(kRefreshToken);
}

Task<std::optional<UtcTime>> SecureStorageService::getTokenExpiry() {
  // Awaited outside the try block, so a store failure still reaches the caller; only an unreadable
  // time becomes nothing.
  const auto text = co_await read(kTokenExpiry);
  if (!text) {
    co_return std::nullopt;
  }
  try {
    co_return UtcDateTimeConverter::fromJson(*text);
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
}

Task<void> SecureStorageService::clearTokens() {
  co_await remove(kAccessToken);
  co_await remove(kRefreshToken);
  co_await remove(kTokenExpiry);
}

Task<void> SecureStorageService::savePasswordVerifier(std::string password) {
  // 100000 PBKDF2 rounds would stall the window for a noticeable moment.
  std::string verifier = co_await runInBackground(&PasswordVerifier::create, std::move(password));
  // Only the derived text is stored, not the password.
  co_await write(kPasswordVerifier, std::move(verifier));
}

Task<bool> SecureStorageService::verifyPassword(std::string password) {
  // A failed read throws instead of giving false, so callers can tell a broken store from a wrong
  // password.
  const auto verifier = co_await read(kPasswordVerifier);
  if (!verifier) {
    co_return false;
  }
  co_return co_await runInBackground(&PasswordVerifier::verify, std::move(password), *verifier);
}

Task<void> SecureStorageService::clearPasswordVerifier() {
  return remove(kPasswordVerifier);
}

// Reaches further than clearTokens(): the password verifier goes too, so verifyPassword() gives
// false until a new one is saved.
Task<void> SecureStorageService::clearAll() {
  std::exception_ptr failure;
  try {
    co_await store_->removeAll();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    throw StorageException::deleteFailed(failure);
  }
}

}  // namespace pdv
