#pragma once
// The audio player the alert sounds play through: loads one of the
// application's sound assets ("assets/sounds/…"), seeks, plays, stops and
// reports its state. The application binds the media-playback channel; the
// headless default plays nothing.

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "base/async/signal.h"
#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

class AlertAudioPlayer {
 public:
  enum class Processing { idle, loading, ready, completed };
  struct State {
    bool playing = false;
    Processing processing = Processing::idle;
    bool operator==(const State&) const = default;
  };

  virtual ~AlertAudioPlayer() = default;
  // Loads the asset (a path as the assets list writes it, "assets/…").
  virtual Task<void> setAsset(std::string asset) = 0;
  virtual Task<void> seek(std::chrono::milliseconds position) = 0;
  // Finishes once playback has started.
  virtual Task<void> play() = 0;
  virtual Task<void> stop() = 0;
  virtual Task<void> dispose() = 0;
  [[nodiscard]] virtual Subscription onState(std::function<void(State)> listener,
                                             std::function<void(std::exception_ptr)> onError) = 0;
};

using AlertAudioPlayerFactory = std::function<std::shared_ptr<AlertAudioPlayer>()>;

// Plays nothing and reports nothing; every request succeeds.
class SilentAlertAudioPlayer final : public AlertAudioPlayer {
 public:
  Task<void> setAsset(std::string) override { return ready(); }
  Task<void> seek(std::chrono::milliseconds) override { return ready(); }
  Task<void> play() override { return ready(); }
  Task<void> stop() override { return ready(); }
  Task<void> dispose() override { return ready(); }
  Subscription onState(std::function<void(State)>,
                       std::function<void(std::exception_ptr)>) override {
    return Subscription{};
  }
};

// Builds the players of the alert services. The GTK application binds the
// media-playback channel; headless builds keep the silent player.
inline const Provider<AlertAudioPlayerFactory> alertAudioPlayerFactoryProvider{
    "alertAudioPlayerFactoryProvider", [](Ref&) -> AlertAudioPlayerFactory {
      return [] { return std::make_shared<SilentAlertAudioPlayer>(); };
    }};

}  // namespace pdv
