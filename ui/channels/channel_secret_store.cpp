/*
 * Turns each secret-store operation into one call on the "secure_storage" channel, with key and
 * value as JSON arguments; a refused call fails the awaited task with ChannelError.
 */
#include "ui/channels/channel_secret_store.h"

namespace pdv {

namespace {
constexpr const char* kSecretStoreChannel = "secure_storage";
}

Task<void> ChannelSecretStore::write(std::string key, std::string value) {
  boost::json::object args{{"key", key}, {"value", value}};
  co_await channels_->invoke(kSecretStoreChannel, "write", std::move(args));
}

Task<std::optional<std::string>> ChannelSecretStore::read(std::string key) {
  boost::json::object args{{"key", key}};
  boost::json::value value = co_await channels_->invoke(kSecretStoreChannel, "read", std::move(args));
  // A reply that is not a string, such as null, reads as no value.
  if (!value.is_string()) {
    co_return std::nullopt;
  }
  co_return std::string(value.as_string());
}

Task<void> ChannelSecretStore::remove(std::string key) {
  boost::json::object args{{"key", key}};
  co_await channels_->invoke(kSecretStoreChannel, "delete", std::move(args));
}

Task<void> ChannelSecretStore::removeAll() {
  co_await channels_->invoke(kSecretStoreChannel, "deleteAll", boost::json::value(nullptr));
}

}  // namespace pdv
