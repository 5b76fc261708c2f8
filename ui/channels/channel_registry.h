#pragma once

#include <boost/json.hpp>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "ui/channels/engine_abi.h"

namespace pdv {

// A plug-in's refusal: the reply's code ("no_channel", "not_implemented", …).
class ChannelError : public std::runtime_error {
 public:
  ChannelError(std::string code, const std::string& message)
      : std::runtime_error(message), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// The named channels to the native plug-ins. The typed wrappers
// (WindowManager, ChannelSecretStore, …) sit on this, so tests bind a
// LocalChannelRegistry with in-process handlers instead of the engine.
class ChannelRegistry {
 public:
  using EventListener = std::function<void(const boost::json::value&)>;

  virtual ~ChannelRegistry() = default;
  // The reply's "ok" value; an "error" reply fails with ChannelError.
  virtual Task<boost::json::value> invoke(std::string channel, std::string method,
                                          boost::json::value args = nullptr) = 0;
  [[nodiscard]] virtual Subscription subscribe(std::string channel, std::string event,
                                               EventListener listener) = 0;

  // Decodes a reply envelope: its "ok" value, or throws ChannelError.
  static boost::json::value unwrapReply(std::string_view replyJson);
};

// Over the engine's C channels.
class EngineChannelRegistry : public ChannelRegistry {
 public:
  // `host` must outlive the registry.
  explicit EngineChannelRegistry(const EngineAppHost* host) : host_(host) {}

  Task<boost::json::value> invoke(std::string channel, std::string method,
                                  boost::json::value args) override;
  Subscription subscribe(std::string channel, std::string event, EventListener listener) override;

 private:
  const EngineAppHost* host_;
};

// In-process channels: handlers answer like plug-ins, emit() plays their
// events. For tests and for running the screens without the launcher.
class LocalChannelRegistry : public ChannelRegistry {
 public:
  using Handler =
      std::function<Task<boost::json::value>(const std::string& method, boost::json::value args)>;

  void setHandler(std::string channel, Handler handler);
  void emit(const std::string& channel, const std::string& event,
            const boost::json::value& payload = nullptr);

  Task<boost::json::value> invoke(std::string channel, std::string method,
                                  boost::json::value args) override;
  Subscription subscribe(std::string channel, std::string event, EventListener listener) override;

 private:
  struct Listener {
    std::string channel;
    std::string event;
    EventListener fn;
  };
  std::map<std::string, Handler> handlers_;
  std::shared_ptr<std::map<int, Listener>> listeners_ = std::make_shared<std::map<int, Listener>>();
  int nextId_ = 1;
};

inline const Provider<std::shared_ptr<ChannelRegistry>> channelRegistryProvider =
    Provider<std::shared_ptr<ChannelRegistry>>::mustOverride("channelRegistryProvider");

}  // namespace pdv
