/*
 * Declares a secret store that keeps no secrets itself: each operation goes to the channel
 * registry it was given, whose handler decides where they end up.
 */
#pragma once

#include <memory>

#include "core/store/secret_store.h"
#include "ui/channels/channel_registry.h"

namespace pdv {

// The desktop's secret service through the "secure_storage" plug-in.
class ChannelSecretStore : public SecretStore {
 public:
  explicit ChannelSecretStore(std::shared_ptr<ChannelRegistry> channels)
      : channels_(std::move(channels)) {}

  Task<void> write(std::string key, std::string value) override;
  Task<std::optional<std::string>> read(std::string key) override;
  Task<void> remove(std::string key) override;
  Task<void> removeAll() override;

 private:
  // Shared ownership keeps the registry alive as long as the store.
  std::shared_ptr<ChannelRegistry> channels_;
};

}  // namespace pdv
