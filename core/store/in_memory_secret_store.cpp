/*
 * Serves the secret store interface from a map. The map work is done before each call returns, so
 * the tasks carry finished results.
 */
#include "core/store/in_memory_secret_store.h"

namespace pdv {

Task<void> InMemorySecretStore::write(std::string key, std::string value) {
  // An existing entry under the key is overwritten.
  entries_[std::move(key)] = std::move(value);
  return ready();
}

Task<std::optional<std::string>> InMemorySecretStore::read(std::string key) {
  const auto it = entries_.find(key);
  return ready(it == entries_.end() ? std::optional<std::string>() : it->second);
}

Task<void> InMemorySecretStore::remove(std::string key) {
  // An absent key is no error.
  entries_.erase(key);
  return ready();
}

Task<void> InMemorySecretStore::removeAll() {
  entries_.clear();
  return ready();
}

}  // namespace pdv
